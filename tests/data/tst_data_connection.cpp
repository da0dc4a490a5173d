/*
 * Tests the data layer on a temporary data folder: where the data files live, how the seeded
 * database is created and kept between runs, how several DataConnection objects join and leave one
 * SharedConnection, how transaction misuse and driver errors are raised and written to the log,
 * and how a file held by another program is waited for. Each test builds a Run, whose
 * DataConnection works through a SharedConnection that reports errors to an ErrorLog. The waiting
 * test drives a VirtualClock and reads the time a wait takes from it, while ClockedHolder plays
 * the other program on its own connection.
 */
#include "support/ErrorOf.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "data/DataFolder.h"
#include "ClockedHolder.h"
#include "support/TempDataDir.h"
#include "support/VirtualClock.h"

#include "common/WindowBusy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>

#include <sys/stat.h>

using namespace jvane;
using jvane::test::errorOf;
using jvane::test::TempDataDir;
using jvane::test::ClockedHolder;
using jvane::test::Hold;
using jvane::test::VirtualClock;

namespace {

// Reads the whole log file, or returns an empty array when it cannot be opened, so a missing log
// and an empty one look the same.
QByteArray logText()
{
    QFile f(logFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// One run of the program as the data layer sees it.
struct Run {
    // Members are built in this order, log before connection before data, and destroyed in
    // reverse, so the DataConnection leaves the shared connection before the connection and its
    // log go.
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
};

// Presets as "id:Zoom_x", as another program reads them.
QStringList presetsOf(ClockedHolder &other)
{
    QStringList rows;
    // Queries through the other program's connection rather than the Run's, so the rows come from
    // the file itself.
    QSqlQuery q(other.database());
    q.exec(QStringLiteral("SELECT id, Zoom_x FROM Presets ORDER BY rowid"));
    while (q.next())
        rows += q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return rows;
}

// What the held actions write: preset 3's zoom changed and a ninth preset added, in one save.
void changePresets(Recordset &presets)
{
    // Moves to preset 3 and changes its zoom, then adds preset 9, so one save carries both an
    // update and an insert.
    presets.Find(QStringLiteral("id"), 3);
    presets.setValue(QStringLiteral("Zoom_x"), 2.5);
    presets.AddNew();
    presets.setValue(QStringLiteral("id"), 9);
    presets.setValue(QStringLiteral("Zoom_x"), 1.5);
}

// Read only reads Presets, Save writes the changed recordset, and SaveInTransaction wraps that
// save in BeginTrans and CommitTrans.
enum class Action { Read, Save, SaveInTransaction };

} // namespace

Q_DECLARE_METATYPE(Action)

class TestDataConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dataFolderLookup();
    void firstRunCreatesTheSeededDatabase();
    void laterRunsKeepTheData();
    void databaseFileMode_data();
    void databaseFileMode();
    void connectionIsSharedAndCounted();
    void transactionMisuse_data();
    void transactionMisuse();
    void transactionRollsBackASave();
    void rejectedQueryIsLoggedAndHandedOn();
    void failedOpenIsLoggedAndTriedAgainLater();
    void heldFileIsWaitedForOnTheClock_data();
    void heldFileIsWaitedForOnTheClock();
};

void TestDataConnection::dataFolderLookup()
{
    {
        TempDataDir dir;
        const QString nested = dir.filePath(QStringLiteral("not/yet/there"));
        qputenv("JVANE_DATA_DIR", nested.toLocal8Bit());
        // With JVANE_DATA_DIR set, dataFolder returns that path and creates it, missing parent
        // folders included, and every data file is named inside it.
        QCOMPARE(dataFolder(), nested);
        QVERIFY(QFileInfo(nested).isDir());
        QCOMPARE(databasePath(), nested + QStringLiteral("/Preset3.db"));
        QCOMPARE(exchangeDatabasePath(), nested + QStringLiteral("/Preset3_EXIM.db"));
        QCOMPARE(logFilePath(), nested + QStringLiteral("/LogFile.txt"));
    }
    const QByteArray saved = qgetenv("JVANE_DATA_DIR");
    qunsetenv("JVANE_DATA_DIR");
    // The test program's own folder is writable here, so the data live beside the program.
    QCOMPARE(dataFolder(), QCoreApplication::applicationDirPath());
    if (!saved.isEmpty())
        qputenv("JVANE_DATA_DIR", saved);
}

void TestDataConnection::firstRunCreatesTheSeededDatabase()
{
    TempDataDir dir;
    Run run;
    // The first query on an empty folder creates Preset3.db and fills its tables.
    Recordset initial = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL ORDER BY ID"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Preset3.db"))));

    QCOMPARE(initial.RecordCount(), 4);
    // Each model starts on standards its pages offer: the M Vane on an HD output, the Kiv2 on
    // its analog RGB input; Null elsewhere (525-NTSC).
    constexpr int Null = -1;
    // Input and output format for model IDs 0 to 3: model 2 gets output 10, model 3 gets input 20,
    // and the rest stay Null.
    const QList<QPair<int, int>> formats{{Null, Null}, {Null, Null}, {Null, 10}, {20, Null}};
    // A Null field maps to -1, so Null and stored values can be checked with one QCOMPARE.
    const auto format = [&](const QString &field) { return initial.isNull(field) ? Null : initial.value(field).toInt(); };
    // The counter and the record move on together, so model is also the expected ID of the current
    // row.
    for (int model = 0; model <= 3; ++model, initial.MoveNext()) {
        QCOMPARE(initial.value(QStringLiteral("ID")).toInt(), model);
        QCOMPARE(initial.value(QStringLiteral("Mat_wo")).toDouble(), 1920.0);
        QCOMPARE(initial.value(QStringLiteral("Mat_ho")).toDouble(), 1080.0);
        QCOMPARE(format(QStringLiteral("Input_Format")), formats.at(model).first);
        QCOMPARE(format(QStringLiteral("Output_Format")), formats.at(model).second);
        for (const QString &field : initial.fieldNames()) {
            if (!QStringList{"ID", "Mat_wo", "Mat_ho", "Input_Format", "Output_Format"}.contains(field))
                QVERIFY2(initial.isNull(field), qPrintable(field));
        }
    }
    QVERIFY(initial.isEOF());
    // A change in the table layout shows up here as a different column count.
    QCOMPARE(initial.fieldNames().size(), 7 + 31);

    Recordset presets = run.data.GetRecordset(QStringLiteral("SELECT * FROM Presets ORDER BY id"));
    QCOMPARE(presets.RecordCount(), 8);
    for (int id = 1; id <= 8; ++id, presets.MoveNext()) {
        QCOMPARE(presets.value(QStringLiteral("id")).toInt(), id);
        for (const char *field : {"Zoom_x", "Zoom_y", "Pani", "Scani", "Pano", "Scano"})
            QVERIFY(presets.isNull(QString::fromLatin1(field)));
    }

    Recordset saved = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
    QCOMPARE(saved.RecordCount(), 0);
    QCOMPARE(saved.fieldNames().size(), 5 + 31);
    // Creating and seeding the database writes nothing to the log.
    QVERIFY(logText().isEmpty());
}

