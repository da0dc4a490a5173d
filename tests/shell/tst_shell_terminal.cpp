/*
 * Tests the main window's terminal page by driving its widgets through the shell rig. Each
 * TerminalRig opens the rig's port before loading the window, then turns to page 5. The
 * converter's hook or canned answers supply the replies, and dialogs get answers queued in
 * advance. The rig's clock moves only when a send waits or the test advances it, so the 0.2 s wait
 * and the status timer can be measured exactly. Together the tests pin down what goes on the line,
 * what each box shows afterwards, and how a send interacts with status polling and operator input.
 */
#include "ShellRig.h"
#include "support/PlatformInput.h"
#include "ui/BusyPointer.h"

#include "shell/TerminalPage.h"
#include "link/DeviceLink.h"
#include "link/StatusTimer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Every test starts from this state: port open, window loaded, terminal page showing.
struct TerminalRig : ShellRig {
    std::unique_ptr<frmJVaneLux> w;
    TerminalRig()
    {
        port.setPortOpen(true);
        w = loadedWindow();
        w->cmdMain_Click(5);
    }
    TerminalPage &t() { return *w->terminal(); }
    // The box is emptied first so the typed keys replace anything left from an earlier send,
    // rather than appending to it.
    void type(const QString &text)
    {
        t().txt1()->clear();
        QTest::keyClicks(t().txt1(), text);
    }
};

} // namespace

class TestTerminal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void sendsLowerCaseWithLineEnd_data();
    void sendsLowerCaseWithLineEnd();
    void enterInTheBoxSends();
    void emptyBoxSendsNothing();
    void worksInRemoteControl();
    void replyLaterThanTheWaitIsNotShown();
    void statusPollPausedWhileWaiting();
    void statusTimerDuringTheWaitHoldsTheOperatorsInput();
    void closedPortIsReportedAndSendStaysUsable();
};

void TestTerminal::sendsLowerCaseWithLineEnd_data()
{
    QTest::addColumn<QString>("typed");
    // The exact bytes the port hands back, line ending included.
    QTest::addColumn<QByteArray>("line");   // what the line brings back, exactly
    QTest::addColumn<QString>("received");  // what "Received:" shows
    QTest::newRow("value reply") << "IN.FORMAT?" << QByteArray("201;in.format=12;\r\n") << "201;in.format=12;";
    QTest::newRow("done") << "Out.Format=3;" << QByteArray("200\r\n") << "200";
    // These rows pin down how Received trims a reply: the last two characters go only when the
    // reply is longer than three. So "OK\r" and "\r\n" show nothing, while "4200" shows "42".
    QTest::newRow("three characters") << "x!" << QByteArray("OK\r") << "";
    QTest::newRow("line end alone") << "y!" << QByteArray("\r\n") << "";
    QTest::newRow("four characters") << "z!" << QByteArray("4200") << "42";
}

void TestTerminal::sendsLowerCaseWithLineEnd()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    QFETCH(QString, received);
    TerminalRig rig;
    // The reply is injected when the command reaches the converter, so it already lies in the port
    // during the send's wait.
    rig.converter.setHook([&](const QString &, QString &) {
        rig.port.inject(line);
        return true;
    });
    rig.type(typed);
    const double before = rig.clock.now();
    QTest::mouseClick(rig.t().cmdSend(), Qt::LeftButton);
    QCOMPARE(rig.port.writes(), QStringList{typed.toLower() + QStringLiteral("\r\n")});
    // A send costs exactly one 0.2 s wait on the rig's clock.
    QCOMPARE(rig.clock.now() - before, 0.2);
    QCOMPARE(rig.t().txt2()->text(), typed.toLower());
    QCOMPARE(rig.t().txt3()->text(), received);
    // TerminalReply keeps the raw reply, line end and all, unlike Received.
    QCOMPARE(rig.t().TerminalReply(), QString::fromLatin1(line));
    QVERIFY(rig.t().txt1()->text().isEmpty());
    QVERIFY(rig.t().cmdSend()->isEnabled());
    QVERIFY(rig.w->isWindowEnabled());
}

void TestTerminal::enterInTheBoxSends()
{
    TerminalRig rig;
    rig.type(QStringLiteral("VERSION.VER?"));
    QTest::keyClick(rig.t().txt1(), Qt::Key_Return);
    QCOMPARE(rig.converter.received(), QStringList{"version.ver?"});
}

void TestTerminal::emptyBoxSendsNothing()
{
    TerminalRig rig;
    rig.t().txt2()->setText(QStringLiteral("earlier"));
    const int waitsBefore = rig.clock.waits();
    QTest::mouseClick(rig.t().cmdSend(), Qt::LeftButton);
    QVERIFY(rig.port.writes().isEmpty());
    // An empty box takes no wait at all, and Sent keeps its earlier text.
    QCOMPARE(rig.clock.waits(), waitsBefore);
    QCOMPARE(rig.t().txt2()->text(), QStringLiteral("earlier"));
    QVERIFY(rig.w->isWindowEnabled());
}

