// Network control in the main window: a network client on a private session bus attaches,
// asks for the list of setting files, drives the mode buttons and hears the panel exit; and the
// real program answers on the bus from outside while it runs against the converter simulator.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "support/LinePanel.h"
#include "support/SRecordText.h"
#include "support/SimulatorProcess.h"

#include "common/Clock.h"
#include "link/CommPort.h"
#include "link/ControlModes.h"
#include "shell/FirmwareDownload.h"
#include "shell/frmCustomMsgBox.h"
#include "link/DeviceLink.h"
#include "link/NetworkService.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace jvane;
using namespace jvane::test;

namespace {

// Separator the list reply puts after every name, the last one included, so the expected reply for
// two files is A, Sep, B, Sep.
const QString Sep = QString(QChar(0x2021));

// Collects the object names of every enabled push button and sorts them, so that two snapshots
// compare equal whatever order findChildren returns; the tests compare such snapshots to see which
// buttons a mode locks.
QStringList enabledButtons(const QWidget &window)
{
    QStringList names;
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->isEnabled())
            names += b->objectName();
    names.sort();
    return names;
}

// Rows of table saved, written as another program would.
bool addSavedFiles(frmJVaneLux &w, const QList<QVariantList> &rows)
{
    // Uses the window's own database connection, so the rows land in the store the window reads
    // later; it returns false at the first row that fails to prepare or execute, and rows before
    // it stay inserted.
    w.dataConnection().connection().EstablishConnection();
    QSqlQuery q(w.dataConnection().connection().database());
    for (const QVariantList &r : rows) {
        // The statement is prepared again for each row, and that row's values bind in order to
        // Name, Input_Format and Output_Format, so each row is expected to carry three values.
        if (!q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format) VALUES (?, ?, ?)")))
            return false;
        for (const QVariant &v : r)
            q.addBindValue(v);
        if (!q.exec())
            return false;
    }
    w.dataConnection().connection().TerminateConnection();
    return true;
}

// Runs the gdbus tool and returns its standard output followed by its standard error, so a bus
// error shows up in the same string as a reply would. qWaitFor keeps the event loop running for up
// to 20 seconds, after which the tool is killed.
QString gdbus(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gdbus"), arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

// Each slot builds its own rig and window and joins the shared private bus under a connection name
// of its own, so the names a test registers are given up when its connection is dropped at the
// end.
class TestShellNetwork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clientDrivesTheMainWindow();
    void clientRecallsAFileByItsName();
    void clientRecallsAFileWithUnusableValues();
    void callsWaitWhileAFirmwareTransferOwnsTheLine();
    void lineHangUpInNetworkControlIsToldOnce();
    void realProgramAnswersOnTheBus();
    void realProgramRecallsAFileForTheClient();
    void resetFromAnyPageShowsTheWayOut_data();
    void resetFromAnyPageShowsTheWayOut();

private:
    // Private session bus that every test and every launched program share; its address reaches
    // child programs through DBUS_SESSION_BUS_ADDRESS.
    PrivateSessionBus bus_;
    // Simulator shared by the two tests that launch the real program, which get its device as
    // JVANE_COM1; the hang-up test starts one of its own, because it kills it.
    std::unique_ptr<SimulatorProcess> sim_;
    QString device_;
};

void TestShellNetwork::initTestCase()
{
    useFusion();
    // The bus must be up before any slot connects to it, so a failure here stops the whole run.
    QVERIFY(bus_.start());
    const QString build = qEnvironmentVariable("JVANE_BUILD_DIR");
    // The two real-program tests start the binary from this directory.
    QVERIFY2(!build.isEmpty(), "JVANE_BUILD_DIR is set by the test runner");
    sim_ = std::make_unique<SimulatorProcess>();
    device_ = sim_->device();
}

void TestShellNetwork::cleanupTestCase()
{
    // Ends the shared simulator after the last test has finished with it.
    sim_.reset();
}

