// The settings columns as one list: the tables are made from it, the settings record reads and
// writes it, the copy between databases carries it; and a database that lacks one of its
// columns gains it when it is opened.

#include "data/DataConnection.h"
#include "data/SettingsColumns.h"
#include "storage/RecordCopy.h"
#include "storage/ScreenState.h"
#include "storage/SettingsRecord.h"
#include "support/BoxErrors.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using jvane::test::ScriptedDialogs;
using jvane::test::TempDataDir;

namespace {

// One program start against the data folder. Members are built in the order they are declared, so
// the scripted dialogs exist before the error reporter that shows boxes through them, and the
// screen state gets its panel state, data connection and reporter ready-made.
struct Run {
    explicit Run(int model)
    {
        state.DeviceModel = model;
        // The constructor body runs after every member is built, so the device model is already
        // set when the initial recordset opens.
        screen.OpenInitialRecordset();
    }
    ScriptedDialogs dialogs;
    test::BoxErrors errors{dialogs};
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    PanelState state;
    ScreenState screen{state, data, errors};
};

// The database file as another program sees it.
class Peek {
public:
    // Registers a separate SQLite connection to the program's database file under one fixed name,
    // so the tests close each Peek's block before they make the next one.
    Peek()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(databasePath());
        db.open();
    }
    // Removing the named connection here lets the next Peek register the same name afresh.
    ~Peek() { QSqlDatabase::removeDatabase(name()); }
    Peek(const Peek &) = delete;
    Peek &operator=(const Peek &) = delete;

    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name()));
        return q.exec(sql);
    }
    // Returns the first matching row's value. A failed query or no matching row gives the text
    // "<no cell>", so a missing column or row shows up in a failed comparison as that text rather
    // than as an empty value.
    QVariant cell(const QString &table, const QString &column, const QString &where)
    {
        QSqlQuery q(QSqlDatabase::database(name()));
        // The column and table names are quoted, while the condition is pasted in as written.
        if (q.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE %3").arg(column, table, where)) && q.next())
            return q.value(0);
        return QStringLiteral("<no cell>");
    }
    // Each column's type, by name in lower case.
    QHash<QString, QString> columns(const QString &table)
    {
        QHash<QString, QString> types;
        QSqlQuery q(QSqlDatabase::database(name()));
        q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (q.next())
            types.insert(q.value(1).toString().toLower(), q.value(2).toString());
        return types;
    }

private:
    static QString name() { return QStringLiteral("peek"); }
};

// Every member away from what its empty cell reads as, on the analog RGB input so that its
// totals are stored too.
SettingsMirror unusualMirror()
{
    SettingsMirror m;
    m.InFormat = QStringLiteral("20");
    m.OutFormat = QStringLiteral("15");
    m.HdOutSlow = 1;
    m.RGBHOffset = 25;
    m.RGBVOffset = 18;
    m.GenlockMode = 2;
    m.InAspect = 1.25;
    m.OutAspect = 1.75;
    m.InFraming = 2;
    m.OutFraming = 3;
    m.PulsePhase = 7;
    m.ZoomStep = 10;
    m.HZoom = 1.5;
    m.VZoom = 2.5;
    m.ZoomLock = QStringLiteral("0");
    m.InPanX = 4;
    m.InPanY = -2;
    m.OutPanX = -8;
    m.OutPanY = 6;
    m.VFilterType = 3;
    m.VFilterValue = -4;
    m.HFilterType = 2;
    m.HFilterValue = 5;
    m.MatteOn = 1;
    m.OutWinLeft = 10;
    m.OutWinWidth = 1900;
    m.OutWinTop = 4;
    m.OutWinHeight = 1072;
    m.StoredAdd1 = 9;
    m.InTotalHInt = 1688;
    m.InTotalVInt = 1066;
    return m;
}

// Reads the member the column points at: the first set pointer of text, whole and number, else
// variant, wrapped in a QVariant.
QVariant memberOf(const schema::SettingsColumn &c, const SettingsMirror &m)
{
    if (c.text)
        return m.*c.text;
    if (c.whole)
        return m.*c.whole;
    if (c.number)
        return m.*c.number;
    return m.*c.variant;
}

