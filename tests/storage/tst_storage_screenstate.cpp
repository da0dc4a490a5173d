#include "common/ErrorReporter.h"
#include "data/DataConnection.h"
#include "storage/ScreenState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using jvane::test::ScriptedDialogs;
using jvane::test::TempDataDir;

namespace {

// The common error box as the operator sees it, shown through the scripted dialogs.
class BoxReporter : public ErrorReporter {
public:
    explicit BoxReporter(Dialogs &dialogs) : dialogs_(dialogs) {}
    void HandleError(const AppError &e) override
    {
        dialogs_.message(QStringLiteral("Error: ") + e.description() + QLatin1Char('\r')
                             + QStringLiteral("Source:") + e.source(),
                         QStringLiteral("WJVANE"));
    }

private:
    Dialogs &dialogs_;
};

// One run of the program: its own connection, its own program-wide values.
struct Run {
    explicit Run(int model)
    {
        state.DeviceModel = model;
        screen.OpenInitialRecordset();
    }
    ScriptedDialogs dialogs;
    BoxReporter errors{dialogs};
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    PanelState state;
    ScreenState screen{state, data, errors};
};

// What another program sees in the file.
QVariant storedValue(const QString &column, int model)
{
    const QString name = QStringLiteral("peek");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT \"%1\" FROM INITIAL WHERE ID = ?").arg(column));
        q.addBindValue(model);
        q.exec();
        if (q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

void execOnFile(const QString &sql)
{
    const QString name = QStringLiteral("poke");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        db.open();
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

SettingsMirror someMirror()
{
    SettingsMirror m;
    m.InFormat = QStringLiteral("20");
    m.OutFormat = QStringLiteral("15");
    m.HdOutSlow = 1;
    m.RGBHOffset = 25;
    m.RGBVOffset = 18;
    m.GenlockMode = 1;
    m.InAspect = 1.33333;
    m.OutAspect = 1.77778;
    m.InFraming = 1;
    m.OutFraming = 2;
    m.PulsePhase = 4;
    m.ZoomStep = 10;
    m.HZoom = 1.25;
    m.VZoom = 1.5;
    m.ZoomLock = QStringLiteral("0");
    m.InPanX = 4;
    m.InPanY = -2;
    m.OutPanX = -8;
    m.OutPanY = 6;
    m.VFilterType = 0;
    m.VFilterValue = 3;
    m.HFilterType = 2;
    m.HFilterValue = -3;
    m.MatteOn = 1;
    m.OutWinLeft = 10;
    m.OutWinWidth = 1900;
    m.OutWinTop = 4;
    m.OutWinHeight = 1072;
    m.StoredAdd1 = 1;
    m.InTotalHInt = 1688;
    m.InTotalVInt = 1066;
    return m;
}

} // namespace

class TestScreenState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstRunStartsFromTheSeededRow();
    void storedStateComesBackInTheNextRun();
    void changedModuleConfigurationGoesWithTheNextStore();
    void portNumber_data();
    void portNumber();
    void failedStoreIsReportedAndKeptForTheNextStore();
    void unreadableRowLeavesTheMirrorAsItWas();
    void modelWithoutRowReportsAndNeverCreatesOne();
};

void TestScreenState::firstRunStartsFromTheSeededRow()
{
    TempDataDir dir;
    Run run(1);
    run.state.PanSide = QStringLiteral("in");
    run.screen.InitializeSettings();

    QVERIFY(run.dialogs.boxes().isEmpty());
    QCOMPARE(run.state.ComPort, 1);
    QCOMPARE(run.state.PanSide, QStringLiteral("out"));
    SettingsMirror expected;  // every column's empty-value default...
    expected.ZoomLock = QStringLiteral("1");
    expected.OutWinWidth = 1920;  // ...and the full HD frame the first run starts with
    expected.OutWinHeight = 1080;
    QCOMPARE(run.state.mirror, expected);
}

void TestScreenState::storedStateComesBackInTheNextRun()
{
    TempDataDir dir;
    const SettingsMirror stored = someMirror();
    {
        Run first(2);
        first.screen.InitializeSettings();
        first.state.mirror = stored;
        first.state.ComPort = 3;
        first.screen.Save_Screen();
        QVERIFY(first.dialogs.boxes().isEmpty());
    }
    Run next(2);
    next.screen.InitializeSettings();
    QVERIFY(next.dialogs.boxes().isEmpty());
    QCOMPARE(next.state.mirror, stored);
    QCOMPARE(next.state.ComPort, 3);

    // Other models keep their own rows: the Kiv2's as first delivered, on its RGB input.
    Run other(3);
    other.screen.InitializeSettings();
    QCOMPARE(other.state.ComPort, 1);
    QCOMPARE(other.state.mirror.InFormat, QStringLiteral("20"));
}

