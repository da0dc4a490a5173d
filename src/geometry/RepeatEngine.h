#pragma once

#include "geometry/RepeatCodes.h"

#include <QObject>

#include <array>
#include <functional>

namespace jvane {

namespace geometry {
class Operations;
}

class Clock;
class ClockTimer;
class ErrorReporter;
struct PanelState;

// Timer1, the press-and-hold repeat: while a step button is held, every 200 ms a tick makes
// the step of the code in RepeatCode once more on its control. The tick sends nothing itself;
// the control's Change handling stores, shows and sends.
//
// A tick never runs inside other work of the panel (another tick, its error box, a recall, a
// network call): a tick that falls due meanwhile is skipped. An error ends the repeat after its box. A tick that finds no mouse
// button held ends the repeat too, so a release the button never saw (let go outside the
// window, or while a box had the mouse) cannot leave it repeating for ever.
class RepeatEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 200;

    RepeatEngine(PanelState &state, Clock &clock, ErrorReporter &errors, QObject *parent = nullptr);

    // The control a target stands for; none (the input aspect slider before the video pages
    // hand it over) makes its codes' ticks do nothing.
    void setControl(repeat::Target target, StepControl *control);
    StepControl *control(repeat::Target target) const;
    // Run after a zoom step code moved ZoomVal, with its new value (lblZoomVal and ZoomStep).
    void setZoomStepShown(std::function<void(qint32)> shown) { zoomStepShown_ = std::move(shown); }
    // The geometry's operations: a tick on one of its bars is one, so the first error of the
    // bars' handlers ends the tick with its one box and stops the repeat.
    void setOperations(geometry::Operations *operations) { operations_ = operations; }
    // Whether any mouse button is held now; unset counts as held.
    void setButtonsHeld(std::function<bool()> held) { buttonsHeld_ = std::move(held); }

    ClockTimer &Timer1() const { return *timer_; }
    bool repeating() const;

    // The press of a step button after its first step: RepeatCode := code, Timer1 enabled.
    void hold(int code);
    // Timer1 enabled (the matte presses start it only while their code still stands).
    void start();
    // MouseUp of every press-and-hold button: RepeatCode := 99, then Timer1 disabled.
    void release();
    // The window's unload: Timer1 disabled.
    void stop();

    // The tick.
    void Timer1_Timer();

private:
    void step(int code);

    PanelState &state_;
    ErrorReporter &errors_;
    ClockTimer *timer_;
    std::array<StepControl *, repeat::TargetCount> controls_{};
    std::function<void(qint32)> zoomStepShown_;
    std::function<bool()> buttonsHeld_;
    geometry::Operations *operations_ = nullptr;
};

} // namespace jvane
