/*
 * Qt Test cases for the panel's exit sequence and for how the stored screen state in Preset3.db is
 * read at start and written at exit. The helpers in the anonymous namespace open the same SQLite
 * file under their own connection names to read a field or overwrite row 1 as another program
 * would, then remove that connection. exitCodeOf presses the exit page and returns the exit code
 * carried by TerminateRequested. The tests check that the state is stored before the version is
 * asked and when "save/0!" follows. They also check how unusable stored cells are mended and told
 * in one box, and what exit does when the disk is full or another program holds the database.
 */
#include "ShellRig.h"
#include "../storage/FileHolder.h"

#include "link/DeviceLink.h"
#include "ui/BusyPointer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

// What the database holds in the model's stored screen state, read beside the panel.
QVariant storedField(const QString &dbFile, int id, const QString &field)
{
    QVariant value;
    {
        // A named connection keeps this read apart from the panel's own connection to the same
        // file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QSqlQuery q(db);
            // The column name is spliced into the SQL because column names cannot be bound; only
            // the ID is a bound value.
            q.prepare(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM INITIAL WHERE ID=?"));
            q.addBindValue(id);
            if (q.exec() && q.next())
                value = q.value(0);
        }
        // The inner block destroys the QSqlDatabase handle before removeDatabase, so Qt can remove
        // the connection without reporting it still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    // An invalid QVariant comes back when the file does not open or no row has the ID.
    return value;
}

// Sets `assignments` in the model 1 row of the stored screen state, as another program would;
// `assignments` may ask for the table's column names.
bool updateStoredRow(const QString &dbFile, const std::function<QString(const QStringList &)> &assignments)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QStringList columns;
            // The column names come from the database's own record of INITIAL, so callers can
            // write every column without listing them.
            const QSqlRecord record = db.record(QStringLiteral("INITIAL"));
            for (int i = 0; i < record.count(); ++i)
                columns += record.fieldName(i);
            QSqlQuery q(db);
            // The callback's text goes straight into the SET clause. The result is false when the
            // file fails to open or the UPDATE fails.
            done = q.exec(QStringLiteral("UPDATE INITIAL SET %1 WHERE ID = 1").arg(assignments(columns)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    return done;
}

class RecordingClient : public NetworkClient {
public:
    // Records every text the panel sends to its network client, in order.
    void AcceptPresetsFromJVane(const QString &text) override { texts += text; }
    void JVaneNwStateChange() override {}
    QStringList texts;
};

// An exchange before the exit brings the value 0.98 (of another setting): only the version
// query's own answer may decide.
void answerEarlierWith098(frmJVaneLux &w, FakeConverter &converter)
{
    converter.setValue(QStringLiteral("in.aspect"), QStringLiteral("0.98"));
    // A real exchange through the panel's line, so the link has just read 0.98 when exit begins.
    const ExchangeResult earlier = w.link().line().exchange(QStringLiteral("in.aspect?"), 0.1, 1, 1);
    QVERIFY(earlier && earlier->value.toString() == QLatin1String("0.98"));
    // Clearing the converter's record leaves received() with only the exit's own lines.
    converter.clearReceived();
}

// An earlier run that stored its screen state with the input standard `inFormat`.
void storeAnEarlierRun(ShellRig &rig, const QString &inFormat)
{
    auto earlier = rig.loadedWindow();
    earlier->state().mirror.InFormat = inFormat;
    // Save_Screen writes the mirror to the database, and the window is destroyed when this
    // function returns.
    earlier->Save_Screen();
}

int exitCodeOf(frmJVaneLux &w)
{
    try {
        // Returns the exit code carried by TerminateRequested. If exit returns normally, -1 comes
        // back, which no test expects.
        w.cmdMain_Click(frmJVaneLux::ExitPage);
    } catch (const TerminateRequested &end) {
        return end.exitCode;
    }
    return -1;
}

} // namespace

class TestExit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void storesThenAsksTheVersion_data();
    void storesThenAsksTheVersion();
    void silentConverterAnsweredNo();
    void silentConverterAnsweredCancelStoresTheScreen();
    void tellsTheNetworkClient_data();
    void tellsTheNetworkClient();
    void storedPortOutsideTheButtons();
    void unusableStoredCellsCostOnlyThemselves();
    void everyStoredCellUnusableAtOnce_data();
    void everyStoredCellUnusableAtOnce();
    void otherNameUsesRowZero();
    void loadOpensThePortAndPushes();
    void fullDiskAtExit_data();
    void fullDiskAtExit();
    void storedGeometryBeyondThePicture_data();
    void storedGeometryBeyondThePicture();
    void exitWhileAnotherProgramHoldsTheDatabase_data();
    void exitWhileAnotherProgramHoldsTheDatabase();
};

