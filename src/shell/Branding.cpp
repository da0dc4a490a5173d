/*
 * Copies a model's branding onto the splash and the main window from one table of three brands.
 * Both functions set the version texts first and stop with nothing more changed when the model is
 * outside 1 to 3. Widgets are found by object name, and a name that matches no label is skipped
 * silently.
 */
#include "shell/Branding.h"

#include "shell/ChangeVersionWidget.h"
#include "shell/ImageList.h"
#include "shell/frmInitial.h"
#include "shell/frmJVaneLux.h"
#include "video/pages/VideoFormatPages.h"

#include <QLabel>

namespace jvane {

namespace {

// findChild searches all descendants and returns one with that name, or null when none matches.
template <typename T = QWidget>
T *child(QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

void setText(QWidget &window, const char *name, const QString &text)
{
    if (auto *l = child<QLabel>(window, name))
        l->setText(text);
}

void setPicture(QWidget &window, const char *name, const QPixmap &picture)
{
    if (auto *l = child<QLabel>(window, name))
        l->setPixmap(picture);
}

// Plain C strings: picture is an ImageList name, and softName goes into SoftName only when product
// is non-empty.
struct Brand {
    const char *picture;
    const char *product;     // empty: the design caption stays
    const char *caption;     // the main window's caption
    const char *softName;
};

const Brand *brandOf(int model)
{
    static const Brand brands[] = {
        {"jvane", "", "J Vane Control", ""},
        {"mvane", "M Vane Control Software", "MVane Control", "M Vane"},
        {"kiv2", "Kiv2 Control Software", "Kiv2 Control", "Kiv2"},
    };
    // Model 1 maps to row 0 and model 3 to row 2, so model 2 gives the "mvane" row; zero,
    // negatives and 4 upward give null.
    return model >= 1 && model <= 3 ? &brands[model - 1] : nullptr;
}

} // namespace

void BrandSplash(frmInitial &splash, const ImageList &images, int model, const QString &versionText)
{
    // The version text is set for every model, including one with no brand.
    splash.label(3)->setText(versionText);
    const Brand *brand = brandOf(model);
    if (!brand)
        return;
    splash.Image1()->setPixmap(images.picture(QLatin1String(brand->picture)));
    // Model 1's empty product leaves the splash's label 2 with its design text.
    if (*brand->product)
        splash.label(2)->setText(QLatin1String(brand->product));
}

void BrandMainForm(frmJVaneLux &window, const ImageList &images, int model)
{
    const PanelState &state = window.state();
    // All three version labels get the same text.
    for (const char *version : {"Label_35", "Label17_1", "Label_36"})
        setText(window, version, state.VersionText);
    setText(window, "Label_27", state.CommentsText);

    const Brand *brand = brandOf(model);
    if (!brand)
        return;
    setPicture(window, "Image1", images.picture(QLatin1String(brand->picture)));
    window.setWindowTitle(QLatin1String(brand->caption));
    // Product labels and SoftName change only for models 2 and 3; model 1 keeps the design
    // captions.
    if (*brand->product) {
        setText(window, "Label40", QLatin1String(brand->product));
        setText(window, "Label1_0", QLatin1String(brand->product));
        window.SoftName()->setText(QLatin1String(brand->softName));
    }
    // Reached only for models 1 to 3; an unbranded model keeps every standard frame, and its
    // Change Version entry stays as built.
    window.formatPages().hideFramesOfModel(model);
    // The Options panel's Change Version entry knows which models offer it.
    window.changeVersion()->setDeviceModel(model);
}

} // namespace jvane
