/*
 * Exercises the pan and scan logic of the geometry model without widgets: bar changes, drags on
 * the zoom picture, switching between input and output sides, and applying, clamping and centring
 * stored pans. Each test builds a GeometryRig, sets the settings mirror or a gate directly and
 * calls one entry point. It then compares the host's exchanges, the converter's received lines,
 * the mirror, the geometry state and the display strings. Horizontal pans are stored as even
 * numbers and sent 6 lower; vertical ones go out as they are. A refused call must leave the
 * mirror, the side, the bars and the window as they were.
 */
#include "GeometryRig.h"

#include "support/ErrorOf.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Builds the expected record for lines sent at once, each with 0 and 0 in the last two fields,
// which is the form these tests expect for a line that waits for nothing.
QList<Exchange> atOnce(const QStringList &lines)
{
    QList<Exchange> out;
    for (const QString &line : lines)
        out += Exchange{line, 0, 0};
    return out;
}

// Fixed order InPanX, InPanY, OutPanX, OutPanY, matching the lists the tests compare against.
QList<double> storedPans(const SettingsMirror &m)
{
    return {m.InPanX, m.InPanY, m.OutPanX, m.OutPanY};
}

} // namespace

class TestPans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barChangeStoresShowsAndSends_data();
    void barChangeStoresShowsAndSends();
    void barChangeGates_data();
    void barChangeGates();
    void drag_data();
    void drag();
    void reapplyKeepsTheSideAndSendsAllFour();
    void applyStoredPansEndsOnTheOtherSide();
    void applyStoredPansRefusesBeforeChangingAnything_data();
    void applyStoredPansRefusesBeforeChangingAnything();
    void clampPans_data();
    void clampPans();
    void centringTranscript();
    void centringWithThePortClosed();
    void centringChecksTheStoredPansFirst_data();
    void centringChecksTheStoredPansFirst();
    void sideSwitch();
    void fractionalPanOntoItsBarKeepsItsFraction();
};

void TestPans::barChangeStoresShowsAndSends_data()
{
    QTest::addColumn<bool>("outputSide");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("stored");
    // The rows show the rule: an odd horizontal value is stored as the even number above it (7 ->
    // 8, -3 -> -2, 101 -> 102) and sent 6 below that (8 -> 2). Vertical values are stored and sent
    // unchanged.
    QTest::newRow("in, odd 7 goes out even") << false << true << 7 << "in.x=2;" << 8.0;
    QTest::newRow("in, -3") << false << true << -3 << "in.x=-8;" << -2.0;
    QTest::newRow("in, 240") << false << true << 240 << "in.x=234;" << 240.0;
    QTest::newRow("in, scan -59") << false << false << -59 << "in.y=-59;" << -59.0;
    QTest::newRow("out, scan -5") << true << false << -5 << "out.y=-5;" << -5.0;
    QTest::newRow("out, pan 101") << true << true << 101 << "out.x=96;" << 102.0;
}

void TestPans::barChangeStoresShowsAndSends()
{
    QFETCH(bool, outputSide);
    QFETCH(bool, horizontal);
    QFETCH(int, value);
    QFETCH(QString, line);
    QFETCH(double, stored);
    GeometryRig rig;
    if (outputSide) {
        // The switch sends its own lines; forget clears them so that only the bar's line is
        // compared.
        rig.geometry.cmdOutInPan_Click();
        rig.forget();
    }
    ScrollBarModel &bar = horizontal ? rig.geometry.HScroll2() : rig.geometry.VScroll2();
    bar.setValue(value);

    QCOMPARE(rig.host.exchanges, atOnce({line}));
    QCOMPARE(rig.converter.received(), QStringList{line});
    const SettingsMirror &m = rig.state.mirror;
    const PanDisplay &d = rig.geometry.display().pan;
    const double pan = outputSide ? (horizontal ? m.OutPanX : m.OutPanY) : (horizontal ? m.InPanX : m.InPanY);
    QCOMPARE(pan, stored);
    // The read-outs show the bar, not the even pan.
    const QString shown = outputSide ? (horizontal ? d.lblxo : d.lblyo) : (horizontal ? d.lblxi : d.lblyi);
    const QString mainPage =
        outputSide ? (horizontal ? d.lblPanHout : d.lblPanVout) : (horizontal ? d.lblPanHin : d.lblPanVin);
    QCOMPARE(shown, QString::number(value));
    QCOMPARE(mainPage, QString::number(value));
    // The zoom box and the marker sit at the negated bar value.
    QCOMPARE(horizontal ? d.zBoxX : d.zBoxY, float(-value));
    QCOMPARE(horizontal ? d.markerX : d.markerY, float(-value));
}