void TestShellNetwork::clientDrivesTheMainWindow()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    // The modules as the last push found them: every one installed.
    w->state().ModuleConfig = 31;
    // Three rows go in, but the list the client gets back holds only A then B, sorted by name; the
    // row named RGB out does not appear in it.
    QVERIFY(addSavedFiles(*w, {{"B", "12", "12"}, {"A", "3", "1"}, {"RGB out", "0", "20"}}));
    // Serving means the window took the service name WJVane on connection panel1 and is answering
    // calls on it.
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(QStringLiteral("panel1"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client1"));
    const QStringList before = enabledButtons(*w);

    // The client hands over its object path first; the window's later messages to the client
    // (counted in accepted and stateChanges) go to that object.
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                 .toBool(),
             true);
    // Asking for the list is what puts the window into Network Control: it moves to page 3,
    // ControlMode becomes 2, the converter gets one status query, and only the three mode buttons
    // and cmdMain_7 stay enabled.
    const QDBusMessage list = client.callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(replyValue(list).toString(), QStringLiteral("A") + Sep + QStringLiteral("B") + Sep);
    QCOMPARE(w->CurrentPage(), 3);
    QCOMPARE(w->state().ControlMode, 2);
    QCOMPARE(rig.converter.received().count(QStringLiteral("in.status?")), 1);
    QCOMPARE(enabledButtons(*w), (QStringList{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"}));
    QVERIFY(!w->vsTabTools()->isTabEnabled(0));
    QVERIFY(!w->vsTabTools()->isTabEnabled(1));
    QCOMPARE(w->vsTabTools()->currentIndex(), 2);
    // The list came back as the reply to the call, not as a message pushed to the client.
    QCOMPARE(client.acceptCalls, 0);

    // The operator takes the panel back: the client hears it, the buttons are as they were.
    w->findChild<QPushButton *>(QStringLiteral("cmdControl_0"))->click();
    // Local Control ends network mode, the client is told of it once, and the button snapshot
    // matches the one taken before the client called.
    QCOMPARE(w->state().ControlMode, 0);
    QCOMPARE(client.stateChanges, 1);
    QCOMPARE(enabledButtons(*w), before);

    // Into Network Control again, then out by Remote: the lock-out lifts to what Remote gives.
    w->findChild<QPushButton *>(QStringLiteral("cmdControl_2"))->click();
    QCOMPARE(enabledButtons(*w), (QStringList{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"}));
    w->findChild<QPushButton *>(QStringLiteral("cmdControl_1"))->click();
    QCOMPARE(w->state().ControlMode, 1);
    // Remote Control gives back every button that was enabled before, except the firmware upgrade
    // and the cmdTimer7OnOff button.
    QStringList remote = before;
    remote.removeAll(QStringLiteral("cmdFlashUpgrade"));
    remote.removeAll(QStringLiteral("cmdTimer7OnOff"));
    QCOMPARE(enabledButtons(*w), remote);
    QVERIFY(w->vsTabTools()->isTabEnabled(0));
    QVERIFY(w->vsTabTools()->isTabEnabled(1));
    QCOMPARE(client.stateChanges, 2);
    // Cleared so the next check sees only what the button click pushes to the client.
    client.accepted.clear();

    // Network Control from the button with the client attached hands it the list.
    w->findChild<QPushButton *>(QStringLiteral("cmdControl_2"))->click();
    QCOMPARE(client.accepted, QStringList{QStringLiteral("A") + Sep + QStringLiteral("B") + Sep});
    // CheckState reports 1 while Network Control is on; after a line failure it reports 0.
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("CheckState"))).toInt(), 1);

    // Exit under network control tells the client before the program ends.
    try {
        // Exit is expected to throw TerminateRequested with exit code 0; if the call returns
        // normally, the test fails.
        w->cmdMain_Click(frmJVaneLux::ExitPage);
        QFAIL("Exit did not end the program");
    } catch (const TerminateRequested &end) {
        QCOMPARE(end.exitCode, 0);
    }
    // The last message the client got is the exit notice, and no box asked the operator anything.
    QCOMPARE(client.accepted.last(), QStringLiteral("JVane Exit"));
    QVERIFY(rig.dialogs.boxes().isEmpty());
    // The window goes first, then the named connection is dropped, so a later test can take a
    // service name again.
    w.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel1"));
}

void TestShellNetwork::clientRecallsAFileByItsName()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    QVERIFY(addSavedFiles(*w, {{"A", "3", "1"}, {"B", "12", "12"}}));
    {
        // B keeps a vertical filter strength of 4, sent as 90 + 2 x 4.
        w->dataConnection().connection().EstablishConnection();
        QSqlQuery q(w->dataConnection().connection().database());
        QVERIFY(q.exec(QStringLiteral("UPDATE saved SET Vertical_Filter = 4 WHERE Name = 'B'")));
        w->dataConnection().connection().TerminateConnection();
    }
    // This window serves under the name JVane, and the client's calls below are addressed to that
    // service.
    QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(QStringLiteral("panel2"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client2"));
    const QString service = QStringLiteral("com.orrerylabs.JVane");
    // The Open panel names "A"; the client's "B" is the one recalled.
    w->settingFiles().cmdFile_Click(0);
    w->settingFiles().openPanel().List201_Click(0);
    QCOMPARE(w->settingFiles().openPanel().txt201(), QStringLiteral("A"));
    // The push asks the converter's modules first.
    const auto countPushes = [&] { return int(rig.converter.received().count(QStringLiteral("system.config?"))); };
    const int pushes = countPushes();
    // Port writes are cleared so the filter check sees only what this recall sends.
    rig.port.clearWrites();
    QDBusMessage reply = client.callAndWait(QStringLiteral("SendPresettoJVane"), {QStringLiteral("B")}, service);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY2(rig.port.writes().join(QString()).contains(QLatin1String("conv.vfilter=98;")),
             qPrintable(rig.port.writes().join(QString())));
    QCOMPARE(w->state().CurrentFileName, QStringLiteral("B"));
    QCOMPARE(w->state().mirror.InFormat, QStringLiteral("12"));
    QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: B"));
    QCOMPARE(countPushes(), pushes + 1);
    QCOMPARE(w->CurrentPage(), 0);  // no client attached: the Main page

    // A name no file carries: the operator's box, the client's error, the status unchanged.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // The Ok answer is queued before the call, so the box the failed recall raises is closed
    // without a human.
    reply = client.callAndWait(QStringLiteral("SendPresettoJVane"), {QStringLiteral("Nobody")}, service);
    // The client gets the Failed error with the name in quotes, and the operator's single box
    // names it the same way; the current file and the status text stay on B.
    QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
    QVERIFY2(reply.errorMessage().contains(QLatin1String("\"Nobody\"")), qPrintable(reply.errorMessage()));
    QCOMPARE(rig.dialogs.texts().size(), 1);
    QVERIFY(rig.dialogs.texts().first().contains(QLatin1String("\"Nobody\"")));
    QCOMPARE(w->state().CurrentFileName, QStringLiteral("B"));
    QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: B"));
    QCOMPARE(countPushes(), pushes + 2);
    QVERIFY(w->isWindowEnabled());

    // A name of a megabyte: the box and the client's error name it by its first 60 characters.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // A name of 1 << 20, that is 1,048,576, characters checks that neither the box nor the reply
    // carries the whole name.
    reply = client.callAndWait(QStringLiteral("SendPresettoJVane"), {QString(1 << 20, QLatin1Char('n'))}, service);
    QCOMPARE(reply.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Failed"));
    // Expected fragment: a quote, the first 60 characters, the mark a shortened name ends with,
    // and a closing quote; the whole message stays under 200 characters.
    const QString shortened = QLatin1Char('"') + QString(60, QLatin1Char('n')) + QChar(0x2026) + QLatin1Char('"');
    QVERIFY2(reply.errorMessage().contains(shortened) && reply.errorMessage().size() < 200,
             qPrintable(reply.errorMessage().left(200)));
    QCOMPARE(rig.dialogs.texts().size(), 2);
    QVERIFY2(rig.dialogs.texts().last().contains(shortened) && rig.dialogs.texts().last().size() < 200,
             qPrintable(rig.dialogs.texts().last().left(200)));
    QCOMPARE(countPushes(), pushes + 3);

    // The client's reset resets the converter, asks for its input and pushes the mirror again.
    // A client that resets is attached, object or not: the panel is locked as under Network
    // Control, and Local Control is the way out.
    rig.converter.clearReceived();
    reply = client.callAndWait(QStringLiteral("ResetJVane"), {}, service);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QStringList lines = rig.converter.received();
    // The reset goes first, then the input query, then the module query that begins the push.
    QCOMPARE(lines.mid(0, 3), (QStringList{"reset!", "In.format?", "system.config?"}));
    QCOMPARE(countPushes(), 1);
    QVERIFY(w->isWindowEnabled());
    // The client never called AddNwClientReference, yet it counts as attached after the reset, and
    // the panel is locked just as in Network Control.
    QVERIFY(w->state().NetworkClientAttached);
    QCOMPARE(enabledButtons(*w), (QStringList{"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"}));
    QCOMPARE(w->vsTabTools()->currentIndex(), 2);
    // Local Control unlocks the Main buttons and the first tab and sets ControlMode to 0.
    w->findChild<QPushButton *>(QStringLiteral("cmdControl_0"))->click();
    QVERIFY(w->cmdMain(1)->isEnabled());
    QVERIFY(w->vsTabTools()->isTabEnabled(0));
    QCOMPARE(w->state().ControlMode, 0);
    w.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel2"));
}

void TestShellNetwork::resetFromAnyPageShowsTheWayOut_data()
{
    QTest::addColumn<int>("page");
    // One row for each page except the exit page, because leaving through it ends the program.
    for (int page = 0; page < frmJVaneLux::PageCount; ++page)
        if (page != frmJVaneLux::ExitPage)
            QTest::addRow("page %d", page) << page;
}

// The client's reset locks the panel out from wherever the operator was: the page that holds
// Local and Remote Control comes up, and Local Control gives the panel back.
void TestShellNetwork::resetFromAnyPageShowsTheWayOut()
{
    QFETCH(int, page);
    ShellRig rig;
    auto w = rig.loadedWindow();
    // The connection and client names carry the page number, so the rows do not collide on the
    // shared bus.
    const QString connection = QStringLiteral("panel_reset_%1").arg(page);
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(connection)), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client_reset_%1").arg(page));
    w->cmdMain_Click(page);
    QCOMPARE(w->CurrentPage(), page);

    QCOMPARE(client.callAndWait(QStringLiteral("ResetJVane")).type(), QDBusMessage::ReplyMessage);

    // Wherever the operator was, the reset brings up the Tools page on the tab that holds the
    // Local and Remote Control buttons.
    QCOMPARE(w->CurrentPage(), int(frmJVaneLux::ToolsPage));
    QCOMPARE(w->vsTabTools()->currentIndex(), int(frmJVaneLux::CommSetupTab));
    auto *local = w->findChild<QPushButton *>(QStringLiteral("cmdControl_0"));
    QVERIFY(local && local->isVisible() && local->isEnabled());
    QVERIFY(!w->cmdMain(1)->isEnabled());
    // The button is clicked with a mouse event, so it has to be a shown, enabled button the
    // operator could reach.
    QTest::mouseClick(local, Qt::LeftButton);
    QVERIFY(w->cmdMain(1)->isEnabled());
    QCOMPARE(w->state().ControlMode, 0);
    w.reset();
    QDBusConnection::disconnectFromBus(connection);
}

void TestShellNetwork::clientRecallsAFileWithUnusableValues()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    QVERIFY(addSavedFiles(*w, {{"C", "12", "12"}}));
    {
        w->dataConnection().connection().EstablishConnection();
        QSqlQuery q(w->dataConnection().connection().database());
        // C holds a text where Zoom_x wants a number, an Add_2 outside the 16-bit range, a Pano of
        // 30 and a filter strength of 4.
        QVERIFY(q.exec(QStringLiteral("UPDATE saved SET Zoom_x = 'wide', Add_2 = 70000, Pano = 30, "
                                      "Vertical_Filter = 4 WHERE Name = 'C'")));
        w->dataConnection().connection().TerminateConnection();
    }
    QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(QStringLiteral("panel5"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client5"));
    rig.port.clearWrites();
    // Queued so the box that lists the mended values is closed with Ok.
    rig.dialogs.answer(Dialogs::Answer::Ok);

    // The file exists and was recalled: the client hears no error, and hears it before the box
    // that names what was mended, which the operator closes when they will.
    QDBusPendingCall call =
        client.call(QStringLiteral("SendPresettoJVane"), {QStringLiteral("C")}, QStringLiteral("com.orrerylabs.JVane"));
    bool answeredBeforeTheBox = false;
    // While the next box is up, this records whether the call finished within 5 seconds; the reply
    // has to arrive before the box, not after the operator closes it.
    rig.dialogs.whileNextBox([&] { answeredBeforeTheBox = QTest::qWaitFor([&] { return call.isFinished(); }, 5000); });
    QVERIFY(QTest::qWaitFor([&] { return call.isFinished() && !rig.dialogs.boxes().isEmpty(); }, 10000));
    QVERIFY(answeredBeforeTheBox);
    const QDBusMessage reply = call.reply();
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // The reply carries an empty string, not an error.
    QCOMPARE(replyValue(reply), QVariant(QString()));
    // Each mended value is named with its replacement: 0 for the out-of-range Add_2, 1 for the
    // non-numeric Zoom_x.
    QCOMPARE(rig.dialogs.texts(), QStringList{"Add_2 70000 lies outside -32768 to 32767: 0 is used.\n"
                                              "Zoom_x \"wide\" is not a number: 1 is used."});
    const QString wire = rig.port.writes().join(QString());
    // The replacement zoom and the filter strength reach the wire, along with out.x=24.
    for (const char *item : {"conv.zoom=1;", "out.x=24;", "conv.vfilter=98;"})
        QVERIFY2(wire.contains(QLatin1String(item)), qPrintable(QLatin1String(item) + QStringLiteral(" in ") + wire));
    QCOMPARE(w->state().CurrentFileName, QStringLiteral("C"));
    QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: C"));
    QVERIFY(w->isEnabled());
}

void TestShellNetwork::callsWaitWhileAFirmwareTransferOwnsTheLine()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(QStringLiteral("panel3"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client3"));
    // Attached first, so the list call below would otherwise enter Network Control.
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                 .toBool(),
             true);
    QTemporaryDir dir;
    // Writes a small S-record file into the temporary directory; an empty path means it could not
    // be written.
    const QString path = writeFirmwareFile(dir.path(), "S00600004844521B\r\nS1050000414277\r\nS9030000FC\r\n");
    QVERIFY(!path.isEmpty());
    // The file chooser that the upgrade button opens returns this path, and the transfer box then
    // waits for the operator.
    rig.dialogs.chooseFile(path);
    w->findChild<QPushButton *>(QStringLiteral("cmdFlashUpgrade"))->click();
    QVERIFY(w->firmwareDownload().box().isVisible());
    // Cleared so any converter traffic caused by the held call would show up.
    rig.converter.clearReceived();

    // The box waits for the operator: the line still belongs to the transfer.
    const QDBusMessage held = client.callAndWait(QStringLiteral("GetDatafromJVane"));
    // While the box is open, the list call fails with Busy: the mode stays 0 and the converter
    // hears nothing.
    QCOMPARE(held.errorName(), QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy"));
    QCOMPARE(w->state().ControlMode, 0);
    QVERIFY(rig.converter.received().isEmpty());

    // Cancelling frees the line, after which CheckState and the list call succeed and the list
    // call enters ControlMode 2.
    w->firmwareDownload().box().findChild<QPushButton *>(QStringLiteral("cmdCancel_2"))->click();
    QVERIFY(!w->firmwareDownload().box().isVisible());
    const QDBusMessage after = client.callAndWait(QStringLiteral("CheckState"));
    QCOMPARE(after.type(), QDBusMessage::ReplyMessage);
    const QDBusMessage list = client.callAndWait(QStringLiteral("GetDatafromJVane"));
    QVERIFY2(list.type() == QDBusMessage::ReplyMessage, qPrintable(list.errorName()));
    QCOMPARE(w->state().ControlMode, 2);
    w.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel3"));
}

void TestShellNetwork::lineHangUpInNetworkControlIsToldOnce()
{
    // A converter of its own on a real line, which will go away.
    SimulatorProcess sim;
    const QString device = sim.device();
    // JVANE_COM1 names this test's own simulator while the panel runs, and the earlier value is
    // put back at the end.
    const QByteArray comBefore = qgetenv("JVANE_COM1");
    qputenv("JVANE_COM1", device.toLocal8Bit());

    LinePanel panel(device);
    // A reference to the panel's window, so that resetting w below destroys the window the panel
    // holds.
    std::unique_ptr<frmJVaneLux> &w = panel.window;
    panel.load();
    QVERIFY(panel.port.portOpen());
    QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(QStringLiteral("panel4"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("client4"));
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                 .toBool(),
             true);
    QCOMPARE(client.callAndWait(QStringLiteral("GetDatafromJVane")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("CheckState"))).toInt(), 1);
    QVERIFY(panel.dialogs.boxes().isEmpty());

    // The converter's end of the line goes away.
    panel.dialogs.answer(Dialogs::Answer::Ok);
    // SIGKILL gives the simulator no chance to close its end in an orderly way, so the window sees
    // the line fail.
    sim.signal(SIGKILL);
    QVERIFY(sim.waitForEnd(5000));
    // The failure is handled from the event loop, so the box is waited for rather than checked at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(panel.dialogs.boxes().size(), 1, 5000);

    // The client gets one Rs232 Problem message and no state change; CheckState then reports 0,
    // the window falls back to Remote (ControlMode 1) with network mode off, the panel is unlocked
    // and the port is closed.
    QCOMPARE(client.accepted, QStringList{QStringLiteral("Rs232 Problem")});
    QCOMPARE(client.stateChanges, 0);
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("CheckState"))).toInt(), 0);
    QCOMPARE(w->state().ControlMode, 1);
    QCOMPARE(w->state().NetworkModeActive, false);
    QVERIFY(w->cmdMain(1)->isEnabled());
    QVERIFY(w->vsTabTools()->isTabEnabled(0));
    const Dialogs::Box &box = panel.dialogs.boxes().at(0);
    QVERIFY2(box.text.startsWith(QLatin1String("The line to the converter failed")), qPrintable(box.text));
    QVERIFY(!panel.port.portOpen());
    // Nothing more follows: no second box, no second word to the client.
    QTest::qWait(300);
    QCOMPARE(panel.dialogs.boxes().size(), 1);
    QCOMPARE(client.accepted.size(), 1);

    w.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel4"));
    qputenv("JVANE_COM1", comBefore);
}

void TestShellNetwork::realProgramAnswersOnTheBus()
{
    const QString build = qEnvironmentVariable("JVANE_BUILD_DIR");
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program gets the shared simulator as its port, a fresh empty data directory, the private
    // bus and the offscreen platform, so it runs with no display.
    env.insert(QStringLiteral("JVANE_COM1"), device_);
    env.insert(QStringLiteral("JVANE_DATA_DIR"), data.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(build + QStringLiteral("/app/WJVane"), {});
    QVERIFY(first.waitForStarted(5000));

    // gdbus prints an int16 reply of 0 as (int16 0,), which is what the loop below waits for.
    const QStringList checkState{"call", "--session", "--dest", "com.orrerylabs.WJVane", "--object-path",
                                 "/JVaneNetwork", "--method", "com.orrerylabs.J_VANE_LUX.JVaneNetwork.CheckState"};
    QString state;
    // Polls until the program has registered and reports no Network Control, allowing up to 30
    // seconds for start-up.
    QVERIFY(QTest::qWaitFor([&] {
        state = gdbus(checkState).trimmed();
        return state == QLatin1String("(int16 0,)");
    }, 30000));
    // Introspection of the object must list all seven methods of the interface.
    const QString xml = gdbus({"introspect", "--session", "--xml", "--dest", "com.orrerylabs.WJVane",
                               "--object-path", "/JVaneNetwork"});
    for (const char *method : {"GetDatafromJVane", "SendPresettoJVane", "CheckState", "AddNwClientReference",
                               "DropNwClientReference", "SetState", "ResetJVane"})
        QVERIFY2(xml.contains(QStringLiteral("<method name=\"%1\">").arg(QLatin1String(method))), method);

    // A second panel (on a converter of its own) finds the name taken, says so once and runs on
    // without it.
    SimulatorProcess sim2;
    QProcessEnvironment env2 = env;
    // Its own simulator and its own data directory, so the only thing it shares with the first
    // program is the bus name.
    env2.insert(QStringLiteral("JVANE_COM1"), sim2.device());
    QTemporaryDir data2;
    env2.insert(QStringLiteral("JVANE_DATA_DIR"), data2.path());
    QProcess second;
    second.setProcessEnvironment(env2);
    second.start(build + QStringLiteral("/app/WJVane"), {});
    QVERIFY(second.waitForStarted(5000));
    QByteArray said;
    // The second program's channels are not forwarded, so its standard error can be read here and
    // collected.
    QVERIFY(QTest::qWaitFor([&] {
        said += second.readAllStandardError();
        return said.contains("another panel already serves com.orrerylabs.WJVane");
    }, 30000));
    // A further half second passes, and the notice must still have been printed exactly once.
    QTest::qWait(500);
    said += second.readAllStandardError();
    QCOMPARE(said.count("Network control is off"), 1);
    // Losing the bus name does not stop the program.
    QCOMPARE(second.state(), QProcess::Running);
    second.terminate();
    QVERIFY(second.waitForFinished(10000));
    // The second simulator is stopped once its panel is gone.
    sim2.signal(SIGTERM);
    sim2.waitForEnd(5000);

    // A client takes the first panel over the bus.
    NetworkTestClient client(bus_, QStringLiteral("client3"));
    QCOMPARE(replyValue(client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}))
                 .toBool(),
             true);
    const QDBusMessage list = client.callAndWait(QStringLiteral("GetDatafromJVane"));
    QCOMPARE(list.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(replyValue(list).toString(), QString());  // a new database holds no setting files
    // After attaching and asking for the list, CheckState reports 1.
    QCOMPARE(gdbus(checkState).trimmed(), QStringLiteral("(int16 1,)"));

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void TestShellNetwork::realProgramRecallsAFileForTheClient()
{
    // The program's database with one setting file, made before the program starts.
    TempDataDir data;
    {
        ErrorLog log;
        // The row is written through SharedConnection before the program starts, so the program
        // finds the file named Stage when it launches; EstablishConnection returns 1 when it has
        // connected.
        SharedConnection made(log);
        QCOMPARE(made.EstablishConnection(), 1);
        QSqlQuery q(made.database());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format, Vertical_Filter) "
                                      "VALUES ('Stage', 12, 12, 4)")));
        made.TerminateConnection();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JVANE_COM1"), device_);
    env.insert(QStringLiteral("JVANE_DATA_DIR"), data.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess panel;
    panel.setProcessEnvironment(env);
    panel.setProcessChannelMode(QProcess::ForwardedChannels);
    panel.start(qEnvironmentVariable("JVANE_BUILD_DIR") + QStringLiteral("/app/WJVane"), {});
    QVERIFY(panel.waitForStarted(5000));
    const QStringList call{"call", "--session", "--dest", "com.orrerylabs.WJVane", "--object-path", "/JVaneNetwork",
                           "--method"};
    const QString iface = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetwork.");
    // The recall is sent only once the program answers CheckState with 0, up to 30 seconds after
    // start.
    QVERIFY(QTest::qWaitFor([&] { return gdbus(call + QStringList{iface + "CheckState"}).trimmed() == "(int16 0,)"; },
                            30000));
    // What the converter heard until now (the start-up push) is of no interest here.
    QTest::qWait(500);
    // takeNew empties what the simulator has heard so far, so the wait below sees only the recall.
    sim_->takeNew();

    // Stage is passed as the method's argument, and any Error text in the combined output fails
    // the test.
    const QString reply = gdbus(call + QStringList{iface + "SendPresettoJVane", "Stage"});
    QVERIFY2(!reply.contains(QLatin1String("Error")), qPrintable(reply));
    // The whole file went to the converter: its filter strength 4 as 90 + 2 x 4.
    QByteArray heard;
    QVERIFY2(QTest::qWaitFor([&] {
                 heard += sim_->takeNew();
                 // The genlock item shows that more than the filter was sent.
                 return heard.contains("conv.vfilter=98;") && heard.contains("out.genlock=");
             }, 20000),
             heard.constData());
    panel.terminate();
    QVERIFY(panel.waitForFinished(10000));
}

// QTEST_MAIN runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last; the _data slot supplies one row per page to
// resetFromAnyPageShowsTheWayOut.
QTEST_MAIN(TestShellNetwork)
#include "tst_shell_network.moc"
