// While another program holds the database the panel waits for it as it waits for the
// converter: its timers run, the window is drawn and a network client's state check is
// answered; the action then goes on, or says what it did not do once the wait is over.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "../data/ClockedHolder.h"

#include "data/DataFolder.h"
#include "data/Schema.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/BusyPointer.h"
#include "support/SettingFileRows.h"
#include "ui/ButtonArray.h"
#include "link/NetworkService.h"

#include "common/Guarded.h"

#include <QDBusPendingCallWatcher>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

// Counts the window's paint events while `counting` says so.
class PaintCount : public QObject {
public:
    explicit PaintCount(std::function<bool()> counting) : counting_(std::move(counting)) {}
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && counting_())
            ++paints;
        return false;
    }

private:
    std::function<bool()> counting_;
};

} // namespace

class TestDatabaseWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        QVERIFY(bus_.start());
    }
    void panelIsServedWhileTheDatabaseIsHeld_data();
    void panelIsServedWhileTheDatabaseIsHeld();
    void importHeldForWritingSaysWhatItDidNotImport_data();
    void importHeldForWritingSaysWhatItDidNotImport();
    void clientIsAnsweredBeforeItGivesUp_data();
    void clientIsAnsweredBeforeItGivesUp();

private:
    PrivateSessionBus bus_;
};

void TestDatabaseWait::panelIsServedWhileTheDatabaseIsHeld_data()
{
    QTest::addColumn<double>("holdSeconds");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("let go after 3 s") << 3.0 << QStringList{};
    QTest::newRow("held beyond the wait")
        << 35.0
        << QStringList{"Error: The setting file \"Arena\" was not recalled: another program holds the database "
                       "(database is locked).\rSource:SQLite"};
}

void TestDatabaseWait::panelIsServedWhileTheDatabaseIsHeld()
{
    QFETCH(double, holdSeconds);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    auto w = rig.loadedWindow();
    addSettingFile(databasePath(), QStringLiteral("Arena"));
    QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(QStringLiteral("waiting-panel"))),
             JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("waiting-client"));
    w->settingFiles().cmdFile_Click(0);
    w->settingFiles().openPanel().List201_Click(0);
    QCOMPARE(w->settingFiles().openPanel().txt201(), QStringLiteral("Arena"));
    const QString status = w->Stat(2)->text();
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    QList<bool> boxUnderBusyPointer;
    rig.dialogs.whileNextBox([&] { boxUnderBusyPointer += BusyPointer::isBusy(); });
    rig.converter.clearReceived();

    ClockedHolder holder(rig.clock, Hold::Exclusive, holdSeconds);
    QVERIFY(holder.isHolding());
    PaintCount paintsWhileHeld([&] { return holder.isHolding(); });
    w->installEventFilter(&paintsWhileHeld);
    const double start = rig.clock.now();
    // When the wait for the file ended, in seconds from the action's start.
    double waited = -1;
    SharedConnection &connection = w->dataConnection().connection();
    connection.setLockWaitShown([&, shown = connection.lockWaitShown()](bool waiting) {
        shown(waiting);
        if (!waiting)
            waited = rig.clock.now() - start;
    });
    // One second into the wait: the window asks to be drawn again, and a client asks for the
    // panel's state.
    struct Seen {
        bool busyPointer = false;
        bool takesInput = true;
        double at = -1;
        double answeredAt = -1;
        bool answeredWhileHeld = false;
    } seen;
    std::unique_ptr<QDBusPendingCallWatcher> checkState;
    std::unique_ptr<ClockTimer> second(rig.clock.createTimer(nullptr));
    second->setInterval(1000);
    QObject::connect(second.get(), &ClockTimer::timeout, second.get(), [&] {
        second->stop();
        seen.at = rig.clock.now() - start;
        seen.busyPointer = BusyPointer::isBusy();
        seen.takesInput = w->windowBusy().takesInput();
        w->update();
        checkState = std::make_unique<QDBusPendingCallWatcher>(
            client.call(QStringLiteral("CheckState"), {}, QStringLiteral("com.orrerylabs.JVane")));
        QObject::connect(checkState.get(), &QDBusPendingCallWatcher::finished, checkState.get(), [&] {
            seen.answeredAt = rig.clock.now() - start;
            seen.answeredWhileHeld = holder.isHolding();
        });
    });
    second->start();

    w->settingFiles().openPanel().cmdRecall_Click();
    const bool heldAtTheEnd = holder.isHolding();
    const QStringList wire = rig.converter.received();
    holder.release();
    w->removeEventFilter(&paintsWhileHeld);

    // During the wait: the timer ran on time, under the busy pointer with input refused; the
    // window was drawn; the client's state check was answered at once.
    QCOMPARE(seen.at, 1.0);
    QVERIFY(seen.busyPointer);
    QVERIFY(!seen.takesInput);
    QVERIFY(paintsWhileHeld.paints > 0);
    QVERIFY(checkState && checkState->isFinished());
    QVERIFY2(!checkState->isError(), qPrintable(checkState->error().message()));
    QVERIFY(seen.answeredWhileHeld);
    // Within seconds of its call, long before a client gives up on it (25 s).
    QVERIFY2(seen.answeredAt >= seen.at && seen.answeredAt < 5.0, qPrintable(QString::number(seen.answeredAt)));

    QCOMPARE(rig.dialogs.texts(), boxes);
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w->windowBusy().takesInput());
    if (boxes.isEmpty()) {
        // Went on as soon as the file was let go: the recall reached the converter.
        QVERIFY(!heldAtTheEnd);
        QVERIFY2(waited > holdSeconds - 1e-6 && waited < holdSeconds + 0.1, qPrintable(QString::number(waited)));
        QCOMPARE(w->Stat(2)->text(), QStringLiteral("File: Arena"));
        QVERIFY2(wire.join(QLatin1Char('\n')).contains(QLatin1String("out.format=12")),
                 qPrintable(wire.join(QLatin1Char('\n'))));
    } else {
        // Half a minute, then the box says what was not done, under the normal pointer.
        QVERIFY(heldAtTheEnd);
        QVERIFY2(waited > 30.0 - 1e-6 && waited < 30.0 + 1e-6, qPrintable(QString::number(waited)));
        QCOMPARE(boxUnderBusyPointer, QList<bool>{false});
        QCOMPARE(w->Stat(2)->text(), status);
        // Nothing went out: a status check that fell due waits for the panel, which waited for
        // the database and then for the operator's answer.
        QVERIFY2(wire.isEmpty(), qPrintable(wire.join(QLatin1Char('|'))));
    }
}

