/*
 * Builds the real standard, framing and genlock widgets on a FormatRig and clicks them with QTest.
 * It checks the commands sent and the buttons' text, enabled state and background colour
 * afterwards. init creates the settings pages and the format pages on one parent widget, moves the
 * input standard buttons into the Video IN page's frames and adds the options panel. It then runs
 * SetJvane and drops the start-up lines, so each function sees only its own clicks. Buttons are
 * looked up by object name under that parent.
 */
#include "FormatRig.h"

#include "ui/WidgetColors.h"
#include "video/pages/VideoFormatPages.h"
#include "video/pages/VideoInPage.h"
#include "video/pages/VideoSettingsPages.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// The standard, framing and genlock pages as thin views: what a click sends, what the buttons
// show afterwards.
class TestFormatPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sets the Fusion style once for the whole run, so that every function draws its buttons in
    // that style.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void init();
    void cleanup();
    void standardButtonsSitInTheirFrames();
    void outputClickSendsAndRepaints();
    void slowClockDisablesTheClockButton();
    void rgbInputShowsTheRgbPanel();
    void framingPageClicks();
    void genlockPanel();

private:
    // Logs a missing object name before returning null, so a renamed button shows up by name in
    // the output.
    QPushButton *button(const QString &name) const
    {
        auto *b = area->findChild<QPushButton *>(name);
        if (!b)
            qWarning("no button %s", qPrintable(name));
        return b;
    }

    std::unique_ptr<FormatRig> rig;
    std::unique_ptr<QWidget> area;
    std::unique_ptr<VideoSettingsPages> settingsPages;
    std::unique_ptr<VideoFormatPages> pages;
};

void TestFormatPages::init()
{
    rig = std::make_unique<FormatRig>();
    area = std::make_unique<QWidget>();
    // The settings pages create the Video IN page, so they must exist before placeInputButtons
    // moves the input buttons into its frames.
    settingsPages = std::make_unique<VideoSettingsPages>(rig->state, rig->format.settings(), rig->errors);
    pages = std::make_unique<VideoFormatPages>(rig->format, rig->geometryControls, rig->errors);
    settingsPages->pages(area.get());
    pages->pages(area.get());
    pages->placeInputButtons(*settingsPages->videoInPage());
    pages->optionsPanel(area.get());
    rig->format.SetJvane();
    rig->takeSent();
}

void TestFormatPages::cleanup()
{
    // The page objects refer to the rig and to widgets under area, so they are released first and
    // the rig last, the reverse of the order init built them in.
    pages.reset();
    settingsPages.reset();
    area.reset();
    rig.reset();
}

void TestFormatPages::standardButtonsSitInTheirFrames()
{
    VideoInPage *in = settingsPages->videoInPage();
    // Input buttons 10, 1 and 20 sit in Video IN frames 0, 1 and 2.
    QCOMPARE(button("cmdVidIn_10")->parentWidget(), in->standardFrame(0));
    QCOMPARE(button("cmdVidIn_1")->parentWidget(), in->standardFrame(1));
    QCOMPARE(button("cmdVidIn_20")->parentWidget(), in->standardFrame(2));
    QCOMPARE(button("cmdVidIn_13")->text(), QStringLiteral("1080p-24/23.9"));
    QCOMPARE(button("cmdVidIn_0")->toolTip(), QStringLiteral("525 (59.94)"));
    QCOMPARE(button("cmdVidOut_13")->text(), QStringLiteral("1080p-24"));
    // Disabled from the start, whatever the modules.
    QVERIFY(!button("cmdVidIn_3")->isEnabled());
    QVERIFY(!button("cmdVidIn_11")->isEnabled());
    QVERIFY(!button("cmdVidOut_20")->isEnabled());
    QVERIFY(button("cmdVidIn_20")->isEnabled());
    // After SetJvane, output 10 and input 0 carry the selected format colour.
    QCOMPARE(backColor(button("cmdVidOut_10")), colorFromText(rig->state.colors.FormatSelectedColor));
    QCOMPARE(backColor(button("cmdVidIn_0")), colorFromText(rig->state.colors.FormatSelectedColor));
}

void TestFormatPages::outputClickSendsAndRepaints()
{
    // A real mouse click reaches the same handler, and the selected colour moves from button 10 to
    // button 12.
    QTest::mouseClick(button("cmdVidOut_12"), Qt::LeftButton);
    const QStringList sent = commandsOf(rig->sent);
    QCOMPARE(sent.value(1), QStringLiteral("Do/{in.format=0;out.format=12;hdout.slow=0;}!"));
    QCOMPARE(sent.last(), QStringLiteral("out.genlock=0;"));
    QCOMPARE(backColor(button("cmdVidOut_12")), colorFromText(rig->state.colors.FormatSelectedColor));
    QCOMPARE(backColor(button("cmdVidOut_10")), colorFromText(rig->state.colors.FormatColor));
    QVERIFY(button("cmdHDClock")->isEnabled());
}

