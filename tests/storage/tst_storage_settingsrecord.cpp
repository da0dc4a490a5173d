/*
 * Tests how SettingsRecord carries a SettingsMirror to and from one row of the `saved` table, and
 * how it hashes and checks passwords. Data-driven tests name a mirror member as text and use the
 * Access table below to get or set that member as a QVariant. One connection lives for the whole
 * run. Each test adds its own row, named "row N" from the shared counter rows_, so no test reads
 * another's data. The read tests also check the MendedValues lines that read() collects for each
 * value it had to replace, including their exact wording and order.
 */
#include "support/ErrorOf.h"
#include "data/DataConnection.h"
#include "storage/SettingsRecord.h"
#include "support/TempDataDir.h"

#include <QTest>

#include <functional>
#include <limits>
#include <memory>

using namespace jvane;
using jvane::test::errorOf;
using jvane::test::TempDataDir;

namespace {

// Mirror members by name, so that one table row can name the member it checks.
struct Access {
    // Returns the member's value wrapped in a QVariant, so a test can compare it with the QVariant
    // in a data row whatever the member's own type.
    std::function<QVariant(const SettingsMirror &)> get;
    // Stores a QVariant into the member, converting it to the member's type unless the member is
    // itself a QVariant.
    std::function<void(SettingsMirror &, const QVariant &)> set;
};

// Builds the getter and setter for one pointer-to-member; both lambdas capture the pointer by
// value, so one instance serves every mirror.
template <typename T>
Access access(T SettingsMirror::*member)
{
    return {[member](const SettingsMirror &m) { return QVariant::fromValue(m.*member); },
            [member](SettingsMirror &m, const QVariant &v) {
                // Members of type QVariant (such as the filter members) take the value whole, so a
                // test can set an empty or typeless variant; other types go through value<T>(), so
                // QVariant(77) set into a text member becomes "77".
                if constexpr (std::is_same_v<T, QVariant>)
                    m.*member = v;
                else
                    m.*member = v.value<T>();
            }};
}

// Looks a member up by the name a data row gives. The hash is built once, on the first call, and
// reused by every test.
const Access &member(const QString &name)
{
    static const QHash<QString, Access> members{
        {QStringLiteral("InFormat"), access(&SettingsMirror::InFormat)},
        {QStringLiteral("OutFormat"), access(&SettingsMirror::OutFormat)},
        {QStringLiteral("HdOutSlow"), access(&SettingsMirror::HdOutSlow)},
        {QStringLiteral("RGBHOffset"), access(&SettingsMirror::RGBHOffset)},
        {QStringLiteral("RGBVOffset"), access(&SettingsMirror::RGBVOffset)},
        {QStringLiteral("GenlockMode"), access(&SettingsMirror::GenlockMode)},
        {QStringLiteral("InAspect"), access(&SettingsMirror::InAspect)},
        {QStringLiteral("OutAspect"), access(&SettingsMirror::OutAspect)},
        {QStringLiteral("InFraming"), access(&SettingsMirror::InFraming)},
        {QStringLiteral("OutFraming"), access(&SettingsMirror::OutFraming)},
        {QStringLiteral("PulsePhase"), access(&SettingsMirror::PulsePhase)},
        {QStringLiteral("ZoomStep"), access(&SettingsMirror::ZoomStep)},
        {QStringLiteral("HZoom"), access(&SettingsMirror::HZoom)},
        {QStringLiteral("VZoom"), access(&SettingsMirror::VZoom)},
        {QStringLiteral("ZoomLock"), access(&SettingsMirror::ZoomLock)},
        {QStringLiteral("InPanX"), access(&SettingsMirror::InPanX)},
        {QStringLiteral("InPanY"), access(&SettingsMirror::InPanY)},
        {QStringLiteral("OutPanX"), access(&SettingsMirror::OutPanX)},
        {QStringLiteral("OutPanY"), access(&SettingsMirror::OutPanY)},
        {QStringLiteral("VFilterType"), access(&SettingsMirror::VFilterType)},
        {QStringLiteral("VFilterValue"), access(&SettingsMirror::VFilterValue)},
        {QStringLiteral("HFilterType"), access(&SettingsMirror::HFilterType)},
        {QStringLiteral("HFilterValue"), access(&SettingsMirror::HFilterValue)},
        {QStringLiteral("MatteOn"), access(&SettingsMirror::MatteOn)},
        {QStringLiteral("OutWinLeft"), access(&SettingsMirror::OutWinLeft)},
        {QStringLiteral("OutWinWidth"), access(&SettingsMirror::OutWinWidth)},
        {QStringLiteral("OutWinTop"), access(&SettingsMirror::OutWinTop)},
        {QStringLiteral("OutWinHeight"), access(&SettingsMirror::OutWinHeight)},
        {QStringLiteral("StoredAdd1"), access(&SettingsMirror::StoredAdd1)},
        {QStringLiteral("InTotalHInt"), access(&SettingsMirror::InTotalHInt)},
        {QStringLiteral("InTotalVInt"), access(&SettingsMirror::InTotalVInt)},
    };
    const auto it = members.constFind(name);
    // An unknown name stops the whole run, so a misspelt member in a data row cannot pass by
    // comparing nothing.
    if (it == members.constEnd())
        qFatal("no mirror member %s", qPrintable(name));
    return *it;
}

// The source text passed to write() and columnValues(); no test here checks what is done with it.
const QString kSource = QStringLiteral("test");

} // namespace

