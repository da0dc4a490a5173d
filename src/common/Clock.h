#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

namespace jvane {

// A timer of the program (status poll, repeat engine, splash blinker, download clock).
// Made by the Clock so that tests run them on virtual time.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    // Starting an active timer restarts its count.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setEnabled(bool enabled)
    {
        if (enabled)
            start();
        else
            stop();
    }

Q_SIGNALS:
    void timeout();
};

// Time as the program sees it. Every timed wait goes through here: the real clock waits in a
// nested event loop (window events, timers and D-Bus calls are served, the CPU idles); the
// virtual clock of the tests advances time at once while queued events still run.
class Clock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Monotonic seconds since an arbitrary origin.
    virtual double now() const = 0;

    // Serves events until `seconds` have passed or `done` (checked after each batch of
    // events) says the wait is over. Returns whether `done` ended it. A wait of 0 or less
    // returns at once without serving anything. While it serves, the wait counts as work of the
    // program (WorkDepth, as serveEvents does): what must not run inside it waits for its end.
    virtual bool waitUntil(double seconds, const std::function<bool()> &done) = 0;

    // Serves events until the time has passed.
    void wait(double seconds) { waitUntil(seconds, {}); }

    // Serves the events already queued, without waiting for more: a long run calls it between
    // its steps, at least every LongRunStep seconds, so the window repaints and shows the busy
    // pointer instead of looking hung.
    virtual void serveEvents();
    static constexpr double LongRunStep = 0.25;

    virtual ClockTimer *createTimer(QObject *parent) = 0;

    // Whether the operator's mouse and keys wait in the platform's queue during the program's
    // waits. They do unless an operation refuses them (the window sets this up): a click or a
    // key made while a handler or the status check waits for the converter is then handled by
    // Qt once the wait is over, exactly as if it had come then, with the pointer, double click
    // and shortcut tracking that only the platform's own path gives. Without a rule, input
    // waits.
    void setInputWaits(std::function<bool()> waits) { inputWaits_ = std::move(waits); }

    // The one drain of the operator's kept input: serves what is queued with that input let
    // through, as work of the program (WorkDepth), pass after pass until two passes in a row
    // hand no input to a window. The platform may pass kept input on to Qt in one pass and
    // deliver it only in the next, and taking one batch may bring the next, so a single pass can
    // end with input still queued. Whoever drains says what the input meets: the work gate lets
    // it act, the input lock refuses it for the whole drain, a picture is taken once the window
    // has painted. Returns whether any of the operator's input reached a window meanwhile. The
    // only place besides a wait that serves events.
    static bool serveWaitingInput();

    // Called as a wait that kept input back ends: input that waited is looked at on the event
    // loop's next turn, not only when something else wakes it.
    static void inputMayHaveWaited();

protected:
    // What the program's waits serve.
    QEventLoop::ProcessEventsFlags waitFlags() const
    {
        return !inputWaits_ || inputWaits_() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    }

private:
    std::function<bool()> inputWaits_;
};

// The program's timed wait: 0 or less returns at once without yielding.
inline double Delay(Clock &clock, double seconds)
{
    clock.wait(seconds);
    return 0;
}

class RealClock : public Clock {
    Q_OBJECT
public:
    explicit RealClock(QObject *parent = nullptr);
    double now() const override;
    bool waitUntil(double seconds, const std::function<bool()> &done) override;
    ClockTimer *createTimer(QObject *parent) override;
};

} // namespace jvane