void TestPans::barChangeGates_data()
{
    QTest::addColumn<QString>("gate");
    QTest::addColumn<double>("storedAfter");
    // In batch mode the even pan is stored but not sent. A closed port or a side switch in
    // progress leaves the mirror and the label untouched, yet in every row the bar itself still
    // takes 7.
    QTest::newRow("batch: stored, not sent") << "batch" << 8.0;
    QTest::newRow("port closed: nothing") << "port" << 0.0;
    QTest::newRow("side switch running: nothing") << "ignore" << 0.0;
}

void TestPans::barChangeGates()
{
    QFETCH(QString, gate);
    QFETCH(double, storedAfter);
    GeometryRig rig;
    if (gate == QLatin1String("batch"))
        rig.state.BatchUpdate = 1;
    else if (gate == QLatin1String("port"))
        rig.port.setPortOpen(false);
    else
        rig.geometry.geometryState().IgnoreScroll = 1;
    rig.geometry.HScroll2().setValue(7);
    QCOMPARE(int(rig.geometry.HScroll2().Value()), 7);
    QCOMPARE(rig.state.mirror.InPanX, storedAfter);
    // The label shows the bar value only when the pan was stored.
    QCOMPARE(rig.geometry.display().pan.lblxi, storedAfter == 0 ? QStringLiteral("0") : QStringLiteral("7"));
    QVERIFY(rig.host.exchanges.isEmpty());
    QVERIFY(rig.port.writes().isEmpty());
}

void TestPans::drag_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<QStringList>("lines");
    // The bar takes the negated position rounded down: 10.5 gives -11, -10.5 gives 10, 20.2 gives
    // -21 and 0.3 gives -1. Only the left button alone (1) drags, and a position past 720 is
    // dropped entirely.
    QTest::newRow("X 10.5") << 1 << 10.5f << 0.0f << -11 << 0 << QStringList{"in.x=-16;"};
    QTest::newRow("X -10.5") << 1 << -10.5f << 20.2f << 10 << -21 << QStringList{"in.x=4;", "in.y=-21;"};
    QTest::newRow("X 0.3") << 1 << 0.3f << 0.0f << -1 << 0 << QStringList{"in.x=-6;"};
    QTest::newRow("right edge") << 1 << 720.0f << -486.0f << -720 << 486 << QStringList{"in.x=-726;", "in.y=486;"};
    QTest::newRow("right button") << 2 << 10.5f << 0.0f << 0 << 0 << QStringList{};
    QTest::newRow("both buttons") << 3 << 10.5f << 0.0f << 0 << 0 << QStringList{};
    QTest::newRow("outside the range") << 1 << 720.5f << 0.0f << 0 << 0 << QStringList{};
}

void TestPans::drag()
{
    QFETCH(int, button);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(QStringList, lines);
    GeometryRig rig;
    GeometryState &g = rig.geometry.geometryState();
    // Targets start at 99 so that any write shows. A drag that moves sets the input targets to the
    // bar values and leaves the output target alone.
    g.InPanTargetX = g.InPanTargetY = 99;
    rig.geometry.pans().PicZoom_MouseMove(button, 0, x, y);
    QCOMPARE(int(rig.geometry.HScroll2().Value()), h);
    QCOMPARE(int(rig.geometry.VScroll2().Value()), v);
    QCOMPARE(rig.host.exchanges, atOnce(lines));
    const bool moved = !lines.isEmpty();
    QCOMPARE(g.InPanTargetX, moved ? double(h) : 99.0);
    QCOMPARE(g.InPanTargetY, moved ? double(v) : 99.0);
    QCOMPARE(g.OutPanTargetX, 0.0);
}