// The slots run in declaration order after initTestCase and before cleanupTestCase; every test row
// after the first sees rows left by earlier ones, which is why each new row gets a unique name.
class TestSettingsRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void readsEmptyAndZeroColumns_data();
    void readsEmptyAndZeroColumns();
    void writeThenRead_data();
    void writeThenRead();
    void rgbTotalsAreStoredOnlyForRgbInput_data();
    void rgbTotalsAreStoredOnlyForRgbInput();
    void everyMemberSurvivesTheRoundTrip();
    void unusableValueTakesItsDefault_data();
    void unusableValueTakesItsDefault();
    void severalUnusableValuesCostOnlyThemselves();
    void missingColumnsTakeTheirDefaults();
    void noCurrentRowRaises();
    void unwritableMemberLeavesTheRowUntouched();
    void passwords_data();
    void passwords();
    void hashedPasswordForm();

private:
    // A row of `saved` named after the running test row, written with the given columns.
    Recordset savedRow(const QList<QPair<QString, QVariant>> &columns);
    // Fetches the named row afresh, so checks see what the database stored rather than what the
    // recordset still holds in memory.
    Recordset reread(const QString &name);

    // Created first and removed last, so the data directory exists for the whole life of the
    // connection.
    std::unique_ptr<TempDataDir> dir_;
    std::unique_ptr<ErrorLog> log_;
    // Built from *log_ and used to build data_, so it must outlive data_ and be outlived by log_.
    std::unique_ptr<SharedConnection> connection_;
    std::unique_ptr<DataConnection> data_;
    // Shared counter behind the "row N" names; only ever increased, so each name is new and a
    // query by name finds exactly the row just added, or none.
    int rows_ = 0;
};

// Creates the helpers in dependency order: each object after the one it takes a reference to.
void TestSettingsRecord::initTestCase()
{
    dir_ = std::make_unique<TempDataDir>();
    log_ = std::make_unique<ErrorLog>();
    connection_ = std::make_unique<SharedConnection>(*log_);
    data_ = std::make_unique<DataConnection>(*connection_);
}

// Releases in the reverse order of initTestCase, so no object is destroyed while a later one still
// refers to it.
void TestSettingsRecord::cleanupTestCase()
{
    data_.reset();
    connection_.reset();
    log_.reset();
    dir_.reset();
}

// Queries for a name not yet used, which gives an empty recordset to add to. Name is set before
// the caller's columns, so a caller cannot override it. The columns a caller leaves out stay empty
// (null) in the stored row.
Recordset TestSettingsRecord::savedRow(const QList<QPair<QString, QVariant>> &columns)
{
    // With rows_ at 2 before the call, the new row is named "row 3".
    const QString name = QStringLiteral("row %1").arg(++rows_);
    Recordset rs = data_->GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
    rs.AddNew();
    rs.setValue(QStringLiteral("Name"), name);
    for (const auto &[column, value] : columns)
        rs.setValue(column, value);
    data_->SaveRecordset(rs);
    // Returns the row as read back, so conversions made by the database are already applied.
    return reread(name);
}

Recordset TestSettingsRecord::reread(const QString &name)
{
    return data_->GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
}

