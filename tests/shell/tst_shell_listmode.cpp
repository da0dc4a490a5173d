// A network client asks for the list while another program holds the database. Whether the
// list can be read is not known until the wait is over, so until then the client's state check
// finds the mode the panel was in: a request that then fails has never shown Network Control,
// and one that gets its list finds Network Control from then on.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "../data/ClockedHolder.h"

#include "data/DataFolder.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
#include "link/NetworkService.h"
#include "support/BoxTexts.h"
#include "support/SettingFileRows.h"

#include <QDBusPendingCallWatcher>
#include <QTest>

#include <memory>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

const QString ListedArena = QStringLiteral("Arena") + QChar(0x2021);
const QString NotListed =
    QStringLiteral("The setting files could not be listed: another program holds the database (database is locked).");

// The window on the fakes with one setting file saved, serving on the test's bus, and a client
// that has handed over its object; the panel in Local (0) or Remote (1) Control.
struct ListingPanel {
    ListingPanel(PrivateSessionBus &bus, const QString &file, int mode)
        : connection(QStringLiteral("listing-panel-%1").arg(QTest::currentDataTag())),
          client(bus, QStringLiteral("listing-client-%1").arg(QTest::currentDataTag()))
    {
        w->state().ModuleConfig = 31;
        addSettingFile(databasePath(), file);
        serving = w->startNetworkControl(QStringLiteral("JVane"), bus.connect(connection)) == JVaneNetwork::Start::Serving;
        attached = call(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}).toBool();
        if (mode == 1)
            w->link().controlModes().cmdControl_Click(1);
    }
    ~ListingPanel()
    {
        w.reset();
        QDBusConnection::disconnectFromBus(connection);
    }
    QVariant call(const QString &method, const QVariantList &arguments = {})
    {
        return replyValue(client.callAndWait(method, arguments, service));
    }

    const QString service = QStringLiteral("com.orrerylabs.JVane");
    ShellRig rig;
    std::unique_ptr<frmJVaneLux> w = rig.loadedWindow();
    QString connection;
    NetworkTestClient client;
    bool serving = false;
    bool attached = false;
};

} // namespace

class TestListMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        QVERIFY(bus_.start());
    }
    void stateCheckFollowsTheList_data();
    void stateCheckFollowsTheList();
    void silentConverterIsTheAnswer_data();
    void silentConverterIsTheAnswer();

private:
    PrivateSessionBus bus_;
};

void TestListMode::stateCheckFollowsTheList_data()
{
    QTest::addColumn<int>("modeBefore");     // 0 Local, 1 Remote, 2 Network Control (a list given before)
    QTest::addColumn<QString>("file");       // the one setting file saved
    QTest::addColumn<double>("holdSeconds"); // how long another program holds the database; 0: free
    QTest::addColumn<bool>("fails");         // the client gets an error
    QTest::addColumn<QString>("answer");     // the result, or what the error says
    QTest::addColumn<int>("stateAfter");     // CheckState once the client has its answer
    QTest::addColumn<QStringList>("boxes");  // what the operator is shown, after the answer

    const QStringList notListedBox{QStringLiteral("Error: ") + NotListed + QStringLiteral("\rSource:SQLite")};
    const QString arena = QStringLiteral("Arena");
    QTest::newRow("Local, database free") << 0 << arena << 0.0 << false << ListedArena << 1 << QStringList();
    QTest::newRow("Local, held 3 s") << 0 << arena << 3.0 << false << ListedArena << 1 << QStringList();
    QTest::newRow("Local, held 40 s") << 0 << arena << 40.0 << true << NotListed << 0 << notListedBox;
    QTest::newRow("Remote, held 40 s") << 1 << arena << 40.0 << true << NotListed << 0 << notListedBox;
    QTest::newRow("Network Control, held 3 s") << 2 << arena << 3.0 << false << ListedArena << 1 << QStringList();
    QTest::newRow("Network Control, held 40 s") << 2 << arena << 40.0 << true << NotListed << 1 << notListedBox;
    // Read, but not a list the bus can carry: refused as well.
    QTest::newRow("Local, a name with a NUL")
        << 0 << QStringLiteral("Are") + QChar(0) + QStringLiteral("na") << 0.0 << true
        << QStringLiteral("A listed setting file has a name that cannot be sent on the bus") << 0 << QStringList();
}

