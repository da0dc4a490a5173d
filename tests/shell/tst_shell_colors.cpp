/*
 * Checks the colour schemes: the three tables of colour texts and how those texts convert to
 * colours, that the window paints scheme 0 on load, and that choosing a scheme repaints every
 * control while keeping the current selections. The readability checks measure contrast in two
 * ways. One reads the palettes of every widget under the window (unreadableCaptions, lowContrast).
 * The other reads the pixels a button actually draws (drawnCaption). Each window test builds a
 * ShellRig and a loaded window of its own; only restartComesBackInSchemeZero loads twice from one
 * rig.
 */
#include "DrawnCaption.h"
#include "ShellRig.h"

#include "ui/Contrast.h"
#include "ui/WidgetColors.h"
#include "shell/ColorSchemes.h"
#include "storage/pages/FilePage.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/PageShots.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace jvane;
using namespace jvane::test;

namespace {

// The arguments are in red, green, blue order, unlike the colour texts below, whose lowest byte is
// red.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Looks the control up anywhere under the window by object name and reads its background through
// backColor.
QColor back(frmJVaneLux &w, const char *name)
{
    return backColor(w.findChild<QWidget *>(QLatin1String(name)));
}

// "name 2.31 (text on back)" for each control whose two colours of `group` fall short of 4.5 : 1.
QStringList lowContrast(const QList<QWidget *> &controls, QPalette::ColorGroup group, QPalette::ColorRole text,
                        QPalette::ColorRole background)
{
    QStringList low;
    // Only the colour group passed in is checked. A caller that wants both enabled and disabled
    // colours must call once per group.
    for (QWidget *control : controls) {
        const QColor t = control->palette().color(group, text);
        const QColor b = control->palette().color(group, background);
        if (contrastRatio(t, b) < ReadableContrast)
            low += QStringLiteral("%1 %2 (%3 on %4)")
                       .arg(control->objectName())
                       .arg(contrastRatio(t, b), 0, 'f', 2)
                       .arg(t.name(), b.name());
    }
    return low;
}

// A disabled widget is measured in the Disabled group and an enabled one in Active; the Inactive
// group is never used.
QPalette::ColorGroup groupOf(const QWidget *w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

// What a label, a frame's title or a check box's caption is drawn on: the nearest widget, itself
// first, that fills its own background.
QColor groundOf(const QWidget *w)
{
    // Walks up from the widget itself. A top-level window always ends the walk, so the invalid
    // colour is returned only for a null widget.
    for (; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(groupOf(w), QPalette::Window);
    return {};
}

// Every caption under `root` that falls short of 4.5 : 1, one line per pair of colours with the
// controls that show it ("3.68 #ffff0f on #808080: Label49, Frame18 disabled, ... (42)"): buttons
// and lists on their button colour and text and read-out boxes on their box colour, enabled and
// disabled alike (any of them may be disabled at some time); labels, frames' titles, check and
// option boxes on their ground, in the state they are in.
QStringList unreadableCaptions(QWidget *root)
{
    // The key is the ratio text plus the two colour names, so controls sharing a failing pair
    // share one line. QMap keeps the lines sorted by that text.
    QMap<QString, QStringList> byPair;
    // Files a failing pair under its key and adds " disabled" to the control's name when the
    // Disabled group was measured.
    const auto measure = [&byPair](const QWidget *w, QPalette::ColorGroup g, const QColor &text, const QColor &ground) {
        if (contrastRatio(text, ground) < ReadableContrast)
            byPair[QStringLiteral("%1 %2 on %3").arg(contrastRatio(text, ground), 0, 'f', 2).arg(text.name(), ground.name())]
                += w->objectName() + (g == QPalette::Disabled ? QStringLiteral(" disabled") : QString());
    };
    // findChildren walks the object tree, so controls on hidden pages and panels are measured too.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QPalette &p = w->palette();
        const auto both = [&](QPalette::ColorRole text, QPalette::ColorRole ground) {
            for (const auto g : {QPalette::Active, QPalette::Disabled})
                measure(w, g, p.color(g, text), p.color(g, ground));
        };
        // Other kinds of widget, such as plain frames and scroll bars, are skipped here;
        // captionsAreReadable checks the scroll bars separately.
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QComboBox *>(w))
            both(QPalette::ButtonText, QPalette::Button);
        else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                 || qobject_cast<QAbstractItemView *>(w))
            both(QPalette::Text, QPalette::Base);
        else if (qobject_cast<QLabel *>(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QCheckBox *>(w)
                 || qobject_cast<QRadioButton *>(w))
            measure(w, groupOf(w), p.color(groupOf(w), QPalette::WindowText), groundOf(w));
    }
    QStringList low;
    for (auto it = byPair.cbegin(); it != byPair.cend(); ++it)
        low += QStringLiteral("%1: %2 (%3)").arg(it.key(), it.value().mid(0, 4).join(QStringLiteral(", "))).arg(it.value().size());
    return low;
}

} // namespace