void TestTerminal::worksInRemoteControl()
{
    TerminalRig rig;
    // Remote control already sets StatusCheckBlocked to 1. The final check shows that a terminal
    // send leaves that block in place instead of clearing it.
    rig.w->link().cmdControl_Click(1);
    QCOMPARE(rig.w->state().ControlMode, 1);
    QCOMPARE(rig.w->state().StatusCheckBlocked, 1);
    rig.w->cmdMain_Click(5);
    rig.type(QStringLiteral("reset!"));
    rig.t().cmdSend_Click();
    QCOMPARE(rig.converter.received(), QStringList{"reset!"});
    QCOMPARE(rig.t().txt3()->text(), QStringLiteral("200"));
    QCOMPARE(rig.w->state().StatusCheckBlocked, 1);
}

void TestTerminal::replyLaterThanTheWaitIsNotShown()
{
    TerminalRig rig;
    rig.converter.setAnswer(QStringLiteral("in.status?"), QString());  // silent
    rig.type(QStringLiteral("in.status?"));
    rig.t().cmdSend_Click();
    QVERIFY(rig.t().txt3()->text().isEmpty());
    // The late reply lies in the port until the next send throws it away.
    rig.port.inject("201;in.status=3;\r\n");
    QCoreApplication::processEvents();
    rig.type(QStringLiteral("out.format?"));
    rig.t().cmdSend_Click();
    QVERIFY(rig.t().txt3()->text().startsWith(QLatin1String("201;out.format=")));
}

void TestTerminal::statusPollPausedWhileWaiting()
{
    TerminalRig rig;
    int blockedDuringWait = -1;
    rig.converter.setHook([&](const QString &line, QString &reply) {
        Q_UNUSED(line);
        // Captured at the moment the command reaches the converter, that is, inside the send.
        blockedDuringWait = rig.w->state().StatusCheckBlocked;
        reply = QStringLiteral("201;x=1;\r\n");
        return true;
    });
    QCOMPARE(rig.w->state().StatusCheckBlocked, 0);
    rig.type(QStringLiteral("x?"));
    rig.t().cmdSend_Click();
    QCOMPARE(blockedDuringWait, 1);
    QCOMPARE(rig.w->state().StatusCheckBlocked, 0);
}

void TestTerminal::statusTimerDuringTheWaitHoldsTheOperatorsInput()
{
    // The status timer falls due in the middle of the terminal's wait, and the operator types
    // the next command meanwhile: no status query goes out inside the wait, the busy pointer
    // shows, and the keys land in the box once it has been emptied for the next command.
    TerminalRig rig;
    QApplication::setActiveWindow(rig.w.get());
    QVERIFY(QTest::qWaitForWindowActive(rig.w.get()));
    StatusTimer &timer = rig.w->link().statusTimer();
    QVERIFY(timer.statusOn());
    timer.start();
    // Brings the running status timer just short of due, so it falls due inside the coming 0.2 s
    // wait.
    rig.clock.advance(3.9);
    rig.converter.setHook([&](const QString &, QString &reply) {
        reply = QStringLiteral("201;x=1;");
        return true;
    });
    bool busyDuringWait = false;
    QString boxDuringWait = QStringLiteral("unseen");
    // Fires 150 ms into the 200 ms wait. It records the busy pointer, types "ab" through the
    // platform and reads the box.
    ClockTimer *look = rig.clock.createTimer(rig.w.get());
    look->setInterval(150);
    QObject::connect(look, &ClockTimer::timeout, rig.w.get(), [&] {
        look->stop();
        busyDuringWait = BusyPointer::isBusy();
        platform::type(rig.w->windowHandle(), QStringLiteral("ab"));
        boxDuringWait = rig.t().txt1()->text();
    });
    rig.type(QStringLiteral("x?"));
    look->start();
    rig.t().cmdSend_Click();
    rig.clock.advance(0.01);
    QVERIFY(busyDuringWait);
    // The keys typed during the wait have not reached the box yet; it still holds the command.
    QCOMPARE(boxDuringWait, QStringLiteral("x?"));
    QCOMPARE(rig.converter.received().first(), QStringLiteral("x?"));
    QCOMPARE(rig.t().txt3()->text(), QStringLiteral("201;x=1;"));
    // Once the box is cleared after the send, the held keys land in it.
    QCOMPARE(rig.t().txt1()->text(), QStringLiteral("ab"));
    QVERIFY(!BusyPointer::isBusy());
    // Polling goes on afterwards.
    QVERIFY(timer.isActive());
    rig.clock.advance(4.0);
    QVERIFY(rig.converter.received().size() >= 2);
    // The next status query comes only after the terminal command.
    QCOMPARE(rig.converter.received().at(1), QStringLiteral("in.status?"));
}

void TestTerminal::closedPortIsReportedAndSendStaysUsable()
{
    TerminalRig rig;
    rig.port.setPortOpen(false);
    rig.type(QStringLiteral("in.format?"));
    // Queued before the send because the closed port raises one error box.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.t().cmdSend_Click();
    QCOMPARE(rig.dialogs.texts(),
             QStringList{"Error: Operation valid only when the port is open\rSource:MSComm.Input"});
    QVERIFY(rig.t().cmdSend()->isEnabled());
    QVERIFY(rig.w->isWindowEnabled());
    // The status block is released even when the send fails.
    QCOMPARE(rig.w->state().StatusCheckBlocked, 0);
}

QTEST_MAIN(TestTerminal)
#include "tst_shell_terminal.moc"