// CheckState asked every half second while the request waits for the database: always the mode
// the panel was in; then the mode the answer stands for. The client is told of no mode change,
// as none was left.
void TestListMode::stateCheckFollowsTheList()
{
    QFETCH(int, modeBefore);
    QFETCH(QString, file);
    QFETCH(double, holdSeconds);
    QFETCH(bool, fails);
    QFETCH(QString, answer);
    QFETCH(int, stateAfter);
    QFETCH(QStringList, boxes);
    ListingPanel panel(bus_, file, modeBefore);
    QVERIFY(panel.serving && panel.attached);
    ShellRig &rig = panel.rig;
    frmJVaneLux *w = panel.w.get();
    NetworkTestClient &client = panel.client;
    const auto checkState = [&] { return panel.call(QStringLiteral("CheckState")).toInt(); };
    if (modeBefore == 2)
        QCOMPARE(panel.call(QStringLiteral("GetDatafromJVane")).toString(), ListedArena);
    const int stateBefore = modeBefore == 2 ? 1 : 0;
    QCOMPARE(checkState(), stateBefore);
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);

    std::optional<ClockedHolder> holder;
    if (holdSeconds > 0) {
        holder.emplace(rig.clock, Hold::Exclusive, holdSeconds);
        QVERIFY(holder->isHolding());
    }
    const double called = rig.clock.now();
    // The request's wait for the database, from when it began to when it ended.
    double waitBegan = -1;
    double waitEnded = -1;
    SharedConnection &database = w->dataConnection().connection();
    database.setLockWaitShown([&, shown = database.lockWaitShown()](bool waiting) {
        shown(waiting);
        (waiting ? waitBegan : waitEnded) = rig.clock.now() - called;
    });
    // What the client's state check finds while the wait runs, with when it asked.
    QList<int> found;
    QList<double> foundAt;
    std::unique_ptr<ClockTimer> sampler(rig.clock.createTimer(nullptr));
    sampler->setInterval(500);
    QObject::connect(sampler.get(), &ClockTimer::timeout, sampler.get(), [&] {
        if (waitBegan < 0 || waitEnded >= 0)
            return;
        foundAt += rig.clock.now() - called;
        found += checkState();
    });
    sampler->start();

    QDBusPendingCallWatcher call(client.call(QStringLiteral("GetDatafromJVane"), {}, panel.service));
    QVERIFY(QTest::qWaitFor([&] { return call.isFinished(); }, 10000));
    sampler->stop();
    const QDBusMessage reply = call.reply();
    holder.reset();

    const bool failed = reply.type() == QDBusMessage::ErrorMessage;
    const QString got = failed ? reply.errorMessage() : replyValue(reply).toString();
    QVERIFY2(failed == fails && (fails ? got.contains(answer) : got == answer), qPrintable(got));
    if (holdSeconds > 0) {
        // The wait was watched from its first half second to its last.
        const double waitLength = qMin(holdSeconds, JVaneNetwork::databaseWaitsEnd(QStringLiteral("GetDatafromJVane")));
        QVERIFY2(waitEnded > waitLength - 1e-6 && waitEnded < waitLength + 0.5, qPrintable(QString::number(waitEnded)));
        QVERIFY2(!foundAt.isEmpty() && foundAt.first() <= 0.5 + 1e-6 && foundAt.last() >= waitLength - 0.5 - 1e-6,
                 qPrintable(QStringLiteral("asked at %1 s .. %2 s").arg(foundAt.value(0)).arg(foundAt.value(foundAt.size() - 1))));
        QCOMPARE(found, QList<int>(found.size(), stateBefore));
    }
    QCOMPARE(checkState(), stateAfter);
    QCOMPARE(client.stateChanges, 0);
    QCOMPARE(client.acceptCalls, 0);
    QCOMPARE(rig.dialogs.texts(), boxes);
}

