#include "support/VirtualClock.h"

#include "common/Guarded.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <cmath>
#include <optional>

namespace jvane::test {

VirtualClock::VirtualClock(QObject *parent) : Clock(parent) {}

void VirtualClock::serveEvents()
{
    const WorkDepth::Scope serving;
    ++servings_;
    serveQueued(waitFlags());
    inputMayHaveWaited();
}

void VirtualClock::serveQueued(QEventLoop::ProcessEventsFlags flags)
{
    // Twice: a delivered event may post the next one (a split reply's second piece).
    QCoreApplication::processEvents(flags);
    QCoreApplication::processEvents(flags);
}

VirtualTimer *VirtualClock::nextDue(qint64 limit) const
{
    VirtualTimer *best = nullptr;
    for (const auto &t : timers_) {
        if (t && t->active_ && t->due_ <= limit && (!best || t->due_ < best->due_))
            best = t.data();
    }
    return best;
}

bool VirtualClock::waitUntil(double seconds, const std::function<bool()> &done)
{
    // A wait of the program, as the real clock counts it (a wait of 0 serves nothing).
    std::optional<WorkDepth::Scope> waiting;
    if (seconds > 0)
        waiting.emplace();
    const bool byDone = run(seconds, done, true);
    inputMayHaveWaited();
    return byDone;
}

bool VirtualClock::run(double seconds, const std::function<bool()> &done, bool programWait)
{
    const auto flags = [&] { return programWait ? waitFlags() : QEventLoop::ProcessEventsFlags(QEventLoop::AllEvents); };
    if (seconds <= 0)
        return done && done();
    ++waits_;
    QScopedValueRollback nesting(programWaits_, programWaits_ + (programWait ? 1 : 0));
    const qint64 end = now_ + qint64(std::llround(seconds * 1e6));
    for (;;) {
        // Several rounds: taking one piece of a reply makes the next piece due on the next pass.
        for (int round = 0; round < 64; ++round) {
            serveQueued(flags());
            if (done && done())
                return true;
        }
        VirtualTimer *timer = nextDue(end);
        if (!timer) {
            if (now_ < end)
                now_ = end;
            serveQueued(flags());
            return done && done();
        }
        if (timer->due_ > now_)
            now_ = timer->due_;
        timer->due_ = now_ + qint64(qMax(1, timer->interval_)) * 1000;
        Q_EMIT timer->timeout();
        // A nested wait in the timer's handler may have run past our end.
        if (now_ >= end) {
            serveQueued(flags());
            return done && done();
        }
    }
}

ClockTimer *VirtualClock::createTimer(QObject *parent)
{
    auto *timer = new VirtualTimer(this, parent);
    timers_.removeAll(QPointer<VirtualTimer>());
    timers_.append(timer);
    return timer;
}

VirtualTimer::VirtualTimer(VirtualClock *clock, QObject *parent) : ClockTimer(parent), clock_(clock) {}

void VirtualTimer::start()
{
    active_ = true;
    due_ = clock_->now_ + qint64(qMax(1, interval_)) * 1000;
}

} // namespace jvane::test