void TestPans::reapplyKeepsTheSideAndSendsAllFour()
{
    GeometryRig rig;
    SettingsMirror &m = rig.state.mirror;
    m.InPanX = 0;
    m.InPanY = 0;
    m.OutPanX = 100;
    m.OutPanY = -50;
    // Between them, the toggle and the apply send four lines, output first, and leave the input
    // side with its limit of 720 in force.
    rig.geometry.TogglePanSide();
    rig.geometry.ApplyStoredPans();
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    // The bars already held the input pans: their Change ran all the same.
    QCOMPARE(rig.host.exchanges, atOnce({"out.x=94;", "out.y=-50;", "in.x=-6;", "in.y=0;"}));
    QCOMPARE(int(rig.geometry.HScroll2().Min()), 720);
    QVERIFY(rig.host.windowEnabled);

    rig.forget();
    // Reapply sends all four lines again and keeps the side.
    rig.geometry.ReapplyStoredPans();
    QCOMPARE(rig.host.lines(), (QStringList{"out.x=94;", "out.y=-50;", "in.x=-6;", "in.y=0;"}));
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
}

void TestPans::applyStoredPansEndsOnTheOtherSide()
{
    GeometryRig rig;
    rig.state.mirror.OutPanX = 1800;
    // With the busy hold taken and BatchUpdate set, the apply changes the model but sends nothing.
    WindowBusy::Hold owner(rig.host.busy);
    rig.state.BatchUpdate = 1;
    rig.geometry.ApplyStoredPans();
    // Started from the input side, the apply ends on the output side with the output limit of 1920
    // and with 1800 on the bar and its label.
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(int(rig.geometry.HScroll2().Value()), 1800);
    QCOMPARE(int(rig.geometry.HScroll2().Min()), 1920);
    QCOMPARE(rig.geometry.display().pan.lblxo, QStringLiteral("1800"));
    QVERIFY(rig.host.exchanges.isEmpty());
    // The window waits for the batch's owner.
    QVERIFY(!rig.host.windowEnabled);
}

void TestPans::applyStoredPansRefusesBeforeChangingAnything_data()
{
    QTest::addColumn<double>("inPanX");
    QTest::addColumn<double>("outPanY");
    QTest::addColumn<int>("error");
    // 800 is past the input bar's 720 and -1100 past the output scan bar's 1080. 70000 does not
    // fit in 16 bits and is refused with Overflow instead.
    QTest::newRow("input pan beyond its bar") << 800.0 << 0.0 << ScrollBarModel::InvalidPropertyValue;
    QTest::newRow("output scan beyond its bar") << 0.0 << -1100.0 << ScrollBarModel::InvalidPropertyValue;
    QTest::newRow("beyond 16 bits") << 0.0 << 70000.0 << int(errc::Overflow);
}

void TestPans::applyStoredPansRefusesBeforeChangingAnything()
{
    QFETCH(double, inPanX);
    QFETCH(double, outPanY);
    QFETCH(int, error);
    GeometryRig rig;
    rig.state.mirror.InPanX = inPanX;
    rig.state.mirror.InPanY = 30;
    rig.state.mirror.OutPanY = outPanY;
    // errorOf runs the call and returns the AppError it raised. InPanY holds a valid 30, and
    // finding it unchanged shows the check runs before any field is written.
    const AppError e = errorOf([&] { rig.geometry.ApplyStoredPans(); });
    QCOMPARE(int(e.number()), error);
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(int(rig.geometry.VScroll2().Value()), 0);
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Input"));
    QCOMPARE(rig.state.mirror.InPanY, 30.0);
    QVERIFY(rig.host.windowEnabled);
}

void TestPans::clampPans_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("clamped");
    // Input pan values clamp to their bar's 720 each way. In the same call, input scan 600 becomes
    // 486, output pan -2000 becomes -1920, and output scan 1080 is kept. A value far past 16 bits
    // is clamped, not refused.
    QTest::newRow("800") << 800.0 << 720.0;
    QTest::newRow("-800") << -800.0 << -720.0;
    QTest::newRow("720 stays") << 720.0 << 720.0;
    QTest::newRow("-720 stays") << -720.0 << -720.0;
    QTest::newRow("beyond 16 bits") << 1.0e6 << 720.0;
    QTest::newRow("inside") << -13.5 << -13.5;
}

