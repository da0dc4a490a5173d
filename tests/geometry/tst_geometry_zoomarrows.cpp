/*
 * Tests the zoom arrows and the re-centring they run: the centring offset each zoom gives, which
 * pan side ends up moved, the single command block a step sends, and steps that are trimmed,
 * refused or never started. ArrowRig sets the input and output aspects, both zoom factors, the
 * lock and the zoom step, turns the factors into wire values and forgets that setup, so each test
 * sees only what its click does. Every test drives the rig's controls and then reads back the
 * mirrored state, the geometry display and what the fake host recorded as exchanges and errors.
 */
#include "common/Numbers.h"
#include "geometry/ControlsRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;
using Arrow = geometry::ZoomArrows::Arrow;

namespace {

// The rig with the SD input and HD output aspects and the zoom factors made wire values.
struct ArrowRig : ControlsRig {
    // The zoom step is in thousandths of a factor: 100 moves a factor by 0.1, so factor 1 becomes
    // 1.1. forget() has to run last, after ZoomToWire, or the checks would also count what the
    // setup recorded.
    ArrowRig(double h, double v, double zoomStep, const char *lock)
    {
        state.mirror.InAspect = 1.33333;
        state.mirror.OutAspect = 1.77778;
        state.mirror.HZoom = h;
        state.mirror.VZoom = v;
        state.mirror.ZoomLock = QString::fromLatin1(lock);
        controls.zoomStep().ZoomVal().setValue(zoomStep);
        geometry.ZoomToWire();
        forget();
    }
    void click(Arrow arrow) { controls.arrows().Click(arrow); }
    // The flags and the window as every way out of an arrow leaves them.
    void verifyRestored()
    {
        // Every arrow test ends with this check, whether the click stepped, was refused or failed,
        // so each way out must clear the batch flag, enable the window again and release the busy
        // pointer.
        QCOMPARE(state.BatchUpdate, 0);
        QVERIFY(host.windowEnabled);
        QVERIFY(!host.pointerBusy);
    }
};

} // namespace

class TestZoomArrows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void centringOffsetByZoom_data();
    void centringOffsetByZoom();
    void offsetIsEvenFromHalves_data();
    void offsetIsEvenFromHalves();
    void verticalZoomTakesTheAspects();
    void recentringFromTheOutputSideEndsThere();
    void recentringLeavesAnOtherSideThatIsOnTarget();
    void lockedStepRecentresAndSendsOneBlock();
    void trimsShortenTheStep_data();
    void trimsShortenTheStep();
    void failedEntryTestSendsNothing_data();
    void failedEntryTestSendsNothing();
    void refusedStepStillRecentresAndSends();
    void lockNeitherZeroNorOneStepsNothing_data();
    void lockNeitherZeroNorOneStepsNothing();
    void overrunOfABarIsOneBoxAndTheSideStays();
    void storedStepOutsideTheBarIsMendedOnce_data();
    void storedStepOutsideTheBarIsMendedOnce();
};

void TestZoomArrows::centringOffsetByZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("inPan");
    QTest::addColumn<double>("outPan");
    // Input 720 wide, output 1920; both targets 100 across. Zooming in moves the input pan,
    // zooming out the output pan; the other side goes back to its target.
    QTest::newRow("2") << 2.0 << 180.0 << 280.0 << 100.0;
    QTest::newRow("1.5") << 1.5 << 120.0 << 220.0 << 100.0;
    QTest::newRow("1.1") << 1.1 << 34.0 << 134.0 << 100.0;
    QTest::newRow("1") << 1.0 << 0.0 << 100.0 << 100.0;
    QTest::newRow("0.5") << 0.5 << 480.0 << 100.0 << -380.0;
    QTest::newRow("0.1 capped at the input width") << 0.1 << 720.0 << 100.0 << -620.0;
}

void TestZoomArrows::centringOffsetByZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, offset);
    QFETCH(double, inPan);
    QFETCH(double, outPan);
    ControlsRig rig;
    GeometryState &g = rig.geometry.geometryState();
    g.InPanTargetX = 100;
    g.OutPanTargetX = 100;
    rig.state.ConvZoom = zoom;
    // With the batch flag held, re-centring sends nothing of its own, which is why the exchange
    // list must stay empty below.
    rig.state.BatchUpdate = 1; // as inside the arrows
    rig.controls.recentring().horizontal();
    QCOMPARE(g.CentreOffsetX, offset);
    QCOMPARE(rig.state.mirror.InPanX, inPan);
    QCOMPARE(rig.state.mirror.OutPanX, outPan);
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(g.PanSideToggled, 0);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestZoomArrows::offsetIsEvenFromHalves_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("offset");
    // At zoom 2 a size of 50 leaves t = 12.5, 54 leaves 13.5: halves go to even, odd adds one.
    QTest::newRow("12.5") << 50.0 << 12.0;
    QTest::newRow("13.5") << 54.0 << 14.0;
    QTest::newRow("60.75") << 243.0 << 62.0;
}

