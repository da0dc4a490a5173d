/*
 * Tests ScreenState against an SQLite file in a temporary data directory. ScreenState loads a
 * device model's row of the INITIAL table into PanelState at start-up and writes it back on
 * Save_Screen. Each Run is one program run with its own connection, scripted dialogs and error
 * box. The tests create the file with a throwaway Run, change it behind the panel's back with
 * execOnFile, and read what was stored with storedValue, each through its own named connection.
 * The cases cover first-run defaults, round trips, unusable cells replaced and named in
 * state.mended, failed stores that keep their pending changes, and a database held by another
 * program during the read or the store.
 */
#include "FileHolder.h"
#include "data/DataConnection.h"
#include "storage/ScreenState.h"
#include "video/FormatLimits.h"
#include "support/BoxErrors.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace jvane;
using jvane::test::ScriptedDialogs;
using jvane::test::FileHolder;
using jvane::test::TempDataDir;

namespace {

// One run of the program: its own connection, its own program-wide values. The start-up
// reports a row it could not open in the error box and goes on.
struct Run {
    // Later lets a test set the connection's busy timeout before the start-up read.
    enum class Start { Now, Later };
    // The model is set before open, because open reads that model's row.
    explicit Run(int model, Start start = Start::Now)
    {
        state.DeviceModel = model;
        if (start == Start::Now)
            open();
    }
    void open()
    {
        // Start-up errors go to the error box instead of being thrown, so a test sees them as
        // boxes.
        try {
            screen.OpenInitialRecordset();
        } catch (const AppError &e) {
            errors.HandleError(e);
        }
    }
    // Members are built in declaration order, and screen refers to state, data and errors, so
    // those must stay declared above it.
    ScriptedDialogs dialogs;
    test::BoxErrors errors{dialogs};
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    PanelState state;
    ScreenState screen{state, data, errors};
};

// What another program sees in the file.
QVariant storedValue(const QString &column, int model)
{
    // A connection name of its own keeps the peek apart from the connection each Run uses.
    const QString name = QStringLiteral("peek");
    QVariant value;
    {
        // The database and query live inside this block, so no handle to the connection is left
        // when removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        db.open();
        QSqlQuery q(db);
        // The column name is spliced into the SQL; the model ID is bound.
        q.prepare(QStringLiteral("SELECT \"%1\" FROM INITIAL WHERE ID = ?").arg(column));
        q.addBindValue(model);
        q.exec();
        // With no matching row, the returned QVariant stays invalid.
        if (q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

void execOnFile(const QString &sql)
{
    // Same pattern as storedValue, under another connection name, so both helpers can be used in
    // one test.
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
    // Members get values other than their defaults, so a round trip that drops one of them fails
    // the comparison.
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

// A stored screen state with every kind of value set, none of them a default.
const QString kGoodRow = QStringLiteral(
    "Com_Port = 2, Input_Format = 12, Output_Format = 12, Input_Framing = 1, Pani = 4, Scani = -2, "
    "Zoom_x = 1.5, Zoom_y = 2, Zoom_Type = '0', Mat_OnOff = 1, Mat_xo = 10, Mat_wo = 700, Mat_yo = 4, "
    "Mat_ho = 480, VF_Type = 2");

// The one value a row of a table is about: returned, and replaced by `with` in place.
QVariant swapValue(PanelState &s, const QString &member, const QVariant &with)
{
    QVariant old;
    // Keeps the old field as a QVariant, then assigns `with` converted to the field's own type. A
    // null `with` therefore gives that type's default value.
    const auto swap = [&](auto &field) {
        old = QVariant::fromValue(field);
        field = with.value<std::decay_t<decltype(field)>>();
    };
    const QHash<QString, std::function<void()>> members{
        {"ComPort", [&] { swap(s.ComPort); }},           {"InFormat", [&] { swap(s.mirror.InFormat); }},
        {"OutFormat", [&] { swap(s.mirror.OutFormat); }}, {"InFraming", [&] { swap(s.mirror.InFraming); }},
        {"InPanX", [&] { swap(s.mirror.InPanX); }},       {"HZoom", [&] { swap(s.mirror.HZoom); }},
        {"ZoomLock", [&] { swap(s.mirror.ZoomLock); }},   {"OutWinWidth", [&] { swap(s.mirror.OutWinWidth); }},
        {"OutWinHeight", [&] { swap(s.mirror.OutWinHeight); }}, {"OutWinLeft", [&] { swap(s.mirror.OutWinLeft); }},
    };
    // A name missing from the map yields an empty std::function, and calling it throws
    // std::bad_function_call.
    members.value(member)();
    return old;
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
    void unusableCellCostsOnlyItself_data();
    void unusableCellCostsOnlyItself();
    void severalUnusableCellsAreAllNamedAndTheRestIsStored();
    void panRangeOf480pIsThePushs_data();
    void panRangeOf480pIsThePushs();
    void modelWithoutRowReportsAndNeverCreatesOne();
    void databaseHeldByAnotherProgram_data();
    void databaseHeldByAnotherProgram();
    void storeWhileAnotherProgramHoldsTheDatabase_data();
    void storeWhileAnotherProgramHoldsTheDatabase();
};

void TestScreenState::firstRunStartsFromTheSeededRow()
{
    TempDataDir dir;
    Run run(1);
    // Set to "in" so the test can see InitializeSettings reset it to "out".
    run.state.PanSide = QStringLiteral("in");
    run.screen.InitializeSettings();

    // A first run reads the seeded row without showing any box.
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
        // Scoped so its connection is gone before the next run opens the file.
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
    // Model 3's row was never stored over, so its seeded values come back.
    other.screen.InitializeSettings();
    QCOMPARE(other.state.ComPort, 1);
    QCOMPARE(other.state.mirror.InFormat, QStringLiteral("20"));
}

void TestScreenState::changedModuleConfigurationGoesWithTheNextStore()
{
    TempDataDir dir;
    Run run(1);
    run.screen.InitializeSettings();
    // A value set straight on the recordset reaches the file only with the next Save_Screen. Until
    // then the stored column is either missing or null.
    run.screen.InitialRecordset().setValue(QStringLiteral("Jvane_version"), 27);
    QVERIFY(!storedValue(QStringLiteral("Jvane_version"), 1).isValid()
            || storedValue(QStringLiteral("Jvane_version"), 1).isNull());

    run.screen.Save_Screen();
    QCOMPARE(storedValue(QStringLiteral("Jvane_version"), 1).toInt(), 27);
    QVERIFY(run.dialogs.boxes().isEmpty());
}

void TestScreenState::portNumber_data()
{
    // An SQL literal, so the first row can store a real NULL.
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
    // The scoped Run above creates and seeds the file; the cell is changed only after that Run's
    // connection is gone.
    execOnFile(QStringLiteral("UPDATE INITIAL SET Com_Port = %1 WHERE ID = 1").arg(storedPort));
    Run run(1);
    run.screen.InitializeSettings();
    QCOMPARE(run.state.ComPort, loaded);
    // Traced: a stored 0 loads as 0, yet the store writes 1; NULL loads and stores as 1; 4 stays
    // 4.
    run.screen.Save_Screen();
    QCOMPARE(storedValue(QStringLiteral("Com_Port"), 1).toInt(), written);
}

void TestScreenState::failedStoreIsReportedAndKeptForTheNextStore()
{
    TempDataDir dir;
    Run run(1);
    run.screen.InitializeSettings();
    // From here on, every UPDATE of INITIAL fails with this message, while reads still work.
    execOnFile(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON INITIAL "
                              "BEGIN SELECT RAISE(ABORT, 'database is read-only'); END"));

    run.screen.InitialRecordset().setValue(QStringLiteral("Jvane_version"), 12);
    run.state.mirror.OutFormat = QStringLiteral("16");
    // One Ok answer is queued for the one box the failed store shows.
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.screen.Save_Screen();  // returns: the exit goes on after the box

    QCOMPARE(run.dialogs.texts(),
             QStringList{QStringLiteral("Error: database is read-only\rSource:SQLite")});
    QCOMPARE(run.dialogs.boxes().first().title, QStringLiteral("WJVANE"));
    // Neither change reached the file, yet both stay pending in the recordset.
    QVERIFY(storedValue(QStringLiteral("Output_Format"), 1).isNull());
    QVERIFY(storedValue(QStringLiteral("Jvane_version"), 1).isNull());
    QVERIFY(run.screen.InitialRecordset().hasPendingChanges());
    QFile log(logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log names the failing call on a line ending in CR LF.
    QVERIFY(log.readAll().contains("Function Was: clsGlobalDAL.SaveRecordset\r\n"));

    execOnFile(QStringLiteral("DROP TRIGGER refuse"));
    // With the trigger gone, the next store writes both pending values. It shows no further box,
    // so the count stays 1.
    run.screen.Save_Screen();
    QCOMPARE(run.dialogs.boxes().size(), 1);
    QCOMPARE(storedValue(QStringLiteral("Output_Format"), 1).toInt(), 16);
    QCOMPARE(storedValue(QStringLiteral("Jvane_version"), 1).toInt(), 12);
}

void TestScreenState::unusableCellCostsOnlyItself_data()
{
    QTest::addColumn<QString>("cell");  // SQL
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");
    // Each row gives the SQL that spoils one cell, the member or members it feeds, the value used
    // instead, and the one line reported. Values beyond -32768 to 32767 are named with that range
    // even where a narrower one, such as 0 to 4 for the port, also applies.
    QTest::newRow("text in a pan") << "Pani = 'xyz'" << "InPanX" << QVariant(0.0)
                                   << R"(Pani "xyz" is not a number: 0 is used.)";
    QTest::newRow("text for the port") << "Com_Port = 'two'" << "ComPort" << QVariant(1)
                                       << R"(Com_Port "two" is not a number: 1 is used.)";
    QTest::newRow("a port without a button") << "Com_Port = 7" << "ComPort" << QVariant(1)
                                             << "Com_Port 7 lies outside 0 to 4: 1 is used.";
    QTest::newRow("a port beyond 16 bits") << "Com_Port = 70000" << "ComPort" << QVariant(1)
                                           << "Com_Port 70000 lies outside -32768 to 32767: 1 is used.";
    QTest::newRow("a framing beyond 16 bits") << "Input_Framing = -99999" << "InFraming" << QVariant(3)
                                              << "Input_Framing -99999 lies outside -32768 to 32767: 3 is used.";
    // x'0102' is a two-byte blob; the line gives its size, not its bytes.
    QTest::newRow("binary data for a width") << "Mat_wo = x'0102'" << "OutWinWidth" << QVariant(720.0)
                                             << "Mat_wo (2 bytes of binary data) is not a number: 720 is used.";
    // SQLite reads 9e999 as infinity, which the line writes as Inf.
    QTest::newRow("Inf for a height") << "Mat_ho = 9e999" << "OutWinHeight" << QVariant(486.0)
                                      << "Mat_ho Inf is not a finite number: 486 is used.";
    // -1e10 is written out in full in the line, not in exponent form. The range of -1280 to 1280
    // applies here.
    QTest::newRow("a pan beyond the input's picture") << "Pani = -1e10" << "InPanX" << QVariant(0.0)
                                                      << "Pani -10000000000 lies outside -1280 to 1280: 0 is used.";
    // The whole axis is the full frame, as the matte set-up would make it.
    QTest::newRow("a window wider than any picture")
        << "Mat_wo = 70000" << "OutWinWidth+OutWinLeft" << QVariant(QVariantList{1280.0, 0.0})
        << "Mat_wo 70000 lies outside 0 to 1280: the full frame (1280 from 0) is used.";
    QTest::newRow("a negative width")
        << "Mat_wo = -5" << "OutWinWidth+OutWinLeft" << QVariant(QVariantList{1280.0, 0.0})
        << "Mat_wo -5 lies outside 0 to 1280: the full frame (1280 from 0) is used.";
    // Here a left edge may lie from 0 to 638, so 639 is one past it.
    QTest::newRow("a left edge beyond its bar's reach")
        << "Mat_xo = 639" << "OutWinWidth+OutWinLeft" << QVariant(QVariantList{1280.0, 0.0})
        << "Mat_xo 639 lies outside 0 to 638: the full frame (1280 from 0) is used.";
    // 10 + 1271 = 1281, one past the output's 1280, so width and left are replaced by the full
    // frame.
    QTest::newRow("a window reaching past the right edge")
        << "Mat_wo = 1271" << "OutWinWidth+OutWinLeft" << QVariant(QVariantList{1280.0, 0.0})
        << "Mat_wo 1271 from Mat_xo 10 reaches past the output's 1280: the full frame (1280 from 0) is used.";
    QTest::newRow("a zoom the arrows never reach") << "Zoom_x = -3" << "HZoom" << QVariant(1.0)
                                                   << "Zoom_x -3 lies outside 0.1 to 8: 1 is used.";
    QTest::newRow("a zoom lock that is no lock") << "Zoom_Type = 'X'" << "ZoomLock" << QVariant("1")
                                                 << R"(Zoom_Type "X" is neither 0 nor 1: 1 is used.)";
    // SQLite's printf with a precision on %c repeats 'x' 1048576 times. The line quotes only the
    // first 60 characters, followed by an ellipsis.
    QTest::newRow("a megabyte for a format")
        << "Output_Format = printf('%.*c', 1048576, 'x')" << "OutFormat" << QVariant("0")
        << QStringLiteral("Output_Format \"%1\u2026\" is not a number: 0 is used.").arg(QString(60, QLatin1Char('x')));
}

void TestScreenState::unusableCellCostsOnlyItself()
{
    QFETCH(QString, cell);
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(QString, line);

    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(kGoodRow));
    Run good(1);
    // The expected widths and heights of 720 and 486 in the data rows are these raster values.
    good.state.raster.OutWidth = 720;
    good.state.raster.OutHeight = 486;
    good.screen.InitializeSettings();
    // The good row loads without a line, so any line in the bad run comes from the one changed
    // cell.
    QVERIFY(good.state.mended.isEmpty());

    execOnFile(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(cell));
    Run bad(1);
    // The bad run gets the same raster, so any difference between the two runs comes from the cell
    // alone.
    bad.state.raster = good.state.raster;
    bad.state.PanSide = QStringLiteral("in");
    bad.screen.InitializeSettings();

    // Exactly one line is collected for the start-up's box, and InitializeSettings itself shows no
    // box.
    QCOMPARE(bad.state.mended.lines(), QStringList{line});  // for the start-up's one box
    QVERIFY(bad.dialogs.boxes().isEmpty());
    // "a+b": members mended together, their values in a list.
    const QStringList members = member.split(QLatin1Char('+'));
    const QVariantList values = members.size() > 1 ? value.toList() : QVariantList{value};
    // Each mended member is checked against its fallback and then set to its default in both
    // states, so the comparisons below cover every other member.
    for (qsizetype i = 0; i < members.size(); ++i) {
        QCOMPARE(swapValue(bad.state, members.at(i), QVariant()), values.value(i));
        swapValue(good.state, members.at(i), QVariant());
    }
    QCOMPARE(bad.state.mirror, good.state.mirror);
    QCOMPARE(bad.state.ComPort, good.state.ComPort);
    // PanSide is still reset to "out" when a cell was unusable.
    QCOMPARE(bad.state.PanSide, QStringLiteral("out"));
}

void TestScreenState::severalUnusableCellsAreAllNamedAndTheRestIsStored()
{
    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(kGoodRow));
    // Five cells are spoiled on top of the good row.
    execOnFile(QStringLiteral("UPDATE INITIAL SET Com_Port = 9, Add_2 = 70000, Pulse_Phase = 'late', "
                              "Pani = 'xyz', Zoom_y = -2 WHERE ID = 1"));
    Run run(1);
    run.screen.InitializeSettings();
    // Lines come in the loader's order, not in the order of the UPDATE: Zoom_y's line comes before
    // Pani's, though Pani was set first.
    QCOMPARE(run.state.mended.lines(), (QStringList{"Com_Port 9 lies outside 0 to 4: 1 is used.",
                                                    "Add_2 70000 lies outside -32768 to 32767: 0 is used.",
                                                    R"(Pulse_Phase "late" is not a number: 0 is used.)",
                                                    "Zoom_y -2 lies outside 0.25 to 8: 1 is used.",
                                                    R"(Pani "xyz" is not a number: 0 is used.)"}));
    // Cells that were not spoiled keep the good row's values.
    QCOMPARE(run.state.mirror.InFormat, QStringLiteral("12"));
    QCOMPARE(run.state.mirror.InPanY, -2.0);
    QCOMPARE(run.state.mirror.HZoom, 1.5);
    QCOMPARE(run.state.mirror.OutWinWidth, 700.0);

    // What the mirror holds is what the next store keeps: the good values and the defaults.
    run.screen.Save_Screen();
    QVERIFY(run.dialogs.boxes().isEmpty());
    // Each spoiled cell is written back with the value that replaced it, and each good one is
    // written back unchanged.
    QCOMPARE(storedValue(QStringLiteral("Com_Port"), 1).toInt(), 1);
    QCOMPARE(storedValue(QStringLiteral("Pani"), 1).toDouble(), 0.0);
    QCOMPARE(storedValue(QStringLiteral("Pulse_Phase"), 1).toInt(), 0);
    QCOMPARE(storedValue(QStringLiteral("Zoom_y"), 1).toDouble(), 1.0);
    QCOMPARE(storedValue(QStringLiteral("Scani"), 1).toDouble(), -2.0);
    QCOMPARE(storedValue(QStringLiteral("Zoom_x"), 1).toDouble(), 1.5);
    QCOMPARE(storedValue(QStringLiteral("Input_Format"), 1).toString(), QStringLiteral("12"));
    QCOMPARE(storedValue(QStringLiteral("Mat_ho"), 1).toDouble(), 480.0);
}

void TestScreenState::panRangeOf480pIsThePushs_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("line"); // empty: none
    // 480p has 480 lines, but the push holds its pans to 486 like 525-NTSC's.
    QTest::newRow("output 481") << "Scano" << 481.0 << 481.0 << "";
    QTest::newRow("output 486") << "Scano" << 486.0 << 486.0 << "";
    QTest::newRow("output -486") << "Scano" << -486.0 << -486.0 << "";
    // 487 is one past 486, so it is centred to 0.
    QTest::newRow("output 487") << "Scano" << 487.0 << 0.0 << "Scano 487 lies outside -486 to 486: 0 is used.";
    QTest::newRow("input 483") << "Scani" << 483.0 << 483.0 << "";
    QTest::newRow("input -487") << "Scani" << -487.0 << 0.0 << "Scani -487 lies outside -486 to 486: 0 is used.";
    QTest::newRow("output width 720") << "Pano" << 720.0 << 720.0 << "";
    // Horizontal output pans are held to -720 to 720; 721 is one past that.
    QTest::newRow("output width 721") << "Pano" << 721.0 << 0.0 << "Pano 721 lies outside -720 to 720: 0 is used.";
}

void TestScreenState::panRangeOf480pIsThePushs()
{
    QFETCH(QString, column);
    QFETCH(double, stored);
    QFETCH(double, kept);
    QFETCH(QString, line);
    TempDataDir dir;
    {
        Run create(0);
    }
    // Input and output format 3 with a window that fits, so only the pan cell can draw a line. A
    // double such as 481.0 is written into the SQL as 481.
    execOnFile(QStringLiteral("UPDATE INITIAL SET Input_Format = 3, Output_Format = 3, Mat_xo = 10, Mat_wo = 700, "
                              "Mat_yo = 4, Mat_ho = 400, %1 = %2 WHERE ID = 1")
                   .arg(column)
                   .arg(stored));
    Run run(1);
    run.screen.InitializeSettings();

    QCOMPARE(run.state.mended.lines(), line.isEmpty() ? QStringList() : QStringList{line});
    // Returns a reference to the pan this row is about, so the same lambda both reads the value
    // and sets it.
    const auto pan = [&column](SettingsMirror &m) -> double & {
        return column == QLatin1String("Scano") ? m.OutPanY : column == QLatin1String("Scani") ? m.InPanY : m.OutPanX;
    };
    SettingsMirror loaded = run.state.mirror;
    QCOMPARE(pan(loaded), kept);
    // The push keeps what the start-up kept, and centres what it named.
    for (const double before : {kept, stored}) {
        SettingsMirror pushed = loaded;
        pan(pushed) = before;
        CheckInValues(pushed);
        CheckOutValues(pushed);
        QCOMPARE(pan(pushed), kept);
    }
}

void TestScreenState::modelWithoutRowReportsAndNeverCreatesOne()
{
    TempDataDir dir;
    { Run create(0); }
    // Model 0's row is removed after the file was seeded.
    execOnFile(QStringLiteral("DELETE FROM INITIAL WHERE ID = 0"));

    Run run(0);
    run.state.mirror = someMirror();
    // Two Ok answers, one for each of the two identical boxes this run shows.
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.dialogs.answer(Dialogs::Answer::Ok);
    run.screen.InitializeSettings();
    // The failed load leaves the mirror as it was set before.
    QCOMPARE(run.state.mirror, someMirror());
    run.screen.Save_Screen();

    const QString box = QStringLiteral(
        "Error: Either BOF or EOF is True, or the current record has been deleted. Requested "
        "operation requires a current record.\rSource:Recordset");
    QCOMPARE(run.dialogs.texts(), (QStringList{box, box}));
    Recordset all = run.data.GetRecordset(QStringLiteral("SELECT * FROM INITIAL"));
    // Three rows remain and none has ID 0, so neither the read nor the store created the missing
    // row.
    QCOMPARE(all.RecordCount(), 3);
    QVERIFY(!all.Find(QStringLiteral("ID"), 0));
}

void TestScreenState::databaseHeldByAnotherProgram_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("waitMs");  // how long the panel waits for the file
    QTest::addColumn<bool>("read");
    // A 300 ms hold inside a 5000 ms wait, so the read succeeds after waiting.
    QTest::newRow("let go within the wait") << 300 << 5000 << true;
    // Let go while the panel, having given up on the list of tables, would create them anew.
    QTest::newRow("held beyond the wait") << 1500 << 1000 << false;
}

void TestScreenState::databaseHeldByAnotherProgram()
{
    QFETCH(int, holdMs);
    QFETCH(int, waitMs);
    QFETCH(bool, read);

    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(kGoodRow));