void TestPans::clampPans()
{
    QFETCH(double, pan);
    QFETCH(double, clamped);
    GeometryRig rig;
    SettingsMirror &m = rig.state.mirror;
    m.InPanX = pan;
    m.InPanY = 600;
    m.OutPanX = -2000;
    m.OutPanY = 1080;
    // ClampPans changes only the mirror: nothing is sent and the bars stay at 0.
    rig.geometry.ClampPans();
    QCOMPARE(storedPans(m), (QList<double>{clamped, 486, -1920, 1080}));
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(int(rig.geometry.HScroll2().Value()), 0);
    QVERIFY(rig.host.windowEnabled);
}

void TestPans::centringTranscript()
{
    GeometryRig rig;
    rig.state.mirror.OutPanX = 100;
    rig.state.mirror.OutPanY = 50;
    rig.state.RestoreStatusColor = 0;
    // Centring from the input side sends the input lines even though the bars already hold 0, then
    // switches, centres the output side and switches back: eight lines in all, each sent at once.
    rig.geometry.cmdResetCentre_Click();

    QCOMPARE(rig.host.exchanges, atOnce({"in.x=-6;", "in.y=0;",      // input side centred (bars held 0)
                                         "out.x=94;", "out.y=50;",   // switch: output pans onto the bars
                                         "out.x=-6;", "out.y=0;",    // output side centred
                                         "in.x=-6;", "in.y=0;"}));   // back to the input side
    QCOMPARE(rig.converter.received(), rig.host.lines());
    QCOMPARE(storedPans(rig.state.mirror), (QList<double>{0, 0, 0, 0}));
    const GeometryState &g = rig.geometry.geometryState();
    QCOMPARE((QList<double>{g.InPanTargetX, g.InPanTargetY, g.OutPanTargetX, g.OutPanTargetY}),
             (QList<double>{0, 0, 0, 0}));
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(rig.geometry.display().pan.cmdOutInPanCaption, QStringLiteral("Pan && Scan Input"));
    // The centring sets RestoreStatusColor to 1.
    QCOMPARE(rig.state.RestoreStatusColor, 1);
    QVERIFY(rig.host.errors.isEmpty());
}

void TestPans::centringWithThePortClosed()
{
    GeometryRig rig;
    rig.state.mirror.InPanX = 40;
    rig.state.mirror.OutPanX = 100;
    rig.state.mirror.OutPanY = 50;
    rig.port.setPortOpen(false);
    // With the port closed, the centring sends nothing, stores nothing and raises no box.
    rig.geometry.cmdResetCentre_Click();
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(storedPans(rig.state.mirror), (QList<double>{40, 0, 100, 50}));
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QVERIFY(rig.host.errors.isEmpty());
}

