/*
 * Builds the Video IN page: three top-aligned frames for the input standards side by side, the
 * analog one holding the RGB panel, which starts hidden. Each time the page is shown, the RGB
 * frame's visibility is settled again from the mirror's input format, and painting is handed to
 * the RGB settings.
 */
#include "video/pages/VideoInPage.h"

#include "common/PanelState.h"
#include "ui/PageKit.h"
#include "video/VideoSettings.h"
#include "video/pages/RgbPanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace jvane {

VideoInPage::VideoInPage(const PanelState &state, VideoSettings &video, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), state_(state), video_(video)
{
    using pagekit::frame;
    auto *layout = new QHBoxLayout(this);
    const auto column = [&](int index, const QString &caption, int width) {
        QGroupBox *f = frame(this, index, caption);
        f->setMinimumSize(width, 330);
        layout->addWidget(f, 0, Qt::AlignTop);
        return f;
    };
    standardFrames_[0] = column(0, QStringLiteral("HD Video"), 200);
    standardFrames_[1] = column(1, QStringLiteral("SD Video"), 200);
    QGroupBox *analog = standardFrames_[2] = column(2, QStringLiteral("Analog Video"), 220);
    // The trailing stretch keeps the three columns packed at the left of the page.
    layout->addStretch();

    // The stretch ahead of the RGB frame sets that frame at the bottom of the analog frame.
    auto *a = new QVBoxLayout(analog);
    a->addStretch();
    rgbFrame_ = frame(analog, 9, QString());
    auto *inner = new QVBoxLayout(rgbFrame_);
    rgbPanel_ = new RgbPanel(video.rgb(), errors, rgbFrame_);
    inner->addWidget(rgbPanel_);
    rgbFrame_->hide();
    a->addWidget(rgbFrame_);
}

void VideoInPage::shown()
{
    RgbPanel::showFor(rgbFrame_, state_.mirror.InFormat);
}

void VideoInPage::paint(const ColorValues &colors)
{
    Q_UNUSED(colors); // the panel paints with the scheme in force, which these are
    video_.rgb().paint();
}

} // namespace jvane
