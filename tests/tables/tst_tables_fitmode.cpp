/*
 * Checks the fit-mode table that FillConvTypeTable builds. It is a four-dimensional table indexed
 * by input class, output class, fit mode and value position 1 to 8, and readFitModeValues reads it
 * eight values at a time. expectedTable expands a compact notation of its own into one map entry
 * per (input, output, mode) key. everyKeyMatchesTheExpectedTable compares the whole key range
 * against that map and requires keys absent from it to be empty. Other tests cover reads outside
 * the bounds, a fit mode given as text, the list from FillConvTypeList and fitModeIndex; init
 * refills the table before each test.
 */
#include "common/AppError.h"
#include "common/Numbers.h"
#include "common/VariantTable.h"
#include "tables/FitModeTables.h"

#include <QMap>
#include <QTest>

#include <tuple>

using namespace jvane;

// Registered so that keysRead_data can hold whole value sets in a column.
Q_DECLARE_METATYPE(FitModeValues)

namespace {

using Key = std::tuple<int, int, int>;

// Comma-separated integers, with blanks trimmed and empty parts dropped: "6, 7, 10" gives {6, 7,
// 10}; a part that is not a number reads as 0.
QList<int> numbers(const QString &text)
{
    QList<int> list;
    for (const QString &n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(n.trimmed().toInt());
    return list;
}

// The expected table in a compact notation of its own: "inputs / outputs / modes" blocks, separated by
// ";", then the eight values; read independently of the program's encoding.
QMap<Key, FitModeValues> expectedTable()
{
    // Each row gives the keys, then the values they share. For example, "6 / 0, 1 / 0; 7 / 0, 2 /
    // 0" expands to (6,0,0), (6,1,0), (7,0,0) and (7,2,0), all four mapped to -240 0 0 0 0.75 1
    // 1.33333 1.77778.
    const char *const rows[][2] = {
        {"0, 1, 2 / 0, 1, 2 / 0, 1, 2", "0 0 0 0 1 1 1.77778 1.77778"},
        {"0, 1, 2 / 6 / 0", "0 0 240 0 1.33333 1 1.77778 1.33333"},
        {"0, 1, 2 / 6 / 1", "0 0 0 0 1.01 1.33333 1.77778 1.33333"},
        {"0, 1, 2 / 6 / 2", "0 -59 0 0 1.01 1 1.77778 1.33333"},
        {"0, 1 / 7 / 0", "0 1 240 0 1.33333 1 1.77778 1.33333"},
        {"2 / 7 / 0", "0 1 240 0 1.33333 1 1.7778 1.33333"},
        {"0, 1, 2 / 7 / 1", "0 1 0 0 1 1.33333 1.77778 1.33333"},
        {"0, 1, 2 / 7 / 2", "0 -69 0 0 1 1.012 1.77778 1.33333"},
        {"6 / 0, 1 / 0; 7 / 0, 2 / 0", "-240 0 0 0 0.75 1 1.33333 1.77778"},
        {"6 / 2 / 0", "-160 0 0 0 0.75 1 1.33333 1.77778"},
        {"7 / 1 / 0", "-240 0 0 0 0.75 1 1.33333 1.7778"},
        {"6, 7 / 0, 1, 2 / 1", "0 0 0 0 1 0.75 1.33333 1.77778"},
        {"6 / 0, 1, 2 / 2", "0 0 0 61 1 1 1.33333 1.77778"},
        {"7 / 0, 1, 2 / 2; 10 / 2 / 2", "0 0 0 72 1 1 1.33333 1.77778"},
        {"6, 7, 10 / 6, 7 / 0, 1, 2", "0 0 0 0 1 1 1.33333 1.33333"},
        {"10 / 0, 1 / 0, 1, 2; 10 / 2 / 0, 1", "0 0 0 0 1 1 1.33333 1.77778"},
    };
    QMap<Key, FitModeValues> table;
    for (const auto &row : rows) {
        // Split on single spaces into the eight values, which are given to the struct in its field
        // order.
        const QStringList v = QString::fromLatin1(row[1]).split(QLatin1Char(' '));
        const FitModeValues values{v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                                   v[4].toDouble(), v[5].toDouble(), v[6].toDouble(), v[7].toDouble()};
        // Each ';' block is the product of three lists, so one block may stand for many keys.
        for (const QString &block : QString::fromLatin1(row[0]).split(QLatin1Char(';'))) {
            const QStringList parts = block.split(QLatin1Char('/'));
            for (int in : numbers(parts[0]))
                for (int out : numbers(parts[1]))
                    for (int mode : numbers(parts[2])) {
                        const Key key{in, out, mode};
                        // A key listed twice stops the whole test program, so two overlapping rows
                        // cannot quietly disagree.
                        if (table.contains(key))
                            qFatal("a key is listed twice");
                        table.insert(key, values);
                    }
        }
    }
    return table;
}

// The eight values as text, written with numberText, for failure messages.
QByteArray describe(const FitModeValues &v)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(numberText(v.OutPanX), numberText(v.OutPanY), numberText(v.InPanX), numberText(v.InPanY),
             numberText(v.ConvZoom), numberText(v.ConvVScale), numberText(v.InAspect), numberText(v.OutAspect))
        .toLatin1();
}

} // namespace

class TestFitModeTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void boundsAndCellCount();
    void keysRead_data();
    void keysRead();
    void everyKeyMatchesTheExpectedTable();
    void fitModeAsTextAddressesTheSameCell();
    void readOutsideBoundsRaises_data();
    void readOutsideBoundsRaises();
    void fitModeList();
    void fitModeNames_data();
    void fitModeNames();

private:
    // Rebuilt from empty by init() before each test.
    VariantTable table_;
};

void TestFitModeTables::init()
{
    table_ = VariantTable();
    FillConvTypeTable(table_);
}

void TestFitModeTables::boundsAndCellCount()
{
    // Bounds of 0–10, 0–9, 0–2 and 1–8 give 11 × 10 × 3 × 8 = 2640 cells; the 720 filled cells are
    // 90 keys of eight values each, the same 90 that the expected table lists.
    QCOMPARE(table_.dimensions(), 4);
    const QList<int> bounds{table_.lowerBound(0), table_.upperBound(0), table_.lowerBound(1), table_.upperBound(1),
                            table_.lowerBound(2), table_.upperBound(2), table_.lowerBound(3), table_.upperBound(3)};
    QCOMPARE(bounds, (QList<int>{0, 10, 0, 9, 0, 2, 1, 8}));
    QCOMPARE(table_.filledCount(), 720);
    // Pans are 16-bit integers, the factors and aspects doubles.
    for (int p = 1; p <= 8; ++p)
        QCOMPARE(table_.GetValue({6, 2, 0, p}).typeId(), p <= 4 ? int(QMetaType::Short) : int(QMetaType::Double));
}

void TestFitModeTables::keysRead_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("mode");
    QTest::addColumn<FitModeValues>("expected");
    // Spot checks of single keys. The last three rows are keys inside the bounds with nothing
    // filled; they read as a default FitModeValues{} instead of failing.
    QTest::newRow("1080 to 1080, Fit V") << 0 << 0 << 0 << FitModeValues{0, 0, 0, 0, 1, 1, 1.77778, 1.77778};
    QTest::newRow("525 to 720p, Fit V: -160") << 6 << 2 << 0 << FitModeValues{-160, 0, 0, 0, 0.75, 1, 1.33333, 1.77778};
    QTest::newRow("625 to 720p, Fit V: -240 kept") << 7 << 2 << 0 << FitModeValues{-240, 0, 0, 0, 0.75, 1, 1.33333, 1.77778};
    QTest::newRow("625 to 1035i, Fit V: 1.7778") << 7 << 1 << 0 << FitModeValues{-240, 0, 0, 0, 0.75, 1, 1.33333, 1.7778};
    QTest::newRow("625 to 1080, Fit V") << 7 << 0 << 0 << FitModeValues{-240, 0, 0, 0, 0.75, 1, 1.33333, 1.77778};
    QTest::newRow("720p to 625, Fit V: 1.7778, 240") << 2 << 7 << 0 << FitModeValues{0, 1, 240, 0, 1.33333, 1, 1.7778, 1.33333};
    QTest::newRow("720p to 525, Fit V: 240 kept") << 2 << 6 << 0 << FitModeValues{0, 0, 240, 0, 1.33333, 1, 1.77778, 1.33333};
    QTest::newRow("1080 to 525, Fit H & V") << 0 << 6 << 1 << FitModeValues{0, 0, 0, 0, 1.01, 1.33333, 1.77778, 1.33333};
    QTest::newRow("1035i to 625, Fit H") << 1 << 7 << 2 << FitModeValues{0, -69, 0, 0, 1, 1.012, 1.77778, 1.33333};
    QTest::newRow("1080 to 625, Fit H & V: out y 1") << 0 << 7 << 1 << FitModeValues{0, 1, 0, 0, 1, 1.33333, 1.77778, 1.33333};
    QTest::newRow("RGB to 720p, Fit H: 72") << 10 << 2 << 2 << FitModeValues{0, 0, 0, 72, 1, 1, 1.33333, 1.77778};
    QTest::newRow("RGB to 1035i, Fit H: 0") << 10 << 1 << 2 << FitModeValues{0, 0, 0, 0, 1, 1, 1.33333, 1.77778};
    QTest::newRow("525 to 1080, Fit H: 61") << 6 << 0 << 2 << FitModeValues{0, 0, 0, 61, 1, 1, 1.33333, 1.77778};
    QTest::newRow("480p in reads zeros") << 9 << 0 << 0 << FitModeValues{};
    QTest::newRow("480p out reads zeros") << 0 << 9 << 1 << FitModeValues{};
    QTest::newRow("class never given reads zeros") << 3 << 6 << 2 << FitModeValues{};
}