void TestPans::sideSwitch()
{
    GeometryRig rig;
    rig.state.colors.LabelForeColor = QStringLiteral("&HFFFFF");
    rig.state.colors.AltForeColor = QStringLiteral("&H0");
    // Switching to output colours the output group with LabelForeColor and the input group with
    // AltForeColor. It sets the scale to 1920 by 1080, gives the vertical bar limits of 1080 and
    // -1080, and sends the output pans of 0 as -6 and 0.
    rig.geometry.cmdOutInPan_Click();
    const PanDisplay &d = rig.geometry.display().pan;
    QCOMPARE(d.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(d.outputGroupColor, QStringLiteral("&HFFFFF"));
    QCOMPARE(d.inputGroupColor, QStringLiteral("&H0"));
    QCOMPARE(d.scaleW, 1920.0f);
    QCOMPARE(d.scaleH, 1080.0f);
    QCOMPARE(int(rig.geometry.VScroll2().Min()), 1080);
    QCOMPARE(int(rig.geometry.VScroll2().Max()), -1080);
    QCOMPARE(rig.host.lines(), (QStringList{"out.x=-6;", "out.y=0;"}));
    // The pointer is not left busy after the switch.
    QVERIFY(!rig.host.pointerBusy);

    // Back again, with the limits worked out from the raster now in force.
    rig.setRaster(1280, 720, 1920, 1080);
    rig.geometry.cmdOutInPan_Click();
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QCOMPARE(int(rig.geometry.HScroll2().Min()), 1280);
    QCOMPARE(int(rig.geometry.VScroll2().Max()), -720);
    QCOMPARE(d.inputGroupColor, QStringLiteral("&HFFFFF"));

    // The switch follows the caption: PanSide set to "out" by a load, caption still "Input".
    rig.state.PanSide = QStringLiteral("out");
    // PanSide already says out, yet the toggle still moves to the output side because the caption
    // said Input. IgnoreScroll, which gates bar changes during a switch, is back at 0.
    rig.geometry.TogglePanSide();
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    QCOMPARE(d.cmdOutInPanCaption, QStringLiteral("Pan && Scan Output"));
    QCOMPARE(rig.geometry.geometryState().IgnoreScroll, 0);
}

void TestPans::fractionalPanOntoItsBarKeepsItsFraction()
{
    GeometryRig rig;
    // The bar is set to 100 and the lines forgotten, so ApplyStoredPans finds the bar already at
    // the stored whole part.
    rig.geometry.HScroll2().setValue(100);
    rig.forget();
    rig.state.mirror.InPanX = 100.5;
    rig.state.mirror.OutPanX = 0;
    rig.state.BatchUpdate = 1;
    rig.geometry.ApplyStoredPans();
    // The mirror keeps 100.5 rather than the bar's whole value.
    QCOMPARE(rig.state.mirror.InPanX, 100.5);
}

void TestPans::centringChecksTheStoredPansFirst_data()
{
    QTest::addColumn<bool>("fromOutput");
    QTest::addColumn<QList<double>>("pans"); // InPanX, InPanY, OutPanX, OutPanY
    QTest::addColumn<int>("error");          // 0: the centring goes through
    // From the output side, the input pans must go onto the bars when the centring switches back,
    // so an input pan of 800 is refused only in that case.
    QTest::newRow("output pan beyond its bar") << false << QList<double>{0, 0, 3000, 0}
                                               << ScrollBarModel::InvalidPropertyValue;
    QTest::newRow("output scan beyond 16 bits") << false << QList<double>{0, 0, 0, 70000} << int(errc::Overflow);
    QTest::newRow("input pan beyond its bar, from the output side")
        << true << QList<double>{800, 0, 0, 0} << ScrollBarModel::InvalidPropertyValue;
    // From the input side its own pans are centred, never put onto a bar.
    QTest::newRow("input pan beyond its bar, from the input side") << false << QList<double>{800, 0, 0, 0} << 0;
}

// A stored pan that the bars cannot hold (a setting file, the database) is refused before the
// centring moves or sends anything: one box, the mirror and the side as they were.
void TestPans::centringChecksTheStoredPansFirst()
{
    QFETCH(bool, fromOutput);
    QFETCH(QList<double>, pans);
    QFETCH(int, error);
    GeometryRig rig;
    if (fromOutput) {
        rig.geometry.cmdOutInPan_Click();
        rig.forget();
    }
    SettingsMirror &m = rig.state.mirror;
    m.InPanX = pans[0];
    m.InPanY = pans[1];
    m.OutPanX = pans[2];
    m.OutPanY = pans[3];
    const QString side = rig.state.PanSide;
    // Each refusal arrives as one box through the host, not as an exception out of the click
    // handler.
    rig.geometry.cmdResetCentre_Click();
    if (error == 0) {
        QVERIFY(rig.host.errors.isEmpty());
        QCOMPARE(storedPans(m), (QList<double>{0, 0, 0, 0}));
        // A centring that goes through sends the same eight lines as the transcript test.
        QCOMPARE(rig.host.exchanges.size(), 8);
        return;
    }
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(int(rig.host.errors.first().number()), error);
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(storedPans(m), pans);
    QCOMPARE(rig.state.PanSide, side);
    QVERIFY(rig.host.windowEnabled);
}

QTEST_GUILESS_MAIN(TestPans)
#include "tst_geometry_pans.moc"
