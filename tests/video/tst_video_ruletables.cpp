/*
 * Fills the built-in rule tables once and checks them against known cells: filled-cell counts and
 * subscript bounds, example genlock and automatic-framing cells, whole rows and columns that must
 * stay empty, the type and range of framing cells, the errors raised for bad subscripts, and the
 * pattern names. Every slot reads the one tables_ member that initTestCase fills, and none writes
 * to it, so the reading slots may run in any order once initTestCase has run.
 */
#include "common/AppError.h"
#include "common/Numbers.h"
#include "video/BuiltInTables.h"
#include "video/RuleTables.h"

#include <QTest>

using namespace jvane;

namespace {

// Standard codes whose rows and columns hold no rule in the genlock table and in both framing
// tables. The genlock check also adds RGB (20), while the framing check treats 20 as empty only as
// an output.
const QList<int> NoCells = {3, 11, 16};   // 480p, 1035i-60, 1080p-25

} // namespace

class TestRuleTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadFillsEveryTable();
    void genlockExamples_data();
    void genlockExamples();
    void genlockNeverForStandardsWithoutRules();
    void autoFramingExamples_data();
    void autoFramingExamples();
    void autoFramingCellsAreFramingCodes();
    void readsWithCodesOutsideTheTablesRaise();
    void patternList();

private:
    // Kept for the whole run, so the tables are built once rather than once for each slot.
    BuiltInTables tables_;
};

void TestRuleTables::initTestCase()
{
    FillBuiltInTables(tables_);
}

void TestRuleTables::loadFillsEveryTable()
{
    // These are counts of non-empty cells. A rule added to or lost from FillBuiltInTables fails
    // here even when no example row touches it.
    QCOMPARE(tables_.PatternList.filledCount(), 10);
    QCOMPARE(tables_.ConvTypeTable.filledCount(), 720);
    QCOMPARE(tables_.ConvTypeList.filledCount(), 6);
    QCOMPARE(tables_.GenlockTable.filledCount(), 122);
    QCOMPARE(tables_.InFramingTable.filledCount(), 118);
    QCOMPARE(tables_.OutFramingTable.filledCount(), 129);
    // Genlock subscripts go in, out, clock, in framing, out framing. So clock (dimension 2) tops
    // out at 1, and in framing (dimension 3) starts at 1, as the framing codes do.
    QCOMPARE(tables_.GenlockTable.dimensions(), 5);
    QCOMPARE(tables_.GenlockTable.upperBound(2), 1);
    QCOMPARE(tables_.GenlockTable.lowerBound(3), 1);
    QCOMPARE(tables_.OutFramingTable.upperBound(1), 20);
    QCOMPARE(tables_.InFramingTable.lowerBound(2), 1);
}

