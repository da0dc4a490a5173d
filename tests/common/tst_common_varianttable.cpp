/*
 * Checks VariantTable, a table of QVariant cells whose dimensions SetBounds takes as a flat list
 * of lower and upper bound pairs. Cells start empty and read as zero through the Numbers helpers.
 * Indices may be numbers or numeric text, and an index outside the bounds or without a number
 * raises an AppError on both reading and writing. SetBounds empties every cell and refuses lists
 * that are empty, odd, inverted or too long.
 */
#include "common/AppError.h"
#include "common/Numbers.h"
#include "common/VariantTable.h"

#include <QTest>

using namespace jvane;

class TestVariantTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsStartEmptyAndReadAsZero();
    void storesIntegersDoublesAndText();
    void textIndexCountsAsItsNumber();
    void indexOutsideBoundsRaises_data();
    void indexOutsideBoundsRaises();
    void setBoundsClearsEveryCell();
    void badBoundsRaise_data();
    void badBoundsRaise();
};

void TestVariantTable::cellsStartEmptyAndReadAsZero()
{
    VariantTable t;
    // Four pairs give four dimensions, 0..10, 0..9, 0..2 and 1..8, so lowerBound(3) is 1 and
    // upperBound(0) is 10.
    t.SetBounds({0, 10, 0, 9, 0, 2, 1, 8});
    const QVariant cell = t.GetValue({3, 4, 1, 5});
    QVERIFY(isEmptyValue(cell));
    QCOMPARE(toInt16(cell), qint16(0));
    QCOMPARE(toDouble(cell), 0.0);
    // Empty compares as 0: "Empty >= 1" is false, "Empty <= 3" is true.
    QVERIFY(!(toDouble(cell) >= 1));
    QVERIFY(toDouble(cell) <= 3);
    QCOMPARE(t.filledCount(), 0);
    QCOMPARE(t.dimensions(), 4);
    QCOMPARE(t.lowerBound(3), 1);
    QCOMPARE(t.upperBound(0), 10);
}

void TestVariantTable::storesIntegersDoublesAndText()
{
    VariantTable t;
    t.SetBounds({0, 2, 0, 1});
    t.SetValue({0, 0}, QStringLiteral("Fit V"));
    t.SetValue({1, 0}, qint16(-160));
    t.SetValue({2, 1}, 1.77778);
    QCOMPARE(t.GetValue({0, 0}).toString(), QStringLiteral("Fit V"));
    QCOMPARE(toInt16(t.GetValue({1, 0})), qint16(-160));
    QCOMPARE(t.get(2, 1).toDouble(), 1.77778);
    // filledCount counts only cells that were written, so three SetValue calls give 3.
    QCOMPARE(t.filledCount(), 3);
}

void TestVariantTable::textIndexCountsAsItsNumber()
{
    VariantTable t;
    t.SetBounds({0, 20, 0, 20});
    t.SetValue({10, QStringLiteral("12")}, 1);
    QCOMPARE(t.GetValue({10, 12}).toInt(), 1);
    // " 12" with a leading space still reads as 12, so text indices are turned into numbers rather
    // than matched as text.
    QCOMPARE(t.GetValue({QStringLiteral("10"), QStringLiteral(" 12")}).toInt(), 1);
}

void TestVariantTable::indexOutsideBoundsRaises_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<int>("error");
    QTest::newRow("below lower") << QVariant(-1) << QVariant(0) << int(errc::SubscriptOutOfRange);
    QTest::newRow("above upper") << QVariant(0) << QVariant(10) << int(errc::SubscriptOutOfRange);
    // "10" is refused just like 10 because text becomes its number before the bound check, while
    // "x" has no number and gives TypeMismatch instead.
    QTest::newRow("text above upper") << QVariant(0) << QVariant(QStringLiteral("10")) << int(errc::SubscriptOutOfRange);
    QTest::newRow("not a number") << QVariant(0) << QVariant(QStringLiteral("x")) << int(errc::TypeMismatch);
}

void TestVariantTable::indexOutsideBoundsRaises()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(int, error);
    VariantTable t;
    t.SetBounds({0, 2, 0, 9});
    // Pass 0 reads and pass 1 writes, so both paths must refuse the same index with the same error
    // number.
    for (int write = 0; write < 2; ++write) {
        try {
            if (write)
                t.SetValue({first, second}, 1);
            else
                t.GetValue({first, second});
            QFAIL("an index outside the bounds was accepted");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), error);
        }
    }
    // Wrong number of indices
    QVERIFY_THROWS_EXCEPTION(AppError, t.GetValue({0}));
    // None of the refused writes left a value behind.
    QCOMPARE(t.filledCount(), 0);
}

void TestVariantTable::setBoundsClearsEveryCell()
{
    VariantTable t;
    t.SetBounds({1, 3});
    t.SetValue({2}, 5);
    t.SetBounds({1, 3});
    QVERIFY(!t.GetValue({2}).isValid());
}

void TestVariantTable::badBoundsRaise_data()
{
    QTest::addColumn<QList<int>>("pairs");
    QTest::newRow("none") << QList<int>{};
    QTest::newRow("odd count") << QList<int>{0, 1, 2};
    QTest::newRow("lower above upper") << QList<int>{3, 1};
    // Twenty-two zeros make eleven pairs of 0..0, each valid on its own, so the number of
    // dimensions is what is refused.
    QTest::newRow("eleven dimensions") << QList<int>(22, 0);
}

void TestVariantTable::badBoundsRaise()
{
    QFETCH(QList<int>, pairs);
    VariantTable t;
    QVERIFY_THROWS_EXCEPTION(AppError, t.SetBounds(pairs));
}

QTEST_GUILESS_MAIN(TestVariantTable)
#include "tst_common_varianttable.moc"
