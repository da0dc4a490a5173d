#include "ui/Contrast.h"

#include <QTest>

#include <cmath>

using namespace jvane;

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ratios_data();
    void ratios();
    void everyChannelValueAsTheFormulaGives();
    void captions_data();
    void captions();
    void groundsUnderTheirText_data();
    void groundsUnderTheirText();
    void disabledButtonsLookFaded_data();
    void disabledButtonsLookFaded();
};

void TestContrast::ratios_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << rgb(0, 0, 0) << rgb(255, 255, 255) << 21.0;
    QTest::newRow("the same") << rgb(128, 128, 128) << rgb(128, 128, 128) << 1.0;
    // The schemes' label colour on their background.
    QTest::newRow("label on the page") << rgb(0xFF, 0xFF, 0x0F) << rgb(0x80, 0x80, 0x80) << 3.679;
    QTest::newRow("red on yellow") << rgb(0xFF, 0, 0) << rgb(0xFF, 0xFF, 0x0F) << 3.724;
}

void TestContrast::ratios()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.001, qPrintable(QString::number(contrastRatio(a, b))));
    QCOMPARE(contrastRatio(b, a), contrastRatio(a, b));
}

// The luminance of each grey is what the guidelines' formula gives for its channel value.
void TestContrast::everyChannelValueAsTheFormulaGives()
{
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        const double linear = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        QCOMPARE(relativeLuminance(rgb(v, 0, 0)), 0.2126 * linear);
        QCOMPARE(relativeLuminance(rgb(0, v, 0)), 0.7152 * linear);
        QCOMPARE(relativeLuminance(rgb(0, 0, v)), 0.0722 * linear);
    }
}

void TestContrast::captions_data()
{
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("enabled");
    QTest::addColumn<bool>("greyed");
    QTest::newRow("a caption that reads stays") << rgb(0xFF, 0xFF, 0x0F) << rgb(0, 0, 0) << rgb(0, 0, 0) << true;
    QTest::newRow("red read-out on red") << rgb(0xFF, 0, 0) << rgb(0xFF, 0, 0) << rgb(0, 0, 0) << false;
    QTest::newRow("black on a near-black button") << rgb(0x0F, 0, 0) << rgb(0, 0, 0) << rgb(255, 255, 255) << true;
    QTest::newRow("the selected rate in the second scheme") << rgb(0xFF, 0x80, 0x80) << rgb(0, 0, 0) << rgb(0, 0, 0)
                                                            << true;
    // A colour that reads at 4.5 : 1 but would not as drawn (5.9 : 1 on grey) gives way.
    QTest::newRow("dark blue on light grey") << rgb(0xC0, 0xC0, 0xC0) << rgb(0x30, 0x30, 0x90) << rgb(0, 0, 0)
                                             << true;
    // No grey reads on the mid blue as drawn: the disabled caption is black, as the enabled one.
    QTest::newRow("yellow on blue read-out") << rgb(0x80, 0x80, 0xFF) << rgb(0xFF, 0xFF, 0x0F) << rgb(0, 0, 0) << false;
}

// The enabled caption is the given one where it reads as drawn, else black or white; the disabled
// one is a grey that reads as drawn, paler than black (it still looks greyed) on the enabled
// caption's side, or black or white where no grey gets that far.
void TestContrast::captions()
{
    QFETCH(QColor, back);
    QFETCH(QColor, text);
    QFETCH(QColor, enabled);
    QFETCH(bool, greyed);
    QCOMPARE(captionOn(back, text), enabled);
    const QColor disabled = disabledCaptionOn(back, enabled);
    QVERIFY(contrastRatio(disabled, back) >= (greyed ? DrawnCaptionContrast : ReadableContrast));
    QCOMPARE(disabled.red(), disabled.green());
    QCOMPARE(disabled.green(), disabled.blue());
    QCOMPARE(disabled != rgb(0, 0, 0) && disabled != rgb(255, 255, 255), greyed);
    if (!greyed)
        QCOMPARE(disabled, strongestOn(back));
    QCOMPARE(relativeLuminance(disabled) < relativeLuminance(back),
             relativeLuminance(enabled) < relativeLuminance(back));
    // Asked again (every repaint asks), the same answer.
    QCOMPARE(disabledCaptionOn(back, enabled), disabled);
}

