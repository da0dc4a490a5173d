/*
 * Tests the zoom side of the geometry on a GeometryRig. ApplyHZoom and ApplyVZoom turn the
 * operator's HZoom and VZoom into the wire values ConvZoom and ConvVScale, fill the readouts and
 * send one conv line each. WireToZoom maps the wire values back to the factors. Outside a batch
 * each apply sends straight away and leaves the window enabled; inside a BatchScope it updates
 * state and readouts but sends nothing. Further tests cover the ZoomLock box and
 * cmdZoomReset_Click, which centres the pans, returns to the input side and sends one combined Do
 * line, or puts the side state back when it fails.
 */
#include "GeometryRig.h"

#include "common/FlagScopes.h"
#include "common/Numbers.h"
#include "support/ErrorOf.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestZoom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wireValues_data();
    void wireValues();
    void zeroHZoomRaisesAndSendsNothing();
    void zeroFromTheWireBecomesOne();
    void applyOutsideABatchSends_data();
    void applyOutsideABatchSends();
    void applyInsideABatchSendsNothing();
    void lockBox_data();
    void lockBox();
    void zoomLockShownByThePage_data();
    void zoomLockShownByThePage();
    void zoomResetFromTheOutputSide();
    void zoomResetAfterAStoppedRecentring();
    void zoomResetKeepsTheOuterBatch();
    void zoomResetErrorRestoresEverything();
};

void TestZoom::wireValues_data()
{
    QTest::addColumn<double>("hZoom");
    QTest::addColumn<double>("vZoom");
    QTest::addColumn<double>("convZoom");
    QTest::addColumn<double>("convVScale");
    QTest::addColumn<QString>("zoomLine");
    QTest::addColumn<QString>("vscaleLine");
    // ConvZoom takes HZoom, and ConvVScale is VZoom over HZoom: 1 / 2 = 0.5, 1 / 0.5 = 2, and 1 /
    // 1.01 goes out as 0.99009900990099.
    QTest::newRow("H 2, V 1") << 2.0 << 1.0 << 2.0 << 0.5 << "conv.zoom=2;" << "conv.vscale=0.5;";
    QTest::newRow("1 / 1.01") << 1.01 << 1.0 << 1.01 << 1 / 1.01 << "conv.zoom=1.01;"
                              << "conv.vscale=0.99009900990099;";
    QTest::newRow("H 0.5, V 1") << 0.5 << 1.0 << 0.5 << 2.0 << "conv.zoom=0.5;" << "conv.vscale=2;";
    QTest::newRow("no zoom") << 1.0 << 1.0 << 1.0 << 1.0 << "conv.zoom=1;" << "conv.vscale=1;";
}

void TestZoom::wireValues()
{
    QFETCH(double, hZoom);
    QFETCH(double, vZoom);
    QFETCH(double, convZoom);
    QFETCH(double, convVScale);
    QFETCH(QString, zoomLine);
    QFETCH(QString, vscaleLine);
    GeometryRig rig;
    rig.state.mirror.HZoom = hZoom;
    rig.state.mirror.VZoom = vZoom;
    rig.geometry.ApplyHZoom();
    rig.geometry.ApplyVZoom();
    QCOMPARE(rig.state.ConvZoom, convZoom);
    QCOMPARE(rig.state.ConvVScale, convVScale);
    // One line per apply, in call order.
    QCOMPARE(rig.converter.received(), (QStringList{zoomLine, vscaleLine}));

    // And back: the operator's factors from the wire values.
    rig.state.mirror.HZoom = rig.state.mirror.VZoom = 7;
    rig.geometry.WireToZoom();
    QCOMPARE(rig.state.mirror.HZoom, hZoom);
    QCOMPARE(rig.state.mirror.VZoom, vZoom);
}

