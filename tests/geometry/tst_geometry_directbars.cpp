/*
 * Checks the two direct bars, zoom111 and Vscale111, on a ControlsRig. A value goes to the host as
 * one line carrying the value in thousandths, and it is sent even inside a batch, while nothing
 * else in the state or the read-outs changes. Dragging sends each position plus the end, and a
 * failed send gives one error while the bar keeps its value.
 */
#include "geometry/ControlsRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestDirectBars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valueGoesOutAsItIs_data();
    void valueGoesOutAsItIs();
    void dragSendsEachPositionAndTheRelease();
    void failedSendIsOneBox();
};

void TestDirectBars::valueGoesOutAsItIs_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("batch");
    QTest::addColumn<QString>("line");
    QTest::newRow("zoom 1500") << true << 1500 << 0 << "conv.zoom=1.5;";
    // Trailing zeros are dropped: 4000 goes out as 4.
    QTest::newRow("zoom 4000") << true << 4000 << 0 << "conv.zoom=4;";
    QTest::newRow("zoom 1") << true << 1 << 0 << "conv.zoom=0.001;";
    // A batch does not hold the line back, and the flag is left as it was.
    QTest::newRow("zoom inside a batch") << true << 1500 << 1 << "conv.zoom=1.5;";
    QTest::newRow("vscale 1000") << false << 1000 << 0 << "conv.vscale=1;";
    QTest::newRow("vscale 250") << false << 250 << 1 << "conv.vscale=0.25;";
}

void TestDirectBars::valueGoesOutAsItIs()
{
    QFETCH(bool, zoom);
    QFETCH(int, value);
    QFETCH(int, batch);
    QFETCH(QString, line);
    ControlsRig rig;
    rig.state.BatchUpdate = batch;
    const SettingsMirror before = rig.state.mirror;
    const ZoomDisplay shown = rig.geometry.display().zoom;
    auto &bars = rig.controls.directBars();
    (zoom ? bars.zoom111() : bars.Vscale111()).setValue(value);
    // One exchange, with delay 0 and await 1.
    QCOMPARE(rig.host.exchanges, (QList<Exchange>{{line, 0, 1}}));
    // Nothing else learns of it: the mirror, the wire values and the read-outs stay.
    QCOMPARE(rig.state.mirror, before);
    QCOMPARE(rig.state.ConvZoom, 1.0);
    QCOMPARE(rig.state.ConvVScale, 1.0);
    QCOMPARE(rig.geometry.display().zoom.lblzx, shown.lblzx);
    QCOMPARE(rig.state.BatchUpdate, batch);
}

void TestDirectBars::dragSendsEachPositionAndTheRelease()
{
    ControlsRig rig;
    ScrollBarModel &bar = rig.controls.directBars().zoom111();
    bar.beginDrag();
    bar.dragTo(1000);
    bar.dragTo(1200);
    // The end of the drag sends the last position, 1.2, once more.
    bar.endDrag();
    // From 1200, the page step adds 20 (1.22), and the down arrow then takes 10 (1.21).
    bar.page(true);
    bar.arrow(false);
    QCOMPARE(rig.host.lines(), (QStringList{"conv.zoom=1;", "conv.zoom=1.2;", "conv.zoom=1.2;", "conv.zoom=1.22;",
                                           "conv.zoom=1.21;"}));
}

void TestDirectBars::failedSendIsOneBox()
{
    ControlsRig rig;
    rig.port.setPortOpen(false);
    rig.controls.directBars().Vscale111().setValue(900);
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(rig.host.errors.first().number(), errc::PortNotOpen);
    // The failed send leaves the bar at 900.
    QCOMPARE(rig.controls.directBars().Vscale111().Value(), 900);
}

QTEST_GUILESS_MAIN(TestDirectBars)
#include "tst_geometry_directbars.moc"