void TestZoomArrows::offsetIsEvenFromHalves()
{
    QFETCH(double, size);
    QFETCH(double, offset);
    // At zoom 2 the raw offset is size / 4: 243 gives 60.75, which rounds to 61; 61 is odd, so the
    // result is 62.
    QCOMPARE(geometry::centreOffset(size, 0, 2.0), offset);
}

void TestZoomArrows::verticalZoomTakesTheAspects()
{
    ControlsRig rig;
    rig.state.mirror.InAspect = 1.33333;
    rig.state.mirror.OutAspect = 1.77778;
    rig.geometry.geometryState().InPanTargetY = 10;
    rig.state.ConvZoom = 1;
    rig.state.ConvVScale = 1;
    rig.state.BatchUpdate = 1;
    rig.controls.recentring().vertical();
    // z = 1.77778 / 1.33333 on 486 lines: t = 60.75..., 61 is odd.
    QCOMPARE(rig.geometry.geometryState().CentreOffsetY, 62.0);
    // The input pan is the target 10 plus the offset 62.
    QCOMPARE(rig.state.mirror.InPanY, 72.0);

    // The other way round the output shrinks, with no bound on the offset.
    ControlsRig out;
    out.setRaster(720, 486, 720, 486);
    out.state.mirror.InAspect = 1.77778;
    out.state.mirror.OutAspect = 1.33333;
    out.geometry.geometryState().OutPanTargetY = 0;
    out.state.ConvZoom = 1;
    out.state.ConvVScale = 0.75;
    out.state.BatchUpdate = 1;
    out.controls.recentring().vertical();
    QCOMPARE(out.geometry.geometryState().CentreOffsetY, 62.0);
    // The output pan is the target 0 minus the offset, so it goes negative.
    QCOMPARE(out.state.mirror.OutPanY, -62.0);
}

void TestZoomArrows::recentringFromTheOutputSideEndsThere()
{
    ControlsRig rig;
    // Switching to the output side first shows that re-centring leaves the operator on the side
    // they chose.
    rig.geometry.cmdOutInPan_Click();
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    GeometryState &g = rig.geometry.geometryState();
    g.InPanTargetX = 20;
    g.OutPanTargetX = -300; // the stored output pan (0) differs from it
    rig.state.ConvZoom = 2;
    rig.state.BatchUpdate = 1;
    rig.controls.recentring().horizontal();
    // 20 plus the zoom 2 offset of 180. The output pan is then set back to its target even though
    // the output side is the one shown.
    QCOMPARE(rig.state.mirror.InPanX, 200.0);
    QCOMPARE(rig.state.mirror.OutPanX, -300.0);
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    QCOMPARE(rig.geometry.HScroll2().Value(), -300);
    // The doubled ampersand puts a literal & into the Qt button caption instead of marking a
    // shortcut key.
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(g.PanSideToggled, 0);
}

void TestZoomArrows::recentringLeavesAnOtherSideThatIsOnTarget()
{
    ControlsRig rig;
    rig.state.mirror.OutPanX = 50;
    rig.geometry.geometryState().OutPanTargetX = 50;
    rig.state.ConvZoom = 1.5;
    rig.state.BatchUpdate = 1;
    int panRuns = 0;
    // Counts each panChanged signal, so an extra bar write or a switch of sides would show up as
    // more than one.
    QObject::connect(&rig.geometry.display(), &GeometryDisplay::panChanged, [&panRuns] { ++panRuns; });
    rig.controls.recentring().horizontal();
    // One bar write, on the input side, and no switch of sides (which would repaint them).
    QCOMPARE(panRuns, 1);
    // 120 is the zoom 1.5 offset from the first table, so the input target adds nothing here. The
    // output pan stays at 50 because it already matches its target.
    QCOMPARE(rig.state.mirror.InPanX, 120.0);
    QCOMPARE(rig.state.mirror.OutPanX, 50.0);
}

void TestZoomArrows::lockedStepRecentresAndSendsOneBlock()
{
    // Lock "1" moves both factors together: a step of 100 takes H and V from 1 to 1.1. Since V / H
    // stays 1, vscale in the block is 1. All the values go out in one Do block, and PrevHZoom
    // keeps the factor from before the step.
    ArrowRig rig(1, 1, 100, "1");
    rig.click(Arrow::HZPL);
    QCOMPARE(rig.host.exchanges,
             (QList<Exchange>{{QStringLiteral("Do/{conv.zoom=1.1;conv.vscale=1;in.x=28;in.y=78;out.x=-6;out.y=0;}!"), 0, 1}}));
    const ZoomDisplay &d = rig.geometry.display().zoom;
    QCOMPARE(d.lblzx, QStringLiteral("1.1"));
    QCOMPARE(d.lblzy, QStringLiteral("1.1"));
    QCOMPARE(d.lblHZoom, QStringLiteral("1.1"));
    QCOMPARE(rig.geometry.geometryState().PrevHZoom, 1.0);
    QCOMPARE(rig.state.RestoreStatusColor, 1);
    rig.verifyRestored();
}