void TestZoom::zeroHZoomRaisesAndSendsNothing()
{
    GeometryRig rig;
    rig.state.mirror.HZoom = 0;
    rig.state.mirror.VZoom = 1;
    rig.geometry.display().zoom.lblzx = QStringLiteral("1.5");
    // HZoom 0 makes VZoom over HZoom divide by zero. The error is raised with ConvZoom still 0,
    // the readout untouched, nothing sent, and the window left enabled.
    const AppError e = errorOf([&] { rig.geometry.ApplyHZoom(); });
    QCOMPARE(int(e.number()), int(errc::DivisionByZero));
    QCOMPARE(rig.state.ConvZoom, 0.0);
    QCOMPARE(rig.geometry.display().zoom.lblzx, QStringLiteral("1.5"));
    QVERIFY(rig.converter.received().isEmpty());
    QVERIFY(rig.host.windowEnabled);
}

void TestZoom::zeroFromTheWireBecomesOne()
{
    GeometryRig rig;
    rig.state.ConvZoom = 0;
    rig.state.ConvVScale = 0.5;
    // A zero ConvZoom yields factors of 1 on both axes, even with ConvVScale 0.5, so the next
    // applies send 1 and 1.
    rig.geometry.WireToZoom();
    QCOMPARE(rig.state.mirror.HZoom, 1.0);
    QCOMPARE(rig.state.mirror.VZoom, 1.0);
    rig.geometry.ApplyHZoom();
    rig.geometry.ApplyVZoom();
    QCOMPARE(rig.converter.received(), (QStringList{"conv.zoom=1;", "conv.vscale=1;"}));
}

void TestZoom::applyOutsideABatchSends_data()
{
    QTest::addColumn<double>("hZoom");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<int>("awaitReplies");
    // The readouts keep three decimals and drop trailing zeros (1.2346 shows 1.235, 0.75 stays,
    // 1.0005 shows 1), while the wire line carries numberText(hZoom).
    QTest::newRow("1.2346") << 1.2346 << "1.235" << 1;
    QTest::newRow("half to even, down") << 1.0625 << "1.062" << 1;
    QTest::newRow("half to even, up") << 2.0015 << "2.002" << 1;
    QTest::newRow("0.75") << 0.75 << "0.75" << 1;
    QTest::newRow("1.0005 shows 1") << 1.0005 << "1" << 1;
    QTest::newRow("without the converter") << 1.5 << "1.5" << 0;
}

void TestZoom::applyOutsideABatchSends()
{
    QFETCH(double, hZoom);
    QFETCH(QString, readout);
    QFETCH(int, awaitReplies);
    GeometryRig rig;
    // AwaitReplies becomes each exchange's last field; 0 is the row that runs without the
    // converter.
    rig.state.AwaitReplies = awaitReplies;
    rig.state.mirror.HZoom = hZoom;
    // VZoom equals HZoom, so every row sends vscale 1.
    rig.state.mirror.VZoom = hZoom;
    rig.geometry.ApplyHZoom();
    rig.geometry.ApplyVZoom();
    const ZoomDisplay &d = rig.geometry.display().zoom;
    QCOMPARE(d.lblzx, readout);
    QCOMPARE(d.lblHZoom, readout);
    QCOMPARE(d.lblzy, readout);
    QCOMPARE(d.lblVZoom, readout);
    QCOMPARE(rig.host.exchanges,
             (QList<Exchange>{{QStringLiteral("conv.zoom=") + numberText(hZoom) + ";", 0.01, awaitReplies},
                              {QStringLiteral("conv.vscale=1;"), 0.01, awaitReplies}}));
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);
}

void TestZoom::applyInsideABatchSendsNothing()
{
    GeometryRig rig;
    {
        // The batch's owner holds the window.
        WindowBusy::Hold owner(rig.host.busy);
        BatchScope batch(rig.state);
        rig.state.mirror.HZoom = 0.5;
        rig.state.mirror.VZoom = 1;
        rig.geometry.ApplyHZoom();
        rig.geometry.ApplyVZoom();
        // Inside the batch the applies still compute ConvVScale (1 / 0.5 = 2) and the readout, and
        // the window stays held.
        QCOMPARE(rig.state.ConvVScale, 2.0);
        QCOMPARE(rig.geometry.display().zoom.lblzx, QStringLiteral("0.5"));
        QVERIFY(rig.host.exchanges.isEmpty());
        QVERIFY(!rig.host.windowEnabled);
        QVERIFY(rig.host.pointerBusy);
    }
    // Leaving both scopes gives the window back and clears the busy pointer.
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);
}