// Each data row names a stored column value and the member it must give. In the rows from the
// emptyRow table the column is empty and nothing is written, so the members read from an all-empty
// row.
void TestSettingsRecord::readsEmptyAndZeroColumns_data()
{
    QTest::addColumn<QString>("column");  // empty: a row with every settings column empty
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("expected");

    // Defaults of each member read from an all-null row. OutWinWidth 720 and OutWinHeight 486
    // match the {720, 486} size the test passes to read(), which shows that the size supplies the
    // window defaults.
    const struct {
        const char *member;
        QVariant expected;
    } emptyRow[] = {
        {"InFormat", QStringLiteral("0")}, {"OutFormat", QStringLiteral("0")}, {"HdOutSlow", 0},
        {"RGBHOffset", 22}, {"RGBVOffset", 20}, {"GenlockMode", 0}, {"InAspect", 1.333},
        {"OutAspect", 1.333}, {"InFraming", 3}, {"OutFraming", 1}, {"PulsePhase", 0},
        {"ZoomStep", 100.0}, {"HZoom", 1.0}, {"VZoom", 1.0}, {"ZoomLock", QStringLiteral("1")},
        {"InPanX", 0.0}, {"InPanY", 0.0}, {"OutPanX", 0.0}, {"OutPanY", 0.0}, {"VFilterType", 1},
        {"VFilterValue", 0}, {"HFilterType", 1}, {"HFilterValue", 0}, {"MatteOn", 0.0},
        {"OutWinLeft", 0.0}, {"OutWinWidth", 720.0}, {"OutWinTop", 0.0}, {"OutWinHeight", 486.0},
        {"StoredAdd1", 1}, {"InTotalHInt", 0}, {"InTotalVInt", 0},
    };
    // One test row per member, each against the same kind of all-empty row.
    for (const auto &r : emptyRow)
        QTest::addRow("empty row: %s", r.member) << QString() << QVariant() << r.member << r.expected;

    // Columns whose 0 also reads as the default...
    QTest::newRow("Input_Framing 0") << "Input_Framing" << QVariant(0) << "InFraming" << QVariant(3);
    // A 0 in Frame_Update reads as the OutFraming default 1, just as an empty column does.
    QTest::newRow("Frame_Update 0") << "Frame_Update" << QVariant(0) << "OutFraming" << QVariant(1);
    QTest::newRow("Zoom_Val 0") << "Zoom_Val" << QVariant(0.0) << "ZoomStep" << QVariant(100.0);
    QTest::newRow("Zoom_x 0") << "Zoom_x" << QVariant(0.0) << "HZoom" << QVariant(1.0);
    QTest::newRow("Zoom_y 0") << "Zoom_y" << QVariant(0.0) << "VZoom" << QVariant(1.0);
    // ...and those whose 0 is a value.
    QTest::newRow("Input_Hor_Pos 0") << "Input_Hor_Pos" << QVariant(0) << "RGBHOffset" << QVariant(0);
    // Here 0 survives: OutWinWidth is 0, not the 720 from the size argument nor the 99 the test
    // starts with.
    QTest::newRow("Mat_wo 0") << "Mat_wo" << QVariant(0.0) << "OutWinWidth" << QVariant(0.0);
    QTest::newRow("Add_1 0") << "Add_1" << QVariant(0) << "StoredAdd1" << QVariant(0);
    QTest::newRow("VF_Type 0") << "VF_Type" << QVariant(0) << "VFilterType" << QVariant(0);
    QTest::newRow("Horizontal_Filter 2.5 kept") << "Horizontal_Filter" << QVariant(2.5) << "HFilterValue" << QVariant(2.5);
    // Numbers read into text members become their decimal text.
    QTest::newRow("Input_Format 12") << "Input_Format" << QVariant(12) << "InFormat" << QVariant("12");
    QTest::newRow("Output_Format text 20") << "Output_Format" << QVariant("20") << "OutFormat" << QVariant("20");
    QTest::newRow("Zoom_Type 0") << "Zoom_Type" << QVariant("0") << "ZoomLock" << QVariant("0");
    QTest::newRow("Pano negative") << "Pano" << QVariant(-6.5) << "OutPanX" << QVariant(-6.5);
    // The zoom factors at the ends the zoom arrows reach.
    QTest::newRow("Zoom_x 0.1") << "Zoom_x" << QVariant(0.1) << "HZoom" << QVariant(0.1);
    QTest::newRow("Zoom_x 8") << "Zoom_x" << QVariant(8.0) << "HZoom" << QVariant(8.0);
    QTest::newRow("Zoom_y 0.25") << "Zoom_y" << QVariant(0.25) << "VZoom" << QVariant(0.25);
    // A number stored in Zoom_Type reads back as its text "1", matching the text member ZoomLock.
    QTest::newRow("Zoom_type as a number") << "Zoom_Type" << QVariant(1) << "ZoomLock" << QVariant("1");
}

// Starts from a mirror whose OutWinWidth and RGBHOffset are 99, so a default, a kept 0 and a
// left-over start value each give a different result.
void TestSettingsRecord::readsEmptyAndZeroColumns()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, member);
    QFETCH(QVariant, expected);

    QList<QPair<QString, QVariant>> columns;
    // An empty column name means the data row comes from the all-empty table, so no settings
    // column is written.
    if (!column.isEmpty())
        columns.append({column, stored});
    const Recordset row = savedRow(columns);
    SettingsMirror start;
    start.OutWinWidth = 99;  // never what an empty column gives
    start.RGBHOffset = 99;
    MendedValues mended;
    // The size {720, 486} is what the window members fall back to when their columns are empty.
    const SettingsMirror read = SettingsRecord::read(row, start, {720, 486}, mended);
    QCOMPARE(::member(member).get(read), expected);
    // Empty columns and zeros are not treated as repairs: none of these rows may add a mended
    // line.
    QCOMPARE(mended.lines(), QStringList());
}