void TestDataConnection::laterRunsKeepTheData()
{
    TempDataDir dir;
    {
        Run first;
        // The ? is bound to the list's value, so only the row with ID 2 is read and saved back.
        Recordset row = first.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {2});
        row.setValue(QStringLiteral("Com_Port"), 3);
        first.data.SaveRecordset(row);
        Recordset saved = first.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
        saved.AddNew();
        saved.setValue(QStringLiteral("Name"), QStringLiteral("Studio A"));
        first.data.SaveRecordset(saved);
    }
    // The first Run was destroyed at the closing brace, so this Run opens the file afresh and sees
    // only what was saved to it.
    Run second;
    Recordset initial = second.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL ORDER BY ID"));
    QCOMPARE(initial.RecordCount(), 4);
    QVERIFY(initial.Find(QStringLiteral("ID"), 2));
    QCOMPARE(initial.value(QStringLiteral("Com_Port")).toInt(), 3);
    Recordset saved = second.data.GetRecordset(QStringLiteral("SELECT Name FROM saved"));
    QCOMPARE(saved.RecordCount(), 1);
    QCOMPARE(saved.value(QStringLiteral("Name")).toString(), QStringLiteral("Studio A"));
}

void TestDataConnection::databaseFileMode_data()
{
    QTest::addColumn<int>("existingMode"); // -1: no file yet
    QTest::addColumn<int>("mode");
    // It holds the setting files' password hashes.
    QTest::newRow("made on the first run") << -1 << 0600;
    QTest::newRow("an existing file keeps its mode") << 0644 << 0644;
    QTest::newRow("one shared with the group") << 0660 << 0660;
}

