/*
 * Checks ScrollBarModel's value rules and which handler each kind of move fires. The Recorded
 * fixture builds a bar whose Min (720) lies above its Max (-720) and logs every run of its change
 * and scroll handlers with the value it saw. Arrows, pages, direct sets, drags and range changes
 * are driven through that bar, and the logs are compared against the moves that should report a
 * change, a scroll, or nothing. Errors from setValue and setMax are caught with errorOf and
 * checked by number.
 */
#include "common/AppError.h"
#include "geometry/ScrollBarModel.h"
#include "support/ErrorOf.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// A pan bar as the panel designs it, counting its handlers' runs and the values they saw.
struct Recorded {
    // The arguments are the name, Min 720, Max -720, then 2 and 10, which the rows below use as
    // the small and large steps: an arrow from 0 toward Max gives -2, and a page from 100 gives
    // 90.
    Recorded() : bar(QStringLiteral("HScroll2"), 720, -720, 2, 10)
    {
        // The handlers read Value() when they run, so each log holds the value after the move.
        bar.setChangeHandler([this] { changes += bar.Value(); });
        bar.setScrollHandler([this] { scrolls += bar.Value(); });
    }
    ScrollBarModel bar;
    QList<int> changes;
    QList<int> scrolls;
};

} // namespace

class TestScrollBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void operatorMovesTowardMaxOrMin_data();
    void operatorMovesTowardMaxOrMin();
    void changeRunsOnlyOnARealChange();
    void valueIsA16BitInteger_data();
    void valueIsA16BitInteger();
    void dragScrollsThenChangesOnce();
    void dragBackToTheStartChangesNothing();
    void rangeChangeClampsSilently();
};

void TestScrollBar::operatorMovesTowardMaxOrMin_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("towardMax");
    QTest::addColumn<bool>("page");
    QTest::addColumn<int>("expected");
    // Min 720 at the left end, Max -720 at the right end: the right arrow counts down.
    QTest::newRow("right arrow") << 0 << true << false << -2;
    QTest::newRow("left arrow") << 0 << false << false << 2;
    // A page toward Max subtracts the large step: 100 - 10 = 90.
    QTest::newRow("page right") << 100 << true << true << 90;
    // At Max an arrow would reach -722, so the bar stays at -720 and the change log stays empty.
    QTest::newRow("right arrow at Max stays") << -720 << true << false << -720;
    // A page toward Min from 715 would reach 725 and is clamped to Min 720.
    QTest::newRow("page stops at Min") << 715 << false << true << 720;
}

void TestScrollBar::operatorMovesTowardMaxOrMin()
{
    QFETCH(int, start);
    QFETCH(bool, towardMax);
    QFETCH(bool, page);
    QFETCH(int, expected);
    Recorded r;
    r.bar.setValue(start);
    // setValue(start) fires the change handler itself, so the log is cleared before the move under
    // test.
    r.changes.clear();
    if (page)
        r.bar.page(towardMax);
    else
        r.bar.arrow(towardMax);
    QCOMPARE(int(r.bar.Value()), expected);
    // An unmoved bar logs nothing, and a moved bar logs its new value exactly once.
    QCOMPARE(r.changes, expected == start ? QList<int>{} : QList<int>{expected});
}

void TestScrollBar::changeRunsOnlyOnARealChange()
{
    Recorded r;
    r.bar.setValue(7);
    r.bar.setValue(7);
    r.bar.setValue(6.5);  // rounds half to even: 6
    r.bar.setValue(5.5);  // 6 again: no change
    // The repeated 7, and the 5.5 that rounds back to 6, add nothing, because a change is reported
    // only when the rounded value differs.
    QCOMPARE(r.changes, (QList<int>{7, 6}));
    // runChange fires the handler even without a move, logging the current 6 again; none of these
    // calls touches the scroll handler.
    r.bar.runChange();
    QCOMPARE(r.changes, (QList<int>{7, 6, 6}));
    QVERIFY(r.scrolls.isEmpty());
}