    Run run(1, Run::Start::Later);
    // The wait is set before open, which is why this Run starts Later.
    run.connection.setBusyTimeout(waitMs);
    // Holds the database file for holdMs from now.
    FileHolder holder(databasePath(), holdMs);
    QVERIFY(holder.isHolding());
    if (!read)
        run.dialogs.answer(Dialogs::Answer::Ok);
    run.open();
    run.screen.InitializeSettings();
    holder.release();

    if (read) {
        QVERIFY(run.dialogs.boxes().isEmpty());
        QCOMPARE(run.state.mirror.HZoom, 1.5);
        QCOMPARE(run.state.mirror.InPanX, 4.0);
    } else {
        QCOMPARE(run.dialogs.texts(),
                 QStringList{QStringLiteral("Error: The stored screen state could not be read (database is locked). "
                                            "The panel starts on its defaults and leaves the stored state as it "
                                            "is.\rSource:SQLite")});
        // After a failed read, the mirror keeps every default.
        QCOMPARE(run.state.mirror, SettingsMirror());
    }

    // The session's work, stored at Exit: over a state that was read, never over one that was not.
    run.state.mirror.HZoom = 2;
    run.state.mirror.InPanX = -6;
    run.screen.Save_Screen();
    // After a failed read, the store shows no box and writes nothing, so the file keeps kGoodRow's
    // 1.5 and 4.
    QCOMPARE(run.dialogs.boxes().size(), read ? 0 : 1);
    QCOMPARE(storedValue(QStringLiteral("Zoom_x"), 1).toDouble(), read ? 2.0 : 1.5);
    QCOMPARE(storedValue(QStringLiteral("Pani"), 1).toDouble(), read ? -6.0 : 4.0);
    // Mat_wo was not touched in the session and is 700 either way.
    QCOMPARE(storedValue(QStringLiteral("Mat_wo"), 1).toDouble(), 700.0);
}