// Each row sets one member, writes the mirror, and then checks both the raw stored column and the
// value read back. An invalid `stored` means the column must be null.
void TestSettingsRecord::writeThenRead_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");  // invalid: Null
    QTest::addColumn<QVariant>("readBack");

    // write() stores InFraming 0 as 0, and read() turns that 0 into the default 3.
    QTest::newRow("InFraming 0") << "InFraming" << QVariant(0) << "Input_Framing" << QVariant(0) << QVariant(3);
    QTest::newRow("OutFraming 0") << "OutFraming" << QVariant(0) << "Frame_Update" << QVariant(0) << QVariant(1);
    QTest::newRow("ZoomStep 0") << "ZoomStep" << QVariant(0.0) << "Zoom_Val" << QVariant(0.0) << QVariant(100.0);
    // Unlike the framing members, a zoom of 0 is stored as 1.0, so the column already holds the
    // value read back.
    QTest::newRow("HZoom 0") << "HZoom" << QVariant(0.0) << "Zoom_x" << QVariant(1.0) << QVariant(1.0);
    QTest::newRow("VZoom 0") << "VZoom" << QVariant(0.0) << "Zoom_y" << QVariant(1.0) << QVariant(1.0);
    // An RGB offset of 0 is written as the default 22, while a stored 0 in Input_Hor_Pos reads
    // back as 0 (see readsEmptyAndZeroColumns).
    QTest::newRow("RGBHOffset 0") << "RGBHOffset" << QVariant(0) << "Input_Hor_Pos" << QVariant(22) << QVariant(22);
    QTest::newRow("RGBVOffset 0") << "RGBVOffset" << QVariant(0) << "Input_Ver_Pos" << QVariant(20) << QVariant(20);
    // Empty text in a filter member leaves the column null, and reading null gives the default 1.
    QTest::newRow("VFilterType empty text") << "VFilterType" << QVariant(QString()) << "VF_Type" << QVariant() << QVariant(1);
    QTest::newRow("VFilterValue no value") << "VFilterValue" << QVariant() << "Vertical_Filter" << QVariant() << QVariant(0);
    QTest::newRow("HFilterType no value") << "HFilterType" << QVariant() << "HF_Type" << QVariant() << QVariant(1);
    QTest::newRow("HFilterValue empty text") << "HFilterValue" << QVariant(QString()) << "Horizontal_Filter" << QVariant() << QVariant(0);
    QTest::newRow("HFilterValue -10") << "HFilterValue" << QVariant(-10) << "Horizontal_Filter" << QVariant(-10) << QVariant(-10);
    // Empty InFormat is written as the number 0 and read back as the text "0".
    QTest::newRow("InFormat empty") << "InFormat" << QVariant(QString()) << "Input_Format" << QVariant(0) << QVariant("0");
    QTest::newRow("OutFormat 15") << "OutFormat" << QVariant("15") << "Output_Format" << QVariant(15) << QVariant("15");
    QTest::newRow("InAspect 1.77778") << "InAspect" << QVariant(1.77778) << "Input_Aspect" << QVariant(1.77778) << QVariant(1.77778);
    QTest::newRow("ZoomLock 0") << "ZoomLock" << QVariant("0") << "Zoom_Type" << QVariant("0") << QVariant("0");
    QTest::newRow("PulsePhase 9") << "PulsePhase" << QVariant(9) << "Pulse_Phase" << QVariant(9) << QVariant(9);
}

void TestSettingsRecord::writeThenRead()
{
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, readBack);

    // Every other member keeps the default SettingsMirror value, so each row changes only the
    // member it names.
    SettingsMirror mirror;
    ::member(member).set(mirror, value);
    // Builds the row by hand rather than with savedRow, because write() must fill the columns
    // before the row is saved.
    const QString name = QStringLiteral("row %1").arg(++rows_);
    Recordset rs = data_->GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
    rs.AddNew();
    rs.setValue(QStringLiteral("Name"), name);
    SettingsRecord::write(rs, mirror, kSource);
    data_->SaveRecordset(rs);

    const Recordset row = reread(name);
    // QVariant comparison here is against the stored column as the database returned it, such as
    // 22 for RGBHOffset 0.
    if (stored.isValid())
        QCOMPARE(row.value(column), stored);
    else
        QVERIFY(row.isNull(column));
    MendedValues mended;
    // Reads into a default mirror with an empty size; none of the members these rows check depends
    // on the size.
    QCOMPARE(::member(member).get(SettingsRecord::read(row, SettingsMirror(), {}, mended)), readBack);
    QCOMPARE(mended.lines(), QStringList());
}

// Only the RGB input code "20" stores the totals in add_19 and add_20; HD, SD and text that is no
// number leave them 0.
void TestSettingsRecord::rgbTotalsAreStoredOnlyForRgbInput_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<int>("add19");
    QTest::addColumn<int>("add20");
    QTest::newRow("HD input 12") << "12" << 0 << 0;
    QTest::newRow("SD input 0") << "0" << 0 << 0;
    QTest::newRow("RGB input 20") << "20" << 1344 << 806;
    // A format that is not a number is not RGB, so no totals are stored for it.
    QTest::newRow("not a number") << "RGB" << 0 << 0;
}