void TestRuleTables::genlockExamples_data()
{
    // In the rows, clock 0 is the regular clock and 1 the slow one, and framing 1 is Field, 2
    // Frame and 3 3/2, as the row names read. For example, 625 to 1080i-50 with Field on both
    // sides is allowed at clock 0 but not at clock 1.
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("inFraming");
    QTest::addColumn<int>("outFraming");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("525 to 1080i-60, same framing") << 0 << 10 << 1 << 2 << 2 << true;
    QTest::newRow("525 to 1080i-60, Field to Frame") << 0 << 10 << 0 << 1 << 2 << false;
    QTest::newRow("720p to 525, 3/2 to 3/2") << 12 << 0 << 0 << 3 << 3 << true;
    QTest::newRow("525 to 625/OS, 3/2 to Frame") << 0 << 1 << 0 << 3 << 2 << true;
    QTest::newRow("525 to 625/OS, Frame to Frame") << 0 << 1 << 0 << 2 << 2 << false;
    QTest::newRow("525 to 625/OS, 3/2 to Field") << 0 << 1 << 1 << 3 << 1 << false;
    QTest::newRow("1080i-60 to 1080p-24, 3/2 to Field") << 10 << 13 << 1 << 3 << 1 << true;
    QTest::newRow("625/OS to 720p, Frame to 3/2") << 1 << 12 << 1 << 2 << 3 << true;
    QTest::newRow("625/OS to 625/OS, Field") << 1 << 1 << 0 << 1 << 1 << true;
    QTest::newRow("625/OS to 625/OS, 3/2") << 1 << 1 << 0 << 3 << 3 << false;
    QTest::newRow("625 to 625/OS") << 2 << 1 << 0 << 2 << 2 << false;
    QTest::newRow("625/OS to 625") << 1 << 2 << 0 << 2 << 2 << false;
    QTest::newRow("625 to 1080i-50, regular clock") << 2 << 15 << 0 << 1 << 1 << true;
    QTest::newRow("625 to 1080i-50, slow clock") << 2 << 15 << 1 << 1 << 1 << false;
    QTest::newRow("1080i-50 to 1080i-50, regular, Field") << 15 << 15 << 0 << 1 << 1 << true;
    QTest::newRow("1080i-50 to 1080i-50, slow") << 15 << 15 << 1 << 1 << 1 << false;
    QTest::newRow("1080i-50 to 625, slow clock") << 15 << 2 << 1 << 2 << 2 << true;
    QTest::newRow("1080p-24 to 1080p-24sf, Field to Frame") << 13 << 14 << 1 << 1 << 2 << true;
    QTest::newRow("1080p-24sf to 525, Frame to 3/2") << 14 << 0 << 0 << 2 << 3 << true;
    QTest::newRow("1080p-24sf to 525, Field to 3/2") << 14 << 0 << 0 << 1 << 3 << false;
}

void TestRuleTables::genlockExamples()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, clock);
    QFETCH(int, inFraming);
    QFETCH(int, outFraming);
    QFETCH(bool, allowed);
    // The reader passes the output code as text.
    const QVariant cell = tables_.GenlockTable.GetValue({in, QString::number(out), clock, inFraming, outFraming});
    // The two checks work together: an allowed cell must hold exactly GenlockInputVideo and a
    // refused one must be empty, so a cell holding any other value fails either way.
    QCOMPARE(toInt16(cell) == GenlockInputVideo, allowed);
    QCOMPARE(isEmptyValue(cell), !allowed);
}

void TestRuleTables::genlockNeverForStandardsWithoutRules()
{
    // RGB (20) has no genlock rule on either side, on top of the NoCells codes.
    const QList<int> never = NoCells + QList<int>{20};
    for (int a : never)
        for (int b = 0; b <= 20; ++b)
            for (int clock = 0; clock <= 1; ++clock)
                for (int fi = 1; fi <= 3; ++fi)
                    for (int fo = 1; fo <= 3; ++fo) {
                        // Each code is tried against every code 0 to 20, as input and as output,
                        // with both clocks and all nine framing pairs. That includes codes such as
                        // 5 that name no standard. These subscripts go in as numbers rather than
                        // text.
                        QVERIFY(isEmptyValue(tables_.GenlockTable.GetValue({a, b, clock, fi, fo})));
                        QVERIFY(isEmptyValue(tables_.GenlockTable.GetValue({b, a, clock, fi, fo})));
                    }
}

void TestRuleTables::autoFramingExamples_data()
{
    QTest::addColumn<bool>("outTable");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("value");   // 0: no rule
    QTest::newRow("out: 1080p-24 Field to 525 gives 3/2") << true << 13 << 0 << 1 << 3;
    QTest::newRow("in: 525 to 1080p-24 Field gives 3/2") << false << 0 << 13 << 1 << 3;
    QTest::newRow("in: 525 to 625/OS Frame gives Frame") << false << 0 << 1 << 2 << 2;
    QTest::newRow("out: 525 Frame to 625/OS has no rule") << true << 0 << 1 << 2 << 0;
    QTest::newRow("out: 525 3/2 to 625/OS gives Frame") << true << 0 << 1 << 3 << 2;
    QTest::newRow("out: 625/OS Frame to 1080i-60 gives 3/2") << true << 1 << 10 << 2 << 3;
    QTest::newRow("out: 625/OS 3/2 has no rule") << true << 1 << 10 << 3 << 0;
    QTest::newRow("out: 525 3/2 to 1080p-24sf gives Frame") << true << 0 << 14 << 3 << 2;
    QTest::newRow("out: RGB Frame to 1080p-24 gives Field") << true << 20 << 13 << 2 << 1;
    QTest::newRow("out: RGB Field has no rule") << true << 20 << 13 << 1 << 0;
    QTest::newRow("in: 625 to 1080i-60 3/2 gives Frame") << false << 2 << 10 << 3 << 2;
    QTest::newRow("in: 1080i-50 to 525 3/2 gives Frame") << false << 15 << 0 << 3 << 2;
    QTest::newRow("in: 1080p-24sf to 1080p-24 Field gives Frame") << false << 14 << 13 << 1 << 2;
    QTest::newRow("in: RGB to 1080p-24 Field gives Frame") << false << 20 << 13 << 1 << 2;
}

