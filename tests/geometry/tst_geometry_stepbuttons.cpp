/*
 * Drives ControlsRig's zoom-step, pan-step and matte-step buttons through MouseDown by button code
 * and MouseUp. It then checks the bar values, the lines sent to the host as Exchange records, the
 * mirrored state and the repeat timer. A press moves its bar once straight away, sends what that
 * move needs, and starts a repeat that RepeatCode names; release sets RepeatCode to 99 and stops
 * the repeat. rig.hold lets a held button run for the given time. rig.forget is called after setup
 * so that only the exchanges of the step under test are compared.
 */
#include "geometry/ControlsRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;
using repeat::MatteArray;

class TestStepButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zoomStepPressMakesOneStep_data();
    void zoomStepPressMakesOneStep();
    void zoomStepDragShowsThePositionThenTheStep();
    void panPressRunsItsStages_data();
    void panPressRunsItsStages();
    void panPressAtTheEndStillStartsTheRepeat();
    void panTargetTakesTheCentringOffset_data();
    void panTargetTakesTheCentringOffset();
    void heldPanButtonRepeatsUntilReleased();
    void mattePressesTakeOneSizeEach();
    void matteClickReleasedDuringTheExchangeMakesOneStep();
    void matteMinusOnTheRightBarLowersValue();
};

void TestStepButtons::zoomStepPressMakesOneStep_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("label");
    // The codes run from 0 ("+") to 5 ("<<"), as the row names show. The label is the new value
    // over 1000 with trailing zeros dropped (911 shows 0.911, 1000 shows 1). The rows with an
    // empty label start at an end, 1000 or 1, where nothing moves.
    QTest::newRow(">> 900") << 2 << 900 << 1000 << "1";
    QTest::newRow(">> 901") << 2 << 901 << 911 << "0.911";
    QTest::newRow(">> 995") << 2 << 995 << 996 << "0.996";
    QTest::newRow(">> 1000") << 2 << 1000 << 1000 << "";
    QTest::newRow("> 990") << 1 << 990 << 1000 << "1";
    QTest::newRow("> 991") << 1 << 991 << 992 << "0.992";
    QTest::newRow("+ 999") << 0 << 999 << 1000 << "1";
    QTest::newRow("<< 101") << 5 << 101 << 1 << "0.001";
    QTest::newRow("<< 100") << 5 << 100 << 90 << "0.09";
    QTest::newRow("<< 10") << 5 << 10 << 9 << "0.009";
    QTest::newRow("<< 1") << 5 << 1 << 1 << "";
    QTest::newRow("< 11") << 4 << 11 << 1 << "0.001";
    QTest::newRow("- 2") << 3 << 2 << 1 << "0.001";
}