void TestExit::storesThenAsksTheVersion_data()
{
    QTest::addColumn<QString>("reply");      // the converter's answer to "version.ver?"
    // pieces is how many reads the reply is split over, so exit must join partial replies before
    // judging them.
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("saved");         // "save/0!" follows
    QTest::newRow("0.98") << "201;version.ver=0.98;" << 1 << true;
    QTest::newRow("0.98 in three reads") << "201;version.ver=0.98;" << 3 << true;
    QTest::newRow("0.97") << "201;version.ver=0.97;" << 1 << false;
    // A version written "0.980" does not count as 0.98, so no save follows.
    QTest::newRow("0.980") << "201;version.ver=0.980;" << 1 << false;
    // An answer without a value: the 0.98 of an earlier exchange does not count.
    QTest::newRow("done, stale 0.98") << "200" << 1 << false;
}

void TestExit::storesThenAsksTheVersion()
{
    QFETCH(QString, reply);
    QFETCH(int, pieces);
    QFETCH(bool, saved);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().mirror.InFormat = QStringLiteral("12");
    answerEarlierWith098(*w, rig.converter);
    // setSplitReplies spreads each reply over `pieces` reads.
    rig.converter.setSplitReplies(pieces);
    QVariant storedWhenAsked;
    // The hook sees each line the converter receives and takes only "version.ver?". For that line
    // it reads the stored input standard at that moment and answers with the row's reply.
    rig.converter.setHook([&](const QString &line, QString &answer) {
        if (line != QLatin1String("version.ver?"))
            return false;
        storedWhenAsked = storedField(rig.data.filePath(QStringLiteral("Preset3.db")), 1, QStringLiteral("Input_Format"));
        answer = reply;
        return true;
    });
    QCOMPARE(exitCodeOf(*w), 0);
    // Finding "12" in the file when the version is asked shows that storing came before the query.
    QCOMPARE(storedWhenAsked.toString(), QStringLiteral("12"));
    const QStringList expected = saved ? QStringList{"version.ver?", "save/0!"} : QStringList{"version.ver?"};
    QCOMPARE(rig.converter.received(), expected);
    QCOMPARE(rig.terminator.calls, 1);
    // No row shows a box: any reply other than 0.98 just leaves out "save/0!".
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

void TestExit::silentConverterAnsweredNo()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    answerEarlierWith098(*w, rig.converter);
    // The converter never answers, so the version query times out into the communication box.
    rig.converter.setSilent(true);
    // Answering No still ends with code 0, and nothing follows the version query, not even
    // "save/0!".
    rig.dialogs.answer(Dialogs::Answer::No);
    QCOMPARE(exitCodeOf(*w), 0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE Communication problem!"));
    QCOMPARE(rig.converter.received(), QStringList{"version.ver?"});
}

void TestExit::silentConverterAnsweredCancelStoresTheScreen()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().mirror.InFormat = QStringLiteral("15");
    rig.converter.setSilent(true);
    // Cancel in the time-out box of any exchange ends the program; here the exchange is an
    // ordinary one outside exit.
    rig.dialogs.answer(Dialogs::Answer::Cancel);
    try {
        w->link().line().exchange(QStringLiteral("out.format=15;"), 0.1, 1, 0);
        QFAIL("Cancel in the time-out box did not end the program");
    } catch (const TerminateRequested &end) {
        QCOMPARE(end.exitCode, 0);
    }
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE Communication problem!"));
    // The screen state reached the file before the end.
    QCOMPARE(storedField(rig.data.filePath(QStringLiteral("Preset3.db")), 1, QStringLiteral("Input_Format")).toString(),
             QStringLiteral("15"));
    QCOMPARE(rig.terminator.calls, 1);
}