void TestZoom::lockBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("lockAfter");
    // The click toggles only on exactly "X" or an empty box: "X" with lock "1" becomes empty with
    // "0", and empty becomes "X" with "1". A lower-case "x" and its lock are left alone.
    QTest::newRow("locked to free") << "X" << "1" << "" << "0";
    QTest::newRow("free to locked") << "" << "0" << "X" << "1";
    QTest::newRow("other text") << "x" << "1" << "x" << "1";
}

void TestZoom::lockBox()
{
    QFETCH(QString, text);
    QFETCH(QString, lock);
    QFETCH(QString, textAfter);
    QFETCH(QString, lockAfter);
    GeometryRig rig;
    rig.geometry.display().zoom.txtHVCheck = text;
    rig.state.mirror.ZoomLock = lock;
    rig.state.mirror.HZoom = 2;
    rig.geometry.zoom().vsHVCheck_Click();
    QCOMPARE(rig.geometry.display().zoom.txtHVCheck, textAfter);
    QCOMPARE(rig.state.mirror.ZoomLock, lockAfter);
    // Toggling the lock changes neither HZoom nor the wire.
    QCOMPARE(rig.state.mirror.HZoom, 2.0);
    QVERIFY(rig.host.exchanges.isEmpty());
}

void TestZoom::zoomLockShownByThePage_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("shown");
    // ZoomLock is read as a number: 1 (also "1.0") shows X and 0 clears the box. Any other text or
    // number leaves the previous "?" in place and raises no error.
    QTest::newRow("1") << "1" << "X";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("1.0 reads as 1") << "1.0" << "X";
    QTest::newRow("not a number keeps the box") << "yes" << "?";
    QTest::newRow("another number keeps the box") << "2" << "?";
}

void TestZoom::zoomLockShownByThePage()
{
    QFETCH(QString, lock);
    QFETCH(QString, shown);
    GeometryRig rig;
    rig.geometry.display().zoom.txtHVCheck = QStringLiteral("?");
    rig.state.mirror.ZoomLock = lock;
    rig.geometry.showZoomLock();
    QCOMPARE(rig.geometry.display().zoom.txtHVCheck, shown);
    QVERIFY(rig.host.errors.isEmpty());
}

namespace {

// The output side in use after a side switch, with both sides panned and zoomed.
void zoomedOnTheOutputSide(GeometryRig &rig)
{
    // Both sides get pans, and the side is switched to output with BatchUpdate at 1 around the
    // click. The helper then applies zoom 2.5 by 0.8, sets two pan targets and a fit-mode text,
    // and forgets the exchanges so that the test sees only what the reset sends.
    SettingsMirror &m = rig.state.mirror;
    m.InPanX = 40;
    m.InPanY = -12;
    m.OutPanX = 100;
    m.OutPanY = 50;
    rig.state.BatchUpdate = 1;
    rig.geometry.cmdOutInPan_Click();
    rig.state.BatchUpdate = 0;
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    m.HZoom = 2.5;
    m.VZoom = 0.8;
    rig.geometry.ApplyHZoom();
    rig.geometry.ApplyVZoom();
    GeometryState &g = rig.geometry.geometryState();
    g.InPanTargetX = 40;
    g.OutPanTargetY = 50;
    rig.geometry.display().zoom.fitModeText = QStringLiteral("Fit H");
    rig.forget();
}

} // namespace

