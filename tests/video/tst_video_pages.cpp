/*
 * Builds the filter, aspect-ratio and RGB pages on a VideoRig inside real windows. It checks their
 * button labels, their positions relative to one another, their colours and the lines each click
 * sends. Each function makes its own rig and window. Pages come either from VideoSettingsPages,
 * which returns four entries with a host and an index, or from AspectRatioTab and RgbPanel built
 * directly. buttonNamed finds a button by object name and logs the name if it is missing.
 */
#include "VideoRig.h"

#include "ui/WidgetColors.h"
#include "video/pages/AspectPanel.h"
#include "video/pages/AspectRatioTab.h"
#include "video/pages/FilterPage.h"
#include "video/pages/RgbPanel.h"
#include "video/pages/VideoSettingsPages.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

using namespace jvane;
using namespace jvane::test;

class TestVideoPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterPage_data();
    void filterPage();
    void aspectPanel();
    void rgbPanel();
    void rgbPanelShownOnlyForRgb_data();
    void rgbPanelShownOnlyForRgb();
};

namespace {

QPushButton *buttonNamed(QWidget *page, const QString &name)
{
    auto *b = page->findChild<QPushButton *>(name);
    if (!b)
        qWarning("no button %s", qPrintable(name));
    return b;
}

// Where JVANE_SCREENSHOT_DIR names a folder, the page is photographed there.
void photograph(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

void TestVideoPages::filterPage_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("strengthArray");
    QTest::addColumn<QString>("typeArray");
    QTest::addColumn<QString>("line");

    // Both rows send one block with choice 2 and filter 82, written to the v or h properties of
    // the filter shown.
    QTest::newRow("V") << true << "cmdVfilter" << "cmdVfilterType" << "do/{conv.vchoice=2;conv.vfilter=82;}!";
    QTest::newRow("H") << false << "cmdHfilter" << "cmdHfilterType" << "do/{conv.hchoice=2;conv.hfilter=82;}!";
}

void TestVideoPages::filterPage()
{
    QFETCH(bool, vertical);
    QFETCH(QString, strengthArray);
    QFETCH(QString, typeArray);
    QFETCH(QString, line);

    VideoRig rig;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    VideoSettingsPages source(rig.state, rig.video, rig.errors);
    const std::vector<PageEntry> entries = source.pages(&window);
    // Entry 0 is the Video IN page at main index 8, entry 1 the vertical filters at 10 and entry 2
    // the horizontal filters at 11.
    QCOMPARE(entries.size(), size_t(4));
    const PageEntry &entry = entries.at(vertical ? 1 : 2);
    QCOMPARE(entry.place.host, PagePlace::Host::Main);
    QCOMPARE(entry.place.index, vertical ? 10 : 11);
    QWidget *page = entry.page->widget();
    layout->addWidget(page);
    // Hides every other page so that only the page under test is laid out in the window.
    for (const PageEntry &other : entries) {
        if (other.page != entry.page)
            other.page->widget()->hide();
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(page->findChild<QLabel *>(vertical ? "lblVFilterTitle" : "lblHFilterTitle")->text(),
             vertical ? "Vertical  Filters" : "Horizontal Filters");

    // Strength buttons 1 to 21 read -10 to 10, since the label is the index minus 11. Button 11
    // reads 0 and button 7 reads -4.
    for (int i = 1; i <= 21; ++i)
        QCOMPARE(buttonNamed(page, strengthArray + "_" + QString::number(i))->text(), QString::number(i - 11));
    const QStringList types{"Cut-Off", "Roll-Off", "Peak-1", "Peak-2"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(buttonNamed(page, typeArray + "_" + QString::number(i))->text(), types.at(i));
    for (const char *text : {"Softer", "Medium Sharp", "Sharper", "Softest", "Medium Soft", "Sharpest"}) {
        bool found = false;
        for (QLabel *l : page->findChildren<QLabel *>())
            found = found || l->text() == QLatin1String(text);
        QVERIFY2(found, text);
    }
    // The columns run -4 .. -10, 3 .. -3, 4 .. 10 from the top.
    const auto above = [&](int upper, int lower) {
        return buttonNamed(page, strengthArray + "_" + QString::number(upper))->y()
               < buttonNamed(page, strengthArray + "_" + QString::number(lower))->y();
    };
    // Button 7 (-4) sits above button 1 (-10), button 14 (3) above button 8 (-3), and button 15
    // (4) above button 21 (10).
    QVERIFY(above(7, 1));
    QVERIFY(above(14, 8));
    QVERIFY(above(15, 21));

    // The type is chosen first and its line dropped, so the single line compared comes from the
    // strength click, with the type chosen before it.
    QTest::mouseClick(buttonNamed(page, typeArray + "_2"), Qt::LeftButton);
    rig.takeSent();
    QTest::mouseClick(buttonNamed(page, strengthArray + "_7"), Qt::LeftButton);
    QCOMPARE(rig.sent, (QList<Sent>{{line, 0.1, 1, 0}}));

    const QColor selected = colorFromText(rig.state.colors.ControlSelectedColor);
    const QColor normal = colorFromText(rig.state.colors.ControlColor);
    // Strength 7 and type 2 carry the selected colour, while the others keep the normal control
    // colour.
    QCOMPARE(backColor(buttonNamed(page, strengthArray + "_7")), selected);
    QCOMPARE(backColor(buttonNamed(page, strengthArray + "_11")), normal);
    QCOMPARE(backColor(buttonNamed(page, typeArray + "_2")), selected);
    QCOMPARE(backColor(buttonNamed(page, typeArray + "_1")), normal);
    // A scheme change repaints the selection in the new colours.
    rig.state.colors.ControlSelectedColor = "&H0000FF";
    // paint recolours the current selection from the scheme it is passed, without any new click.
    entry.page->paint(rig.state.colors);
    QCOMPARE(backColor(buttonNamed(page, strengthArray + "_7")), colorFromText("&H0000FF"));
    QCOMPARE(backColor(buttonNamed(page, typeArray + "_2")), colorFromText("&H0000FF"));
    photograph(&window, vertical ? "pic_10" : "pic_11");
}

void TestVideoPages::aspectPanel()
{
    VideoRig rig;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tab = new AspectRatioTab(rig.video, rig.errors, &window);
    layout->addWidget(tab);
    AspectPanel *in = tab->input();
    AspectPanel *out = tab->output();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // steps opens with an empty entry, so that button ARI_i is compared with steps.at(i) for i
    // from 1 to 10.
    const QStringList presets{"1.00", "1.33", "1.78", "2.35"};
    const QStringList steps{"", "+.00001", "+.0001", "+.001", "+.01", "+.1", "-.00001", "-.0001", "-.001", "-.01", "-.1"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttonNamed(in, "ARIPreset_" + QString::number(i))->text(), presets.at(i));
        QCOMPARE(buttonNamed(out, "AROPreset_" + QString::number(i))->text(), presets.at(i));
    }
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(buttonNamed(in, "ARI_" + QString::number(i))->text(), steps.at(i));
    // "+.1" stands left of "+.00001", the "+" row above the "-" row.
    QVERIFY(buttonNamed(in, "ARI_5")->x() < buttonNamed(in, "ARI_1")->x());
    QVERIFY(buttonNamed(in, "ARI_5")->y() < buttonNamed(in, "ARI_10")->y());
    // The read-out stands between "1.33" and "1.78".
    QVERIFY(buttonNamed(in, "ARIPreset_1")->x() < in->readout()->x());
    QVERIFY(in->readout()->x() < buttonNamed(in, "ARIPreset_2")->x());

    // The preset sends out.aspect at once and moves the slider, which counts in
    // hundred-thousandths: 2.35 reads 235000.
    QTest::mouseClick(buttonNamed(out, "AROPreset_3"), Qt::LeftButton);
    QCOMPARE(rig.sent, (QList<Sent>{{"out.aspect=2.35;", 0.1, 1, 0}}));
    QCOMPARE(out->readout()->text(), "2.35");
    QCOMPARE(out->slider()->value(), 235000);

    rig.takeSent();
    in->slider()->setFocus();
    // A single right-arrow step on the focused input slider sends in.aspect=0.01 at once and
    // updates the read-out.
    QTest::keyClick(in->slider(), Qt::Key_Right);
    QCOMPARE(rig.sent, (QList<Sent>{{"in.aspect=0.01;", 0.1, 1, 0}}));
    QCOMPARE(in->readout()->text(), "0.01");

    rig.takeSent();
    // Pressing a step button sets RepeatCode to 54 without starting the repeat. A repeat is then
    // started by hand to show that the release stops it.
    QTest::mousePress(buttonNamed(in, "ARI_4"), Qt::LeftButton);
    QCOMPARE(rig.state.RepeatCode, 54);
    QVERIFY(!rig.geometryControls.repeat().repeating());
    rig.geometryControls.repeat().start();
    // The release sets RepeatCode to 99 and applies ARI_4's +.01 once, moving 0.01 to 0.02.
    QTest::mouseRelease(buttonNamed(in, "ARI_4"), Qt::LeftButton);
    QCOMPARE(rig.state.RepeatCode, 99);
    QVERIFY(!rig.geometryControls.repeat().repeating());
    QCOMPARE(commandsOf(rig.sent), QStringList{"in.aspect=0.02;"});
    // The object names are fixed, since other code looks these widgets up by name.
    QCOMPARE(in->readout()->objectName(), "lblInAspect");
    QCOMPARE(out->slider()->objectName(), "HSOutAspect");
    QCOMPARE(tab->findChild<QGroupBox *>("Frame_22")->title(), "Input Video Aspect Ratio");
    QCOMPARE(tab->findChild<QGroupBox *>("Frame_21")->title(), "Output Video Aspect Ratio");
    QVERIFY(in->parentWidget()->objectName() == "Frame_22");
    photograph(&window, "TabPic1_1");
}

void TestVideoPages::rgbPanel()
{
    VideoRig rig;
    // The measured totals are set before the panel is built, since the RGB controls work from
    // them.
    rig.state.InTotalH = 1344;
    rig.state.InTotalV = 806;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new RgbPanel(rig.video.rgb(), rig.errors, &window);
    layout->addWidget(panel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Left to right: Low, Med, High.
    QCOMPARE(buttonNamed(panel, "cmdConvRate_2")->text(), "Low");
    QCOMPARE(buttonNamed(panel, "cmdConvRate_1")->text(), "Med");
    QCOMPARE(buttonNamed(panel, "cmdConvRate_0")->text(), "High");
    QVERIFY(buttonNamed(panel, "cmdConvRate_2")->x() < buttonNamed(panel, "cmdConvRate_1")->x());
    QVERIFY(buttonNamed(panel, "cmdConvRate_1")->x() < buttonNamed(panel, "cmdConvRate_0")->x());
    QCOMPARE(buttonNamed(panel, "cmdAutoConvert")->text(), "Auto Convert");
    QCOMPARE(buttonNamed(panel, "cmdRGBHM")->text(), "-");
    QCOMPARE(buttonNamed(panel, "cmdRGBVP")->text(), "+");

    // ResetRGBrate marks Med as selected and disables it, while High stays enabled and Low keeps
    // the plain format colour.
    rig.video.ResetRGBrate();
    QVERIFY(!buttonNamed(panel, "cmdConvRate_1")->isEnabled());
    QVERIFY(buttonNamed(panel, "cmdConvRate_0")->isEnabled());
    QCOMPARE(backColor(buttonNamed(panel, "cmdConvRate_1")), colorFromText(rig.state.colors.FormatSelectedColor));
    QCOMPARE(backColor(buttonNamed(panel, "cmdConvRate_2")), colorFromText(rig.state.colors.FormatColor));

    // One + click on the horizontal control updates both read-outs and sends a single block that
    // opens with in.nh.
    QTest::mouseClick(buttonNamed(panel, "cmdRGBHP"), Qt::LeftButton);
    QCOMPARE(panel->txtRGBH()->text(), "23");
    QCOMPARE(panel->txtRGBV()->text(), "20");
    QCOMPARE(rig.sent.size(), 1);
    QVERIFY(rig.sent.at(0).command.startsWith("Do/{in.nh=1033.34;"));
    photograph(&window, "Frame_9");
}

void TestVideoPages::rgbPanelShownOnlyForRgb_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<bool>("shown");
    // Only code 20 shows the RGB frame; the other codes, and text that is not a code, leave it
    // hidden.
    QTest::newRow("RGB") << "20" << true;
    QTest::newRow("1080i-60") << "10" << false;
    QTest::newRow("525") << "0" << false;
    QTest::newRow("not a code") << "RGB" << false;
}

void TestVideoPages::rgbPanelShownOnlyForRgb()
{
    QFETCH(QString, inFormat);
    QFETCH(bool, shown);
    VideoRig rig;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    VideoSettingsPages source(rig.state, rig.video, rig.errors);
    const std::vector<PageEntry> entries = source.pages(&window);
    const PageEntry &entry = entries.at(0);
    QCOMPARE(entry.place.host, PagePlace::Host::Main);
    QCOMPARE(entry.place.index, 8);
    for (const PageEntry &e : entries)
        e.page->widget()->setVisible(e.page == entry.page);
    layout->addWidget(entry.page->widget());
    window.show();
    QGroupBox *frame = entry.page->widget()->findChild<QGroupBox *>("Frame_9");
    QVERIFY(frame);
    // The frame stays hidden until shown() runs, whatever the format.
    QVERIFY(!frame->isVisible());

    rig.state.mirror.InFormat = inFormat;
    // shown() reads InFormat from the mirror and shows the frame only for the RGB code.
    entry.page->shown();
    QCOMPARE(frame->isVisible(), shown);
    // The Auto Convert button is inside the frame whether the frame is shown or not.
    QVERIFY(frame->findChild<QPushButton *>("cmdAutoConvert"));
    if (shown)
        photograph(&window, "pic_8");
}

QTEST_MAIN(TestVideoPages)
#include "tst_video_pages.moc"