void TestRuleTables::autoFramingExamples()
{
    QFETCH(bool, outTable);
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, framing);
    QFETCH(int, value);
    const VariantTable &t = outTable ? tables_.OutFramingTable : tables_.InFramingTable;
    // The output code goes in as text, as in genlockExamples. An empty cell reads as 0 through
    // toInt16, so rows whose value is 0 also pass the first compare.
    const QVariant cell = t.GetValue({in, QString::number(out), framing});
    QCOMPARE(int(toInt16(cell)), value);
    QCOMPARE(isEmptyValue(cell), value == 0);
}

void TestRuleTables::autoFramingCellsAreFramingCodes()
{
    for (const VariantTable *t : {&tables_.OutFramingTable, &tables_.InFramingTable}) {
        for (int in = 0; in <= 20; ++in) {
            for (int out = 0; out <= 20; ++out) {
                for (int f = 1; f <= 3; ++f) {
                    const QVariant cell = t->GetValue({in, out, f});
                    // An input of 20 is not listed here because RGB input can carry a framing rule
                    // (see the RGB rows of autoFramingExamples), but RGB output has none.
                    if (NoCells.contains(in) || NoCells.contains(out) || out == 20) {
                        QVERIFY(isEmptyValue(cell));
                    } else if (!isEmptyValue(cell)) {
                        // Filled cells are stored as short integers holding a framing code from 1
                        // to 3.
                        QCOMPARE(cell.typeId(), int(QMetaType::Short));
                        QVERIFY(toInt16(cell) >= 1 && toInt16(cell) <= 3);
                    }
                }
            }
        }
    }
}

void TestRuleTables::readsWithCodesOutsideTheTablesRaise()
{
    // These are three ways out of range: 21 above the upper bound, -1 below the lower, and the
    // text "25", which converts to a number and is then out of range. So text subscripts end in
    // the same error as numbers.
    for (const QVariant &code : {QVariant(21), QVariant(-1), QVariant(QStringLiteral("25"))}) {
        try {
            tables_.GenlockTable.GetValue({0, code, 0, 1, 1});
            QFAIL("no error for a code outside the table");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), errc::SubscriptOutOfRange);
        }
    }
    try {
        // Text that is no number fails with TypeMismatch rather than SubscriptOutOfRange.
        tables_.OutFramingTable.GetValue({0, QStringLiteral("PAL"), 1});
        QFAIL("no error for a code that is no number");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), errc::TypeMismatch);
    }
}

void TestRuleTables::patternList()
{
    const VariantTable &t = tables_.PatternList;
    // The pattern list is one-dimensional and indexed 0 to 9, and its ten names are compared in
    // index order.
    QCOMPARE(t.dimensions(), 1);
    QCOMPARE(t.lowerBound(0), 0);
    QCOMPARE(t.upperBound(0), 9);
    QStringList names;
    for (int i = 0; i <= 9; ++i)
        names << t.get(i).toString();
    QCOMPARE(names, (QStringList{"100% Color Bars", "75% Color Bars", "Gray Bars", "Black", "Cross hairs",
                                 "Color ramp", "H+V sweeps", "3/2 color flash", "Slow V scroll", "Test Pattern"}));
}

// Runs the private slots without a GUI application. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRuleTables)
#include "tst_video_ruletables.moc"
