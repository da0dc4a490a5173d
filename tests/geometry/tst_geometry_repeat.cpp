/*
 * Tests the engine that repeats a step while a button is held: its stage rules, the codes it
 * reacts to, and how ticks, releases and errors end a repeat. steps::stages moves by several sizes
 * in one call and steps::single by one size; both are checked on a FakeSlider that records each
 * value it is given. EngineRig drives the engine alone on a VirtualClock with a slider as its
 * control. ControlsRig runs it through the controls, the geometry and the host, and ticks fall due
 * as the rig's clock is advanced or held.
 */
#include "common/ErrorReporter.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "geometry/ControlsRig.h"
#include "geometry/RepeatEngine.h"
#include "support/VirtualClock.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;
using repeat::MatteArray;

namespace {

// The engine alone, over a slider that stands for any control.
struct EngineRig : ErrorReporter {
    // Binds the aspect target to the slider and reports the buttons as held from the held flag,
    // which a test clears to stand for a lost release.
    EngineRig()
    {
        engine.setControl(repeat::Target::HSInAspect, &slider);
        engine.setButtonsHeld([this] { return held; });
    }
    // Records each error and then advances the clock by boxSeconds, so the engine sees the time
    // the modal box stays up.
    void HandleError(const AppError &error) override
    {
        errors += error;
        // The box is modal: the program's timers go on while it is up.
        clock.wait(boxSeconds);
    }

    PanelState state;
    VirtualClock clock;
    // Arguments are Min, Max, then the starting value, as the bar(720, -720, start) below with its
    // Max of -720 shows.
    FakeSlider slider{0, 300000, 133333};
    // Declared after state, clock and the ErrorReporter base, so all three are constructed before
    // the engine takes them by reference.
    RepeatEngine engine{state, clock, *this};
    QList<AppError> errors;
    double boxSeconds = 1.0;
    bool held = true;
};

} // namespace

class TestRepeat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stagesMoveByRoom_data();
    void stagesMoveByRoom();
    void singleStepTakesOneSize_data();
    void singleStepTakesOneSize();
    void codesWithoutARowDoNothing_data();
    void codesWithoutARowDoNothing();
    void zoomStepCodeMakesOneSizePerTick();
    void panCodeRunsItsStagesAndLeavesTheTarget();
    void aspectCodeRunsFiveStages();
    void topMattePlusMovesOnlyTheTopMatte();
    void releaseInsideAMatteTickEndsTheRepeat();
    void tickDueWhileOneRunsIsSkipped();
    void errorEndsTheRepeatAfterOneBox();
    void tickWithoutAHeldButtonEndsTheRepeat();
    void matteTickOnAClosedPortShowsOneBox_data();
    void matteTickOnAClosedPortShowsOneBox();
};

void TestRepeat::stagesMoveByRoom_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("room");
    QTest::addColumn<QList<int>>("moves");
    const auto row = [](int largest, int room, QList<int> moves) {
        QTest::addRow("%d by %d", largest, room) << largest << room << moves;
    };
    // The largest size moves once when the room allows it. Each smaller size moves only if the
    // room left is at least that size and under ten times it. So 150 by 100 gives 100 then 10, and
    // no 1, because 40 is left.
    row(100, 0, {});
    row(100, 7, {1});
    row(100, 10, {10});
    row(100, 15, {10, 1});
    row(100, 50, {10});
    row(100, 100, {100});
    row(100, 105, {100, 1});
    row(100, 110, {100, 10});
    row(100, 115, {100, 10, 1});
    row(100, 150, {100, 10});
    row(100, 200, {100});
    row(100, 5000, {100});
    row(10, 0, {});
    row(10, 9, {1});
    row(10, 10, {10});
    row(10, 15, {10, 1});
    row(10, 105, {10});
    row(1, 0, {});
    row(1, 150, {1});
    row(10000, 11115, {10000, 1000, 100, 10, 1});
}