class TestColors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void schemeTables_data();
    void schemeTables();
    void everySchemeValueAsPrinted_data();
    void everySchemeValueAsPrinted();
    void everyColourOfEverySchemeIsAColour();
    void otherSchemeNumbersChangeNothing_data();
    void otherSchemeNumbersChangeNothing();
    void loadPaintsSchemeZero();
    void choosingASchemeRepaintsAndKeepsTheSelections();
    void restartComesBackInSchemeZero();
    void pagesPaintTheirOwnControls_data();
    void pagesPaintTheirOwnControls();
    void captionsAreReadable_data();
    void captionsAreReadable();
    void buttonCaptionsReadAsDrawn_data();
    void buttonCaptionsReadAsDrawn();
};

// Each row pairs a colour text with the colour it must convert to. The text is read as a
// hexadecimal number whose lowest byte is red, then green, then blue. For example, &H080FF is
// 0x0080FF, so red FF, green 80 and blue 00; &HFF00F is 0x0FF00F, so red 0F, green F0 and blue 0F.
// The prefix may be &H or &h, and leading zeros may be left out, as in &Hf, which is red 0F.
void TestColors::schemeTables_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("0 TabSelectedColor") << 0 << "TabSelectedColor" << "&H080FF" << rgb(0xFF, 0x80, 0x00);
    QTest::newRow("0 TabColor") << 0 << "TabColor" << "&Hffff" << rgb(0xFF, 0xFF, 0x00);
    QTest::newRow("0 FormatColor") << 0 << "FormatColor" << "&HFF00F" << rgb(0x0F, 0xF0, 0x0F);
    QTest::newRow("0 ReadoutForeColor") << 0 << "ReadoutForeColor" << "&HFF" << rgb(0xFF, 0x00, 0x00);
    QTest::newRow("1 TabSelectedColor") << 1 << "TabSelectedColor" << "&H8080ff" << rgb(0xFF, 0x80, 0x80);
    QTest::newRow("1 TabColor") << 1 << "TabColor" << "&hff8080" << rgb(0x80, 0x80, 0xFF);
    QTest::newRow("1 LabelForeColor") << 1 << "LabelForeColor" << "&hfffff" << rgb(0xFF, 0xFF, 0x0F);
    QTest::newRow("1 MatteColor") << 1 << "MatteColor" << "&Hffc0c0" << rgb(0xC0, 0xC0, 0xFF);
    QTest::newRow("2 TabSelectedColor") << 2 << "TabSelectedColor" << "&HF80FF" << rgb(0xFF, 0x80, 0x0F);
    QTest::newRow("2 TabColor") << 2 << "TabColor" << "&Hf" << rgb(0x0F, 0x00, 0x00);
    QTest::newRow("2 FileColor") << 2 << "FileColor" << "&HFF00F" << rgb(0x0F, 0xF0, 0x0F);
    QTest::newRow("2 ReadoutBackColor") << 2 << "ReadoutBackColor" << "&HFF" << rgb(0xFF, 0x00, 0x00);
    QTest::newRow("2 AltForeColor") << 2 << "AltForeColor" << "&H0" << rgb(0, 0, 0);
    QTest::newRow("2 KeyHoverColor") << 2 << "KeyHoverColor" << "&HFF0FF" << rgb(0xFF, 0xF0, 0x0F);
    QTest::newRow("2 BackgroundColor") << 2 << "BackgroundColor" << "&H808080" << rgb(0x80, 0x80, 0x80);
    QTest::newRow("2 ButtonColor") << 2 << "ButtonColor" << "&HC0C0C0" << rgb(0xC0, 0xC0, 0xC0);
}

// Looks the member up by name so one body serves every row. It checks both the exact text and what
// that text converts to.
void TestColors::schemeTables()
{
    QFETCH(int, scheme);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const ColorValues v = colorSchemeValues(scheme);
    const QHash<QString, QString> byName{
        {"TabSelectedColor", v.TabSelectedColor}, {"TabColor", v.TabColor},
        {"FormatColor", v.FormatColor},           {"ReadoutForeColor", v.ReadoutForeColor},
        {"LabelForeColor", v.LabelForeColor},     {"MatteColor", v.MatteColor},
        {"FileColor", v.FileColor},               {"ReadoutBackColor", v.ReadoutBackColor},
        {"AltForeColor", v.AltForeColor},         {"KeyHoverColor", v.KeyHoverColor},
        {"BackgroundColor", v.BackgroundColor},   {"ButtonColor", v.ButtonColor},
    };
    QCOMPARE(byName.value(name), text);
    QCOMPARE(colorFromText(byName.value(name)), color);
}