void TestDatabaseWait::importHeldForWritingSaysWhatItDidNotImport_data()
{
    QTest::addColumn<double>("holdSeconds");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("let go within the wait") << 1.0 << QStringList{} << QStringList{"Studio"};
    QTest::newRow("held beyond the wait")
        << 3.0
        << QStringList{"Error: 1 of 1 setting files were not imported: another program holds the database "
                       "(database is locked).\rSource:SQLite"}
        << QStringList{};
}

void TestDatabaseWait::importHeldForWritingSaysWhatItDidNotImport()
{
    QFETCH(double, holdSeconds);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, saved);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    SharedConnection &connection = w->dataConnection().connection();
    connection.setBusyTimeout(2000);
    const QString importFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    addSettingFile(importFile, QStringLiteral("Studio"));
    ImportExportPage *page = w->importExportPage();
    w->cmdMain_Click(2);
    rig.dialogs.chooseFile(importFile);
    QTest::mouseClick(page->cmdDatabase()[0], Qt::LeftButton);
    QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);

    // The file can be read, not written: the import finds the names, then waits to write.
    ClockedHolder holder(rig.clock, Hold::Writing, holdSeconds);
    QVERIFY(holder.isHolding());
    QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
    holder.release();

    QCOMPARE(rig.dialogs.texts(), boxes);
    QStringList names;
    QSqlQuery q(ClockedHolder::database());
    q.exec(QStringLiteral("SELECT Name FROM saved ORDER BY rowid"));
    while (q.next())
        names += q.value(0).toString();
    QCOMPARE(names, saved);
}

namespace {

const QString ListedArena = QStringLiteral("Arena") + QChar(0x2021);
const QString Activate = QStringLiteral("Activate the JVane Network Client to control the JVane");
const QString NoClient = QStringLiteral("Network Control was not entered: no client object has been handed over");
const QString NotListed =
    QStringLiteral("The setting files could not be listed: another program holds the database (database is locked).");
const QString NoSuchFile = QStringLiteral("There is no setting file named \"Nobody\".");

QString notRecalled(const QString &name)
{
    return QStringLiteral("The setting file \"%1\" was not recalled: another program holds the database "
                          "(database is locked).")
        .arg(name);
}

QString errorBox(const QString &description, const QString &source)
{
    return QStringLiteral("Error: %1\rSource:%2").arg(description, source);
}

// The answer as a client reads it: the result, or "error: " and what the error says.
QString answerOf(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return replyValue(reply).toString();
    static const QRegularExpression number(QStringLiteral("^Error -?[0-9]+: "));
    return QStringLiteral("error: ") + QString(reply.errorMessage()).remove(number);
}

} // namespace