void TestScreenState::changedModuleConfigurationGoesWithTheNextStore()
{
    TempDataDir dir;
    Run run(1);
    run.screen.InitializeSettings();
    run.screen.InitialRecordset().setValue(QStringLiteral("Jvane_version"), 27);
    QVERIFY(!storedValue(QStringLiteral("Jvane_version"), 1).isValid()
            || storedValue(QStringLiteral("Jvane_version"), 1).isNull());

    run.screen.Save_Screen();
    QCOMPARE(storedValue(QStringLiteral("Jvane_version"), 1).toInt(), 27);
    QVERIFY(run.dialogs.boxes().isEmpty());
}

void TestScreenState::portNumber_data()
{
    QTest::addColumn<QString>("storedPort");  // SQL literal
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("written");
    QTest::newRow("empty reads as port 1") << "NULL" << 1 << 1;
    QTest::newRow("0 stays 0, is written as 1") << "0" << 0 << 1;
    QTest::newRow("port 4") << "4" << 4 << 4;
}

void TestScreenState::portNumber()
{
    QFETCH(QString, storedPort);
    QFETCH(int, loaded);
    QFETCH(int, written);

    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET Com_Port = %1 WHERE ID = 1").arg(storedPort));
    Run run(1);
    run.screen.InitializeSettings();
    QCOMPARE(run.state.ComPort, loaded);
    run.screen.Save_Screen();
    QCOMPARE(storedValue(QStringLiteral("Com_Port"), 1).toInt(), written);
}

void TestScreenState::failedStoreIsReportedAndKeptForTheNextStore()
{
    TempDataDir dir;
    Run run(1);
    run.screen.InitializeSettings();
    execOnFile(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON INITIAL "
                              "BEGIN SELECT RAISE(ABORT, 'database is read-only'); END"));

    run.screen.InitialRecordset().setValue(QStringLiteral("Jvane_version"), 12);
    run.state.mirror.OutFormat = QStringLiteral("16");
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.screen.Save_Screen();  // returns: the exit goes on after the box

    QCOMPARE(run.dialogs.texts(),
             QStringList{QStringLiteral("Error: database is read-only\rSource:SQLite")});
    QCOMPARE(run.dialogs.boxes().first().title, QStringLiteral("WJVANE"));
    QVERIFY(storedValue(QStringLiteral("Output_Format"), 1).isNull());
    QVERIFY(storedValue(QStringLiteral("Jvane_version"), 1).isNull());
    QVERIFY(run.screen.InitialRecordset().hasPendingChanges());
    QFile log(logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("Function Was: clsGlobalDAL.SaveRecordset\r\n"));

    execOnFile(QStringLiteral("DROP TRIGGER refuse"));
    run.screen.Save_Screen();
    QCOMPARE(run.dialogs.boxes().size(), 1);
    QCOMPARE(storedValue(QStringLiteral("Output_Format"), 1).toInt(), 16);
    QCOMPARE(storedValue(QStringLiteral("Jvane_version"), 1).toInt(), 12);
}

void TestScreenState::unreadableRowLeavesTheMirrorAsItWas()
{
    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET Com_Port = 2, Input_Format = 12, "
                              "Genlock = 'external' WHERE ID = 1"));
    Run run(1);
    run.state.mirror = someMirror();
    run.state.ComPort = 4;
    run.state.PanSide = QStringLiteral("in");
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.screen.InitializeSettings();

    QCOMPARE(run.dialogs.texts(),
             QStringList{QStringLiteral("Error: Type mismatch in field Genlock\rSource:InitializeSettings")});
    QCOMPARE(run.state.mirror, someMirror());
    QCOMPARE(run.state.ComPort, 4);
    QCOMPARE(run.state.PanSide, QStringLiteral("in"));
}

void TestScreenState::modelWithoutRowReportsAndNeverCreatesOne()
{
    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("DELETE FROM INITIAL WHERE ID = 0"));

    Run run(0);
    run.state.mirror = someMirror();
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.screen.InitializeSettings();
    QCOMPARE(run.state.mirror, someMirror());
    run.screen.Save_Screen();

    const QString box = QStringLiteral(
        "Error: Either BOF or EOF is True, or the current record has been deleted. Requested "
        "operation requires a current record.\rSource:Recordset");
    QCOMPARE(run.dialogs.texts(), (QStringList{box, box}));
    Recordset all = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
    QCOMPARE(all.RecordCount(), 3);
    QVERIFY(!all.Find(QStringLiteral("ID"), 0));
}

QTEST_GUILESS_MAIN(TestScreenState)
#include "tst_storage_screenstate.moc"