// Covers all nineteen members for each of the three schemes, 57 rows, with each text exactly as
// stored, letter case included.
void TestColors::everySchemeValueAsPrinted_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 TabSelectedColor") << 0 << "TabSelectedColor" << "&H080FF";
    QTest::newRow("1 TabSelectedColor") << 1 << "TabSelectedColor" << "&H8080ff";
    QTest::newRow("2 TabSelectedColor") << 2 << "TabSelectedColor" << "&HF80FF";
    QTest::newRow("0 TabColor") << 0 << "TabColor" << "&Hffff";
    QTest::newRow("1 TabColor") << 1 << "TabColor" << "&hff8080";
    QTest::newRow("2 TabColor") << 2 << "TabColor" << "&Hf";
    QTest::newRow("0 FileSelectedColor") << 0 << "FileSelectedColor" << "&H080FF";
    QTest::newRow("1 FileSelectedColor") << 1 << "FileSelectedColor" << "&H8080ff";
    QTest::newRow("2 FileSelectedColor") << 2 << "FileSelectedColor" << "&HFFFFF";
    QTest::newRow("0 FileColor") << 0 << "FileColor" << "&Hffff";
    QTest::newRow("1 FileColor") << 1 << "FileColor" << "&hff8080";
    QTest::newRow("2 FileColor") << 2 << "FileColor" << "&HFF00F";
    QTest::newRow("0 FormatSelectedColor") << 0 << "FormatSelectedColor" << "&HFFFFF";
    QTest::newRow("1 FormatSelectedColor") << 1 << "FormatSelectedColor" << "&H8080ff";
    QTest::newRow("2 FormatSelectedColor") << 2 << "FormatSelectedColor" << "&HFFFFF";
    QTest::newRow("0 FormatColor") << 0 << "FormatColor" << "&HFF00F";
    QTest::newRow("1 FormatColor") << 1 << "FormatColor" << "&hff8080";
    QTest::newRow("2 FormatColor") << 2 << "FormatColor" << "&HFF00F";
    QTest::newRow("0 ControlSelectedColor") << 0 << "ControlSelectedColor" << "&HFFFFF";
    QTest::newRow("1 ControlSelectedColor") << 1 << "ControlSelectedColor" << "&H8080ff";
    QTest::newRow("2 ControlSelectedColor") << 2 << "ControlSelectedColor" << "&HFFFFF";
    QTest::newRow("0 ControlColor") << 0 << "ControlColor" << "&HFF00F";
    QTest::newRow("1 ControlColor") << 1 << "ControlColor" << "&hff8080";
    QTest::newRow("2 ControlColor") << 2 << "ControlColor" << "&HFF00F";
    QTest::newRow("0 OptionSelectedColor") << 0 << "OptionSelectedColor" << "&HFFFFF";
    QTest::newRow("1 OptionSelectedColor") << 1 << "OptionSelectedColor" << "&H8080ff";
    QTest::newRow("2 OptionSelectedColor") << 2 << "OptionSelectedColor" << "&HFFFFF";
    QTest::newRow("0 OptionColor") << 0 << "OptionColor" << "&HFF00F";
    QTest::newRow("1 OptionColor") << 1 << "OptionColor" << "&hff8080";
    QTest::newRow("2 OptionColor") << 2 << "OptionColor" << "&HFF00F";
    QTest::newRow("0 ButtonColor") << 0 << "ButtonColor" << "&HC0C0C0";
    QTest::newRow("1 ButtonColor") << 1 << "ButtonColor" << "&HC0C0C0";
    QTest::newRow("2 ButtonColor") << 2 << "ButtonColor" << "&HC0C0C0";
    QTest::newRow("0 KeyHoverColor") << 0 << "KeyHoverColor" << "&HFF0FF";
    QTest::newRow("1 KeyHoverColor") << 1 << "KeyHoverColor" << "&HFF0FF";
    QTest::newRow("2 KeyHoverColor") << 2 << "KeyHoverColor" << "&HFF0FF";
    QTest::newRow("0 KeyColor") << 0 << "KeyColor" << "&HF80FF";
    QTest::newRow("1 KeyColor") << 1 << "KeyColor" << "&HF80FF";
    QTest::newRow("2 KeyColor") << 2 << "KeyColor" << "&HF80FF";
    QTest::newRow("0 BackgroundColor") << 0 << "BackgroundColor" << "&H808080";
    QTest::newRow("1 BackgroundColor") << 1 << "BackgroundColor" << "&H808080";
    QTest::newRow("2 BackgroundColor") << 2 << "BackgroundColor" << "&H808080";
    QTest::newRow("0 LabelForeColor") << 0 << "LabelForeColor" << "&HFFFFF";
    QTest::newRow("1 LabelForeColor") << 1 << "LabelForeColor" << "&hfffff";
    QTest::newRow("2 LabelForeColor") << 2 << "LabelForeColor" << "&HFFFFF";
    QTest::newRow("0 AltForeColor") << 0 << "AltForeColor" << "&H0";
    QTest::newRow("1 AltForeColor") << 1 << "AltForeColor" << "&H0";
    QTest::newRow("2 AltForeColor") << 2 << "AltForeColor" << "&H0";
    QTest::newRow("0 ReadoutBackColor") << 0 << "ReadoutBackColor" << "&HFFFFF";
    QTest::newRow("1 ReadoutBackColor") << 1 << "ReadoutBackColor" << "&Hff8080";
    QTest::newRow("2 ReadoutBackColor") << 2 << "ReadoutBackColor" << "&HFF";
    QTest::newRow("0 ReadoutForeColor") << 0 << "ReadoutForeColor" << "&HFF";
    QTest::newRow("1 ReadoutForeColor") << 1 << "ReadoutForeColor" << "&hfffff";
    QTest::newRow("2 ReadoutForeColor") << 2 << "ReadoutForeColor" << "&HFF";
    QTest::newRow("0 MatteColor") << 0 << "MatteColor" << "&Hc0ffff";
    QTest::newRow("1 MatteColor") << 1 << "MatteColor" << "&Hffc0c0";
    QTest::newRow("2 MatteColor") << 2 << "MatteColor" << "&Hc0ffff";
}