void TestDatabaseWait::clientIsAnsweredBeforeItGivesUp_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<double>("holdSeconds");  // how long another program holds the database; 0: free
    QTest::addColumn<bool>("raisesBox");      // the call meets a box of its own: no client object
                                              // handed over, a name no setting file carries
    QTest::addColumn<double>("behindWork");   // seconds the call waits for other work to end
    QTest::addColumn<QString>("answer");      // the result, or "error: " and the start of the error
    QTest::addColumn<QStringList>("boxes");   // shown, each left open until the client had its answer
    QTest::addColumn<int>("checkState");      // what the client then finds (0 before)

    const QString lists = QStringLiteral("GetDatafromJVane");
    const QString recalls = QStringLiteral("SendPresettoJVane");
    const QString error = QStringLiteral("error: ");
    const QStringList notListedBox{errorBox(NotListed, QStringLiteral("SQLite"))};
    const QStringList noSuchFileBox{errorBox(NoSuchFile, QStringLiteral("cmdRecall_Click"))};
    const QStringList activateBox{Activate};
    const auto notRecalledBox = [](const QString &name) {
        return QStringList{errorBox(notRecalled(name), QStringLiteral("SQLite"))};
    };
    const QString arena = QStringLiteral("Arena");
    const QString nobody = QStringLiteral("Nobody");

    QTest::newRow("list, database free") << lists << 0.0 << false << 0.0 << ListedArena << QStringList() << 1;
    QTest::newRow("list, database free, no client object: its box left open")
        << lists << 0.0 << true << 0.0 << error + NoClient << activateBox << 0;
    // The list leaves time for the link check after it: a silent converter takes its whole reply time-out.
    QTest::newRow("list, held 14 s") << lists << 14.0 << false << 0.0 << ListedArena << QStringList() << 1;
    QTest::newRow("list, held 20 s, no client object: its box left open")
        << lists << 20.0 << true << 0.0 << error + NoClient << activateBox << 0;
    QTest::newRow("list, held 40 s: its box left open")
        << lists << 40.0 << false << 0.0 << error + NotListed << notListedBox << 0;
    QTest::newRow("list, held 40 s, no client object: its box left open")
        << lists << 40.0 << true << 0.0 << error + NoClient << activateBox << 0;

    QTest::newRow("recall, database free") << recalls << 0.0 << false << 0.0 << QString() << QStringList() << 0;
    QTest::newRow("recall, database free, a name no file carries: its box left open")
        << recalls << 0.0 << true << 0.0 << error + NoSuchFile << noSuchFileBox << 0;
    // A recall pushes what it read, and the push has to end in time too.
    QTest::newRow("recall, held 10 s") << recalls << 10.0 << false << 0.0 << QString() << QStringList() << 0;
    QTest::newRow("recall, held 20 s: its box left open")
        << recalls << 20.0 << false << 0.0 << error + notRecalled(arena) << notRecalledBox(arena) << 0;
    QTest::newRow("recall, held 20 s, a name no file carries: its box left open")
        << recalls << 20.0 << true << 0.0 << error + notRecalled(nobody) << notRecalledBox(nobody) << 0;
    QTest::newRow("recall, held 40 s: its box left open")
        << recalls << 40.0 << false << 0.0 << error + notRecalled(arena) << notRecalledBox(arena) << 0;
    QTest::newRow("recall, held 40 s, a name no file carries: its box left open")
        << recalls << 40.0 << true << 0.0 << error + notRecalled(nobody) << notRecalledBox(nobody) << 0;

    // A call kept waiting for its turn has that much less time for the database.
    QTest::newRow("list, held 40 s, after 10 s behind other work: its box left open")
        << lists << 40.0 << false << 10.0 << error + NotListed << notListedBox << 0;
    QTest::newRow("recall, held 40 s, after 10 s behind other work: its box left open")
        << recalls << 40.0 << false << 10.0 << error + notRecalled(arena) << notRecalledBox(arena) << 0;
}