void TestFormatPages::slowClockDisablesTheClockButton()
{
    // The slow clock relabels output buttons 12 and 15 with their slow rates.
    QTest::mouseClick(button("cmdHDClock"), Qt::LeftButton);
    QCOMPARE(button("cmdHDClock")->text(), QStringLiteral("1.001 - slow"));
    QCOMPARE(button("cmdVidOut_12")->text(), QStringLiteral("720p-59.94"));
    QCOMPARE(button("cmdVidOut_15")->text(), QStringLiteral("1080i-50"));
    // Output 16 sets the clock back to regular and disables the clock button. It also forces
    // output framing to 1 (Field) and disables output framing button 2.
    QTest::mouseClick(button("cmdVidOut_16"), Qt::LeftButton);
    QCOMPARE(button("cmdHDClock")->text(), QStringLiteral("1.000 - regular"));
    QVERIFY(!button("cmdHDClock")->isEnabled());
    QCOMPARE(button("cmdVidOut_12")->text(), QStringLiteral("720p-60"));
    QCOMPARE(rig->state.mirror.OutFraming, 1);
    QVERIFY(!button("cmdOutFrame_2")->isEnabled());
}

void TestFormatPages::rgbInputShowsTheRgbPanel()
{
    VideoInPage *in = settingsPages->videoInPage();
    in->show();
    QVERIFY(in->rgbFrame()->isHidden());
    // A converter measuring an RGB source, so that the settings go out without a word.
    rig->converter.setValue(QStringLiteral("in.toth"), QStringLiteral("1344"));
    rig->converter.setValue(QStringLiteral("in.totv"), QStringLiteral("806"));
    // Input 20 shows the RGB frame and leaves the Video IN page up, disables input framing buttons
    // 1 and 3, and sends in.framing=2.
    QTest::mouseClick(button("cmdVidIn_20"), Qt::LeftButton);
    QVERIFY(!in->rgbFrame()->isHidden());
    QVERIFY(rig->pages.shown.isEmpty());  // the Video IN page stays up
    QVERIFY(!button("cmdInFrame_1")->isEnabled() && !button("cmdInFrame_3")->isEnabled());
    QVERIFY(commandsOf(rig->sent).contains("in.framing=2;"));
    // Leaving RGB for input 2 hides the frame again and shows page 0.
    QTest::mouseClick(button("cmdVidIn_2"), Qt::LeftButton);
    QVERIFY(in->rgbFrame()->isHidden());
    QCOMPARE(rig->pages.shown, QList<int>{0});
}

void TestFormatPages::framingPageClicks()
{
    QTest::mouseClick(button("cmdPhase_6"), Qt::LeftButton);
    QCOMPARE(rig->sent.value(0).command, QStringLiteral("framea.offset=6;"));
    QCOMPARE(backColor(button("cmdPhase_6")), colorFromText(rig->state.colors.OptionSelectedColor));
    QCOMPARE(backColor(button("cmdPhase_0")), colorFromText(rig->state.colors.OptionColor));
    rig->takeSent();
    QTest::mouseClick(area->findChild<QPushButton *>(QStringLiteral("cmdAutoFraming")), Qt::LeftButton);
    // From the state after init, auto-framing sends only out.framing=3 and genlock, and highlights
    // output framing button 3.
    QCOMPARE(commandsOf(rig->sent), (QStringList{"out.framing=3;", "out.genlock=0;"}));
    QCOMPARE(backColor(button("cmdOutFrame_3")), colorFromText(rig->state.colors.OptionSelectedColor));
    QCOMPARE(pages->framingPage()->cmdCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(button("cmdOk")->text(), QStringLiteral("Ok"));
}

void TestFormatPages::genlockPanel()
{
    // 525 3/2 to 1080i-60 3/2 allows Input Video.
    rig->format.framing().SetOutputFraming(3);
    // SetGenlock has to run after the framing change so that the Input Video button is enabled
    // again for the new pair.
    rig->format.genlock().SetGenlock();
    QVERIFY(button("cmdGenlock_1")->isEnabled());
    QTest::mouseClick(button("cmdGenlock_1"), Qt::LeftButton);
    QCOMPARE(rig->state.mirror.GenlockMode, 1);
    rig->takeSent();
    // Output framing 1 makes the pair one that forbids Input Video. The button is disabled, the
    // mode falls back to 0 and is highlighted, and out.genlock=0 is the last line sent.
    QTest::mouseClick(button("cmdOutFrame_1"), Qt::LeftButton);
    QVERIFY(!button("cmdGenlock_1")->isEnabled());
    QCOMPARE(backColor(button("cmdGenlock_0")), colorFromText(rig->state.colors.ControlSelectedColor));
    QCOMPARE(commandsOf(rig->sent).last(), QStringLiteral("out.genlock=0;"));
    rig->takeSent();
    QTest::mouseClick(button("cmdRGBHDSync_1"), Qt::LeftButton);
    // The RGB sync line carries 1 in its last field, like the genlock line.
    QCOMPARE(rig->sent, QList<Sent>{(Sent{"rgbin.trilevel=1;", 0.1, 1, 1})});
    // Initialize reruns the push, whose second line is the system config query.
    QTest::mouseClick(button("cmdInitialize"), Qt::LeftButton);
    QCOMPARE(commandsOf(rig->sent).value(1), QStringLiteral("system.config?"));
}

// Runs with a full QApplication, which the widgets, style and mouse clicks need.
QTEST_MAIN(TestFormatPages)
#include "tst_video_formatpages.moc"
