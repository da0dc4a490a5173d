/*
 * Checks Recordset, as returned by DataConnection::GetRecordset and written back by SaveRecordset,
 * against a SQLite file named Preset3.db in a temporary data directory. Run builds the error log,
 * the shared connection and the data layer in the order each needs the one before it.
 * OtherConnection opens the same file separately, so a test can see what was really stored, add
 * triggers that make writes fail, and compare the file's bytes. Errors are caught with errorOf and
 * checked by number. The last test repeatedly kills a child process in the middle of its saves and
 * checks that the database holds whole rows from one save.
 */
#include "support/ErrorOf.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "support/TempDataDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

using namespace jvane;
using jvane::test::errorOf;
using jvane::test::TempDataDir;

namespace {

// A missing file gives empty bytes, so before/after comparisons still work when nothing was
// created.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A second, independent connection to the same file: how another program (or the test)
// sees what really is in the database.
class OtherConnection {
public:
    // Uses the fixed connection name "other", so only one OtherConnection can exist at a time. The
    // result of open is not checked here; failures show up in the queries.
    explicit OtherConnection(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        db.open();
    }
    ~OtherConnection()
    {
        // The connection is closed before it is removed, and the handle from database() is a
        // temporary released before removeDatabase runs.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_));
        // On failure QVERIFY2 records the failed SQL and returns from exec, ending the current
        // test.
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QVariantList column(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_));
        // Errors are not checked; a failed query yields an empty list, which fails the caller's
        // comparison.
        q.exec(sql);
        QVariantList values;
        while (q.next())
            values += q.value(0);
        return values;
    }

private:
    QString name_ = QStringLiteral("other");
};

// Members are built in declaration order: connection takes log by reference and data takes
// connection, so reordering them would hand over objects not yet built.
struct Run {
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
};

void addSaved(DataConnection &data, const QStringList &names)
{
    // Opens every row of saved, appends one row per name with Output_Format 12, and writes all of
    // them in one save.
    Recordset rs = data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
    for (const QString &name : names) {
        rs.AddNew();
        rs.setValue(QStringLiteral("Name"), name);
        rs.setValue(QStringLiteral("Output_Format"), 12);
    }
    data.SaveRecordset(rs);
}

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyResultHasNoCurrentRow();
    void fieldsAreFoundWithoutRegardToCase();
    void namesWithQuotesAreStoredAndFound_data();
    void namesWithQuotesAreStoredAndFound();
    void findMovesToTheNextMatch();
    void addedAndDeletedRowsReachTheFile();
    void failedSaveChangesNothingAndKeepsEverythingPending();
    void saveWithoutChangesWritesNothing();
    void onlyPlainQueriesOfOneTableCanBeSaved_data();
    void onlyPlainQueriesOfOneTableCanBeSaved();
    void killedInTheMiddleOfASaveLeavesOldOrNewRows();
};

void TestRecordset::emptyResultHasNoCurrentRow()
{
    TempDataDir dir;
    Run run;
    // No row has ID 9, so the result is at once before the first row and after the last one.
    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {9});
    QCOMPARE(rs.RecordCount(), 0);
    QVERIFY(rs.isEOF());
    QVERIFY(rs.isBOF());
    QVERIFY(!rs.hasCurrentRow());
    const AppError read = errorOf([&] { rs.value(QStringLiteral("Com_Port")); });
    QCOMPARE(read.number(), dataerr::NoCurrentRecord);
    const AppError write = errorOf([&] { rs.setValue(QStringLiteral("Com_Port"), 1); });
    QCOMPARE(write.number(), dataerr::NoCurrentRecord);
    // With nothing pending, the save succeeds and returns 1.
    QCOMPARE(run.data.SaveRecordset(rs), qint16(1));
}