void TestRepeat::stagesMoveByRoom()
{
    QFETCH(int, largest);
    QFETCH(int, room);
    QFETCH(QList<int>, moves);
    // Toward Max, as PanR3 on a bar with Max -720; and toward Min, as PanL3 with Min 720.
    for (steps::End toward : {steps::End::Max, steps::End::Min}) {
        const bool toMax = toward == steps::End::Max;
        // The start is room units short of the target end. Toward Max (-720) the values fall;
        // toward Min (720) they rise.
        const int start = toMax ? -720 + room : 720 - room;
        FakeSlider bar(720, -720, start);
        // stages returns how many moves it made.
        QCOMPARE(steps::stages(bar, toward, largest), moves.size());
        QList<int> expected;
        int v = start;
        for (int m : moves)
            expected += (v += toMax ? -m : m);
        QCOMPARE(bar.values, expected);
    }
}

void TestRepeat::singleStepTakesOneSize_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("moved");
    QTest::newRow("+++ with 250") << 100 << 250 << 100;
    QTest::newRow("+++ with 111") << 100 << 111 << 100;
    QTest::newRow("+++ with 99") << 100 << 99 << 10;
    QTest::newRow("+++ with 9") << 100 << 9 << 1;
    QTest::newRow("++ with 15") << 10 << 15 << 10;
    QTest::newRow("++ with 5") << 10 << 5 << 1;
    QTest::newRow("at the end") << 100 << 0 << 0;
}

void TestRepeat::singleStepTakesOneSize()
{
    QFETCH(int, largest);
    QFETCH(int, room);
    QFETCH(int, moved);
    // A matte bar whose wide end is Min (HMatRight on a 720-pixel frame).
    FakeSlider bar(358, 0, 358 - room);
    // single makes one move of the largest size that fits the room (111 gives 100, 99 gives 10)
    // and returns false when there is no room.
    QCOMPARE(steps::single(bar, steps::End::Min, largest), moved != 0);
    QCOMPARE(bar.Value(), 358 - room + moved);
    QCOMPARE(bar.values.size(), moved != 0 ? 1 : 0);
}

void TestRepeat::codesWithoutARowDoNothing_data()
{
    QTest::addColumn<int>("code");
    // hold accepts these codes and starts repeating, but no tick changes a mirror field, the zoom
    // step, the slider or the host lines.
    for (int code : {99, 18, 19, 20, 44, 50, 61, 70, -1, 72})
        QTest::addRow("%d", code) << code;
}