// A client's call while another program holds the database: the client has its answer before
// its own 25 s are out, counted from when it called: the result, or an error that names the
// held database. A box the call raised is shown after the answer went out and stays open for
// the operator; a call that failed leaves the mode as it was.
void TestDatabaseWait::clientIsAnsweredBeforeItGivesUp()
{
    QFETCH(QString, method);
    QFETCH(double, holdSeconds);
    QFETCH(bool, raisesBox);
    QFETCH(double, behindWork);
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);
    QFETCH(int, checkState);
    constexpr double ClientGivesUp = 25.0;
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    addSettingFile(databasePath(), QStringLiteral("Arena"));
    const QString connection = QStringLiteral("answering-panel-%1").arg(QTest::currentDataTag());
    QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(connection)), JVaneNetwork::Start::Serving);
    NetworkTestClient client(bus_, QStringLiteral("answered-client-%1").arg(QTest::currentDataTag()));
    const QString service = QStringLiteral("com.orrerylabs.JVane");
    const auto checkStateNow = [&] {
        return replyValue(client.callAndWait(QStringLiteral("CheckState"), {}, service)).toInt();
    };
    const bool lists = method == QLatin1String("GetDatafromJVane");
    if (!(lists && raisesBox)) {
        const QDBusMessage attached =
            client.callAndWait(QStringLiteral("AddNwClientReference"), {QVariant::fromValue(client.path())}, service);
        QVERIFY(replyValue(attached).toBool());
    }
    QCOMPARE(checkStateNow(), 0);
    const QString status = w->Stat(2)->text();
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);

    std::optional<ClockedHolder> holder;
    if (holdSeconds > 0) {
        holder.emplace(rig.clock, Hold::Exclusive, holdSeconds);
        QVERIFY(holder->isHolding());
    }
    const double called = rig.clock.now();
    double answeredAfter = -1;
    const QVariantList arguments = lists ? QVariantList{} : QVariantList{raisesBox ? "Nobody" : "Arena"};
    QDBusPendingCallWatcher call(client.call(method, arguments, service));
    QObject::connect(&call, &QDBusPendingCallWatcher::finished, &call,
                     [&] { answeredAfter = rig.clock.now() - called; });
    // While the first box stands: had the client its answer, and what does it find then?
    bool answeredBeforeTheBox = false;
    int checkStateWhileTheBoxStands = -1;
    rig.dialogs.whileNextBox([&] {
        answeredBeforeTheBox = QTest::qWaitFor([&] { return call.isFinished(); }, 5000);
        checkStateWhileTheBoxStands = checkStateNow();
    });
    if (behindWork > 0) {
        const WorkDepth::Scope atWork;
        QVERIFY(QTest::qWaitFor([&] { return w->network()->service().callsReceived() == 1; }, 5000));
        rig.clock.advance(behindWork);
        QVERIFY(!call.isFinished());
    }
    // Told by the signal, which may come a moment after the call shows finished.
    QVERIFY(QTest::qWaitFor([&] { return answeredAfter >= 0; }, 10000));
    const QDBusMessage reply = call.reply();
    const bool heldAtTheAnswer = holder && holder->isHolding();
    holder.reset();

    const QString when = QStringLiteral("answered %1 s after the call").arg(answeredAfter);
    QVERIFY2(answeredAfter >= 0 && answeredAfter < ClientGivesUp, qPrintable(when));
    const double waitsEnd = JVaneNetwork::databaseWaitsEnd(method);
    if (answer.contains(QLatin1String("another program holds the database"))) {
        // It waited for the database as long as the answer allowed, not longer.
        QVERIFY(heldAtTheAnswer);
        QVERIFY2(answeredAfter > waitsEnd - 1e-6 && answeredAfter < waitsEnd + 1, qPrintable(when));
    } else if (holdSeconds > 0 && !(lists && raisesBox)) {
        // It waited for the file and went on as soon as it was let go.
        QVERIFY2(answeredAfter > holdSeconds - 1e-6, qPrintable(when));
    }
    const QString got = answerOf(reply);
    QVERIFY2(answer.startsWith(QLatin1String("error: ")) ? got.startsWith(answer) : got == answer, qPrintable(got));
    QCOMPARE(rig.dialogs.texts(), boxes);
    if (!boxes.isEmpty()) {
        QVERIFY2(answeredBeforeTheBox, "the box held the client's answer");
        QCOMPARE(checkStateWhileTheBoxStands, checkState);
    }
    QCOMPARE(checkStateNow(), checkState);
    QCOMPARE(w->Stat(2)->text(),
             !lists && answer.isEmpty() ? QStringLiteral("File: Arena") : status);
    w.reset();
    QDBusConnection::disconnectFromBus(connection);
}

QTEST_MAIN(TestDatabaseWait)
#include "tst_shell_dbwait.moc"