void TestColors::everySchemeValueAsPrinted()
{
    QFETCH(int, scheme);
    QFETCH(QString, name);
    QFETCH(QString, text);
    const ColorValues v = colorSchemeValues(scheme);
    const QHash<QString, QString> byName{
        {"TabSelectedColor", v.TabSelectedColor},
        {"TabColor", v.TabColor},
        {"FileSelectedColor", v.FileSelectedColor},
        {"FileColor", v.FileColor},
        {"FormatSelectedColor", v.FormatSelectedColor},
        {"FormatColor", v.FormatColor},
        {"ControlSelectedColor", v.ControlSelectedColor},
        {"ControlColor", v.ControlColor},
        {"OptionSelectedColor", v.OptionSelectedColor},
        {"OptionColor", v.OptionColor},
        {"ButtonColor", v.ButtonColor},
        {"KeyHoverColor", v.KeyHoverColor},
        {"KeyColor", v.KeyColor},
        {"BackgroundColor", v.BackgroundColor},
        {"LabelForeColor", v.LabelForeColor},
        {"AltForeColor", v.AltForeColor},
        {"ReadoutBackColor", v.ReadoutBackColor},
        {"ReadoutForeColor", v.ReadoutForeColor},
        {"MatteColor", v.MatteColor},
    };
    // Checked first, so a misspelt row name fails with that name printed instead of comparing
    // against an empty value.
    QVERIFY2(byName.contains(name), qPrintable(name));
    QCOMPARE(byName.value(name), text);
}

void TestColors::everyColourOfEverySchemeIsAColour()
{
    // Schemes 0 to 2 are the ones with tables, and each of their nineteen texts must convert to a
    // valid colour.
    for (int scheme = 0; scheme < 3; ++scheme) {
        const ColorValues v = colorSchemeValues(scheme);
        for (const QString &text :
             {v.TabSelectedColor, v.TabColor, v.FileSelectedColor, v.FileColor, v.FormatSelectedColor,
              v.FormatColor, v.ControlSelectedColor, v.ControlColor, v.OptionSelectedColor, v.OptionColor,
              v.ButtonColor, v.KeyHoverColor, v.KeyColor, v.BackgroundColor, v.LabelForeColor, v.AltForeColor,
              v.ReadoutBackColor, v.ReadoutForeColor, v.MatteColor})
            QVERIFY2(colorFromText(text).isValid(), qPrintable(text));
    }
    // The first scheme is what the program starts with.
    QCOMPARE(colorSchemeValues(0), ColorValues{});
}