// Checks columnValues() without a database: it returns the (column, value) pairs that write()
// would store.
void TestSettingsRecord::rgbTotalsAreStoredOnlyForRgbInput()
{
    QFETCH(QString, inFormat);
    QFETCH(int, add19);
    QFETCH(int, add20);

    SettingsMirror mirror;
    mirror.InFormat = inFormat;
    mirror.InTotalHInt = 1344;
    mirror.InTotalVInt = 806;
    // Both totals are set to nonzero values in every case, so a 0 result can only come from the
    // input format.
    const auto values = SettingsRecord::columnValues(mirror, kSource);
    QVariant stored19, stored20;
    // The lowercase add_19 and add_20 are the names this list uses; a column absent from it leaves
    // its QVariant invalid.
    for (const auto &[column, value] : values) {
        if (column == QLatin1String("add_19"))
            stored19 = value;
        if (column == QLatin1String("add_20"))
            stored20 = value;
    }
    // toInt() of an invalid QVariant is 0, so a 0 case holds whether the column is left out of the
    // list or written as 0.
    QCOMPARE(stored19.toInt(), add19);
    QCOMPARE(stored20.toInt(), add20);
}

// Every member gets a value different from its default, so the whole-mirror comparison catches any
// member that write() drops or read() does not fill.
void TestSettingsRecord::everyMemberSurvivesTheRoundTrip()
{
    // InFormat "20" is needed here, because the totals are only stored for that input (see
    // rgbTotalsAreStoredOnlyForRgbInput).
    SettingsMirror m;
    m.InFormat = QStringLiteral("20");
    m.OutFormat = QStringLiteral("13");
    m.HdOutSlow = 1;
    m.RGBHOffset = 23;
    m.RGBVOffset = 21;
    m.GenlockMode = 2;
    m.InAspect = 1.25;
    m.OutAspect = 1.77778;
    m.InFraming = 2;
    m.OutFraming = 3;
    m.PulsePhase = 7;
    m.ZoomStep = 250;
    m.HZoom = 1.5;
    m.VZoom = 1.75;
    m.ZoomLock = QStringLiteral("0");
    m.InPanX = -12;
    m.InPanY = 14;
    m.OutPanX = 16;
    m.OutPanY = -18;
    m.VFilterType = 3;
    m.VFilterValue = -4;
    m.HFilterType = 2;
    m.HFilterValue = 5;
    m.MatteOn = 1;
    m.OutWinLeft = 8;
    m.OutWinWidth = 1904;
    m.OutWinTop = 6;
    m.OutWinHeight = 1070;
    m.StoredAdd1 = 4;
    m.InTotalHInt = 1344;
    m.InTotalVInt = 806;

    // Written by hand like writeThenRead, so write() fills every column before the save.
    const QString name = QStringLiteral("row %1").arg(++rows_);
    Recordset rs = data_->GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {name});
    rs.AddNew();
    rs.setValue(QStringLiteral("Name"), name);
    SettingsRecord::write(rs, m, kSource);
    data_->SaveRecordset(rs);
    MendedValues mended;
    // Compares whole mirrors with SettingsMirror's operator==, and needs no mended lines, because
    // every value was within range.
    QCOMPARE(SettingsRecord::read(reread(name), SettingsMirror(), {}, mended), m);
    QCOMPARE(mended.lines(), QStringList());
}