void TestExit::tellsTheNetworkClient_data()
{
    QTest::addColumn<bool>("networkMode");
    QTest::newRow("network control") << true;
    QTest::newRow("local control") << false;
}

void TestExit::tellsTheNetworkClient()
{
    QFETCH(bool, networkMode);
    ShellRig rig;
    auto w = rig.loadedWindow();
    RecordingClient client;
    w->link().setNetworkClient(&client);
    // Network control sets both flags, and local control clears both.
    w->state().NetworkModeActive = networkMode;
    w->state().ControlMode = networkMode ? 2 : 0;
    rig.converter.setAnswer(QStringLiteral("version.ver?"), QStringLiteral("201;version.ver=0.98;"));
    QCOMPARE(exitCodeOf(*w), 0);
    // Only under network control does the client hear "JVane Exit". The converter lines are the
    // same either way.
    QCOMPARE(client.texts, networkMode ? QStringList{"JVane Exit"} : QStringList{});
    QCOMPARE(rig.converter.received(), (QStringList{"version.ver?", "save/0!"}));
}

void TestExit::storedPortOutsideTheButtons()
{
    ShellRig rig;
    {
        // The first window stores port 7 and is destroyed at the end of the block, before the next
        // load reads the value back.
        auto first = rig.loadedWindow();
        first->state().ComPort = 7;
        first->Save_Screen();
    }
    QCOMPARE(storedField(rig.data.filePath(QStringLiteral("Preset3.db")), 1, QStringLiteral("Com_Port")).toInt(), 7);
    // The port is closed so that the next load must open it itself, on the mended port.
    rig.port.setPortOpen(false);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow();
    // A port no button offers is mended like any other stored value: port 1, said once.
    QCOMPARE(rig.dialogs.texts(), QStringList{"Com_Port 7 lies outside 0 to 4: 1 is used."});
    QVERIFY(rig.port.portOpen());
    QCOMPARE(rig.port.commPort(), 1);
    QCOMPARE(w->state().ComPort, 1);
    // The converter's configuration is asked exactly once at start-up, even after the port was
    // mended.
    QCOMPARE(int(rig.startupLines.count(QStringLiteral("system.config?"))), 1);
    QVERIFY(w->isVisible() && w->isWindowEnabled());
    QCOMPARE(w->CurrentPage(), 0);
    // BatchUpdate back at 0 shows the start-up push finished.
    QCOMPARE(w->state().BatchUpdate, 0);
}