void TestColors::otherSchemeNumbersChangeNothing_data()
{
    QTest::addColumn<int>("scheme");
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
}

// SetColorScheme with a number outside 0 to 2 must leave the values as they were. Setting scheme 2
// afterwards shows that the same call does change them for a valid number, so the first comparison
// cannot pass just because nothing is ever written.
void TestColors::otherSchemeNumbersChangeNothing()
{
    QFETCH(int, scheme);
    ColorValues v = colorSchemeValues(1);
    SetColorScheme(qint16(scheme), v);
    QCOMPARE(v, colorSchemeValues(1));
    SetColorScheme(2, v);
    QCOMPARE(v, colorSchemeValues(2));
}

// Checks one control for each colour role against scheme 0 right after loading, and checks that
// scheme 0's option box is the one set.
void TestColors::loadPaintsSchemeZero()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    const ColorValues c = colorSchemeValues(0);
    QCOMPARE(backColor(w.get()), colorFromText(c.BackgroundColor));
    QCOMPARE(back(*w, "pic_3"), colorFromText(c.BackgroundColor));
    QCOMPARE(back(*w, "lblVidIn"), colorFromText(c.ReadoutBackColor));
    QCOMPARE(foreColor(w->findChild<QWidget *>("lblMatOnOff")), colorFromText(c.ReadoutForeColor));
    QCOMPARE(foreColor(w->findChild<QWidget *>("Frame_0")), colorFromText(c.LabelForeColor));
    QCOMPARE(foreColor(w->findChild<QWidget *>("Label1_0")), colorFromText(c.AltForeColor));
    QCOMPARE(back(*w, "AlphaKey_44"), colorFromText(c.KeyColor));
    QCOMPARE(back(*w, "cmdSend"), colorFromText(c.ButtonColor));
    QVERIFY(w->filePage()->optColors(0)->isChecked());
}

void TestColors::choosingASchemeRepaintsAndKeepsTheSelections()
{
    ShellRig rig;
    rig.rgbSourceOnInput();
    auto w = rig.loadedWindow();
    SettingsMirror &m = w->state().mirror;
    m.InFormat = QStringLiteral("20");
    m.OutFormat = QStringLiteral("12");
    // An RGB input is framed by frame, and the push frames the output alike.
    m.InFraming = 2;
    m.OutFraming = 2;
    m.PulsePhase = 4;
    m.VFilterValue = -10;
    m.HFilterValue = 10;
    // The push brings the standard and framing buttons to these choices.
    w->video().SetJvane();
    w->cmdMain_Click(1);
    // A real mouse click on scheme 1's option box while the File page is shown. Scheme 1 differs
    // from the scheme 0 that load painted, so each check below can only pass after a repaint.
    QTest::mouseClick(w->filePage()->optColors(1), Qt::LeftButton);

    const ColorValues c = colorSchemeValues(1);
    QCOMPARE(w->state().colors, c);
    QCOMPARE(backColor(w.get()), colorFromText(c.BackgroundColor));
    QCOMPARE(back(*w, "lblHZoom"), colorFromText(c.ReadoutBackColor));
    QCOMPARE(foreColor(w->findChild<QWidget *>("lblHZoom")), colorFromText(c.ReadoutForeColor));
    QCOMPARE(back(*w, "AlphaKey_0"), colorFromText(c.KeyColor));
    // No page button stays highlighted.
    for (int i = 0; i < frmJVaneLux::PageCount; ++i)
        QCOMPARE(backColor(w->cmdMain(i)), colorFromText(c.TabColor));
    // The choices in force show in the new selected colours, the others in the normal ones.
    QCOMPARE(back(*w, "cmdVidIn_20"), colorFromText(c.FormatSelectedColor));
    QCOMPARE(back(*w, "cmdVidIn_0"), colorFromText(c.FormatColor));
    QCOMPARE(back(*w, "cmdVidOut_12"), colorFromText(c.FormatSelectedColor));
    QCOMPARE(back(*w, "cmdInFrame_2"), colorFromText(c.OptionSelectedColor));
    QCOMPARE(back(*w, "cmdInFrame_1"), colorFromText(c.OptionColor));
    QCOMPARE(back(*w, "cmdOutFrame_2"), colorFromText(c.OptionSelectedColor));
    QCOMPARE(back(*w, "cmdOutFrame_3"), colorFromText(c.OptionColor));
    QCOMPARE(back(*w, "cmdPhase_4"), colorFromText(c.OptionSelectedColor));
    // The mirror's VFilterValue −10 must show as cmdVfilter_1 selected and HFilterValue 10 as
    // cmdHfilter_21; cmdHfilter_11 is a filter button that was not chosen.
    QCOMPARE(back(*w, "cmdVfilter_1"), colorFromText(c.ControlSelectedColor));
    QCOMPARE(back(*w, "cmdHfilter_21"), colorFromText(c.ControlSelectedColor));
    QCOMPARE(back(*w, "cmdHfilter_11"), colorFromText(c.ControlColor));
    // The Options panel comes back with its button highlighted.
    QVERIFY(w->filePage()->panel(3)->isVisible());
    QCOMPARE(backColor(w->filePage()->cmdFile(3)), colorFromText(c.FileSelectedColor));
    QCOMPARE(backColor(w->filePage()->cmdFile(0)), colorFromText(c.FileColor));
    QVERIFY(w->keyboard()->isVisible());
    QVERIFY(w->filePage()->optColors(1)->isChecked());
}

