#include "ShellRig.h"

#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "video/VideoSettings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// The video settings as the main window wires them: their pages in the page area and the Tools
// tab, their read-outs on the Main page, the aspect sliders behind the matte reset.
class TestShellVideoSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void filterClicksReachTheLineAndTheMainPage();
    void aspectTabSendsAndTheMatteResetSyncsTheSliders();
    void heldAspectStepRepeatsOnlyOnARunningRepeat_data();
    void heldAspectStepRepeatsOnlyOnARunningRepeat();
    void inputStepOnAClosedPortShowsOneBox_data();
    void inputStepOnAClosedPortShowsOneBox();
};

namespace {

void click(QWidget *page, const QString &name)
{
    auto *b = page->findChild<QPushButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Where JVANE_SCREENSHOT_DIR names a folder, the window is photographed there.
void photograph(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString readout(frmJVaneLux &w, const char *name)
{
    return w.pic(0)->findChild<QLineEdit *>(QLatin1String(name))->text();
}

} // namespace

void TestShellVideoSettings::filterClicksReachTheLineAndTheMainPage()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    rig.converter.clearReceived();
    w->cmdMain_Click(10);
    click(w->pic(10), "cmdVfilter_1");
    click(w->pic(10), "cmdVfilterType_3");
    w->cmdMain_Click(11);
    click(w->pic(11), "cmdHfilterType_0");
    click(w->pic(11), "cmdHfilter_7");
    QCOMPARE(rig.converter.received(), (QStringList{"do/{conv.vchoice=1;conv.vfilter=70;}!",
                                                    "do/{conv.vchoice=3;conv.vfilter=70;}!",
                                                    "do/{conv.hchoice=0;conv.hfilter=90;}!",
                                                    "do/{conv.hchoice=0;conv.hfilter=82;}!"}));
    QCOMPARE(readout(*w, "lblVFilter"), "-10");
    QCOMPARE(readout(*w, "lblVFType"), "Peak-2");
    QCOMPARE(readout(*w, "lblHFilter"), "-4");
    QCOMPARE(readout(*w, "lblHFType"), "Cut-Off");
    QVERIFY(w->isWindowEnabled());
    // Each page holds its own buttons, once.
    QCOMPARE(w->findChildren<QPushButton *>("cmdVfilter_1").size(), 1);
    QVERIFY(!w->pic(11)->findChild<QPushButton *>("cmdVfilter_1"));
    w->cmdMain_Click(0);
    photograph(w.get(), "window_main");
}

void TestShellVideoSettings::aspectTabSendsAndTheMatteResetSyncsTheSliders()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    rig.converter.clearReceived();
    w->cmdMain_Click(3);
    QTabWidget *tabs = w->vsTabTools();
    QCOMPARE(tabs->tabText(1), "Aspect Ratio");
    QWidget *tab = tabs->widget(1);
    tabs->setCurrentIndex(1);
    QCOMPARE(tab->findChildren<QGroupBox *>("Frame_22").size(), 1);
    QCOMPARE(tab->findChild<QGroupBox *>("Frame_21")->title(), "Output Video Aspect Ratio");
    click(tab, "AROPreset_2");
    QCOMPARE(rig.converter.received(), QStringList{"out.aspect=1.77778;"});
    QCOMPARE(tab->findChild<QLineEdit *>("lblOutAspect")->text(), "1.77778");

    // The matte reset brings both sliders to the mirror's aspects inside its batch (525 in,
    // 1080i-60 out, as a push would have left the raster).
    w->state().raster = RasterGeometry{720, 486, 486, 1.33333, 1920, 1080, 1.77778};
    w->state().mirror.OutWinWidth = 1920;
    w->state().mirror.OutWinHeight = 1080;
    rig.converter.clearReceived();
    w->state().mirror.InAspect = 2.35;
    w->state().mirror.OutAspect = 1.33333;
    w->geometry().cmdMatReset_Click();
    QCOMPARE(tab->findChild<QSlider *>("HSInAspect")->value(), 235000);
    QCOMPARE(tab->findChild<QSlider *>("HSOutAspect")->value(), 133333);
    // One settings block carries them; the sliders send nothing of their own.
    QCOMPARE(rig.converter.received().size(), 1);
    QVERIFY(rig.converter.received().at(0).startsWith("Do/{in.aspect=2.35;out.aspect=1.33333;"));
    QCOMPARE(w->state().BatchUpdate, 0);
    QVERIFY(w->isWindowEnabled());
}