void TestZoomArrows::trimsShortenTheStep_data()
{
    QTest::addColumn<int>("arrow");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("zoomStep");
    QTest::addColumn<int>("trimmed");
    QTest::addColumn<double>("newV");
    QTest::addColumn<QString>("readout");
    // In the first row, 7.9 plus a step of 0.5 would pass 8, so the step is cut to 0.1 and V lands
    // on 8. The shortened step is then stored in the bar, in the mirrored ZoomStep and in the
    // label, which shows it divided by 1000.
    QTest::newRow("VZPL to 8") << int(Arrow::VZPL) << 1.0 << 7.9 << 500 << 100 << 8.0 << "8";
    QTest::newRow("VZPL works on the scale") << int(Arrow::VZPL) << 2.0 << 7.5 << 300 << 250 << 7.75 << "7.75";
    QTest::newRow("VZML") << int(Arrow::VZML) << 2.0 << 1.0 << 500 << 375 << 0.625 << "0.625";
}

void TestZoomArrows::trimsShortenTheStep()
{
    QFETCH(int, arrow);
    QFETCH(double, h);
    QFETCH(double, v);
    QFETCH(int, zoomStep);
    QFETCH(int, trimmed);
    QFETCH(double, newV);
    QFETCH(QString, readout);
    ArrowRig rig(h, v, zoomStep, "0");
    rig.click(Arrow(arrow));
    QCOMPARE(rig.controls.zoomStep().ZoomVal().Value(), trimmed);
    QCOMPARE(rig.state.mirror.ZoomStep, double(trimmed));
    QCOMPARE(rig.controls.zoomStep().lblZoomVal(), numberText(trimmed / 1000.0));
    QCOMPARE(rig.state.mirror.VZoom, newV);
    // With the lock at "0", a vertical arrow leaves the horizontal factor alone.
    QCOMPARE(rig.state.mirror.HZoom, h);
    QCOMPARE(rig.geometry.display().zoom.lblzy, readout);
    QCOMPARE(rig.host.exchanges.size(), 1);
    rig.verifyRestored();
}

void TestZoomArrows::failedEntryTestSendsNothing_data()
{
    QTest::addColumn<int>("arrow");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("v");
    // Each row starts V at or beyond a vertical bound, whichever arrow is clicked. The click then
    // moves neither factor, sends nothing, and still restores the flags.
    QTest::newRow("HZML at V 0.25") << int(Arrow::HZML) << 3.0 << 0.25;
    QTest::newRow("VZML at V 0.254") << int(Arrow::VZML) << 1.0 << 0.254;
    QTest::newRow("HZPL at V 7.96") << int(Arrow::HZPL) << 0.5 << 7.96;
}

void TestZoomArrows::failedEntryTestSendsNothing()
{
    QFETCH(int, arrow);
    QFETCH(double, h);
    QFETCH(double, v);
    ArrowRig rig(h, v, 100, "0");
    rig.click(Arrow(arrow));
    QCOMPARE(rig.state.mirror.HZoom, h);
    QCOMPARE(rig.state.mirror.VZoom, v);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    rig.verifyRestored();
}

void TestZoomArrows::refusedStepStillRecentresAndSends()
{
    // H 0.3 - 0.1 would pass below the vertical arrow's 0.25: both factors go back.
    ArrowRig rig(0.3, 1, 100, "1");
    rig.click(Arrow::VZML);
    QCOMPARE(rig.state.mirror.HZoom, 0.3);
    QCOMPARE(rig.state.mirror.VZoom, 1.0);
    QCOMPARE(rig.host.lines().size(), 1);
    QVERIFY(rig.host.lines().first().startsWith(QStringLiteral("Do/{conv.zoom=0.3;conv.vscale=3.33333333333333;")));

    // The horizontal arrow's limit is 0.1, so H and V 0.3 both reach 0.2.
    ArrowRig low(0.3, 0.3, 100, "1");
    low.click(Arrow::HZML);
    // Written as 0.3 − 0.1 so that the comparison matches the floating-point result of the step
    // exactly.
    QCOMPARE(low.state.mirror.HZoom, 0.3 - 0.1);
    QCOMPARE(low.state.mirror.VZoom, 0.3 - 0.1);

    // Alone, the horizontal factor is put back from 8.05 to 7.95 and still re-centred.
    ArrowRig high(7.95, 1, 100, "0");
    high.click(Arrow::HZPL);
    QCOMPARE(high.state.mirror.HZoom, 7.95);
    QCOMPARE(high.geometry.display().zoom.lblzx, QStringLiteral("7.95"));
    QCOMPARE(high.host.lines().size(), 1);
    QVERIFY(high.host.lines().first().startsWith(QStringLiteral("Do/{conv.zoom=7.95;")));
    high.verifyRestored();
}