// Each row stores one value that read() cannot use. The member must then get its default, and
// exactly one mended line must say why, in the given words.
void TestSettingsRecord::unusableValueTakesItsDefault_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("line");

    // The lambda keeps each case on one line of column, stored value, member, expected value and
    // message.
    const auto row = [](const char *name, const char *column, const QVariant &stored, const char *member,
                        const QVariant &expected, const QString &line) {
        QTest::newRow(name) << column << stored << member << expected << line;
    };
    row("text in a 16-bit column", "Genlock", "abc", "GenlockMode", 0, R"(Genlock "abc" is not a number: 0 is used.)");
    // 70000 does not fit in 16 bits, so HdOutSlow takes 0 and the message gives the range -32768
    // to 32767.
    row("beyond 16 bits", "Add_2", 70000, "HdOutSlow", 0, "Add_2 70000 lies outside -32768 to 32767: 0 is used.");
    row("below 16 bits", "Input_Framing", -40000, "InFraming", 3,
        "Input_Framing -40000 lies outside -32768 to 32767: 3 is used.");
    row("half a number", "Add_19", "12x", "InTotalHInt", 0, R"(Add_19 "12x" is not a number: 0 is used.)");
    row("text in a double column", "Pani", "xyz", "InPanX", 0.0, R"(Pani "xyz" is not a number: 0 is used.)");
    row("Inf", "Scani", std::numeric_limits<double>::infinity(), "InPanY", 0.0,
        "Scani Inf is not a finite number: 0 is used.");
    row("NaN spelt out", "Scano", "NaN", "OutPanY", 0.0, R"(Scano "NaN" is not a number: 0 is used.)");
    // Binary data is described by its length, not shown. OutWinWidth falls back to the 720 from
    // the size argument that the test passes.
    row("binary data", "Mat_wo", QByteArray("\x01\x02\x03\x04", 4), "OutWinWidth", 720.0,
        "Mat_wo (4 bytes of binary data) is not a number: 720 is used.");
    // A megabyte of text is quoted as its first 60 characters followed by an ellipsis, which keeps
    // the mended line short.
    row("a megabyte of text in a format column", "Input_Format", QString(1 << 20, QLatin1Char('x')), "InFormat", "0",
        QStringLiteral("Input_Format \"%1\u2026\" is not a number: 0 is used.").arg(QString(60, QLatin1Char('x'))));
    // An infinite format code gets its own "not a finite number" message, and the text member
    // takes "0".
    row("Inf as a format code", "Output_Format", -std::numeric_limits<double>::infinity(), "OutFormat", "0",
        "Output_Format -Inf is not a finite number: 0 is used.");
    row("zoom lock that is no lock", "Zoom_Type", "yes", "ZoomLock", "1",
        R"(Zoom_Type "yes" is neither 0 nor 1: 1 is used.)");
    // A number in Zoom_Type is quoted as text ("2"), because the lock is kept as text.
    row("zoom lock of 2", "Zoom_Type", 2, "ZoomLock", "1", R"(Zoom_Type "2" is neither 0 nor 1: 1 is used.)");
    // The filter members keep the stored value with its own type, but it must be a number the
    // filter buttons and the blocks can use.
    row("text in a filter type", "VF_Type", "Roll-Off", "VFilterType", 1,
        R"(VF_Type "Roll-Off" is not a number: 1 is used.)");
    // 2^40 is far beyond 16 bits. The message prints the whole number, and VFilterValue takes 0.
    row("filter strength beyond 16 bits", "Vertical_Filter", qint64(1) << 40, "VFilterValue", 0,
        "Vertical_Filter 1099511627776 lies outside -32768 to 32767: 0 is used.");
    // Zoom factors only where the zoom arrows can take them.
    row("horizontal zoom below 0.1", "Zoom_x", -3, "HZoom", 1.0, "Zoom_x -3 lies outside 0.1 to 8: 1 is used.");
    // The horizontal zoom must lie in 0.1 to 8; 10 is replaced by 1.
    row("horizontal zoom beyond 8", "Zoom_x", 10, "HZoom", 1.0, "Zoom_x 10 lies outside 0.1 to 8: 1 is used.");
    // The vertical range starts at 0.25, not 0.1, so 0.2 is refused here even though 0.2 would be
    // a valid horizontal zoom.
    row("vertical zoom below 0.25", "Zoom_y", 0.2, "VZoom", 1.0, "Zoom_y 0.2 lies outside 0.25 to 8: 1 is used.");
    row("vertical zoom negative", "Zoom_y", -2, "VZoom", 1.0, "Zoom_y -2 lies outside 0.25 to 8: 1 is used.");
    row("zoom as text", "Zoom_x", "wide", "HZoom", 1.0, R"(Zoom_x "wide" is not a number: 1 is used.)");
}

// Pano is always stored as 5.5 next to the bad column, to show that one unusable value does not
// stop the columns read after it.
void TestSettingsRecord::unusableValueTakesItsDefault()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, member);
    QFETCH(QVariant, expected);
    QFETCH(QString, line);
    const Recordset row = savedRow({{column, stored}, {QStringLiteral("Pano"), 5.5}});
    // The start value 77 differs from every expected default, so the member's result cannot come
    // from the mirror passed in.
    SettingsMirror start;
    ::member(member).set(start, QVariant(77));  // never a default
    MendedValues mended;
    const SettingsMirror read = SettingsRecord::read(row, start, {720, 486}, mended);
    QCOMPARE(::member(member).get(read), expected);
    // Exactly one line: the good Pano value adds none.
    QCOMPARE(mended.lines(), QStringList{line});
    QCOMPARE(read.OutPanX, 5.5);
}