void TestExit::unusableStoredCellsCostOnlyThemselves()
{
    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    { auto first = rig.loadedWindow(); }
    // A first load creates the row, and this update then spoils some cells as another program
    // might. It writes text into number columns, 70000 beyond the phase range, one byte of binary
    // data, and 9e999, which SQLite reads as infinity.
    QVERIFY(updateStoredRow(db, [](const QStringList &) {
        return QStringLiteral("Input_Format = 2, Output_Format = 2, Pani = 'xyz', Scani = 40, Zoom_x = 1.5, "
                              "Zoom_y = 'tall', Pulse_Phase = 70000, Mat_OnOff = 1, Mat_xo = 20, Mat_wo = 680, "
                              "Mat_yo = 16, Mat_ho = 544, Vertical_Filter = x'00', Pano = 9e999");
    }));

    rig.dialogs.answer(Dialogs::Answer::Ok);
    // One Ok covers the single box that lists every unusable cell.
    auto w = rig.loadedWindow();
    // One box for every unusable cell, in the order they are read.
    QCOMPARE(rig.dialogs.texts(), QStringList{"Pulse_Phase 70000 lies outside -32768 to 32767: 0 is used.\n"
                                              "Zoom_y \"tall\" is not a number: 1 is used.\n"
                                              "Pani \"xyz\" is not a number: 0 is used.\n"
                                              "Pano Inf is not a finite number: 0 is used.\n"
                                              "Vertical_Filter (1 byte of binary data) is not a number: 0 is used."});
    // The mend box carries the plain "WJVANE" title.
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE"));
    // The push carried the good values beside them.
    const QString block = rig.startupLines.filter(QStringLiteral("Do/{in.aspect=")).value(0);
    for (const char *item : {"conv.zoom=1.5;", "conv.vscale=0.666666666666667;", "in.x=-6;", "in.y=40;",
                             "out.x=-6;", "out.w=680;", "out.xm=20;", "out.h=544;", "out.ym=16;"})
        QVERIFY2(block.contains(QLatin1String(item)), qPrintable(QLatin1String(item) + QStringLiteral(" in ") + block));
    QVERIFY(rig.startupLines.contains(QStringLiteral("framea.offset=0;")));

    // Exit stores what the mirror holds: every good value, the mended ones as their defaults.
    QCOMPARE(exitCodeOf(*w), 0);
    // Good values come back from the file just as they were read at start.
    QCOMPARE(storedField(db, 1, QStringLiteral("Scani")).toDouble(), 40.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Zoom_x")).toDouble(), 1.5);
    QCOMPARE(storedField(db, 1, QStringLiteral("Mat_wo")).toDouble(), 680.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Mat_ho")).toDouble(), 544.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Input_Format")).toString(), QStringLiteral("2"));
    // Mended cells are stored as the defaults their boxes named: 0 for Pani, Pano, Pulse_Phase and
    // Vertical_Filter, and 1 for Zoom_y.
    QCOMPARE(storedField(db, 1, QStringLiteral("Pani")).toDouble(), 0.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Pano")).toDouble(), 0.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Zoom_y")).toDouble(), 1.0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Pulse_Phase")).toInt(), 0);
    QCOMPARE(storedField(db, 1, QStringLiteral("Vertical_Filter")).toInt(), 0);
    // Exit adds no box of its own.
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestExit::everyStoredCellUnusableAtOnce_data()
{
    QTest::addColumn<QString>("value");  // SQL, put into every settings column and the port
    QTest::newRow("text") << "'abc'";
    QTest::newRow("binary data") << "x'00ff'";
    // -9e999 is read by SQLite as negative infinity.
    QTest::newRow("Inf") << "-9e999";
    QTest::newRow("beyond every range") << "70000";
    // SQLite's printf with a precision on %c repeats 'x' 100000 times, which tests that the box
    // shortens long values.
    QTest::newRow("long text") << "printf('%.*c', 100000, 'x')";
}

