#pragma once

#include <QList>
#include <QString>

namespace jvane {

class Clock;
class CommPort;

// Cuts what the converter sends into reply lines and hands each line to the exchange that is
// waiting for it. Exchanges wait in the order they wrote, and the converter answers in that order,
// so the oldest waiting exchange takes the next line: an exchange started from an event served
// during another one's wait never takes the other's reply, nor loses its own. An exchange whose
// time for a reply has run out while a newer one waits has lost its reply: the line is the
// newer one's.
class ReplyReader {
public:
    // A reply longer than this without a line end is not a reply.
    static constexpr int MaxLineLength = 4096;
    // A piece of a line whose last bytes came this recently is still arriving: about twenty
    // character times at 38400 baud, well below any pause of a converter that has stopped.
    static constexpr double StillArriving = 0.005;

    struct Waiter {
        QString line;        // without its line end
        bool done = false;
        bool overflow = false; // no line end within MaxLineLength: line holds the start of it
        double until = 0;      // when the exchange stops waiting for its reply (the Clock's time)
    };

    ReplyReader(CommPort &port, Clock &clock) : port_(port), clock_(clock) {}

    // Bytes have come in (the port says so as they arrive, whether or not anyone reads them).
    void noteArrival();

    // Takes what the port holds (raises the port's error when it is closed) and hands out the
    // complete lines.
    void pump();

    // Start of an exchange: what arrived before its command is thrown away, unless an earlier
    // exchange still waits for it. A line that is still arriving is dropped up to its end when
    // the rest comes, so its tail is never taken for the next reply; a piece of a line that
    // stopped coming is simply thrown away, so it never costs the exchange its own reply.
    void flush();

    void add(Waiter *waiter) { waiters_.append(waiter); }
    void remove(Waiter *waiter) { waiters_.removeAll(waiter); }

    // An exchange has its query on the line and still waits for the answer; `until` is when the
    // last one waiting gives up.
    bool queryOpen() const { return firstWaiting() != nullptr; }
    double openUntil() const;

private:
    Waiter *firstWaiting() const;
    void dispatch();

    CommPort &port_;
    Clock &clock_;
    QList<Waiter *> waiters_;
    QString pending_;
    double lastArrival_ = -1.0e9;
    bool dropTail_ = false;
};

// Registers a waiter for the length of a scope.
class WaiterScope {
public:
    WaiterScope(ReplyReader &reader, ReplyReader::Waiter *waiter) : reader_(reader), waiter_(waiter)
    {
        if (waiter_)
            reader_.add(waiter_);
    }
    ~WaiterScope() { release(); }
    WaiterScope(const WaiterScope &) = delete;
    WaiterScope &operator=(const WaiterScope &) = delete;

    void release()
    {
        if (waiter_)
            reader_.remove(waiter_);
        waiter_ = nullptr;
    }

private:
    ReplyReader &reader_;
    ReplyReader::Waiter *waiter_;
};

} // namespace jvane