// Each page paints the controls it holds, wherever their folder placed them: the Main page's
// read-outs, the presets, the zoom, pan and matte buttons, the aspect steps, the file panels'
// buttons, the source video buttons, the support button and the flash upgrade. ("Version" takes
// the colour its action gives it.)
void TestColors::pagesPaintTheirOwnControls_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("member");
    const std::pair<const char *, const char *> controls[] = {
        {"lblVidIn", "ReadoutBackColor"},  {"txtPhase", "ReadoutBackColor"},    {"lblVFType", "ReadoutBackColor"},
        {"lblPanVout", "ReadoutBackColor"}, {"lblMatOnOff", "ReadoutBackColor"}, {"cmdPreset_8", "ControlColor"},
        {"cmdPreset_23", "ControlColor"},  {"HZML", "ControlColor"},            {"ZoomValM3", "ButtonColor"},
        {"cmdZoomReset", "ButtonColor"},   {"cmdOutInPan", "ButtonColor"},      {"cmdReset_0", "ButtonColor"},
        {"cmdMatReset", "ButtonColor"},    {"cmdSymmetric", "ButtonColor"},     {"ARI_10", "FormatColor"},
        {"ARO_1", "FormatColor"},          {"AROPreset_3", "FormatSelectedColor"}, {"cmdRecall", "ButtonColor"},
        {"cmdSave", "ButtonColor"},        {"cmdDelete", "ButtonColor"},        {"cmdPattern", "OptionColor"},
        {"cmdReset_1", "OptionColor"},     {"cmdTechSupport", "ButtonColor"},
        {"cmdFlashUpgrade", "ButtonColor"}, {"TabPic1_0", "BackgroundColor"},
    };
    // Only schemes 1 and 2 are used: scheme 0 is what load paints, so a control the change missed
    // would still pass in scheme 0. Twenty-five controls in two schemes make 50 rows, each named
    // by its scheme and control.
    for (int scheme : {1, 2})
        for (const auto &[name, member] : controls)
            QTest::addRow("%d %s", scheme, name) << scheme << QString::fromLatin1(name) << QString::fromLatin1(member);
}

void TestColors::pagesPaintTheirOwnControls()
{
    QFETCH(int, scheme);
    QFETCH(QString, name);
    QFETCH(QString, member);
    ShellRig rig;
    auto w = rig.loadedWindow();
    // optColors_Click is called directly, without showing the File page, so controls on pages not
    // shown must be repainted as well.
    w->optColors_Click(scheme);
    const ColorValues c = colorSchemeValues(scheme);
    const QHash<QString, QString> byMember{
        {"ReadoutBackColor", c.ReadoutBackColor}, {"ControlColor", c.ControlColor},
        {"ButtonColor", c.ButtonColor},           {"FormatColor", c.FormatColor},
        {"FormatSelectedColor", c.FormatSelectedColor}, {"OptionColor", c.OptionColor},
        {"BackgroundColor", c.BackgroundColor},
    };
    QWidget *control = w->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // The member name picks which scheme colour the control's background must have.
    QCOMPARE(backColor(control), colorFromText(byMember.value(member)));
}

// The first window lives in the inner block and is destroyed before the second is loaded from the
// same rig. The second must start in scheme 0, with page 0's button in the selected tab colour, so
// the chosen scheme does not carry over.
void TestColors::restartComesBackInSchemeZero()
{
    ShellRig rig;
    {
        auto w = rig.loadedWindow();
        w->optColors_Click(2);
        QCOMPARE(w->state().colors, colorSchemeValues(2));
    }
    auto again = rig.loadedWindow();
    QCOMPARE(again->state().colors, colorSchemeValues(0));
    QCOMPARE(backColor(again->cmdMain(0)), colorFromText(colorSchemeValues(0).TabSelectedColor));
}