void TestScrollBar::valueIsA16BitInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("error");
    // 40000 and -32769 lie outside the 16-bit range and give Overflow. 721 and -721 fit in 16 bits
    // but lie outside Min..Max and give InvalidPropertyValue.
    QTest::newRow("beyond 16 bits") << 40000.0 << int(errc::Overflow);
    QTest::newRow("below 16 bits") << -32769.0 << int(errc::Overflow);
    QTest::newRow("outside the range") << 721.0 << ScrollBarModel::InvalidPropertyValue;
    QTest::newRow("beyond Max") << -721.0 << ScrollBarModel::InvalidPropertyValue;
    QTest::newRow("Min itself") << 720.0 << 0;
    QTest::newRow("Max itself") << -720.0 << 0;
}

void TestScrollBar::valueIsA16BitInteger()
{
    QFETCH(double, value);
    QFETCH(int, error);
    Recorded r;
    r.bar.setValue(10);
    r.changes.clear();
    // errorOf runs the call and returns the error it raised; the number is 0 when nothing was
    // raised, as the Min and Max rows expect.
    const AppError e = errorOf([&] { r.bar.setValue(value); });
    QCOMPARE(int(e.number()), error);
    if (error != 0) {
        // A rejected value leaves the bar at 10 and runs no handler.
        QCOMPARE(int(r.bar.Value()), 10);
        QVERIFY(r.changes.isEmpty());
        if (error == ScrollBarModel::InvalidPropertyValue)
            QCOMPARE(e.description(), QStringLiteral("Invalid property value"));
    } else {
        QCOMPARE(r.changes, QList<int>{int(value)});
    }
}

void TestScrollBar::dragScrollsThenChangesOnce()
{
    Recorded r;
    r.bar.beginDrag();
    for (int v : {5, 9, 9, 14})
        r.bar.dragTo(v);
    // During a drag only the scroll handler runs, and only on a real move, so the repeated 9 is
    // logged once.
    QCOMPARE(r.scrolls, (QList<int>{5, 9, 14}));
    QVERIFY(r.changes.isEmpty());
    r.bar.endDrag();
    // endDrag reports one change, carrying the final value.
    QCOMPARE(r.changes, QList<int>{14});
    QVERIFY(!r.bar.dragging());
}

void TestScrollBar::dragBackToTheStartChangesNothing()
{
    Recorded r;
    r.bar.beginDrag();
    r.bar.dragTo(30);
    r.bar.dragTo(0);
    r.bar.endDrag();
    QCOMPARE(r.scrolls, (QList<int>{30, 0}));
    // The drag ends on the value it began with, 0, so endDrag reports no change even though two
    // scrolls ran.
    QVERIFY(r.changes.isEmpty());
}

void TestScrollBar::rangeChangeClampsSilently()
{
    // This bar has Min 0 below Max 958, with steps 1 and 10.
    ScrollBarModel bar(QStringLiteral("HMatLeft"), 0, 958, 1, 10);
    int changes = 0;
    bar.setChangeHandler([&] { ++changes; });
    bar.setValue(600);
    changes = 0;
    // Lowering Max below the value 600 pulls the value to 358 without running the change handler.
    bar.setMax(358);
    QCOMPARE(int(bar.Value()), 358);
    // setRange reverses the bar to Min 720 above Max -720; 358 lies inside that range and stays.
    bar.setRange(720, -720);
    QCOMPARE(int(bar.Min()), 720);
    QCOMPARE(int(bar.Max()), -720);
    QCOMPARE(int(bar.Value()), 358);
    QCOMPARE(changes, 0);
    // 70000 overflows 16 bits, and the failed setMax leaves the previous Max of -720 in place.
    QCOMPARE(int(errorOf([&] { bar.setMax(70000); }).number()), int(errc::Overflow));
    QCOMPARE(int(bar.Max()), -720);
}

QTEST_GUILESS_MAIN(TestScrollBar)
#include "tst_geometry_scrollbar.moc"