void TestRepeat::codesWithoutARowDoNothing()
{
    QFETCH(int, code);
    ControlsRig rig;
    FakeSlider aspect(0, 300000, 133333);
    rig.controls.setInputAspectSlider(&aspect);
    rig.controls.zoomStep().ZoomVal().setValue(500);
    const SettingsMirror before = rig.state.mirror;
    rig.controls.repeat().hold(code);
    rig.hold(1.0);
    QVERIFY(rig.repeating());
    QCOMPARE(rig.state.mirror, before);
    QCOMPARE(rig.controls.zoomStep().ZoomVal().Value(), 500);
    QVERIFY(aspect.values.isEmpty());
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestRepeat::zoomStepCodeMakesOneSizePerTick()
{
    ControlsRig rig;
    auto &zoomStep = rig.controls.zoomStep();
    zoomStep.ZoomVal().setValue(895);
    // Code 2 steps the zoom step. From 895 the room is 105, so the first tick moves 100; after
    // that only single steps of 1 fit. The value stops at 1000, shown divided by 1000.
    rig.controls.repeat().hold(2);
    rig.hold(0.2);
    QCOMPARE(zoomStep.ZoomVal().Value(), 995);
    QCOMPARE(zoomStep.lblZoomVal(), QStringLiteral("0.995"));
    QCOMPARE(rig.state.mirror.ZoomStep, 995.0);
    rig.hold(0.2);
    QCOMPARE(zoomStep.ZoomVal().Value(), 996);
    rig.hold(1.0);
    QCOMPARE(zoomStep.ZoomVal().Value(), 1000);
    QCOMPARE(zoomStep.lblZoomVal(), QStringLiteral("1"));
    rig.hold(0.4);
    QCOMPARE(zoomStep.ZoomVal().Value(), 1000);
    // None of these steps is sent to the host.
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
}

void TestRepeat::panCodeRunsItsStagesAndLeavesTheTarget()
{
    ControlsRig rig;
    ScrollBarModel &bar = rig.geometry.HScroll2();
    // -605 leaves 115 of room to Max -720, so one tick moves by 100, 10 and 1, to -705, -715 and
    // -716.
    bar.setValue(-720 + 115);
    rig.geometry.geometryState().InPanTargetX = 33;
    rig.forget();
    rig.controls.repeat().hold(8);
    rig.hold(0.2);
    // Each move goes out at once and waits for nothing: -705 -> even -704, less the 6 of the
    // converter's origin.
    QCOMPARE(rig.host.exchanges, (QList<Exchange>{{QStringLiteral("in.x=-710;"), 0, 0},
                                                  {QStringLiteral("in.x=-720;"), 0, 0},
                                                  {QStringLiteral("in.x=-722;"), 0, 0}}));
    QCOMPARE(bar.Value(), -716);
    // The repeat moves the bar directly and leaves the drag target as it was.
    QCOMPARE(rig.geometry.geometryState().InPanTargetX, 33.0);
}

void TestRepeat::aspectCodeRunsFiveStages()
{
    ControlsRig rig;
    // 11115 below Max lets one tick run all five sizes, from 10000 down to 1.
    FakeSlider aspect(0, 300000, 300000 - 11115);
    // The slider's Change handling sends the input aspect (0.1 s, awaiting the reply).
    aspect.onChange = [&rig](qint32 v) {
        rig.host.exchange(QStringLiteral("in.aspect=") + numberText(v / 100000.0) + QLatin1Char(';'), 0.1,
                          rig.state.AwaitReplies, 0);
    };
    rig.controls.setInputAspectSlider(&aspect);
    rig.controls.repeat().hold(55);
    rig.hold(0.2);
    QCOMPARE(aspect.values, (QList<qint32>{298885, 299885, 299985, 299995, 299996}));
    QCOMPARE(rig.converter.received(),
             (QStringList{"in.aspect=2.98885;", "in.aspect=2.99885;", "in.aspect=2.99985;", "in.aspect=2.99995;",
                          "in.aspect=2.99996;"}));
    // One tick leaves the slider 4 short of Max.
    QCOMPARE(aspect.Max() - aspect.Value(), 4);
}

void TestRepeat::topMattePlusMovesOnlyTheTopMatte()
{
    ControlsRig rig;
    geometry::Mattes &mattes = rig.geometry.mattes();
    mattes.VMatUp().setValue(10);
    mattes.HMatRight().setValue(20);
    rig.forget();
    // MatT with 1 moves one unit on the press and one on each tick while held. After the release,
    // further holding adds nothing.
    rig.controls.matteSteps().MouseDown(MatteArray::MatT, 1);
    rig.hold(0.4);
    rig.controls.matteSteps().MouseUp();
    rig.hold(0.4);
    QCOMPARE(mattes.VMatUp().Value(), 13); // the press and two ticks
    QCOMPARE(mattes.HMatRight().Value(), 20);
    // Every line keeps out.h + out.ym at 1080.
    QCOMPARE(rig.host.lines(), (QStringList{"Do/{out.h=1069;out.ym=11;}!", "Do/{out.h=1068;out.ym=12;}!",
                                           "Do/{out.h=1067;out.ym=13;}!"}));
}

void TestRepeat::releaseInsideAMatteTickEndsTheRepeat()
{
    ControlsRig rig;
    geometry::Mattes &mattes = rig.geometry.mattes();
    mattes.HMatLeft().setValue(958 - 115);
    // 958 - 115 leaves 115 of room, so the tick's stages are 100, 10 and 1.
    rig.state.RepeatCode = 23; // "+++" of the left matte, held
    rig.controls.repeat().start();
    rig.forget();
    // The release comes while the tick's first window block waits for the converter.
    rig.duringNextExchange([&rig] { rig.controls.matteSteps().MouseUp(); });
    rig.hold(0.2);
    // The tick finishes its stages, each tested on the bar as it stands.
    QCOMPARE(mattes.HMatLeft().Value(), 958 - 4);
    QCOMPARE(rig.host.exchanges.size(), 3);
    // This block waits 0.1 s for a reply, unlike the pan lines; out.w is 1920 less the new matte
    // of 943.
    QCOMPARE(rig.host.exchanges.first(), (Exchange{QStringLiteral("Do/{out.w=977;out.xm=943;}!"), 0.1, 1}));
    QVERIFY(!rig.repeating());
    // 99 marks no repeat.
    QCOMPARE(rig.state.RepeatCode, 99);
    rig.hold(1.0);
    QCOMPARE(rig.host.exchanges.size(), 3);
}

void TestRepeat::tickDueWhileOneRunsIsSkipped()
{
    EngineRig rig;
    // Each move's exchange takes 0.5 s, long enough for two more ticks to fall due.
    rig.slider.onChange = [&rig](qint32) { rig.clock.wait(0.5); };
    // Code 51 raises the aspect slider by 1 per tick.
    rig.engine.hold(51);
    rig.clock.advance(0.2);
    QCOMPARE(rig.slider.values, (QList<qint32>{133334}));
    rig.clock.advance(0.2);
    // Ticks that fell due during the 0.5 s wait do not each run afterwards: the second advance
    // adds only one move.
    QCOMPARE(rig.slider.values.size(), 2);
    QVERIFY(rig.errors.isEmpty());
}

void TestRepeat::errorEndsTheRepeatAfterOneBox()
{
    EngineRig rig;
    // Every change throws the port error, as a send on a closed port does.
    rig.slider.onChange = [](qint32) {
        throw AppError(errc::PortNotOpen, QStringLiteral("Operation valid only when the port is open"),
                       QStringLiteral("MSComm1"));
    };
    rig.engine.hold(56);
    rig.clock.advance(0.2);
    // The box stayed up a whole second: no tick ran meanwhile, and none after it.
    QCOMPARE(rig.errors.size(), 1);
    QCOMPARE(rig.errors.first().number(), errc::PortNotOpen);
    QCOMPARE(rig.state.RepeatCode, 99);
    QVERIFY(!rig.engine.repeating());
    rig.clock.advance(2.0);
    QCOMPARE(rig.errors.size(), 1);
    // Code 56 lowered the value by 1 once before the throw, and no later tick ran.
    QCOMPARE(rig.slider.values, (QList<qint32>{133332}));
}

void TestRepeat::tickWithoutAHeldButtonEndsTheRepeat()
{
    EngineRig rig;
    rig.engine.hold(51);
    rig.clock.advance(0.2);
    QCOMPARE(rig.slider.values.size(), 1);
    // The release never came (the window was disabled when the button was let go).
    rig.held = false;
    rig.clock.advance(0.2);
    QCOMPARE(rig.slider.values.size(), 1);
    QCOMPARE(rig.state.RepeatCode, 99);
    QVERIFY(!rig.engine.repeating());
}

void TestRepeat::matteTickOnAClosedPortShowsOneBox_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("held, the port closes before the tick") << false;
    QTest::newRow("pressed on a closed port") << true;
}