// Three schemes by four window states make twelve rows; captionsAreReadable sets up each state by
// name.
void TestColors::captionsAreReadable_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("state");
    for (int scheme = 0; scheme < 3; ++scheme)
        for (const char *state : {"as chosen", "file marked", "network lock-out", "pattern lock"})
            QTest::addRow("scheme %d, %s", scheme, state) << scheme << QString::fromLatin1(state);
}

// Every caption of the window, on every page and panel whether shown or not, reads at 4.5 : 1 on
// what it is drawn on, as the scheme paints it: selected and normal buttons, the disabled ones
// (the selected RGB rate, the standards a model lacks, 3/2 framing, "Input Video" genlock, the
// Change Version challenge, all but four buttons under the network lock-out, the pages and
// frames a test pattern locks), labels, frames, read-outs, and the status panels with the file
// name in its normal colour and marked. The scroll bars' arrows stand out on their bars.
void TestColors::captionsAreReadable()
{
    QFETCH(int, scheme);
    QFETCH(QString, state);
    ShellRig rig;
    rig.rgbSourceOnInput();
    auto w = rig.loadedWindow();
    // An RGB source and input format 20 are set before the scheme is chosen. This is the setup
    // under which the push below leaves Med selected and disabled.
    w->state().mirror.InFormat = QStringLiteral("20");
    w->cmdMain_Click(1);
    QTest::mouseClick(w->filePage()->optColors(scheme), Qt::LeftButton);
    // The push shows the RGB panel's rate "Med" chosen, in the new scheme's colours.
    w->video().SetJvane();
    QPushButton *med = w->findChild<QPushButton *>(QStringLiteral("cmdConvRate_1"));
    QVERIFY(med && !med->isEnabled());
    QCOMPARE(backColor(med), colorFromText(colorSchemeValues(scheme).FormatSelectedColor));

    const ColorValues c = colorSchemeValues(scheme);
    // Stat_2 shows the file name in the tab colour normally and in AltForeColor once
    // showFileStatus marks a name.
    QLabel *fileStatus = w->findChild<QLabel *>(QStringLiteral("Stat_2"));
    QCOMPARE(foreColor(fileStatus), colorFromText(c.TabColor));
    if (state == QLatin1String("file marked")) {
        w->showFileStatus(QStringLiteral("Studio A"));
        QCOMPARE(foreColor(fileStatus), colorFromText(c.AltForeColor));
    } else if (state == QLatin1String("network lock-out")) {
        w->NetworkLockOut();
        QVERIFY(!w->cmdMain(0)->isEnabled());
    } else if (state == QLatin1String("pattern lock")) {
        w->findChild<QPushButton *>(QStringLiteral("cmdPattern"))->click();
        QVERIFY(!w->cmdMain(1)->isEnabled());
    }

    // Every state ends with the same check. On failure, each line names a failing pair of colours
    // and the controls that show it.
    const QStringList unreadable = unreadableCaptions(w.get());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("\n"))));

    QList<QWidget *> bars;
    // unreadableCaptions does not cover scroll bars. Their arrows are checked as WindowText on
    // Button in the Active group only, and the window must contain at least one bar.
    for (QScrollBar *bar : w->findChildren<QScrollBar *>())
        bars += bar;
    QVERIFY(!bars.isEmpty());
    const QStringList faint = lowContrast(bars, QPalette::Active, QPalette::WindowText, QPalette::Button);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));

    // Where JVANE_SCREENSHOT_DIR names a folder, every page and panel of this scheme goes there.
    if (const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR"); !dir.isEmpty() && state == "as chosen")
        QVERIFY(savePageShots(*w, QStringLiteral("%1/scheme%2").arg(dir).arg(scheme)) > 15);
}

// Six combinations per scheme make eighteen rows; none is both disabled and pressed.
void TestColors::buttonCaptionsReadAsDrawn_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    for (int scheme = 0; scheme < 3; ++scheme) {
        QTest::addRow("scheme %d, normal", scheme) << scheme << false << true << false;
        QTest::addRow("scheme %d, selected", scheme) << scheme << true << true << false;
        QTest::addRow("scheme %d, disabled", scheme) << scheme << false << false << false;
        QTest::addRow("scheme %d, selected and disabled", scheme) << scheme << true << false << false;
        QTest::addRow("scheme %d, pressed", scheme) << scheme << false << true << true;
        QTest::addRow("scheme %d, selected and pressed", scheme) << scheme << true << true << true;
    }
}