void TestRecordset::fieldsAreFoundWithoutRegardToCase()
{
    TempDataDir dir;
    Run run;
    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {1});
    // The field names are spelled in a different case for writing, for reading, and again after
    // the save; all refer to the same column.
    rs.setValue(QStringLiteral("input_framing"), 2);
    QCOMPARE(rs.value(QStringLiteral("Input_Framing")).toInt(), 2);
    rs.setValue(QStringLiteral("ADD_19"), 1344);
    run.data.SaveRecordset(rs);

    Recordset again = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL where ID=?"), {1});
    QCOMPARE(again.value(QStringLiteral("INPUT_FRAMING")).toInt(), 2);
    QCOMPARE(again.value(QStringLiteral("add_19")).toInt(), 1344);

    // A misspelled field raises ItemNotFound, and the description names the field that was asked
    // for.
    const AppError e = errorOf([&] { again.value(QStringLiteral("Input_Framming")); });
    QCOMPARE(e.number(), dataerr::ItemNotFound);
    QVERIFY(e.description().contains(QLatin1String("Input_Framming")));
}

void TestRecordset::namesWithQuotesAreStoredAndFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("double quote") << "The \"big\" one";
    // These names break SQL built by pasting strings in. "what?" checks that a question mark
    // inside a value is not taken as a placeholder.
    QTest::newRow("looks like SQL") << "x'; DROP TABLE saved; --";
    QTest::newRow("placeholder") << "what?";
}

void TestRecordset::namesWithQuotesAreStoredAndFound()
{
    QFETCH(QString, name);
    TempDataDir dir;
    Run run;
    addSaved(run.data, {QStringLiteral("Alpha"), name, QStringLiteral("Zed")});

    Recordset one = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
    QCOMPARE(one.RecordCount(), 1);
    QCOMPARE(one.value(QStringLiteral("Name")).toString(), name);

    Recordset all = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved ORDER BY Name"));
    QCOMPARE(all.RecordCount(), 3);
    // Find makes the matching row current, so the setValue below changes that row only.
    QVERIFY(all.Find(QStringLiteral("Name"), name));
    QCOMPARE(all.value(QStringLiteral("Name")).toString(), name);

    // The found row can be changed and written back.
    all.setValue(QStringLiteral("Output_Format"), 15);
    run.data.SaveRecordset(all);
    Recordset changed = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
    QCOMPARE(changed.value(QStringLiteral("Output_Format")).toInt(), 15);
    // Alpha and Zed keep 12, which shows that only the found row was updated.
    QCOMPARE(run.data.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Output_Format = ?"), {12})
                 .RecordCount(),
             2);
}

void TestRecordset::findMovesToTheNextMatch()
{
    TempDataDir dir;
    Run run;
    addSaved(run.data, {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("B")});
    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));

    // String comparison is case-sensitive, so the search passes over "b" to the first "B".
    QVERIFY(rs.Find(QStringLiteral("Name"), QStringLiteral("B")));
    QCOMPARE(rs.value(QStringLiteral("Name")).toString(), QStringLiteral("B"));  // not "b"
    rs.MoveNext();
    // Find starts at the current row and can match it: after MoveNext the current row is already
    // the second "B".
    QVERIFY(rs.Find(QStringLiteral("Name"), QStringLiteral("B")));  // the second "B"
    rs.MoveNext();
    // A failed Find leaves the recordset past the last row.
    QVERIFY(!rs.Find(QStringLiteral("Name"), QStringLiteral("B")));
    QVERIFY(rs.isEOF());

    rs.MoveFirst();
    // The stored integer 12 matches the double 12.0. "a" does not match "A" because string
    // comparison keeps case.
    QVERIFY(rs.Find(QStringLiteral("output_format"), 12.0));  // numbers compare by value
    QVERIFY(!rs.Find(QStringLiteral("Name"), QStringLiteral("a")));
}

void TestRecordset::addedAndDeletedRowsReachTheFile()
{
    TempDataDir dir;
    Run run;
    addSaved(run.data, {QStringLiteral("keep"), QStringLiteral("drop")});

    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved ORDER BY Name"));
    QVERIFY(rs.Find(QStringLiteral("Name"), QStringLiteral("drop")));
    // Delete and AddNew are only pending until the save; nothing reaches the file before it.
    rs.Delete();
    rs.AddNew();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("new"));
    QVERIFY(rs.hasPendingChanges());
    run.data.SaveRecordset(rs);
    QVERIFY(!rs.hasPendingChanges());

    // The added row now has its place in the table: a change to it updates, not inserts.
    rs.setValue(QStringLiteral("Output_Format"), 16);
    run.data.SaveRecordset(rs);

    OtherConnection other(dir.filePath(QStringLiteral("Preset3.db")));
    QCOMPARE(other.column(QStringLiteral("SELECT Name FROM saved ORDER BY Name")),
             (QVariantList{QStringLiteral("keep"), QStringLiteral("new")}));
    QCOMPARE(other.column(QStringLiteral("SELECT Output_Format FROM saved WHERE Name = 'new'")),
             QVariantList{16});
}