void TestDataConnection::databaseFileMode()
{
    QFETCH(int, existingMode);
    QFETCH(int, mode);
    TempDataDir dir;
    const QString path = dir.filePath(QStringLiteral("Preset3.db"));
    // The mode a plain file gets by default here.
    const mode_t umaskBefore = ::umask(022);
    if (existingMode >= 0) {
        {
            Run first;
            // Any query creates the file, which is then set to the row's mode before the second
            // run opens it.
            first.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
        }
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)) == 0);
    }
    {
        Run run;
        const Recordset initial = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
        QCOMPARE(initial.RecordCount(), 4);
    }
    ::umask(umaskBefore);
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    // Only the permission bits are compared; the file type bits in st_mode are masked off.
    QCOMPARE(int(info.st_mode & 0777), mode);
}

void TestDataConnection::connectionIsSharedAndCounted()
{
    TempDataDir dir;
    ErrorLog log;
    SharedConnection connection(log);
    QVERIFY(!connection.isOpen());

    auto first = std::make_unique<DataConnection>(connection);
    auto second = std::make_unique<DataConnection>(connection);
    QCOMPARE(connection.connectionCount(), 0);  // joined at first use
    first->GetRecordset(QStringLiteral("SELECT * FROM Presets"));
    QCOMPARE(connection.connectionCount(), 1);
    QVERIFY(connection.isOpen());
    second->GetRecordset(QStringLiteral("SELECT * FROM Presets"));
    QCOMPARE(connection.connectionCount(), 2);

    // Destroying a DataConnection leaves the shared connection, which stays open while any member
    // remains and closes when the count falls to zero.
    first.reset();
    QCOMPARE(connection.connectionCount(), 1);
    QVERIFY(connection.isOpen());
    QCOMPARE(second->GetRecordset(QStringLiteral("SELECT * FROM Presets")).RecordCount(), 8);

    second.reset();
    QCOMPARE(connection.connectionCount(), 0);
    QVERIFY(!connection.isOpen());
}

void TestDataConnection::transactionMisuse_data()
{
    QTest::addColumn<int>("begins");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("function");

    // Each row gives how many transactions to begin first, the call that is then refused, the
    // expected error number, description and source, and the function name the log records.
    QTest::newRow("commit with none open")
        << 0 << "commit" << 102 << "Attempt to commit a transaction when none is open"
        << "GlobalDAL.CommitTrans" << "modConnection.modCommitTrans";
    QTest::newRow("rollback with none open")
        << 0 << "rollback" << 102 << "Attempt to rollback a transaction when none is open"
        << "GlobalDAL.RollBackTrans" << "modConnection.modRollBackTrans";
    QTest::newRow("begin while one is open")
        << 1 << "begin" << 101
        << "Attempt to begin a new transaction while there is a transaction in progress"
        << "GlobalDAL.BeginTrans" << "modConnection.modBedinTrans";
}

void TestDataConnection::transactionMisuse()
{
    QFETCH(int, begins);
    QFETCH(QString, then);
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, source);
    QFETCH(QString, function);

    TempDataDir dir;
    Run run;
    for (int i = 0; i < begins; ++i)
        QCOMPARE(run.data.BeginTrans(), qint16(1));

    // errorOf returns the AppError the block raised; its number is 0 when the block raised none,
    // which the waiting test relies on.
    const AppError e = errorOf([&] {
        if (then == QLatin1String("commit"))
            run.data.CommitTrans();
        else if (then == QLatin1String("rollback"))
            run.data.RollBackTrans();
        else
            run.data.BeginTrans();
    });
    QCOMPARE(e.number(), number);
    QCOMPARE(e.description(), description);
    QCOMPARE(e.source(), source);
    const QByteArray log = logText();
    // The log writes one field per line, each ending in CR LF, and records a function name
    // separate from the error's source.
    QVERIFY(log.contains("Error Description: " + description.toLatin1() + "\r\n"));
    QVERIFY(log.contains("Function Was: " + function.toLatin1() + "\r\n"));

    // A refused begin leaves the first transaction open.
    QCOMPARE(run.connection.transactionOpen(), begins > 0);
    // Committing returns 1 and closes the transaction the refused begin left open.
    if (begins > 0)
        QCOMPARE(run.data.CommitTrans(), qint16(1));
}

void TestDataConnection::transactionRollsBackASave()
{
    TempDataDir dir;
    Run run;
    Recordset row = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {1});
    // The save inside the open transaction reports success, yet RollBackTrans undoes it, so the
    // fresh read finds Com_Port Null as seeded.
    run.data.BeginTrans();
    row.setValue(QStringLiteral("Com_Port"), 4);
    QCOMPARE(run.data.SaveRecordset(row), qint16(1));
    run.data.RollBackTrans();

    Recordset again = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {1});
    QVERIFY(again.isNull(QStringLiteral("Com_Port")));
}