void TestShellVideoSettings::heldAspectStepRepeatsOnlyOnARunningRepeat_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("panHeld");
    QTest::addColumn<QStringList>("lines");
    // From the aspects the start-up push set; a held pan step has Timer1 running already.
    QTest::newRow("input step alone: one step") << "ARI_3" << false << QStringList{"in.aspect=1.33433;"};
    QTest::newRow("input step on a running repeat: a step per tick")
        << "ARI_3" << true << QStringList{"in.aspect=1.33433;", "in.aspect=1.33533;", "in.aspect=1.33633;"};
    QTest::newRow("output step alone: one step") << "ARO_3" << false << QStringList{"out.aspect=1.33433;"};
    QTest::newRow("output step on a running repeat: one step")
        << "ARO_3" << true << QStringList{"out.aspect=1.33433;"};
}

// An aspect fine step never starts the repeat; its code takes over the ticks of one that runs.
void TestShellVideoSettings::heldAspectStepRepeatsOnlyOnARunningRepeat()
{
    QFETCH(QString, button);
    QFETCH(bool, panHeld);
    QFETCH(QStringList, lines);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(3);
    w->vsTabTools()->setCurrentIndex(1);
    auto *step = w->vsTabTools()->widget(1)->findChild<QPushButton *>(button);
    QCOMPARE(step->text(), "+.001");
    if (panHeld) {
        w->geometryControls().panSteps().MouseDown(6);
        QVERIFY(w->geometryControls().repeat().repeating());
    }
    rig.converter.clearReceived();

    QTest::mousePress(step, Qt::RightButton);
    QCOMPARE(w->state().RepeatCode, button == "ARI_3" ? 53 : 63);
    QCOMPARE(w->geometryControls().repeat().repeating(), panHeld);
    rig.clock.advance(0.4);
    QTest::mouseRelease(step, Qt::RightButton);
    rig.clock.advance(1.0);
    QCOMPARE(rig.converter.received(), lines);
    QCOMPARE(w->state().RepeatCode, 99);
    QVERIFY(!w->geometryControls().repeat().repeating());
    QVERIFY(w->isWindowEnabled());
    photograph(w.get(), "window_aspect_ratio");
}

void TestShellVideoSettings::inputStepOnAClosedPortShowsOneBox_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("held on a running repeat, the port closes before a two-step tick") << false;
    QTest::newRow("a two-step press on a closed port") << true;
}

// The slider's Change handler traps its own errors; inside a press or a repeat tick the first
// one still ends it: one box, no second step, and the repeat stopped (or never started).
void TestShellVideoSettings::inputStepOnAClosedPortShowsOneBox()
{
    QFETCH(bool, pressed);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(3);
    w->vsTabTools()->setCurrentIndex(1);
    auto *plus = w->vsTabTools()->widget(1)->findChild<QPushButton *>("ARI_5");
    QCOMPARE(plus->text(), "+.1");
    const int max = AspectControl::Max;
    // A "+.1" 10010 below the end moves 10000 and then 10 in one step.
    w->video().settings().inAspect().setValue(pressed ? max - 10010 : max - 20010);
    rig.converter.clearReceived();
    rig.dialogs.clear();
    for (int i = 0; i < 5; ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    if (pressed) {
        rig.port.setPortOpen(false);
        QTest::mousePress(plus, Qt::LeftButton);
    } else {
        // The step repeats on the ticks of a held pan step.
        w->geometryControls().panSteps().MouseDown(6);
        rig.converter.clearReceived();
        QTest::mousePress(plus, Qt::LeftButton);
        QCOMPARE(rig.converter.received(), QStringList{"in.aspect=2.8999;"});
        rig.port.setPortOpen(false);
        rig.clock.advance(0.2);
    }
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(!w->geometryControls().repeat().repeating());
    // Nothing more for as long as the button stays down.
    rig.clock.advance(1.0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QTest::mouseRelease(plus, Qt::LeftButton);
    QCOMPARE(w->state().RepeatCode, 99);
    QVERIFY(w->isWindowEnabled());
}

QTEST_MAIN(TestShellVideoSettings)
#include "tst_shell_videosettings.moc"