void TestListMode::silentConverterIsTheAnswer_data()
{
    QTest::addColumn<int>("modeBefore");     // 0 Local, 1 Remote
    QTest::addColumn<double>("holdSeconds"); // how long another program holds the database; 0: free
    QTest::addColumn<QString>("answer");     // the result, or what the error says
    QTest::addColumn<QStringList>("boxes");  // what the operator is shown, after the answer

    const QString networkFailure = QStringLiteral("Communication problem: Check Source video or Power/Remote cables!\r\n"
                                                  "JVane Cannot be connected to Network Mode");
    // Going back to Local Control pushes every setting again, and the silent converter's time-out
    // box asks the operator; the client's answer is settled before that.
    const QString rs232 = QStringLiteral("Rs232 Problem");
    QTest::newRow("from Local Control") << 0 << 0.0 << rs232 << QStringList{networkFailure, TimeoutBoxText};
    QTest::newRow("from Remote Control") << 1 << 0.0 << rs232 << QStringList{networkFailure};
    // The list is read first: its wait ends early enough for the converter's whole reply time-out.
    QTest::newRow("from Remote Control, held 15 s") << 1 << 15.0 << rs232 << QStringList{networkFailure};
    QTest::newRow("from Remote Control, held 20 s")
        << 1 << 20.0 << NotListed
        << QStringList{QStringLiteral("Error: ") + NotListed + QStringLiteral("\rSource:SQLite")};
}

// The converter fails the link check: the client hears "Rs232 Problem" before any box, as the
// converter's silence is all there is to tell, and the panel ends in Remote Control. However long
// the database keeps the list waiting, the client has its answer before it gives up (25 s).
void TestListMode::silentConverterIsTheAnswer()
{
    QFETCH(int, modeBefore);
    QFETCH(double, holdSeconds);
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);
    ListingPanel panel(bus_, QStringLiteral("Arena"), modeBefore);
    QVERIFY(panel.serving && panel.attached);
    ShellRig &rig = panel.rig;
    frmJVaneLux *w = panel.w.get();
    rig.converter.setSilent(true);
    std::optional<ClockedHolder> holder;
    if (holdSeconds > 0)
        holder.emplace(rig.clock, Hold::Exclusive, holdSeconds);
    const double called = rig.clock.now();
    double answeredAfter = -1;
    QObject::connect(&w->network()->service(), &JVaneNetwork::callAnswered, w,
                     [&] { answeredAfter = rig.clock.now() - called; });

    QDBusPendingCallWatcher call(panel.client.call(QStringLiteral("GetDatafromJVane"), {}, panel.service));
    QList<bool> answeredBeforeBox;
    rig.dialogs.whileEachBox([&](const QString &) {
        answeredBeforeBox += QTest::qWaitFor([&] { return call.isFinished(); }, 5000);
    });
    rig.dialogs.answer(Dialogs::Answer::Ok);
    if (boxes.size() > 1)
        rig.dialogs.answer(Dialogs::Answer::No);
    QVERIFY(QTest::qWaitFor([&] { return call.isFinished(); }, 10000));
    const QDBusMessage reply = call.reply();
    holder.reset();
    const bool failed = reply.type() == QDBusMessage::ErrorMessage;
    const QString got = failed ? reply.errorMessage() : replyValue(reply).toString();
    QVERIFY2(answer == NotListed ? failed && got.contains(answer) : !failed && got == answer, qPrintable(got));
    QVERIFY(QTest::qWaitFor([&] { return answeredAfter >= 0; }, 5000));
    // Told as soon as the link check has failed: going back may push to the silent converter
    // and wait for it again, which is no business of the client's.
    const double answeredBy = answer == NotListed ? JVaneNetwork::databaseWaitsEnd(QStringLiteral("GetDatafromJVane"))
                                                  : holdSeconds + JVaneNetwork::LinkCheckTakes;
    QVERIFY2(answeredAfter < answeredBy + 0.1 && answeredAfter < 25.0 - 1.0,
             qPrintable(QStringLiteral("answered after %1 s").arg(answeredAfter)));
    QVERIFY(QTest::qWaitFor([&] { return rig.dialogs.texts().size() == boxes.size(); }, 5000));
    QCOMPARE(rig.dialogs.texts(), boxes);
    QCOMPARE(answeredBeforeBox, QList<bool>(boxes.size(), true));
    QCOMPARE(w->state().ControlMode, answer == NotListed ? modeBefore : 1);
}

QTEST_MAIN(TestListMode)
#include "tst_shell_listmode.moc"