void TestRecordset::failedSaveChangesNothingAndKeepsEverythingPending()
{
    TempDataDir dir;
    Run run;
    addSaved(run.data, {QStringLiteral("A"), QStringLiteral("B")});
    const QString file = dir.filePath(QStringLiteral("Preset3.db"));

    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM saved ORDER BY Name"));
    rs.setValue(QStringLiteral("Output_Format"), 15);  // A
    rs.MoveNext();
    rs.Delete();                                       // B
    rs.AddNew();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("C"));

    OtherConnection other(file);
    // The trigger aborts only the INSERT of "C", after the update of A and the delete of B have
    // been issued in the same save.
    other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved "
                              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const QByteArray before = fileBytes(file);

    const AppError e = errorOf([&] { run.data.SaveRecordset(rs); });
    QCOMPARE(e.number(), dataerr::DriverError);
    QVERIFY2(e.description().contains(QLatin1String("refused by the test")), qPrintable(e.description()));
    // Identical bytes show that the update and delete were rolled back together with the failed
    // insert.
    QCOMPARE(fileBytes(file), before);
    // The changes stay pending, so the same recordset can be saved again after the cause is
    // removed.
    QVERIFY(rs.hasPendingChanges());
    QCOMPARE(other.column(QStringLiteral("SELECT Name || ':' || Output_Format FROM saved ORDER BY Name")),
             (QVariantList{QStringLiteral("A:12"), QStringLiteral("B:12")}));
    // The failure is also written to the error log, with the DAL function name as the record's
    // function.
    QVERIFY(fileBytes(logFilePath()).contains("Function Was: clsGlobalDAL.SaveRecordset\r\n"));

    other.exec(QStringLiteral("DROP TRIGGER refuse"));
    QCOMPARE(run.data.SaveRecordset(rs), qint16(1));
    QVERIFY(!rs.hasPendingChanges());
    // C was added without an Output_Format, so it is stored as NULL and IFNULL shows it as "-".
    QCOMPARE(other.column(QStringLiteral("SELECT Name || ':' || IFNULL(Output_Format, '-') FROM saved "
                                         "ORDER BY Name")),
             (QVariantList{QStringLiteral("A:15"), QStringLiteral("C:-")}));
}

void TestRecordset::saveWithoutChangesWritesNothing()
{
    TempDataDir dir;
    Run run;
    const QString file = dir.filePath(QStringLiteral("Preset3.db"));
    Recordset rs = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
    // Reading a value does not mark the recordset as changed.
    rs.value(QStringLiteral("Com_Port"));

    OtherConnection other(file);
    // The trigger aborts any UPDATE on INITIAL, so the save can only succeed if it writes nothing.
    other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON INITIAL "
                              "BEGIN SELECT RAISE(ABORT, 'written'); END"));
    const QByteArray before = fileBytes(file);
    QCOMPARE(run.data.SaveRecordset(rs), qint16(1));
    QCOMPARE(fileBytes(file), before);
    // No log file appears, so no error was logged along the way.
    QVERIFY(!QFile::exists(logFilePath()));
}

void TestRecordset::onlyPlainQueriesOfOneTableCanBeSaved_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("updatable");
    // Single-table SELECTs without joins, aggregates, DISTINCT or GROUP BY can be saved; lower
    // case and a trailing semicolon do not prevent this.
    QTest::newRow("all columns") << "SELECT * FROM INITIAL where ID=1" << true;
    QTest::newRow("some columns, lower case, semicolon")
        << "select ID, Com_Port from initial order by ID;" << true;
    QTest::newRow("join") << "SELECT i.ID, p.Zoom_x FROM INITIAL i JOIN Presets p ON p.id = i.ID + 1"
                          << false;
    QTest::newRow("count") << "SELECT COUNT(*) AS n FROM INITIAL" << false;
    QTest::newRow("distinct") << "SELECT DISTINCT Mat_wo FROM INITIAL" << false;
    QTest::newRow("grouped") << "SELECT Mat_wo FROM INITIAL GROUP BY Mat_wo" << false;
}