// A stored value as the member it holds: numbers by value, texts as they are.
QString asText(const QVariant &v)
{
    bool isNumber = false;
    const double d = v.toDouble(&isNumber);
    // Both sides go through double with 17 significant digits, so the text member "20" and a
    // stored integer 20 both read "20", and a stored REAL 1900.0 and an int 1900 both read "1900";
    // a value that does not parse as a number keeps its text.
    return isNumber ? QString::number(d, 'g', 17) : v.toString();
}

} // namespace

class TestStoredColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyColumnIsMadeStoredReadAndCopied_data();
    void everyColumnIsMadeStoredReadAndCopied();
    void droppedColumnComesBackAtOpen_data();
    void droppedColumnComesBackAtOpen();
};

void TestStoredColumns::everyColumnIsMadeStoredReadAndCopied_data()
{
    QTest::addColumn<int>("index");
    // One row per settings column, named after it, so a failing column is reported by its name.
    for (int i = 0; i < schema::SettingsColumnCount; ++i)
        QTest::newRow(schema::settingsColumns().at(i).name) << i;
}

// Saves the unusual settings as the initial row and as a setting file, checks each table's
// declared type and stored value through a separate connection, then starts again and checks the
// reread member and the copied value.
void TestStoredColumns::everyColumnIsMadeStoredReadAndCopied()
{
    QFETCH(int, index);
    const schema::SettingsColumn &column = schema::settingsColumns().at(index);
    const QString name = column.columnName();
    const SettingsMirror mirror = unusualMirror();
    // The expected value in text form, compared alike against the file, the reread member and the
    // copy.
    const QString value = asText(memberOf(column, mirror));

    // Declared before every Run and Peek, so it outlives all of them.
    TempDataDir dir;
    {
        Run first(1);
        first.screen.InitializeSettings();
        first.state.mirror = mirror;
        first.screen.Save_Screen();
        // Saving raised no error box through the scripted dialogs.
        QVERIFY(first.dialogs.boxes().isEmpty());

        // The same settings as a setting file.
        Recordset saved = first.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
        // A new setting-file row written by the same SettingsRecord writer, so both tables should
        // hold the same value for the column.
        saved.AddNew();
        saved.setValue(QStringLiteral("Name"), QStringLiteral("unusual"));
        SettingsRecord::write(saved, mirror, QStringLiteral("test"));
        first.data.SaveRecordset(saved);
    }
    {
        Peek file;
        // Looked up in lower case to match Peek::columns; the declared type must be the one the
        // column list gives.
        QCOMPARE(file.columns(QStringLiteral("INITIAL")).value(name.toLower()), column.sqlType());
        QCOMPARE(file.columns(QStringLiteral("saved")).value(name.toLower()), column.sqlType());
        // ID = 1 is the initial row; the setting file is found by the name it was given above.
        QCOMPARE(asText(file.cell(QStringLiteral("INITIAL"), name, QStringLiteral("ID = 1"))), value);
        QCOMPARE(asText(file.cell(QStringLiteral("saved"), name, QStringLiteral("Name = 'unusual'"))), value);
    }

    // A fresh start on the same file, whose read-back member must equal what was saved.
    Run next(1);
    next.screen.InitializeSettings();
    QVERIFY(next.state.mended.isEmpty());
    QCOMPARE(asText(memberOf(column, next.state.mirror)), value);

    const Recordset saved = next.data.GetRecordset(QStringLiteral("SELECT * FROM saved"));
    const auto copied = RecordCopy::copiedValues(SourceRow::of(saved), QStringLiteral("copy"), 31, 1);
    // Found without regard to case first, so a copy that spells the name differently fails on the
    // exact-name comparison below rather than as a missing column.
    const auto it = std::find_if(copied.begin(), copied.end(), [&](const QPair<QString, QVariant> &v) {
        return v.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    QVERIFY2(it != copied.end(), "the copy leaves the column out");
    QCOMPARE(it->first, column.writtenName());
    QCOMPARE(asText(it->second), value);
}

// Each row drops one column from an existing file; fill is what the rows already there must hold
// once the column is back, and a null QVariant means the column must come back empty.
void TestStoredColumns::droppedColumnComesBackAtOpen_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("fill");  // what the rows that were there hold in it
    QTest::newRow("a pan") << "INITIAL" << "Pani" << QVariant(0.0);
    QTest::newRow("the zoom lock") << "INITIAL" << "Zoom_Type" << QVariant("1");
    QTest::newRow("a framing") << "INITIAL" << "Input_Framing" << QVariant(3);
    QTest::newRow("the output window's width") << "INITIAL" << "Mat_wo" << QVariant();
    QTest::newRow("an RGB input total") << "INITIAL" << "Add_20" << QVariant(0);
    QTest::newRow("the port") << "INITIAL" << "Com_Port" << QVariant(1);
    QTest::newRow("a setting file's filter") << "saved" << "VF_Type" << QVariant(1);
    QTest::newRow("a setting file's password") << "saved" << "Password" << QVariant();
}

void TestStoredColumns::droppedColumnComesBackAtOpen()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, fill);

    TempDataDir dir;
    { Run create(0); }
    {
        // The Run in the block above only made the file with device model 0 and has closed it
        // again; these rows give a saved row and initial values that must survive the column's
        // return.
        Peek file;
        QVERIFY(file.exec(QStringLiteral("INSERT INTO saved (Name, Input_Format) VALUES ('kept', 12)")));
        QVERIFY(file.exec(QStringLiteral("UPDATE INITIAL SET Scani = -2, Zoom_x = 1.5 WHERE ID = 1")));
        QVERIFY(file.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column)));
        QVERIFY(!file.columns(table).contains(column.toLower()));
    }

    // Device model 1 this time; opening has to restore the dropped column without disturbing the
    // values set above.
    Run run(1);
    run.screen.InitializeSettings();
    // On failure the message lists what mended holds, one line each.
    QVERIFY2(run.state.mended.isEmpty(), qPrintable(run.state.mended.lines().join(QLatin1Char('\n'))));
    // Scani and Zoom_x were set straight in the file and come back as InPanY and HZoom.
    QCOMPARE(run.state.mirror.InPanY, -2.0);
    QCOMPARE(run.state.mirror.HZoom, 1.5);
    {
        Peek file;
        QVERIFY(file.columns(table).contains(column.toLower()));
        // The saved table's row is found by name, the initial one by ID.
        const QString where = table == QLatin1String("saved") ? QStringLiteral("Name = 'kept'") : QStringLiteral("ID = 1");
        const QVariant held = file.cell(table, column, where);
        // Null-ness must match first; values are compared as text only when a fill is expected, so
        // a fill of 0.0 and a stored 0 both read "0".
        QCOMPARE(held.isNull(), fill.isNull());
        if (!fill.isNull())
            QCOMPARE(asText(held), asText(fill));
        // The saved row's other column kept its value.
        QCOMPARE(file.cell(QStringLiteral("saved"), QStringLiteral("Input_Format"), QStringLiteral("Name = 'kept'")).toInt(), 12);
    }

    // Exit stores the whole row, the column that was missing among the rest.
    run.state.mirror = unusualMirror();
    run.state.ComPort = 3;
    run.screen.Save_Screen();
    QVERIFY(run.dialogs.boxes().isEmpty());
    Peek file;
    // The columns take ComPort 3 and the unusual mirror's InPanX 4, ZoomLock "0" and OutWinWidth
    // 1900, including whichever of them was the one dropped.
    QCOMPARE(file.cell(QStringLiteral("INITIAL"), QStringLiteral("Com_Port"), QStringLiteral("ID = 1")).toInt(), 3);
    QCOMPARE(file.cell(QStringLiteral("INITIAL"), QStringLiteral("Pani"), QStringLiteral("ID = 1")).toDouble(), 4.0);
    QCOMPARE(file.cell(QStringLiteral("INITIAL"), QStringLiteral("Zoom_Type"), QStringLiteral("ID = 1")).toString(),
             QStringLiteral("0"));
    QCOMPARE(file.cell(QStringLiteral("INITIAL"), QStringLiteral("Mat_wo"), QStringLiteral("ID = 1")).toDouble(), 1900.0);
}

QTEST_GUILESS_MAIN(TestStoredColumns)
#include "tst_storage_storedcolumns.moc"