// Mixes usable and unusable columns in one row. Each bad column costs only its own member and adds
// one line, and the good ones are kept.
void TestSettingsRecord::severalUnusableValuesCostOnlyThemselves()
{
    // Mat_wo is left out on purpose, so OutWinWidth is null and comes from the size argument.
    const Recordset row = savedRow({{"Input_Format", 12},
                                    {"Add_2", 70000},
                                    {"Genlock", 2},
                                    {"Pani", "xyz"},
                                    {"Scani", 36.5},
                                    {"Zoom_x", 2.5},
                                    {"Zoom_y", -2},
                                    {"VF_Type", "Peak"},
                                    {"Mat_ho", 400}});
    MendedValues mended;
    // The size {1920, 1080} supplies the window defaults in this test.
    const SettingsMirror read = SettingsRecord::read(row, SettingsMirror(), {1920, 1080}, mended);
    QCOMPARE(read.InFormat, QStringLiteral("12"));
    QCOMPARE(read.GenlockMode, 2);
    QCOMPARE(read.InPanY, 36.5);
    QCOMPARE(read.HZoom, 2.5);
    QCOMPARE(read.OutWinHeight, 400.0);
    // 1920 comes from the size argument, since Mat_wo was never written. A null column takes its
    // default without a mended line.
    QCOMPARE(read.OutWinWidth, 1920.0);
    // The four members from here on are the ones replaced; each matches one of the four expected
    // lines below.
    QCOMPARE(read.HdOutSlow, 0);
    QCOMPARE(read.InPanX, 0.0);
    QCOMPARE(read.VZoom, 1.0);
    QCOMPARE(read.VFilterType, QVariant(1));
    // In the order the columns are read.
    QCOMPARE(mended.lines(), (QStringList{"Add_2 70000 lies outside -32768 to 32767: 0 is used.",
                                          R"(Zoom_y -2 lies outside 0.25 to 8: 1 is used.)",
                                          R"(Pani "xyz" is not a number: 0 is used.)",
                                          R"(VF_Type "Peak" is not a number: 1 is used.)"}));
}

void TestSettingsRecord::missingColumnsTakeTheirDefaults()
{
    // A table of an older layout: what it has is read, each column it lacks is its default.
    const Recordset row = data_->GetRecordset(
        QStringLiteral("SELECT Name, Pani, Zoom_x FROM saved WHERE Name = ?"),
        {savedRow({{"Pani", 12.0}, {"Zoom_x", 2.0}}).value(QStringLiteral("Name"))});
    // Selecting only Name, Pani and Zoom_x yields a recordset without the other columns, unlike a
    // null column in a full row.
    MendedValues mended;
    // The empty size is enough, because no window member is checked here.
    const SettingsMirror read = SettingsRecord::read(row, SettingsMirror(), {}, mended);
    QCOMPARE(read.InPanX, 12.0);
    QCOMPARE(read.HZoom, 2.0);
    QCOMPARE(read.InFraming, 3);
    QCOMPARE(read.ZoomLock, QStringLiteral("1"));
    // Each column absent from the recordset adds its own "is missing from the table" line. The
    // count fixes how many columns read() looks for besides the two present.
    QCOMPARE(mended.lines().size(), 29);
    QVERIFY(mended.lines().contains(QStringLiteral("Input_Framing is missing from the table: 3 is used.")));
    QVERIFY(mended.lines().contains(QStringLiteral("Zoom_Type is missing from the table: 1 is used.")));
}

// A query for a name never saved gives a recordset with no current row, which read() must refuse
// by raising an AppError.
void TestSettingsRecord::noCurrentRowRaises()
{
    const Recordset none = reread(QStringLiteral("nobody"));
    SettingsMirror start;
    start.InPanX = 3;
    MendedValues mended;
    // read() raises before it returns, so the assignment never runs and start keeps its earlier
    // value.
    const AppError e = errorOf([&] { start = SettingsRecord::read(none, start, {}, mended); });
    QVERIFY(e.number() != 0);
    QCOMPARE(start.InPanX, 3.0);
    // Nothing is added to mended before the failure.
    QVERIFY(mended.isEmpty());
}

// A value that cannot be stored makes write() raise, and leaves the recordset without pending
// changes, so no part of the mirror is half written.
void TestSettingsRecord::unwritableMemberLeavesTheRowUntouched()
{
    // savedRow gives a row already in the table, so hasPendingChanges starts false.
    Recordset rs = savedRow({});
    SettingsMirror mirror;
    mirror.InFormat = QStringLiteral("20");
    mirror.InTotalHInt = 40000;  // a total no 16-bit column holds
    // With InFormat "20" the total 40000 must go into add_19, and it does not fit in 16 bits: the
    // error is number 6 and names the field.
    const AppError e = errorOf([&] { SettingsRecord::write(rs, mirror, kSource); });
    QCOMPARE(e.number(), 6);
    QVERIFY2(e.description().endsWith(QLatin1String(" in field add_19")), qPrintable(e.description()));
    QVERIFY(!rs.hasPendingChanges());

    // The same total with another input is not stored at all, so it does no harm.
    mirror.InFormat = QStringLiteral("12");
    // With InFormat "12" the totals are not written (see rgbTotalsAreStoredOnlyForRgbInput), so
    // the same mirror now writes without error.
    SettingsRecord::write(rs, mirror, kSource);
    // toInt() of an empty column is also 0, so this holds whether write() left Add_19 empty or put
    // 0 there.
    QCOMPARE(rs.value(QStringLiteral("Add_19")).toInt(), 0);
}

