#include "geometry/RepeatEngine.h"

#include "common/Clock.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "common/WorkGate.h"
#include "geometry/Scopes.h"

#include <optional>

namespace jvane {

RepeatEngine::RepeatEngine(PanelState &state, Clock &clock, ErrorReporter &errors, QObject *parent)
    : QObject(parent), state_(state), errors_(errors), timer_(clock.createTimer(this))
{
    timer_->setInterval(IntervalMs);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &ClockTimer::timeout, this, &RepeatEngine::Timer1_Timer);
}

void RepeatEngine::setControl(repeat::Target target, StepControl *control)
{
    controls_[std::size_t(target)] = control;
}

StepControl *RepeatEngine::control(repeat::Target target) const
{
    return controls_[std::size_t(target)];
}

bool RepeatEngine::repeating() const
{
    return timer_->isActive();
}

void RepeatEngine::hold(int code)
{
    state_.RepeatCode = code;
    start();
}

void RepeatEngine::start()
{
    timer_->start();
}

void RepeatEngine::release()
{
    state_.RepeatCode = repeat::NoRepeat;
    timer_->stop();
}

void RepeatEngine::stop()
{
    timer_->stop();
}

void RepeatEngine::Timer1_Timer()
{
    // A tick that falls due during other work (a wait of this or another tick, a recall, a box)
    // is skipped: the hold steps again once that work has ended, from what it left, and never
    // ahead of a release that waited behind it.
    if (!WorkGate::isSettled())
        return;
    if (buttonsHeld_ && !buttonsHeld_()) {
        release();
        return;
    }
    guarded([this] { step(state_.RepeatCode); },
            [this](const AppError &e) {
                errors_.HandleError(e);
                release();
            });
}

void RepeatEngine::step(int code)
{
    const std::optional<repeat::Step> row = repeat::stepOf(code);
    if (!row)
        return;
    StepControl *target = control(row->target);
    if (!target)
        return;
    // The video pages' aspect slider is no bar of the geometry: it passes its first error on itself.
    std::optional<geometry::Operations::Scope> operation;
    if (operations_ && row->target != repeat::Target::HSInAspect)
        operation.emplace(*operations_);
    if (row->mode == repeat::Mode::Single) {
        if (steps::single(*target, row->toward, row->largest) && zoomStepShown_)
            zoomStepShown_(target->Value());
        return;
    }
    steps::stages(*target, row->toward, row->largest);
}

} // namespace jvane