void TestRecordset::onlyPlainQueriesOfOneTableCanBeSaved()
{
    QFETCH(QString, sql);
    QFETCH(bool, updatable);
    TempDataDir dir;
    Run run;
    Recordset rs = run.data.GetRecordset(sql);
    QVERIFY(rs.RecordCount() >= 1);
    QCOMPARE(rs.isUpdatable(), updatable);

    // The last column is the one changed: Com_Port, Zoom_x, n or Mat_wo, depending on the row.
    const QString field = rs.fieldNames().last();
    // Setting a value works even when the recordset cannot be saved; the refusal only comes at
    // SaveRecordset.
    rs.setValue(field, 2);
    const AppError e = errorOf([&] { run.data.SaveRecordset(rs); });
    if (updatable) {
        // Number 0 is what the test expects when the save raised no error; the new value must then
        // read back from a fresh query.
        QCOMPARE(e.number(), 0);
        QCOMPARE(run.data.GetRecordset(sql).value(field).toInt(), 2);
    } else {
        QCOMPARE(e.number(), dataerr::NotUpdatable);
        QVERIFY(fileBytes(logFilePath()).contains("Function Was: clsGlobalDAL.SaveRecordset\r\n"));
    }
}

void TestRecordset::killedInTheMiddleOfASaveLeavesOldOrNewRows()
{
    TempDataDir dir;
    const QString file = dir.filePath(QStringLiteral("Preset3.db"));
    { Run create; create.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL")); }
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/data_save_child");
    QVERIFY(QFile::exists(child));

    int interrupted = 0;
    for (int round = 0; round < 4; ++round) {
        QProcess saver;
        saver.start(child, {file});
        QVERIFY(saver.waitForStarted());
        // Let a few saves complete, then kill it at some moment of its work.
        QByteArray out;
        // Reads output until at least three saves have been reported, or until a read waits 20
        // seconds with no output.
        while (out.count("saved") < 3 && saver.waitForReadyRead(20000))
            out += saver.readAllStandardOutput();
        QVERIFY2(out.count("saved") >= 3, saver.readAllStandardError().constData());
        // A random pause of up to 20 ms, so the kill falls at a different moment of the child's
        // work each round.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        // A journal of nonzero size left beside the database means the kill fell inside a save.
        if (QFileInfo(file + QStringLiteral("-journal")).size() > 0)
            ++interrupted;
        out += saver.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        // The first six bytes of the last output line are skipped and the rest is read as the last
        // confirmed save number.
        const int lastConfirmed = lines.last().mid(6).toInt();

        // The next run finds a sound database holding one whole generation.
        Run next;
        Recordset rows = next.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
        Recordset check = next.data.GetRecordset(QStringLiteral("PRAGMA integrity_check"));
        QCOMPARE(check.value(check.fieldNames().first()).toString(), QStringLiteral("ok"));
        QCOMPARE(rows.RecordCount(), 4);
        const int generation = rows.value(QStringLiteral("Add_2")).toInt();
        // The number read may be one higher than the last one printed, when the kill fell after a
        // commit but before its line was read.
        QVERIFY2(generation == lastConfirmed || generation == lastConfirmed + 1,
                 qPrintable(QStringLiteral("%1 after %2").arg(generation).arg(lastConfirmed)));
        // Parity must hold 64 KiB of the letter chosen by the save number; generation 27 gives
        // 'b'. Every other field except ID must equal the save number, so rows mixing two saves
        // are caught.
        const QString padding(64 * 1024, QLatin1Char('a' + generation % 26));
        for (; !rows.isEOF(); rows.MoveNext()) {
            for (const QString &field : rows.fieldNames()) {
                if (field == QLatin1String("ID"))
                    continue;
                if (field == QLatin1String("Parity"))
                    QVERIFY(rows.value(field).toString() == padding);
                else
                    QVERIFY2(rows.value(field).toInt() == generation, qPrintable(field));
            }
        }
    }
    // Saves are short: most kills land inside one, but not necessarily every time.
    qInfo("%d of 4 kills interrupted a save", interrupted);
}

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_data_recordset.moc"