void TestZoom::zoomResetFromTheOutputSide()
{
    GeometryRig rig;
    zoomedOnTheOutputSide(rig);
    rig.geometry.zoom().cmdZoomReset_Click();

    const QList<Exchange> expected{
        {QStringLiteral("Do/{conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;out.y=0;}!"), 0.1, 1}};
    QCOMPARE(rig.host.exchanges, expected);
    QCOMPARE(rig.converter.received().size(), 1);
    const SettingsMirror &m = rig.state.mirror;
    QCOMPARE(m.HZoom, 1.0);
    QCOMPARE(m.VZoom, 1.0);
    QCOMPARE(rig.state.ConvZoom, 1.0);
    QCOMPARE(rig.state.ConvVScale, 1.0);
    // The reset zeroes the mirrored pans and every pan target, returns to the input side and
    // clears the fit-mode text. BatchUpdate and PanSideToggled both end at 0, and the window comes
    // back.
    QCOMPARE((QList<double>{m.InPanX, m.InPanY, m.OutPanX, m.OutPanY}), (QList<double>{0, 0, 0, 0}));
    const GeometryState &g = rig.geometry.geometryState();
    QCOMPARE((QList<double>{g.InPanTargetX, g.InPanTargetY, g.OutPanTargetX, g.OutPanTargetY}),
             (QList<double>{0, 0, 0, 0}));
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Input"));
    QCOMPARE(rig.geometry.display().zoom.fitModeText, QString());
    QCOMPARE(rig.geometry.display().zoom.lblzx, QStringLiteral("1"));
    QCOMPARE(rig.geometry.display().zoom.lblVZoom, QStringLiteral("1"));
    QCOMPARE(rig.state.BatchUpdate, 0);
    QCOMPARE(g.PanSideToggled, 0);
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);
}

void TestZoom::zoomResetAfterAStoppedRecentring()
{
    GeometryRig rig;
    zoomedOnTheOutputSide(rig);
    // A re-centring switched to the output side and stopped before switching back.
    rig.geometry.geometryState().PanSideToggled = 1;
    rig.geometry.zoom().cmdZoomReset_Click();

    // Only the input side is centred; the output pans go out as they are.
    QCOMPARE(rig.host.lines(),
             QStringList{"Do/{conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=94;out.y=50;}!"});
    // The output pan keeps OutPanX 100 and goes out as 94, the same -6 shift a centred x shows,
    // and OutPanTargetY keeps its 50.
    QCOMPARE(rig.state.mirror.OutPanX, 100.0);
    QCOMPARE(rig.geometry.geometryState().OutPanTargetY, 50.0);
    QCOMPARE(rig.geometry.geometryState().InPanTargetX, 0.0);
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Input"));
    QCOMPARE(rig.geometry.geometryState().PanSideToggled, 0);
}

void TestZoom::zoomResetKeepsTheOuterBatch()
{
    GeometryRig rig;
    rig.state.BatchUpdate = 1;
    // A batch the caller already opened stays at 1 after the reset, which still sends its one
    // exchange.
    rig.geometry.zoom().cmdZoomReset_Click();
    QCOMPARE(rig.host.exchanges.size(), 1);
    QCOMPARE(rig.state.BatchUpdate, 1);
}

void TestZoom::zoomResetErrorRestoresEverything()
{
    GeometryRig rig;
    zoomedOnTheOutputSide(rig);
    // A re-centring stopped on the output side; an input raster the bars cannot take stops the
    // centring when it switches to the input side.
    rig.geometry.geometryState().PanSideToggled = 1;
    // 40000 is out of the bars' 16-bit range, so the centring raises Overflow when it moves onto
    // the input side.
    rig.state.raster.InWidth = 40000;
    rig.geometry.zoom().cmdZoomReset_Click();

    // The error is reported once through the host. Nothing is sent, the batch and the window are
    // released, and the side, caption and bar ranges are back on the output side's 1920 by 1080.
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(int(rig.host.errors.first().number()), int(errc::Overflow));
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.host.windowEnabled);
    // The side as the reset found it.
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(int(rig.geometry.HScroll2().Min()), 1920);
    QCOMPARE(int(rig.geometry.VScroll2().Max()), -1080);
}

QTEST_GUILESS_MAIN(TestZoom)
#include "tst_geometry_zoom.moc"
