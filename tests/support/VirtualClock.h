#pragma once

#include "common/Clock.h"

#include <QList>
#include <QPointer>

#include <cmath>

namespace jvane::test {

// Virtual time: waits return at once with the clock moved on, timers fire in order of their
// due time, and events queued meanwhile (replies of the fake port, posted calls) still run.
class VirtualClock : public Clock {
    Q_OBJECT
public:
    explicit VirtualClock(QObject *parent = nullptr);

    // Each reading may move the clock on (setTimePerReading).
    double now() const override
    {
        const double seconds = double(now_) / 1e6;
        now_ += perReading_;
        return seconds;
    }
    bool waitUntil(double seconds, const std::function<bool()> &done) override;
    ClockTimer *createTimer(QObject *parent) override;

    // Lets time pass outside any wait of the program (fires due timers), as the program's main
    // loop does: the operator's input queued meanwhile is handled.
    void advance(double seconds) { run(seconds, {}, false); }
    // Time taken by work: it passes without any event served or timer fired.
    void elapse(double seconds) { now_ += qint64(std::llround(seconds * 1e6)); }
    // Work between two readings of the clock takes this long (a long run that reads the clock
    // as it goes), without any event served or timer fired.
    void setTimePerReading(double seconds) { perReading_ = qint64(std::llround(seconds * 1e6)); }
    // Number of waits the program made.
    int waits() const { return waits_; }
    // A wait of the program is running (the operator's input waits for its end).
    bool insideProgramWait() const { return programWaits_ > 0; }

    // Serves queued events, as the real clock does; counted.
    void serveEvents() override;
    int servings() const { return servings_; }

private:
    friend class VirtualTimer;
    class VirtualTimer *nextDue(qint64 limit) const;
    // A wait of the program serves what its rule lets through; the test's own serves everything.
    bool run(double seconds, const std::function<bool()> &done, bool programWait);
    static void serveQueued(QEventLoop::ProcessEventsFlags flags);

    // Microseconds, so that steps of 0.2 s add up exactly.
    mutable qint64 now_ = 1000'000000;
    qint64 perReading_ = 0;
    QList<QPointer<class VirtualTimer>> timers_;
    int waits_ = 0;
    int programWaits_ = 0;
    int servings_ = 0;
};

class VirtualTimer : public ClockTimer {
    Q_OBJECT
public:
    VirtualTimer(VirtualClock *clock, QObject *parent);
    void setInterval(int milliseconds) override { interval_ = milliseconds; }
    int interval() const override { return interval_; }
    void start() override;
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    friend class VirtualClock;
    VirtualClock *clock_;
    qint64 due_ = 0;
    int interval_ = 0;
    bool active_ = false;
};

} // namespace jvane::test