void TestExit::everyStoredCellUnusableAtOnce()
{
    QFETCH(QString, value);
    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    { auto first = rig.loadedWindow(); }
    // Column names are double-quoted as SQL identifiers. ID is skipped so the row keeps its key.
    QVERIFY(updateStoredRow(db, [&](const QStringList &columns) {
        QStringList set;
        for (const QString &c : columns)
            if (c != QLatin1String("ID"))
                set += QStringLiteral("\"%1\" = %2").arg(c, value);
        return set.join(QStringLiteral(", "));
    }));

    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow();
    // One box, naming short values; no error box; the whole push went out, without Inf or NaN.
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const QString box = rig.dialogs.texts().constFirst();
    // The box must not be an error box and must stay under 4000 characters, so the
    // 100000-character value is never shown whole.
    QVERIFY2(!box.startsWith(QLatin1String("Error")) && box.size() < 4000, qPrintable(box.left(300)));
    // The push reached both the settings block and the genlock line, so no mended value stopped
    // it.
    QVERIFY(!rig.startupLines.filter(QStringLiteral("Do/{in.aspect=")).isEmpty());
    QVERIFY(!rig.startupLines.filter(QStringLiteral("out.genlock=")).isEmpty());
    // No start-up line may carry an infinite or NaN number, in any letter case.
    for (const QString &line : std::as_const(rig.startupLines))
        QVERIFY2(!line.contains(QLatin1String("inf"), Qt::CaseInsensitive)
                     && !line.contains(QLatin1String("nan"), Qt::CaseInsensitive),
                 qPrintable(line));
    QCOMPARE(w->state().BatchUpdate, 0);

    // Exit stores the mended state, which the next start reads without a word.
    QCOMPARE(exitCodeOf(*w), 0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    // The first window is destroyed before a second start reads what exit stored. A box count
    // still at 1 shows that start found nothing to mend.
    w.reset();
    auto next = rig.loadedWindow();
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestExit::otherNameUsesRowZero()
{
    ShellRig rig;
    // Under the startup name "Panel", exit writes row 0 and leaves row 1 as it was.
    auto w = rig.loadedWindow(ShellRig::startupState(QStringLiteral("Panel"), 0));
    w->state().mirror.InFormat = QStringLiteral("13");
    QCOMPARE(exitCodeOf(*w), 0);
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    QCOMPARE(storedField(db, 0, QStringLiteral("Input_Format")).toString(), QStringLiteral("13"));
    QVERIFY(storedField(db, 1, QStringLiteral("Input_Format")).toString() != QLatin1String("13"));
}

void TestExit::loadOpensThePortAndPushes()
{
    // A default load opens port 1 with these settings and asks the converter's configuration once.
    ShellRig rig;
    auto w = rig.loadedWindow();
    QVERIFY(rig.port.portOpen());
    QCOMPARE(rig.port.commPort(), 1);
    QCOMPARE(rig.port.settings(), QStringLiteral("38400, n,8,1"));
    QCOMPARE(int(rig.startupLines.count(QStringLiteral("system.config?"))), 1);
    QCOMPARE(w->state().ComPort, 1);
}

void TestExit::fullDiskAtExit_data()
{
    QTest::addColumn<int>("logRefusal");  // QFileDevice::FileError of the log's write
    QTest::addColumn<QStringList>("boxes");
    // What was not stored and why, then (once, after it) that the log holds no word of it.
    const QString notStored = QStringLiteral("Error: The screen state was not stored: the disk is full "
                                             "(database or disk is full).\rSource:SQLite");
    // The log's box comes after the database's, and only once.
    const QString noLog = QStringLiteral("Error: Could Not Open Log File\rSource:GlobalDAL");
    QTest::newRow("the log takes the record") << int(QFileDevice::NoError) << QStringList{notStored};
    // Qt tells a full disk apart from other write errors.
    QTest::newRow("the disk is full") << int(QFileDevice::ResourceError) << QStringList{notStored, noLog};
    QTest::newRow("the log cannot be opened either") << int(QFileDevice::OpenError) << QStringList{notStored, noLog};
}

void TestExit::fullDiskAtExit()
{
    QFETCH(int, logRefusal);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    // An earlier run leaves "12" stored, and the log holds one earlier record, so the test can see
    // that neither is lost.
    storeAnEarlierRun(rig, QStringLiteral("12"));
    const QString log = rig.data.filePath(QStringLiteral("LogFile.txt"));
    QFile earlier(log);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier record\r\n");
    earlier.close();

    auto w = rig.loadedWindow();
    w->state().mirror.InFormat = QStringLiteral("15");
    // The disk fills up: the database refuses the store and the log its record.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("full"));
        other.setDatabaseName(db);
        QVERIFY(other.open());
        // The trigger aborts every UPDATE on INITIAL with a full-disk message. The store at exit
        // therefore fails as if the disk were full, while the earlier row stays.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON INITIAL "
                                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("full"));
    // The log's append is replaced by one that reports the row's FileError without touching the
    // file, so the earlier record must survive unchanged.
    w->dataConnection().connection().errorLog().setAppend(
        [logRefusal](const QString &, const QByteArray &) { return QFileDevice::FileError(logRefusal); });
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    // Exit goes on after the boxes: the window stays held until it has ended.
    std::optional<bool> takesInputWhenAsked;
    // When the version query arrives after the boxes, the hook records whether the window takes
    // input. It returns false and leaves the answer alone.
    rig.converter.setHook([&](const QString &line, QString &) {
        if (line == QLatin1String("version.ver?"))
            takesInputWhenAsked = w->isWindowEnabled();
        return false;
    });

    QCOMPARE(exitCodeOf(*w), 0);
    QCOMPARE(rig.dialogs.texts(), boxes);
    // false here means the window stays disabled through the rest of exit.
    QCOMPARE(takesInputWhenAsked, std::optional(false));
    // Nothing stored is lost: the last stored state and the log as they were.
    QCOMPARE(storedField(db, 1, QStringLiteral("Input_Format")).toString(), QStringLiteral("12"));
    QFile after(log);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("an earlier record\r\n"));
    QCOMPARE(rig.terminator.calls, 1);
}