void TestStepButtons::zoomStepPressMakesOneStep()
{
    QFETCH(int, code);
    QFETCH(int, start);
    QFETCH(int, expected);
    QFETCH(QString, label);
    ControlsRig rig;
    auto &zoomStep = rig.controls.zoomStep();
    zoomStep.ZoomVal().setValue(start);
    const QString before = zoomStep.lblZoomVal();
    zoomStep.MouseDown(code);
    QCOMPARE(zoomStep.ZoomVal().Value(), expected);
    // The bar's change handler mirrors the value into state.mirror.ZoomStep as a double.
    QCOMPARE(rig.state.mirror.ZoomStep, double(expected));
    // At the end nothing moves and the label keeps its text, yet the repeat starts.
    QCOMPARE(zoomStep.lblZoomVal(), label.isEmpty() ? before : label);
    QCOMPARE(rig.state.RepeatCode, code);
    QVERIFY(rig.repeating());
    zoomStep.MouseUp();
    QCOMPARE(rig.state.RepeatCode, 99);
    QVERIFY(!rig.repeating());
    // Zoom steps send nothing to the host.
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestStepButtons::zoomStepDragShowsThePositionThenTheStep()
{
    ControlsRig rig;
    auto &zoomStep = rig.controls.zoomStep();
    ScrollBarModel &bar = zoomStep.ZoomVal();
    bar.beginDrag();
    bar.dragTo(250);
    // While dragging, the label shows the raw position, 250, and the mirror follows it. endDrag
    // then switches the label to the value over 1000, 0.25.
    QCOMPARE(zoomStep.lblZoomVal(), QStringLiteral("250"));
    QCOMPARE(rig.state.mirror.ZoomStep, 250.0);
    bar.endDrag();
    QCOMPARE(zoomStep.lblZoomVal(), QStringLiteral("0.25"));
    bar.page(true);
    // A page toward Max from 250 lands on 270.
    QCOMPARE(rig.state.mirror.ZoomStep, 270.0);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestStepButtons::panPressRunsItsStages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("target");
    // The input side, 720 x 486: HScroll2 from Min 720 to Max -720, VScroll2 486 to -486.
    QTest::newRow("<<< 150 from Min") << 11 << 570 << QStringList{"in.x=664;", "in.x=674;"} << 680.0;
    QTest::newRow(">>> 115 from Max") << 8 << -605 << QStringList{"in.x=-710;", "in.x=-720;", "in.x=-722;"} << -716.0;
    QTest::newRow(">>> 105 from Max") << 8 << -615 << QStringList{"in.x=-720;", "in.x=-722;"} << -716.0;
    QTest::newRow(">> 50 from Max") << 7 << -670 << QStringList{"in.x=-686;"} << -680.0;
    QTest::newRow("-- 15 from Max") << 13 << -471 << QStringList{"in.y=-481;", "in.y=-482;"} << -482.0;
    QTest::newRow("+++ 7 from Min") << 17 << 479 << QStringList{"in.y=480;"} << 480.0;
}

void TestStepButtons::panPressRunsItsStages()
{
    QFETCH(int, code);
    QFETCH(int, start);
    QFETCH(QStringList, lines);
    QFETCH(double, target);
    ControlsRig rig;
    // These tests treat codes up to 11 as HScroll2 buttons and higher codes as VScroll2 buttons.
    const bool horizontal = code <= 11;
    ScrollBarModel &bar = horizontal ? rig.geometry.HScroll2() : rig.geometry.VScroll2();
    bar.setValue(start);
    rig.forget();
    rig.controls.panSteps().MouseDown(code);
    QList<Exchange> expected;
    for (const QString &line : lines)
        expected += Exchange{line, 0, 0};
    QCOMPARE(rig.host.exchanges, expected);
    const GeometryState &g = rig.geometry.geometryState();
    QCOMPARE(horizontal ? g.InPanTargetX : g.InPanTargetY, target);
    // Every pan press leaves RestoreStatusColor at 1 and RepeatCode at the pressed code.
    QCOMPARE(rig.state.RestoreStatusColor, 1);
    QCOMPARE(rig.state.RepeatCode, code);
}

void TestStepButtons::panPressAtTheEndStillStartsTheRepeat()
{
    ControlsRig rig;
    // At Max -720 the ">" button (code 6) cannot move. Nothing is sent, yet the target still
    // becomes the value plus the offset, -720 + 40 = -680, and the repeat starts. A further second
    // of holding sends nothing.
    rig.geometry.HScroll2().setValue(-720);
    rig.geometry.geometryState().CentreOffsetX = 40;
    rig.forget();
    rig.controls.panSteps().MouseDown(6);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    QCOMPARE(rig.geometry.geometryState().InPanTargetX, -680.0);
    QCOMPARE(rig.state.RepeatCode, 6);
    QVERIFY(rig.repeating());
    rig.hold(1.0);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestStepButtons::panTargetTakesTheCentringOffset_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("target");
    // Offsets 40 across and 20 down.
    QTest::newRow("out x 100") << "out" << true << 100 << 140.0;
    QTest::newRow("out x -100") << "out" << true << -100 << -140.0;
    QTest::newRow("out x 0") << "out" << true << 0 << 40.0;
    QTest::newRow("in x 100") << "in" << true << 100 << 60.0;
    QTest::newRow("in x -100") << "in" << true << -100 << -60.0;
    QTest::newRow("in x 0") << "in" << true << 0 << -40.0;
    QTest::newRow("out y -50") << "out" << false << -50 << -70.0;
    QTest::newRow("out y 50") << "out" << false << 50 << 30.0;
    QTest::newRow("in y 50") << "in" << false << 50 << 30.0;
}

void TestStepButtons::panTargetTakesTheCentringOffset()
{
    QFETCH(QString, side);
    QFETCH(bool, horizontal);
    QFETCH(int, value);
    QFETCH(double, target);
    ControlsRig rig;
    // The rig starts on the input side, and one click switches to the output side.
    if (side == QLatin1String("out"))
        rig.geometry.cmdOutInPan_Click();
    QCOMPARE(rig.state.PanSide, side);
    GeometryState &g = rig.geometry.geometryState();
    g.CentreOffsetX = 40;
    g.CentreOffsetY = 20;
    // One unit above the value, then ">" (or "-") moves onto it.
    (horizontal ? rig.geometry.HScroll2() : rig.geometry.VScroll2()).setValue(value + 1);
    rig.controls.panSteps().MouseDown(horizontal ? 6 : 12);
    const bool in = side == QLatin1String("in");
    QCOMPARE(horizontal ? (in ? g.InPanTargetX : g.OutPanTargetX) : (in ? g.InPanTargetY : g.OutPanTargetY), target);
    // Only the target of the side and axis in use moves.
    QCOMPARE(horizontal ? (in ? g.OutPanTargetX : g.InPanTargetX) : (in ? g.OutPanTargetY : g.InPanTargetY), 0.0);
}

void TestStepButtons::heldPanButtonRepeatsUntilReleased()
{
    ControlsRig rig;
    rig.controls.panSteps().MouseDown(15); // "+" of the scan: one line up per tick
    // The press sends in.y=1 and the 0.6 s hold sends three more lines; the second after release
    // sends none.
    rig.hold(0.6);
    rig.controls.panSteps().MouseUp();
    rig.hold(1.0);
    QCOMPARE(rig.host.lines(), (QStringList{"in.y=1;", "in.y=2;", "in.y=3;", "in.y=4;"}));
    // The ticks leave the target where the press put it.
    QCOMPARE(rig.geometry.geometryState().InPanTargetY, 1.0);
    QCOMPARE(rig.state.RepeatCode, 99);
}

void TestStepButtons::mattePressesTakeOneSizeEach()
{
    ControlsRig rig;
    ScrollBarModel &left = rig.geometry.mattes().HMatLeft();
    // Presses of code 3 from 708 land on 808 and 908, then 918 and up by 10 to Max 958, where the
    // eighth press moves nothing. Seven moves give seven exchanges.
    QCOMPARE(left.Max(), 958); // half of 1920 less 2
    left.setValue(708);
    rig.forget();
    QList<int> positions;
    for (int press = 0; press < 8; ++press) {
        rig.controls.matteSteps().MouseDown(MatteArray::MatL, 3);
        rig.controls.matteSteps().MouseUp();
        positions += left.Value();
    }
    QCOMPARE(positions, (QList<int>{808, 908, 918, 928, 938, 948, 958, 958}));
    QCOMPARE(rig.host.exchanges.size(), 7);
    // The first exchange pairs out.xm=808 with out.w=1112, which is 1920 - 808.
    QCOMPARE(rig.host.exchanges.first(), (Exchange{QStringLiteral("Do/{out.w=1112;out.xm=808;}!"), 0.1, 1}));
    QCOMPARE(rig.state.RestoreStatusColor, 1);
}

void TestStepButtons::matteClickReleasedDuringTheExchangeMakesOneStep()
{
    ControlsRig rig;
    // The release runs while the press's own exchange is in flight. The press still makes its one
    // step (the bottom matte to 10), the release cancels the repeat, and holding afterwards sends
    // only that single line, where out.h=1070 is 1080 - 10.
    rig.duringNextExchange([&rig] { rig.controls.matteSteps().MouseUp(); });
    rig.controls.matteSteps().MouseDown(MatteArray::MatB, 2);
    QCOMPARE(rig.geometry.mattes().VMatDown().Value(), 10);
    QVERIFY(!rig.repeating());
    QCOMPARE(rig.state.RepeatCode, 99);
    rig.hold(1.0);
    QCOMPARE(rig.host.lines(), QStringList{"Do/{out.h=1070;out.ym=0;}!"});
}

void TestStepButtons::matteMinusOnTheRightBarLowersValue()
{
    ControlsRig rig;
    ScrollBarModel &right = rig.geometry.mattes().HMatRight();
    right.setValue(15);
    rig.forget();
    // From 15 the first "--" press lands on 5 and the second on 4.
    rig.controls.matteSteps().MouseDown(MatteArray::MatR, 5); // "--"
    QCOMPARE(right.Value(), 5);
    rig.controls.matteSteps().MouseDown(MatteArray::MatR, 5);
    QCOMPARE(right.Value(), 4);
    rig.controls.matteSteps().MouseUp();
    right.setValue(0);
    rig.forget();
    // At 0 the press moves nothing and sends nothing, yet the repeat still starts.
    rig.controls.matteSteps().MouseDown(MatteArray::MatR, 5);
    QCOMPARE(right.Value(), 0);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    QCOMPARE(rig.state.RepeatCode, 31);
    QVERIFY(rig.repeating());
}

QTEST_GUILESS_MAIN(TestStepButtons)
#include "tst_geometry_stepbuttons.moc"