// Pairs a stored password with a typed one and the expected match. Hashed forms, known hashes made
// elsewhere, plain stored text and malformed hashed forms are all covered.
void TestSettingsRecord::passwords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    // Hashed once, while the data is built, so the four rows below check one stored form against
    // different typed text.
    const QString hashed = SettingsRecord::hashPassword(QStringLiteral("Open Sesame"));
    QTest::newRow("hashed, same text") << hashed << "Open Sesame" << true;
    QTest::newRow("hashed, other case") << hashed << "open sesame" << false;
    QTest::newRow("hashed, prefix") << hashed << "Open" << false;
    QTest::newRow("hashed, empty") << hashed << "" << false;
    // Known answer: PBKDF2-HMAC-SHA256("secret", "saltsaltsaltsalt", 1000 rounds).
    QTest::newRow("stored elsewhere")
        << "$pbkdf2-sha256$1000$c2FsdHNhbHRzYWx0c2FsdA$dClvKSmj66n6MdMWNv3Go4mvH1Ym2WIGiJvquqa+mfE"
        << "secret" << true;
    QTest::newRow("stored elsewhere, non-ASCII")
        << "$pbkdf2-sha256$1000$c2FsdHNhbHRzYWx0c2FsdA$spkZ4Zt5p+4SOxaUdJZLFV1SydUU4bl6xsD7X/EWXKo"
        << QStringLiteral("Gr\u00fc\u00dfe") << true;
    // A stored value without the hashed form is compared as plain text, and case counts, as the
    // next row shows.
    QTest::newRow("plain old value") << "Secret" << "Secret" << true;
    QTest::newRow("plain old value, other case") << "Secret" << "secret" << false;
    // The scheme marker alone, with no rounds, salt or hash, matches nothing, not even itself
    // typed in.
    QTest::newRow("marker without parts") << "$pbkdf2-sha256$" << "$pbkdf2-sha256$" << false;
    // "!" is not Base64, so the salt cannot be decoded and the check fails rather than raising.
    QTest::newRow("bad salt")
        << "$pbkdf2-sha256$1000$!!!$dClvKSmj66n6MdMWNv3Go4mvH1Ym2WIGiJvquqa+mfE" << "secret" << false;
    // Same salt and hash as the known answer, but with an enormous round count; passwordMatches
    // must return false for it.
    QTest::newRow("cost beyond reason")
        << "$pbkdf2-sha256$2000000000$c2FsdHNhbHRzYWx0c2FsdA$dClvKSmj66n6MdMWNv3Go4mvH1Ym2WIGiJvquqa+mfE"
        << "secret" << false;
}

// passwordMatches takes the typed text first and the stored form second.
void TestSettingsRecord::passwords()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(SettingsRecord::passwordMatches(typed, stored), matches);
}

// Checks the layout of a fresh hash: scheme name, 100000 rounds, a 16-byte salt and a 32-byte
// hash, all in Base64 between '$' signs.
void TestSettingsRecord::hashedPasswordForm()
{
    // The space and the "!" lie outside the Base64 alphabet and the scheme's name, so a clear
    // copy of the password could show nowhere in a true stored form, whatever the salt drawn.
    const QString typed = QStringLiteral("pw !");
    const QString first = SettingsRecord::hashPassword(typed);
    const QString second = SettingsRecord::hashPassword(typed);
    // The leading '$' makes the first field empty, so the four parts give five fields.
    const QStringList fields = first.split(QLatin1Char('$'));
    QCOMPARE(fields.size(), 5);
    QCOMPARE(fields.at(0), QString());
    QCOMPARE(fields.at(1), QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(fields.at(2), QStringLiteral("100000"));
    // AbortOnBase64DecodingErrors makes decoding fail on any character outside the alphabet, and
    // the result then tests false in the checks below.
    const auto options = QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(fields.at(3).toLatin1(), options);
    const auto hash = QByteArray::fromBase64Encoding(fields.at(4).toLatin1(), options);
    QVERIFY2(salt && salt.decoded.size() == 16, qPrintable(first));
    // 32 bytes is the length of a SHA-256 output.
    QVERIFY2(hash && hash.decoded.size() == 32, qPrintable(first));
    QVERIFY2(!first.contains(QLatin1Char(' ')) && !first.contains(QLatin1Char('!')), qPrintable(first));
    // Two hashes of the same text differ only because each draws its own salt.
    QVERIFY(first != second);  // a fresh salt every time
    QVERIFY(SettingsRecord::passwordMatches(typed, first));
    QVERIFY(SettingsRecord::isHashedPassword(first));
    // Plain text is not taken for a hashed form; this is how a stored value is told apart from a
    // password saved in the clear.
    QVERIFY(!SettingsRecord::isHashedPassword(typed));
}

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "tst_storage_settingsrecord.moc"