void TestFitModeTables::keysRead()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, mode);
    QFETCH(FitModeValues, expected);
    const FitModeValues actual = readFitModeValues(table_, in, out, mode);
    // Exact: a literal reads back as the very double it was written as.
    QVERIFY2(actual == expected, describe(actual).constData());
}

void TestFitModeTables::everyKeyMatchesTheExpectedTable()
{
    const QMap<Key, FitModeValues> expected = expectedTable();
    QCOMPARE(expected.size(), 90);
    // All 11 × 10 × 3 = 330 keys: 90 must match their expected values, and the other 240 must be
    // empty at every position.
    for (int in = 0; in <= 10; ++in) {
        for (int out = 0; out <= 9; ++out) {
            for (int mode = 0; mode <= 2; ++mode) {
                const Key key{in, out, mode};
                const QByteArray where = QByteArray::number(in) + ' ' + QByteArray::number(out) + ' '
                                         + QByteArray::number(mode);
                if (expected.contains(key)) {
                    const FitModeValues actual = readFitModeValues(table_, in, out, mode);
                    QVERIFY2(actual == expected.value(key), where + ": " + describe(actual));
                } else {
                    // Checked cell by cell with GetValue and isEmptyValue, because
                    // readFitModeValues would give default values here and hide whether the cells
                    // are unfilled.
                    for (int p = 1; p <= 8; ++p)
                        QVERIFY2(isEmptyValue(table_.GetValue({in, out, mode, p})), where.constData());
                }
            }
        }
    }
}

void TestFitModeTables::fitModeAsTextAddressesTheSameCell()
{
    // The fit-mode change keeps the index as text.
    QVERIFY(readFitModeValues(table_, 0, 6, QStringLiteral("2")) == readFitModeValues(table_, 0, 6, 2));
    // Key (0, 6, 2) falls in the row "0, 1, 2 / 6 / 2", whose second value, OutPanY, is -59.
    QCOMPARE(readFitModeValues(table_, 0, 6, QStringLiteral("2")).OutPanY, -59.0);
}

void TestFitModeTables::readOutsideBoundsRaises_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<int>("error");
    // Output 10 is past the upper bound 9, input 11 past 10, -1 below 0, and mode "3" past 2. Text
    // that is not a number fails as a type mismatch, so the mode text is taken as a number and not
    // looked up as a name.
    QTest::newRow("RGB output, class 10") << 0 << 10 << QVariant(0) << int(errc::SubscriptOutOfRange);
    QTest::newRow("input class 11") << 11 << 0 << QVariant(0) << int(errc::SubscriptOutOfRange);
    QTest::newRow("negative class") << -1 << 0 << QVariant(0) << int(errc::SubscriptOutOfRange);
    QTest::newRow("fit mode 3") << 0 << 0 << QVariant(QStringLiteral("3")) << int(errc::SubscriptOutOfRange);
    QTest::newRow("fit mode not a number") << 0 << 0 << QVariant(QStringLiteral("Fit V")) << int(errc::TypeMismatch);
}

void TestFitModeTables::readOutsideBoundsRaises()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QVariant, mode);
    QFETCH(int, error);
    // A read that returns fails the row; only an AppError is caught, and its number must match.
    try {
        readFitModeValues(table_, in, out, mode);
        QFAIL("the read did not fail");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

void TestFitModeTables::fitModeList()
{
    VariantTable list;
    FillConvTypeList(list);
    // A 3 × 2 list of six cells, one row per fit mode, with the name in column 0 and a label in
    // column 1.
    QCOMPARE(list.dimensions(), 2);
    QCOMPARE(list.upperBound(0), 2);
    QCOMPARE(list.upperBound(1), 1);
    QCOMPARE(list.filledCount(), 6);
    const QStringList rows{list.get(0, 0).toString() + '|' + list.get(0, 1).toString(),
                           list.get(1, 0).toString() + '|' + list.get(1, 1).toString(),
                           list.get(2, 0).toString() + '|' + list.get(2, 1).toString()};
    QCOMPARE(rows, (QStringList{"Fit V|4:3", "Fit H & V|Anamorphic", "Fit H|Letter Box"}));
}

void TestFitModeTables::fitModeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("Fit V") << "Fit V" << 0;
    QTest::newRow("Fit H & V") << "Fit H & V" << 1;
    QTest::newRow("Fit H") << "Fit H" << 2;
    // Only the exact names match: a label, another case or an empty string give no index, shown
    // here as -1.
    QTest::newRow("label is not a name") << "Anamorphic" << -1;
    QTest::newRow("case matters") << "fit v" << -1;
    QTest::newRow("empty, as after a zoom reset") << "" << -1;
}

void TestFitModeTables::fitModeNames()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(fitModeIndex(name).value_or(-1), index);
}

// No widgets are used, so the GUI-less QCoreApplication that this macro creates is enough.
QTEST_GUILESS_MAIN(TestFitModeTables)
#include "tst_tables_fitmode.moc"