void TestExit::storedGeometryBeyondThePicture_data()
{
    QTest::addColumn<QString>("cells");         // SQL, over a good 1080i row
    QTest::addColumn<QString>("line");          // in the one box, after the unreadable zoom; empty: none
    QTest::addColumn<QStringList>("sent");      // in the start-up's settings block
    QTest::addColumn<QVariantMap>("stored");    // at Exit
    // Mat_wo 70000 lies beyond the 1920 width, so the horizontal window becomes the full frame,
    // which also sets Mat_xo to 0.
    QTest::newRow("a window wider than any picture")
        << "Mat_xo = 10, Mat_wo = 70000"
        << "Mat_wo 70000 lies outside 0 to 1920: the full frame (1920 from 0) is used."
        << QStringList{"out.w=1920;", "out.xm=0;", "in.y=40;"}
        << QVariantMap{{"Mat_xo", 0.0}, {"Mat_wo", 1920.0}, {"Mat_yo", 16.0}, {"Mat_ho", 1000.0}, {"Scani", 40.0}};
    // Scani drops to 0, while the stored input pan and the mattes keep their values in the block
    // and in the file.
    QTest::newRow("a pan far beyond the picture")
        << "Scani = -1e10"
        << "Scani -10000000000 lies outside -1080 to 1080: 0 is used."
        << QStringList{"in.y=0;", "in.x=294;", "out.w=1800;", "out.xm=20;"}
        << QVariantMap{{"Scani", 0.0}, {"Pani", 300.0}, {"Mat_xo", 20.0}, {"Mat_wo", 1800.0}};
    QTest::newRow("an output pan just beyond the picture")
        << "Scano = 1081"
        << "Scano 1081 lies outside -1080 to 1080: 0 is used."
        << QStringList{"out.y=0;", "out.x=-106;", "in.y=40;"}
        << QVariantMap{{"Scano", 0.0}, {"Pano", -100.0}, {"Scani", 40.0}};
    // A negative top matte sets the vertical axis to the full 1080 lines.
    QTest::newRow("a top matte above the picture")
        << "Mat_yo = -5"
        << "Mat_yo -5 lies outside 0 to 538: the full frame (1080 from 0) is used."
        << QStringList{"out.ym=0;", "out.h=1080;", "out.xm=20;"}
        << QVariantMap{{"Mat_yo", 0.0}, {"Mat_ho", 1080.0}, {"Mat_xo", 20.0}, {"Mat_wo", 1800.0}};
    // Inside the picture, so nothing to name: the matte set-up makes that axis the full frame.
    QTest::newRow("a window too low for its bottom matte's bar")
        << "Mat_ho = 100"
        << ""
        << QStringList{"out.h=1080;", "out.ym=0;"}
        << QVariantMap{{"Mat_yo", 0.0}, {"Mat_ho", 1080.0}, {"Mat_wo", 1800.0}};
}