// The bars' own handlers trap their errors; inside a tick or a press the first one still ends
// it: one box, no further stage, and the repeat stopped (or never started).
void TestRepeat::matteTickOnAClosedPortShowsOneBox()
{
    QFETCH(bool, pressed);
    ControlsRig rig;
    geometry::Mattes &mattes = rig.geometry.mattes();
    mattes.HMatLeft().setValue(958 - 250); // room for 100, 10 and 1 in one "+++" tick
    rig.forget();
    if (pressed) {
        rig.port.setPortOpen(false);
        // Pressed on a closed port: the press's own move of 100 lands on the bar, its send fails,
        // and the repeat never starts.
        rig.controls.matteSteps().MouseDown(MatteArray::MatL, 3);
    } else {
        rig.controls.matteSteps().MouseDown(MatteArray::MatL, 3);
        // The press moved 100 and sent it; the port then closes before the first tick.
        QCOMPARE(rig.host.exchanges.size(), 1);
        rig.port.setPortOpen(false);
        rig.hold(0.2);
    }
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(rig.host.errors.first().number(), errc::PortNotOpen);
    // Pressed: 958 - 250 + 100. Held: the tick's first 100 lands before its send fails, giving 958
    // - 50, and no 10 or 1 follows.
    QCOMPARE(mattes.HMatLeft().Value(), pressed ? 958 - 150 : 958 - 50);
    QVERIFY(!rig.repeating());
    QCOMPARE(rig.state.RepeatCode, 99);
    rig.hold(1.0);
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(mattes.HMatLeft().Value(), pressed ? 958 - 150 : 958 - 50);
}

QTEST_GUILESS_MAIN(TestRepeat)
#include "tst_geometry_repeat.moc"
