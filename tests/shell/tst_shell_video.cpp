// The video subsystem in the main window: who runs the push, the Main page's read-outs, the
// window's one lock shared with the status check, the module buttons after a network lock-out.

#include "ShellRig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestShellVideo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void startupPushFillsTheMainPage();
    void localControlPushes();
    void outputStandardFromItsPage();
    void inputStandardRunsTheRealFitModeChange();
    void statusCheckLeavesAHeldWindowDisabled();
    void lockOutLiftRestoresTheModuleButtons();
    void statusReplyResetsTheConverter();
};

namespace {

QString shown(frmJVaneLux &w, const char *name)
{
    auto *box = w.pic(0)->findChild<QLineEdit *>(QLatin1String(name));
    return box ? box->text() : QStringLiteral("<missing>");
}

} // namespace

void TestShellVideo::startupPushFillsTheMainPage()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    QCOMPARE(rig.startupLines.value(0), QStringLiteral("system.config?"));
    QCOMPARE(rig.startupLines.last(), QStringLiteral("out.genlock=0;"));
    QCOMPARE(shown(*w, "lblVidIn"), QStringLiteral("525-NTSC"));
    QCOMPARE(shown(*w, "txtFrameIn"), QStringLiteral(" 3 / 2"));
    QCOMPARE(shown(*w, "txtPhase"), QStringLiteral(" 0"));
    QCOMPARE(shown(*w, "lblHFType"), QStringLiteral("Roll-Off"));
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(w->state().BatchUpdate, 0);
}

void TestShellVideo::localControlPushes()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->link().cmdControl_Click(1);
    rig.converter.clearReceived();
    w->link().cmdControl_Click(0);
    QVERIFY(rig.converter.received().contains(QStringLiteral("system.config?")));
    QCOMPARE(rig.converter.received().last(), QStringLiteral("out.genlock=0;"));
}

void TestShellVideo::outputStandardFromItsPage()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(9);
    QTest::mouseClick(w->pic(9)->findChild<QPushButton *>(QStringLiteral("cmdVidOut_10")), Qt::LeftButton);
    QCOMPARE(w->CurrentPage(), 0);
    QCOMPARE(shown(*w, "lblVidOut"), QStringLiteral("HD 1080i-60"));
    QVERIFY(rig.converter.received().contains(QStringLiteral("Do/{in.format=0;out.format=10;hdout.slow=0;}!")));
    // The fit-mode change loaded the 525 -> HD values, which the settings block carries.
    const QString block = rig.converter.received().value(rig.converter.received().size() - 2);
    QVERIFY2(block.startsWith(QLatin1String("Do/{in.aspect=")) && block.contains(QLatin1String(";out.w=1920;")),
             qPrintable(block));
    QVERIFY(w->isWindowEnabled());
}

void TestShellVideo::inputStandardRunsTheRealFitModeChange()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    const auto click = [&](int page, const QString &name) {
        w->cmdMain_Click(page);
        auto *button = w->pic(page)->findChild<QPushButton *>(name);
        QVERIFY2(button && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // 1080i-60 on both sides, then 525-NTSC in: the fit-mode list's "Fit V" for SD to HD.
    click(9, QStringLiteral("cmdVidOut_10"));
    click(8, QStringLiteral("cmdVidIn_10"));
    rig.converter.clearReceived();
    click(8, QStringLiteral("cmdVidIn_0"));

    QCOMPARE(rig.converter.received(),
             (QStringList{"in.framing=3;", "out.framing=1;", "Do/{in.format=0;out.format=10;hdout.slow=0;}!",
                          "Do/{in.aspect=1.33333;out.aspect=1.77778;conv.zoom=0.75;conv.vscale=1;in.x=-6;in.y=0;"
                          "out.x=-246;out.y=0;out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.w=720;in.xm=0;in.h=486;"
                          "in.ym=0;conv.vchoice=1;conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!",
                          "out.genlock=0;"}));
    QCOMPARE(w->CurrentPage(), 0);
    QCOMPARE(shown(*w, "lblVidIn"), QStringLiteral("525-NTSC"));
    QCOMPARE(shown(*w, "lblHZoom"), QStringLiteral("0.75"));
    QCOMPARE(w->state().BatchUpdate, 0);
    QCOMPARE(w->state().FormatChangeActive, 0);
    QVERIFY(w->isWindowEnabled());
}

void TestShellVideo::statusCheckLeavesAHeldWindowDisabled()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    {
        WindowBusy::Hold push(w->windowBusy());
        // The status check holds the operator's input and lets it go again.
        w->windowBusy().holdInput(true);
        w->windowBusy().holdInput(false);
        QVERIFY(!w->isWindowEnabled());
    }
    QVERIFY(w->isWindowEnabled());
}

void TestShellVideo::lockOutLiftRestoresTheModuleButtons()
{
    ShellRig rig;
    // An SD-only converter: the HD standards stay off after the lift.
    rig.converter.setValue(QStringLiteral("system.config"), QStringLiteral("\"SDIN,SDOUT\""));
    auto w = rig.loadedWindow();
    auto *hd = w->pic(9)->findChild<QPushButton *>(QStringLiteral("cmdVidOut_10"));
    auto *sd = w->pic(9)->findChild<QPushButton *>(QStringLiteral("cmdVidOut_1"));
    QVERIFY(!hd->isEnabled() && sd->isEnabled());
    w->NetworkLockOut();
    QVERIFY(!sd->isEnabled());
    w->liftNetworkLockOut();
    QVERIFY(sd->isEnabled());
    QVERIFY(!hd->isEnabled());
}

// The reset a status reply asks for is the converter actions' own, run after the status
// exchange: "reset!", the input asked for, and the push.
void TestShellVideo::statusReplyResetsTheConverter()
{
    ShellRig rig;
    rig.converter.setValue(QStringLiteral("In.format"), QStringLiteral("2"));
    auto w = rig.loadedWindow();
    // One poll: its plain query and its checked one.
    int statusReplies = 0;
    rig.converter.setHook([&](const QString &line, QString &reply) {
        if (line != QLatin1String("in.status?") || statusReplies++ > 1)
            return false;
        reply = QStringLiteral("201;in.status=1;");
        return true;
    });
    rig.converter.clearReceived();
    rig.clock.advance(10.0);
    const QStringList lines = rig.converter.received();
    const qsizetype status = lines.indexOf(QStringLiteral("in.status?"), 1);
    QVERIFY2(status >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(status + 1, 3), (QStringList{"reset!", "In.format?", "system.config?"}));
    QCOMPARE(int(lines.count(QStringLiteral("reset!"))), 1);
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(w->isWindowEnabled());
}

QTEST_MAIN(TestShellVideo)
#include "tst_shell_video.moc"