// Every button's caption reads on the picture drawn, in every colour a button takes in the scheme
// (the normal colours of the groups and the plain buttons', or the selected ones and the key
// under the mouse) and in every state: at 4.5 : 1, a disabled push button at 3 : 1 (drawn faded so
// it looks unavailable), the RGB panel's "Med" as the push leaves it (selected and disabled)
// first; the scheme's option boxes likewise, set or not.
void TestColors::buttonCaptionsReadAsDrawn()
{
    QFETCH(int, scheme);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    ShellRig rig;
    rig.rgbSourceOnInput();
    auto w = rig.loadedWindow();
    w->state().mirror.InFormat = QStringLiteral("20");
    w->optColors_Click(scheme);
    w->video().SetJvane();
    // The Video IN page with the RGB panel, laid out as the operator sees it.
    w->cmdMain_Click(8);
    // Processes pending events so the shown page is laid out before any caption is drawn.
    QCoreApplication::processEvents();

    const ColorValues c = colorSchemeValues(scheme);
    // "Med" as the push leaves it: the rate chosen, shown selected and disabled.
    QPushButton *med = w->findChild<QPushButton *>(QStringLiteral("cmdConvRate_1"));
    QVERIFY(med && med->isVisibleTo(w.get()) && !med->isEnabled());
    QCOMPARE(backColor(med), colorFromText(c.FormatSelectedColor));
    // Selected rows try the six selected colours, the key under the mouse among them. Normal rows
    // try the seven normal ones, including the plain button colour and the key colour.
    const QStringList colors = selected ? QStringList{c.TabSelectedColor, c.FileSelectedColor, c.FormatSelectedColor,
                                                      c.ControlSelectedColor, c.OptionSelectedColor, c.KeyHoverColor}
                                        : QStringList{c.TabColor, c.FileColor, c.FormatColor, c.ControlColor,
                                                      c.OptionColor, c.ButtonColor, c.KeyColor};
    QStringList unreadable;
    int measured = 0;
    // A result with zero caption pixels counts as unreadable. A disabled push button only needs
    // DisabledCaptionContrast; every other button needs ReadableContrast. Each failure records the
    // name, caption, colour, ratio and ground.
    const auto measure = [&](QAbstractButton *button, const QString &color) {
        const DrawnCaption drawn = drawnCaption(button);
        ++measured;
        const bool faded = qobject_cast<QPushButton *>(button) && !button->isEnabled();
        if (drawn.pixels == 0 || drawn.contrast < (faded ? DisabledCaptionContrast : ReadableContrast))
            unreadable += QStringLiteral("%1 \"%2\"%3: %4 on %5")
                              .arg(button->objectName(), button->text(), color)
                              .arg(drawn.contrast, 0, 'f', 2)
                              .arg(drawn.ground.name());
    };
    // Med is measured first, because the loop below repaints every push button and sets its
    // enabled and pressed state, which would overwrite the state the push left.
    measure(med, QStringLiteral(" as pushed"));
    for (QAbstractButton *button : w->findChildren<QAbstractButton *>()) {
        // A button whose text is blank has no caption to read.
        if (button->text().trimmed().isEmpty())
            continue;
        // A button of a page not shown has never been laid out: it is drawn at the size it asks for.
        if (!button->isVisibleTo(w.get()))
            button->resize(button->sizeHint().expandedTo(button->size()));
        // A push button is repainted and measured once for each colour in the list, so one button
        // gives six or seven measurements, and it keeps the last colour afterwards.
        if (qobject_cast<QPushButton *>(button)) {
            for (const QString &color : colors) {
                setBackColor(button, color);
                button->setEnabled(enabled);
                button->setDown(pressed);
                measure(button, QStringLiteral(" in ") + colorFromText(color).name());
            }
        } else {
            // The option and check boxes stand on their page: "selected" is their mark set.
            button->setChecked(selected);
            // setChecked has no effect on a button that is not checkable, so such a button is
            // measured unset even in selected rows.
            button->setEnabled(enabled);
            button->setDown(pressed);
            measure(button, QString());
        }
    }
    // Ensures the search found enough buttons, since a near-empty search would let the readability
    // check pass with little measured.
    QVERIFY(measured > 200);
    // The failure message gives the number of failures against the number of measurements, then
    // the first 20 failures.
    QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(unreadable.size()).arg(measured)
                                              + unreadable.mid(0, 20).join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestColors)
#include "tst_shell_colors.moc"
