// A standard the converter's modules do not allow (1035i, 480p, a missing module's) shows on the
// Video IN and Video OUT pages as a button that does nothing when clicked. The operator must see
// that at a glance, in every colour scheme, and still read its caption: measured on the grabbed
// button, the disabled caption stands 3 : 1 off its face, and the disabled look stands 3 : 1 off
// the enabled look of the same button (caption against caption, or face against face), while the
// enabled caption keeps its 4.5 : 1.

#include "DrawnCaption.h"
#include "ShellRig.h"

#include "link/ModuleConfig.h"
#include "shell/ColorSchemes.h"
#include "ui/WidgetColors.h"
#include "video/StandardSelection.h"
#include "video/VideoFormat.h"
#include "wire/VideoStandards.h"

#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestDisabledLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void standardButtons_data();
    void standardButtons();
};

void TestDisabledLook::standardButtons_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("input");
    for (int scheme = 0; scheme < 3; ++scheme) {
        QTest::addRow("Color %d, Video IN", scheme + 1) << scheme << true;
        QTest::addRow("Color %d, Video OUT", scheme + 1) << scheme << false;
    }
}

// Every standard button of the page, in its normal colour and chosen (the selected colour), is
// grabbed enabled and disabled as the converter's modules set it.
void TestDisabledLook::standardButtons()
{
    QFETCH(int, scheme);
    QFETCH(bool, input);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->optColors_Click(scheme);
    w->cmdMain_Click(input ? 8 : 9);
    QCoreApplication::processEvents();
    const QString prefix = input ? QStringLiteral("cmdVidIn_") : QStringLiteral("cmdVidOut_");
    QList<QPushButton *> buttons;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->objectName().startsWith(prefix))
            buttons += b;
    QCOMPARE(buttons.size(), qsizetype(Formats.size()));
    // As the panel comes up, 1035i and 480p (and the output's RGB) are buttons that do nothing.
    QStringList unavailable{QStringLiteral("11"), QStringLiteral("3")};
    if (!input)
        unavailable += QStringLiteral("20");
    for (const QString &code : unavailable) {
        auto *b = w->findChild<QPushButton *>(prefix + code);
        QVERIFY(b && b->isVisible() && !b->isEnabled());
    }

    StandardSelection &standards = w->video().standards();
    const ColorValues c = colorSchemeValues(scheme);
    QStringList faults;
    int measured = 0;
    for (QPushButton *b : buttons) {
        const int code = b->objectName().mid(prefix.size()).toInt();
        const bool wasEnabled = b->isEnabled();
        for (const bool chosen : {false, true}) {
            if (chosen)
                input ? standards.highlightInput(code) : standards.highlightOutput(code);
            QCOMPARE(backColor(b), colorFromText(chosen ? c.FormatSelectedColor : c.FormatColor));
            const auto drawnAs = [&](bool enabled) {
                FormatButtonStates states;
                (input ? states.vidIn : states.vidOut)[code] = enabled;
                standards.applyButtonStates(states);
                if (b->isEnabled() != enabled)
                    faults += b->objectName() + QStringLiteral(" not set enabled: ") + (enabled ? "yes" : "no");
                return drawnCaption(b);
            };
            const DrawnCaption on = drawnAs(true);
            const DrawnCaption off = drawnAs(false);
            ++measured;
            const QString name = QStringLiteral("%1 \"%2\"%3")
                                     .arg(b->objectName(), b->text(), chosen ? QStringLiteral(" chosen") : QString());
            const auto fault = [&](const QString &what, double ratio, const QColor &x, const QColor &y) {
                faults +=
                    QStringLiteral("%1: %2 %3 (%4 : %5)").arg(name, what).arg(ratio, 0, 'f', 2).arg(x.name(), y.name());
            };
            if (on.pixels == 0 || on.contrast < ReadableContrast)
                fault(QStringLiteral("enabled caption on face"), on.contrast, on.caption, on.ground);
            if (off.pixels == 0 || off.contrast < DisabledCaptionContrast)
                fault(QStringLiteral("disabled caption on face"), off.contrast, off.caption, off.ground);
            const double captions = contrastRatio(on.caption, off.caption);
            const double faces = contrastRatio(on.ground, off.ground);
            if (std::max(captions, faces) < DisabledCaptionContrast)
                faults +=
                    QStringLiteral("%1: disabled look like the enabled one: captions %2 (%3, %4), faces %5 (%6, %7)")
                        .arg(name)
                        .arg(captions, 0, 'f', 2)
                        .arg(on.caption.name(), off.caption.name())
                        .arg(faces, 0, 'f', 2)
                        .arg(on.ground.name(), off.ground.name());
        }
        FormatButtonStates states;
        (input ? states.vidIn : states.vidOut)[code] = wasEnabled;
        standards.applyButtonStates(states);
    }
    QCOMPARE(measured, 2 * buttons.size());
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(faults.size()).arg(measured)
                                          + faults.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestDisabledLook)
#include "tst_shell_disabledlook.moc"