void TestContrast::groundsUnderTheirText_data()
{
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    const QColor page = rgb(0x80, 0x80, 0x80);
    // Grounds stand far enough off their text for the smoothed strokes to read as drawn: yellow
    // labels darken the page's grey, black markings lighten it.
    QTest::newRow("label colour") << page << rgb(0xFF, 0xFF, 0x0F) << rgb(0x54, 0x54, 0x54);
    QTest::newRow("marking colour") << page << rgb(0, 0, 0) << rgb(0x95, 0x95, 0x95);
    QTest::newRow("near-black tab colour") << page << rgb(0x0F, 0, 0) << rgb(0x97, 0x97, 0x97);
    // Not even black stands that far off the mid blue: the strongest ground there is.
    QTest::newRow("blue tab colour") << page << rgb(0x80, 0x80, 0xFF) << rgb(0, 0, 0);
    // A text a shade lighter than a near-black ground cannot darken it enough: it goes light.
    QTest::newRow("near-black text") << rgb(0x10, 0x10, 0x10) << rgb(0x15, 0x15, 0x15) << rgb(0xA1, 0xA1, 0xA1);
    // Text that already stands far enough off its ground keeps it.
    QTest::newRow("black on white") << rgb(255, 255, 255) << rgb(0, 0, 0) << rgb(255, 255, 255);
}

void TestContrast::groundsUnderTheirText()
{
    QFETCH(QColor, back);
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    const QColor found = backUnder(back, text);
    QCOMPARE(found.name(), ground.name());
    QVERIFY(contrastRatio(text, found) >= ReadableContrast);
}

void TestContrast::disabledButtonsLookFaded_data()
{
    QTest::addColumn<QColor>("face");
    // Every face the schemes give a button, with the caption it is drawn in while enabled.
    QTest::newRow("plain grey") << rgb(0xC0, 0xC0, 0xC0);
    QTest::newRow("yellow") << rgb(0xFF, 0xFF, 0x00);
    QTest::newRow("selected yellow") << rgb(0xFF, 0xFF, 0x0F);
    QTest::newRow("green") << rgb(0x0F, 0xF0, 0x0F);
    QTest::newRow("orange") << rgb(0xFF, 0x80, 0x0F);
    QTest::newRow("key hover") << rgb(0x0F, 0xF0, 0xFF);
    QTest::newRow("mid blue") << rgb(0x80, 0x80, 0xFF);
    QTest::newRow("pink") << rgb(0xFF, 0x80, 0x80);
    QTest::newRow("near-black tab") << rgb(0x0F, 0x00, 0x00);
    QTest::newRow("white") << rgb(0xFF, 0xFF, 0xFF);
}

// A disabled button's face is its own colour washed out (the same hue, paler), its caption a grey
// that reads there, and the two together stand off the enabled look: its caption, or its face.
void TestContrast::disabledButtonsLookFaded()
{
    QFETCH(QColor, face);
    const QColor caption = captionOn(face, rgb(0, 0, 0));
    const ButtonColors off = disabledLookOf({face, caption});
    QVERIFY2(relativeLuminance(off.face) >= 0.6, qPrintable(off.face.name()));
    QVERIFY(relativeLuminance(off.face) >= relativeLuminance(face));
    if (face.hsvSaturation() > 0)
        QVERIFY2(std::abs(off.face.hsvHue() - face.hsvHue()) <= 3, qPrintable(off.face.name()));
    QCOMPARE(off.caption.red(), off.caption.green());
    QCOMPARE(off.caption.green(), off.caption.blue());
    QVERIFY(contrastRatio(off.caption, off.face) >= ReadableContrast);
    QVERIFY2(std::max(contrastRatio(off.caption, caption), contrastRatio(off.face, face)) > DisabledCaptionContrast,
             qPrintable(off.face.name() + ' ' + off.caption.name()));
    QCOMPARE(disabledLookOf({face, caption}), off);
}

QTEST_MAIN(TestContrast)
#include "tst_ui_contrast.moc"
