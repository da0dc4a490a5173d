#include "link/NetworkClient.h"

#include "common/Clock.h"
#include "link/JVaneNetworkIdentity.h"
#include "link/NetworkPresetList.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <cmath>

namespace jvane {

NetworkClient::NetworkClient(const QDBusConnection &connection, Clock &clock)
    : connection_(connection), clock_(clock)
{
}

NetworkClient::Result NetworkClient::AcceptPresetsFromJVane(const NetworkClientId &client,
                                                            const QString &text)
{
    if (!isBusText(text))
        return {Outcome::Failed, network::InvalidTextError
                                     + QStringLiteral(": the text cannot be sent on the bus")};
    return call(client, QStringLiteral("AcceptPresetsFromJVane"), {text});
}

NetworkClient::Result NetworkClient::JVaneNwStateChange(const NetworkClientId &client)
{
    return call(client, QStringLiteral("JVaneNwStateChange"), {});
}

NetworkClient::Result NetworkClient::call(const NetworkClientId &client, const QString &method,
                                          const QVariantList &arguments)
{
    if (client.isNull())
        return {Outcome::Failed, QStringLiteral("no client object has been handed over")};
    if (!connection_.isConnected())
        return {Outcome::Failed, QStringLiteral("not connected to the session bus")};

    QDBusMessage message = QDBusMessage::createMethodCall(client.service, client.path,
                                                          network::ClientInterface, method);
    message.setArguments(arguments);
    const int timeoutMs = int(std::lround(timeout_ * 1000.0));
    QDBusPendingCallWatcher watcher(connection_.asyncCall(message, timeoutMs));
    bool finished = watcher.isFinished();
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&finished] { finished = true; });
    // The bus gives up after the time-out with an error of its own; the clock's bound is only a
    // backstop in case that answer never comes.
    clock_.waitUntil(timeout_ + 1.0, [&finished] { return finished; });
    if (!finished && !watcher.isFinished())
        return {Outcome::Failed, QStringLiteral("%1: no answer within %2 seconds")
                                     .arg(method).arg(timeout_)};

    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {Outcome::Delivered, QString()};
    const QString error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    if (reply.errorName() == network::BusyError)
        return {Outcome::Busy, error};
    return {Outcome::Failed, error};
}

} // namespace jvane
