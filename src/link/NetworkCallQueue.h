#pragma once

#include "common/WorkGate.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

#include <functional>

namespace jvane {

class Clock;
class ClockTimer;

// Network calls that need the line or the database take their turn: one that arrives while the
// panel is inside work of its own (a handler, a wait for the converter or the database, a box,
// another call), or before what the operator did meanwhile has been served, is kept, its reply
// deferred, and run through the work gate once the panel is free, after the operator's input and
// in the order the calls came. A client's call times out after 25 s, so one that still cannot run by
// AnswerWithin, or that finds MaxWaiting calls before it, is answered busy instead: nothing of
// it was done, and the client may simply ask again.
class NetworkCallQueue : public QObject {
    Q_OBJECT
public:
    static constexpr double AnswerWithin = 15.0;
    static constexpr int MaxWaiting = 16;

    // Sends the reply to the call being run; only its first reply goes out.
    using Answer = std::function<void(const QDBusMessage &reply)>;
    // Runs one call that came at `arrived` (on the queue's clock) and answers it. What it does
    // after its answer (a box it raised, shown to the operator) is still the call's work.
    using Run = std::function<void(const QDBusMessage &call, double arrived, const Answer &answer)>;

    NetworkCallQueue(Clock &clock, Run run, QObject *parent = nullptr);
    ~NetworkCallQueue() override;

    // Runs the call at once when the panel is free and no call waits before it; keeps it
    // otherwise.
    void take(const QDBusMessage &message, const QDBusConnection &connection);

    int received() const { return received_; }
    int answered() const { return answered_; }
    // The busy answer, for this and for any other reason the panel turns a call down.
    static QDBusMessage busyReply(const QDBusMessage &message, const QString &why);

Q_SIGNALS:
    // A call has had its answer (one per call, whatever it was).
    void callAnswered(const QDBusMessage &call, const QDBusMessage &reply);

private:
    struct Waiting {
        QDBusMessage message;
        QDBusConnection connection;
        double deadline = 0;
        double arrived = 0;
    };

    void runNow(const QDBusMessage &message, const QDBusConnection &connection, double arrived);
    void takeTurn();
    void answerOverdue();
    void armDeadline();
    void send(const QDBusConnection &connection, const QDBusMessage &message, const QDBusMessage &reply);

    Clock &clock_;
    Run run_;
    ClockTimer *deadline_;
    QList<Waiting> waiting_;
    WorkGate::Door door_;
    int received_ = 0;
    int answered_ = 0;
};

} // namespace jvane
