#include "link/NetworkCallQueue.h"

#include "common/Clock.h"
#include "common/Guarded.h"
#include "link/JVaneNetworkIdentity.h"

#include <cmath>
#include <utility>

namespace jvane {

NetworkCallQueue::NetworkCallQueue(Clock &clock, Run run, QObject *parent)
    : QObject(parent), clock_(clock), run_(std::move(run)), deadline_(clock.createTimer(this)),
      door_(WorkGate::Rank::NetworkCall, [this] { return !waiting_.isEmpty(); }, [this] { takeTurn(); })
{
    connect(deadline_, &ClockTimer::timeout, this, &NetworkCallQueue::answerOverdue);
}

NetworkCallQueue::~NetworkCallQueue()
{
    // A panel that goes away answers what it kept, so no client waits for its time-out. Those
    // listening may be gone already.
    blockSignals(true);
    for (const Waiting &w : std::as_const(waiting_))
        send(w.connection, w.message, busyReply(w.message, QStringLiteral("it is closing")));
}

QDBusMessage NetworkCallQueue::busyReply(const QDBusMessage &message, const QString &why)
{
    return message.createErrorReply(network::BusyError,
                                    QStringLiteral("The panel is busy (%1): nothing was done. Try again later.").arg(why));
}

void NetworkCallQueue::send(const QDBusConnection &connection, const QDBusMessage &message, const QDBusMessage &reply)
{
    ++answered_;
    if (message.isReplyRequired())
        QDBusConnection(connection).send(reply);
    Q_EMIT callAnswered(message, reply);
}

void NetworkCallQueue::take(const QDBusMessage &message, const QDBusConnection &connection)
{
    ++received_;
    const double arrived = clock_.now();
    if (WorkGate::isSettled() && waiting_.isEmpty()) {
        runNow(message, connection, arrived);
        return;
    }
    if (waiting_.size() >= MaxWaiting) {
        send(connection, message, busyReply(message, QStringLiteral("too many calls wait")));
        return;
    }
    waiting_.append(Waiting{message, connection, arrived + AnswerWithin, arrived});
    armDeadline();
    door_.knock();
}

void NetworkCallQueue::runNow(const QDBusMessage &message, const QDBusConnection &connection, double arrived)
{
    // The call is work of the panel, until after what it does once answered: what arrives
    // meanwhile waits for its end.
    const WorkDepth::Scope serving;
    bool answered = false;
    run_(message, arrived, [&](const QDBusMessage &reply) {
        if (!std::exchange(answered, true))
            send(connection, message, reply);
    });
    // Every call is answered, whatever its run did.
    if (!answered)
        send(connection, message,
             message.createErrorReply(network::FailedError, QStringLiteral("The call ended without an answer")));
}

void NetworkCallQueue::takeTurn()
{
    const Waiting next = waiting_.takeFirst();
    armDeadline();
    runNow(next.message, next.connection, next.arrived);
}

void NetworkCallQueue::answerOverdue()
{
    const double now = clock_.now();
    while (!waiting_.isEmpty() && waiting_.first().deadline <= now) {
        const Waiting late = waiting_.takeFirst();
        send(late.connection, late.message, busyReply(late.message, QStringLiteral("still at work")));
    }
    armDeadline();
}

void NetworkCallQueue::armDeadline()
{
    if (waiting_.isEmpty()) {
        deadline_->stop();
        return;
    }
    // Calls wait in the order they came, so the first one is the first due.
    const double left = waiting_.first().deadline - clock_.now();
    deadline_->setInterval(qMax(1, int(std::ceil(left * 1000.0))));
    deadline_->start();
}

} // namespace jvane
