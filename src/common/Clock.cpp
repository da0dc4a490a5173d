#include "common/Clock.h"

#include "common/Guarded.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace jvane {

namespace {

QElapsedTimer &monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

class RealTimer : public ClockTimer {
public:
    explicit RealTimer(QObject *parent) : ClockTimer(parent), timer_(this)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void setInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
    int interval() const override { return timer_.interval(); }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

RealClock::RealClock(QObject *parent) : Clock(parent)
{
    monotonic();
}

double RealClock::now() const
{
    return double(monotonic().nsecsElapsed()) / 1e9;
}

bool RealClock::waitUntil(double seconds, const std::function<bool()> &done)
{
    if (seconds <= 0)
        return done && done();
    const WorkDepth::Scope waiting;
    const double end = now() + seconds;
    // The deadline timer wakes the loop; any other event (a reply arriving, a click) wakes it
    // too, so `done` is looked at without polling.
    QTimer deadline;
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.setSingleShot(true);
    QEventLoop loop;
    const auto ended = [](bool byDone) {
        inputMayHaveWaited();
        return byDone;
    };
    for (;;) {
        if (done && done())
            return ended(true);
        const double left = end - now();
        if (left <= 0)
            return ended(false);
        deadline.start(int(left * 1000.0) + 1);
        loop.processEvents(QEventLoop::WaitForMoreEvents | waitFlags());
    }
}

void Clock::serveEvents()
{
    const WorkDepth::Scope serving;
    QCoreApplication::processEvents(waitFlags());
    inputMayHaveWaited();
}

namespace {

// Notes whether the operator's input reaches a window while it lives.
class InputSeen : public QObject {
public:
    InputSeen() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputSeen(const InputSeen &) = delete;
    InputSeen &operator=(const InputSeen &) = delete;

    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (watched->isWindowType())
                seen = true;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

bool Clock::serveWaitingInput()
{
    if (!QCoreApplication::instance())
        return false;
    const WorkDepth::Scope serving;
    InputSeen input;
    bool delivered = false;
    for (int quiet = 0; quiet < 2;) {
        input.seen = false;
        // Input a wait kept back sits with the platform until the loop is woken.
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        delivered = delivered || input.seen;
        quiet = input.seen ? 0 : quiet + 1;
    }
    return delivered;
}

void Clock::inputMayHaveWaited()
{
    // The platform's queue is looked at only on a turn of the event loop that follows a wake-up;
    // input kept back woke the loop while it waited, and would otherwise sit until the next
    // event of any kind. A wait inside the handling of earlier input can end in the very turn
    // that takes this wake-up, so a queued one wakes a later turn too.
    const auto wake = [] {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    };
    wake();
    QMetaObject::invokeMethod(QCoreApplication::instance(), wake, Qt::QueuedConnection);
}

ClockTimer *RealClock::createTimer(QObject *parent)
{
    return new RealTimer(parent);
}

} // namespace jvane