void TestScreenState::storeWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<int>("holdMs");  // 0: nobody holds it
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("stored");
    // holdMs 0 leaves the holder empty, so nothing holds the file.
    QTest::newRow("nobody holds it") << 0 << 5000 << true;
    QTest::newRow("let go within the wait") << 300 << 5000 << true;
    QTest::newRow("held beyond the wait") << 1500 << 300 << false;
}

void TestScreenState::storeWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(int, holdMs);
    QFETCH(int, waitMs);
    QFETCH(bool, stored);

    TempDataDir dir;
    { Run create(0); }
    execOnFile(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(kGoodRow));
    Run run(1);
    run.screen.InitializeSettings();
    run.connection.setBusyTimeout(waitMs);
    // Optional, so the row without a hold runs with no holder. LockWaits is handed the holder
    // before it is filled.
    std::optional<FileHolder> holder;
    test::LockWaits waits(run.connection, holder);
    if (holdMs > 0) {
        holder.emplace(databasePath(), holdMs);
        QVERIFY(holder->isHolding());
    }
    if (!stored)
        run.dialogs.answer(Dialogs::Answer::Ok);

    run.state.mirror.HZoom = 2;
    run.state.mirror.OutFormat = QStringLiteral("2");
    run.screen.Save_Screen();  // returns either way: the exit goes on after the box
    if (holder)
        holder->release();

    // The pointer was busy from the moment the file was found held until the wait ended.
    using Shown = test::LockWaits::Shown;
    // With a holder, two entries are expected: the first {true, true}, and the second with its
    // last field true only when the store failed. With no holder there are none.
    const Shown expected = holdMs > 0 ? Shown{{true, true}, {false, !stored}} : Shown{};
    QCOMPARE(waits.shown, expected);
    // Only a store that failed is logged, once: not the first look that found the file held.
    QFile log(logFilePath());
    const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    // A failed store logs "database is locked" exactly once; a store that succeeds after waiting
    // logs nothing.
    QCOMPARE(logged.count("database is locked"), stored ? 0 : 1);
    if (stored) {
        QVERIFY(run.dialogs.boxes().isEmpty());
        QCOMPARE(storedValue(QStringLiteral("Zoom_x"), 1).toDouble(), 2.0);
        QCOMPARE(storedValue(QStringLiteral("Output_Format"), 1).toInt(), 2);
        return;
    }
    // What was not stored is named; what was stored before stays as it was.
    QCOMPARE(run.dialogs.texts(),
             QStringList{QStringLiteral("Error: The screen state was not stored: another program holds the database "
                                        "(database is locked).\rSource:SQLite")});
    // The values stored before, from kGoodRow, remain: 1.5, 12 and 700.
    QCOMPARE(storedValue(QStringLiteral("Zoom_x"), 1).toDouble(), 1.5);
    QCOMPARE(storedValue(QStringLiteral("Output_Format"), 1).toInt(), 12);
    QCOMPARE(storedValue(QStringLiteral("Mat_wo"), 1).toDouble(), 700.0);
    // The changes stay pending, so the next store, made after release, writes them.
    QVERIFY(run.screen.InitialRecordset().hasPendingChanges());
    run.screen.Save_Screen();
    QCOMPARE(storedValue(QStringLiteral("Zoom_x"), 1).toDouble(), 2.0);
}

QTEST_GUILESS_MAIN(TestScreenState)
#include "tst_storage_screenstate.moc"