void TestDataConnection::rejectedQueryIsLoggedAndHandedOn()
{
    TempDataDir dir;
    Run run;
    // The misspelled table makes the driver reject the statement, and the error reaches the caller
    // with the driver's own message.
    const AppError e = errorOf([&] { run.data.GetRecordset(QStringLiteral("SELECT * FROM Presetz")); });
    QCOMPARE(e.number(), dataerr::DriverError);
    QVERIFY2(e.description().contains(QLatin1String("no such table")), qPrintable(e.description()));

    const QByteArray log = logText();
    // Exactly one entry is written, so the error is logged where it happens and not again as it is
    // passed on.
    QCOMPARE(log.count("Error Start"), 1);
    QVERIFY(log.contains("Error Number: -2147217900\r\n"));
    QVERIFY(log.contains("Error Description: " + e.description().toUtf8() + "\r\n"));
    QVERIFY(log.contains("Function Was: clsGlobalDAL.GetRecordset\r\n"));
}

void TestDataConnection::failedOpenIsLoggedAndTriedAgainLater()
{
    TempDataDir dir;
    // 4096 bytes of 'x' give a file that the driver refuses as not a database.
    QFile garbage(dir.filePath(QStringLiteral("Preset3.db")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    Run run;
    const AppError e = errorOf([&] { run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL")); });
    QCOMPARE(e.number(), dataerr::DriverError);
    QVERIFY2(e.description().contains(QLatin1String("not a database")), qPrintable(e.description()));
    const QByteArray log = logText();
    QCOMPARE(log.count("Error Start"), 1);
    QVERIFY(log.contains("Function Was: modConnection.EstablishConnection\r\n"));
    // A failed open does not count as a join and leaves the connection closed, so the next use
    // tries to open it again.
    QCOMPARE(run.connection.connectionCount(), 0);
    QVERIFY(!run.connection.isOpen());

    // Once the file is put right, the next use opens the connection.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Preset3.db"))));
    // With the bad file gone, the next query creates and seeds a new database, giving the four
    // INITIAL rows.
    QCOMPARE(run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL")).RecordCount(), 4);
    QCOMPARE(run.connection.connectionCount(), 1);
}

void TestDataConnection::heldFileIsWaitedForOnTheClock_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Hold>("hold");
    QTest::addColumn<double>("holdSeconds");
    QTest::addColumn<bool>("done");
    // A 1.6 s hold ends inside the 2 s wait the test sets, so the action completes, while 2.5 s
    // outlasts it and the action fails. The rows name which step meets the hold: a plain read, a
    // save, or an explicit transaction's begin or commit.
    QTest::newRow("read, held 1.6 s") << Action::Read << Hold::Exclusive << 1.6 << true;
    QTest::newRow("read, held beyond the wait") << Action::Read << Hold::Exclusive << 2.5 << false;
    QTest::newRow("save, held 1.6 s") << Action::Save << Hold::Exclusive << 1.6 << true;
    QTest::newRow("save, held for writing 1.6 s") << Action::Save << Hold::Writing << 1.6 << true;
    QTest::newRow("save, its commit meets a reader for 1.6 s") << Action::Save << Hold::Reading << 1.6 << true;
    QTest::newRow("save, held for writing beyond the wait") << Action::Save << Hold::Writing << 2.5 << false;
    QTest::newRow("save, a reader beyond the wait") << Action::Save << Hold::Reading << 2.5 << false;
    QTest::newRow("transaction, its begin meets a writer for 1.6 s")
        << Action::SaveInTransaction << Hold::Writing << 1.6 << true;
    QTest::newRow("transaction, its commit meets a reader for 1.6 s")
        << Action::SaveInTransaction << Hold::Reading << 1.6 << true;
    QTest::newRow("transaction, its begin meets a writer beyond the wait")
        << Action::SaveInTransaction << Hold::Writing << 2.5 << false;
    QTest::newRow("transaction, its commit meets a reader beyond the wait")
        << Action::SaveInTransaction << Hold::Reading << 2.5 << false;
}

void TestDataConnection::heldFileIsWaitedForOnTheClock()
{
    QFETCH(Action, action);
    QFETCH(Hold, hold);
    QFETCH(double, holdSeconds);
    QFETCH(bool, done);
    TempDataDir dir;
    VirtualClock clock;
    WindowBusy window;
    Run run;
    // The connection waits on the virtual clock and keeps the window busy while it waits.
    run.connection.setWaitServices(clock, &window);
    // Shorter than in use, for a quicker test: each try of the wait takes a little real time.
    const double limit = 2.0;
    run.connection.setBusyTimeout(int(limit * 1000));
    QList<bool> shown;
    // Records each change of the wait indicator: true when waiting starts, false when it ends.
    run.connection.setLockWaitShown([&](bool waiting) { shown += waiting; });
    // Read and changed before the other program takes the file, so only the action below meets the
    // hold.
    Recordset presets = run.data.GetRecordset(QStringLiteral("SELECT * FROM Presets"));
    QCOMPARE(presets.RecordCount(), 8);
    changePresets(presets);

    ClockedHolder holder(clock, hold, holdSeconds);
    QVERIFY(holder.isHolding());
    // Whether the window was held each time the clock served a timer during the wait.
    QList<bool> windowHeld;
    // A second timer on the same clock fires only when the wait serves the clock's timers, and
    // records whether the window was busy each time.
    std::unique_ptr<ClockTimer> ticks(clock.createTimer(nullptr));
    const double tick = 0.3;
    ticks->setInterval(int(tick * 1000));
    QObject::connect(ticks.get(), &ClockTimer::timeout, ticks.get(), [&] { windowHeld += window.isBusy(); });
    ticks->start();
    const double start = clock.now();

    // Any AppError from the action is captured, so both completing and failing rows reach the
    // checks below.
    const AppError e = errorOf([&] {
        switch (action) {
        case Action::Read:
            QCOMPARE(run.data.GetRecordset(QStringLiteral("SELECT * FROM Presets")).RecordCount(), 8);
            break;
        case Action::Save:
            run.data.SaveRecordset(presets);
            break;
        case Action::SaveInTransaction:
            run.data.BeginTrans();
            run.data.SaveRecordset(presets);
            run.data.CommitTrans();
            break;
        }
    });
    // Measured on the virtual clock, so it counts the time the wait moved the clock forward, not
    // real time.
    const double waited = clock.now() - start;
    ticks->stop();
    // Read before release, which clears the holder's flag; true means the hold was still in force
    // when the action gave up.
    const bool stillHeld = holder.isHolding();
    holder.release();

    // The indicator went on once and off once, whatever the row.
    QCOMPARE(shown, (QList<bool>{true, false}));
    QVERIFY(!window.isBusy());
    // The clock's timers ran all through the wait, with the window held.
    QCOMPARE(windowHeld, QList<bool>(int(std::ceil(std::min(holdSeconds, limit) / tick)) - 1, true));
    if (done) {
        QCOMPARE(e.number(), 0);
        // The holder was released by its own timer during the wait, so the action ran only after
        // the hold had ended.
        QVERIFY(!stillHeld);
        // Once the hold ends, within a step.
        QVERIFY2(waited >= holdSeconds && waited <= holdSeconds + SharedConnection::LockWaitStep + 1e-9,
                 qPrintable(QString::number(waited)));
    } else {
        // Past the limit the driver's "database is locked" message comes through, the hold is
        // still in force, and exactly the limit has passed on the clock.
        QCOMPARE(e.description(), QStringLiteral("database is locked"));
        QVERIFY(stillHeld);
        QVERIFY2(waited >= limit && waited <= limit + 1e-9, qPrintable(QString::number(waited)));
        // A failed begin or commit leaves no transaction open, so the connection can be used
        // afterwards.
        QVERIFY(!run.connection.transactionOpen());
    }

    // Presets as id:Zoom_x, where a Null zoom shows as nothing after the colon; after is the same
    // list with changePresets applied.
    const QStringList before{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:"};
    QStringList after = before;
    after[2] = QStringLiteral("3:2.5");
    after += QStringLiteral("9:1.5");
    // All or nothing: never half of the save, and never a row twice.
    QCOMPARE(presetsOf(holder), action != Action::Read && done ? after : before);
    // Only a plain save is tried again: the hold has been released, so this save succeeds and the
    // file shows the changes exactly once.
    if (action == Action::Save) {
        // What was not saved is still pending, and goes with the next save.
        QCOMPARE(presets.hasPendingChanges(), !done);
        run.data.SaveRecordset(presets);
        QCOMPARE(presetsOf(holder), after);
    }
}

QTEST_GUILESS_MAIN(TestDataConnection)
#include "tst_data_connection.moc"