void TestZoomArrows::lockNeitherZeroNorOneStepsNothing_data()
{
    QTest::addColumn<QString>("lock");
    // Any lock value other than "0" or "1" steps nothing and reports no error, yet the click still
    // sends one exchange.
    QTest::newRow("2") << "2";
    QTest::newRow("not a number") << "X";
}

void TestZoomArrows::lockNeitherZeroNorOneStepsNothing()
{
    QFETCH(QString, lock);
    ArrowRig rig(1.5, 1.5, 100, lock.toLatin1().constData());
    rig.click(Arrow::HZPL);
    QCOMPARE(rig.state.mirror.HZoom, 1.5);
    QCOMPARE(rig.state.mirror.VZoom, 1.5);
    QCOMPARE(rig.host.exchanges.size(), 1);
    QVERIFY(rig.host.errors.isEmpty());
    rig.verifyRestored();
}

void TestZoomArrows::overrunOfABarIsOneBoxAndTheSideStays()
{
    // 1.9 plus a step of 0.1 reaches zoom 2, whose offset of 180 on a target of 700 gives an input
    // pan of 880.
    ArrowRig rig(1.9, 1.9, 100, "0");
    rig.geometry.cmdOutInPan_Click();
    rig.geometry.geometryState().InPanTargetX = 700;
    rig.forget();
    rig.click(Arrow::HZPL);
    // Zoom 2 puts the input pan at 700 + 180, beyond the bar's 720.
    QCOMPARE(rig.host.errors.size(), 1);
    // The overrun becomes exactly one error and nothing is sent. The output side, its caption and
    // the toggle count are all left as they were.
    QCOMPARE(rig.host.errors.first().number(), 380);
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(rig.geometry.geometryState().PanSideToggled, 0);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    rig.verifyRestored();
    // The pan bars send again at once: no batch was left behind.
    rig.geometry.VScroll2().setValue(5);
    QCOMPARE(rig.host.lines(), QStringList{"out.y=5;"});
}

void TestZoomArrows::storedStepOutsideTheBarIsMendedOnce_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("mended");
    // The bounds 1 and 1000 count as inside, while 1000.4 and 0.4 are mended, so the range check
    // is applied to the stored value exactly as it is. NaN is mended too.
    QTest::newRow("1000") << 1000.0 << false;
    QTest::newRow("1") << 1.0 << false;
    QTest::newRow("1000.4") << 1000.4 << true;
    QTest::newRow("0.4") << 0.4 << true;
    QTest::newRow("-3") << -3.0 << true;
    QTest::newRow("5000") << 5000.0 << true;
    QTest::newRow("not a number") << qQNaN() << true;
}

// A zoom step from a setting file or the database that ZoomVal cannot hold, met before a push has
// mended it: the arrow reports it once (the push's words) and moves nothing; the step is 100
// afterwards and the next press steps by it.
void TestZoomArrows::storedStepOutsideTheBarIsMendedOnce()
{
    QFETCH(double, stored);
    QFETCH(bool, mended);
    ArrowRig rig(1, 1, 100, "1");
    rig.state.mirror.ZoomStep = stored;
    rig.click(Arrow::HZPL);
    if (mended) {
        QCOMPARE(rig.host.errors.size(), 1);
        QVERIFY(rig.host.errors.first().description().contains(QStringLiteral("lies outside 1 to 1000: 100 is used")));
        QCOMPARE(rig.host.exchanges, QList<Exchange>());
        QCOMPARE(rig.state.mirror.HZoom, 1.0);
        QCOMPARE(rig.state.mirror.ZoomStep, 100.0);
        rig.verifyRestored();
        // After mending, the step is 100, so the second press takes H from 1 to 1.1 and adds no
        // further error.
        rig.click(Arrow::HZPL);
        QCOMPARE(rig.host.errors.size(), 1);
        QCOMPARE(rig.state.mirror.HZoom, 1.1);
    } else {
        QVERIFY(rig.host.errors.isEmpty());
        QCOMPARE(rig.host.exchanges.size(), 1);
    }
}

// Runs the test class with a Qt core application only, with no GUI.
QTEST_GUILESS_MAIN(TestZoomArrows)
#include "tst_geometry_zoomarrows.moc"