void TestExit::storedGeometryBeyondThePicture()
{
    QFETCH(QString, cells);
    QFETCH(QString, line);
    QFETCH(QStringList, sent);
    QFETCH(QVariantMap, stored);
    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    { auto first = rig.loadedWindow(); }
    // The first update writes a row whose only unusable cell is Zoom_y; the second lays the row's
    // cells over it.
    QVERIFY(updateStoredRow(db, [](const QStringList &) {
        return QStringLiteral("Input_Format = 10, Output_Format = 10, Zoom_x = 1.5, Zoom_y = 'tall', Pani = 300, "
                              "Scani = 40, Pano = -100, Mat_OnOff = 1, Mat_xo = 20, Mat_wo = 1800, Mat_yo = 16, "
                              "Mat_ho = 1000");
    }));
    QVERIFY(updateStoredRow(db, [&](const QStringList &) { return cells; }));

    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow();
    // The same one box names the stored value the pictures have no room for.
    const QString zoomLine = QStringLiteral("Zoom_y \"tall\" is not a number: 1 is used.");
    // In every row, Zoom_y's line comes first. The row's own line, when there is one, follows
    // after "\n" in the same box.
    QCOMPARE(rig.dialogs.texts(), QStringList{line.isEmpty() ? zoomLine : zoomLine + QLatin1Char('\n') + line});
    const QString block = rig.startupLines.filter(QStringLiteral("Do/{in.aspect=")).value(0);
    for (const QString &item : std::as_const(sent))
        QVERIFY2(block.contains(item), qPrintable(item + QStringLiteral(" in ") + block));

    QCOMPARE(exitCodeOf(*w), 0);
    // Values are compared as doubles, so a column stored as an integer still matches.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QVERIFY2(storedField(db, 1, it.key()).toDouble() == it.value().toDouble(),
                 qPrintable(it.key() + QStringLiteral(" = ") + storedField(db, 1, it.key()).toString()));
    // Exit adds no box.
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestExit::exitWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("stored");
    // Held 300 ms against a 5000 ms wait, so the store gets through.
    QTest::newRow("let go within the wait") << 300 << 5000 << true;
    // Held 1500 ms against a 300 ms wait, so the store gives up with an error box.
    QTest::newRow("held beyond the wait") << 1500 << 300 << false;
}

void TestExit::exitWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(int, holdMs);
    QFETCH(int, waitMs);
    QFETCH(bool, stored);
    ShellRig rig;
    const QString db = rig.data.filePath(QStringLiteral("Preset3.db"));
    storeAnEarlierRun(rig, QStringLiteral("12"));
    auto w = rig.loadedWindow();
    w->state().mirror.InFormat = QStringLiteral("15");
    SharedConnection &connection = w->dataConnection().connection();
    // setBusyTimeout sets how long the store waits for the lock.
    connection.setBusyTimeout(waitMs);
    // The pointer as the window set it when the wait began, and as it stood when the wait ended.
    QList<bool> pointer;
    // The wrapper records the busy pointer just after the window's own handler shows the wait and
    // just before it hides it, so both entries are expected true. The original handler is captured
    // when the wrapper is made.
    connection.setLockWaitShown([&pointer, shown = connection.lockWaitShown()](bool waiting) {
        if (!waiting)
            pointer += BusyPointer::isBusy();
        shown(waiting);
        if (waiting)
            pointer += BusyPointer::isBusy();
    });
    QVERIFY(!BusyPointer::isBusy());
    // FileHolder holds the database for holdMs, so the store at exit meets a lock.
    FileHolder holder(db, holdMs);
    QVERIFY(holder.isHolding());
    if (!stored)
        rig.dialogs.answer(Dialogs::Answer::Ok);

    QCOMPARE(exitCodeOf(*w), 0);
    // Released only after exit, for the row whose wait gives up first.
    holder.release();

    QCOMPARE(pointer, (QList<bool>{true, true}));
    // Once exit has gone on, the pointer is no longer busy.
    QVERIFY(!BusyPointer::isBusy());
    QCOMPARE(rig.dialogs.texts(),
             stored ? QStringList{}
                    : QStringList{"Error: The screen state was not stored: another program holds the database "
                                  "(database is locked).\rSource:SQLite"});
    // Stored, or the state stored before kept whole; the exit went on either way.
    QCOMPARE(storedField(db, 1, QStringLiteral("Input_Format")).toString(), stored ? QStringLiteral("15") : QStringLiteral("12"));
    // Either way, the version query is the first line the converter receives after loading.
    QCOMPARE(rig.converter.received().value(0), QStringLiteral("version.ver?"));
    QCOMPARE(rig.terminator.calls, 1);
}

QTEST_MAIN(TestExit)
#include "tst_shell_exit.moc"
