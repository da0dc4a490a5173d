/*
 * Calls two methods on the attached network client's bus object and tells how each call ended.
 * call builds the method call for the client id held in PanelState, sends it asynchronously and
 * waits on the clock. deliver and the two NetworkClient overrides pass a failure to logOnce, which
 * writes the first one per client. The overrides then turn the failure into an AppError through
 * raise.
 */
#include "link/NetworkClient.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "link/JVaneNetworkIdentity.h"
#include "link/NetworkPresetList.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>

#include <cmath>

namespace jvane {

namespace {
Q_LOGGING_CATEGORY(lcNetworkClient, "jvane.network")
} // namespace

// The default log writes each text as a warning in the "jvane.network" category, without quotes;
// setLog replaces it.
BusNetworkClient::BusNetworkClient(const PanelState &state, const QDBusConnection &connection, Clock &clock)
    : state_(state), connection_(connection), clock_(clock),
      log_([](const QString &text) { qCWarning(lcNetworkClient).noquote() << text; })
{
}

BusNetworkClient::Result BusNetworkClient::deliver(const QString &text)
{
    Result result;
    // A text that isBusText refuses is never sent; its result carries the invalid-text error name
    // at the head of the message.
    if (!isBusText(text))
        result = {Outcome::Failed,
                  network::InvalidTextError + QStringLiteral(": the text cannot be sent on the bus")};
    else
        result = call(QStringLiteral("AcceptPresetsFromJVane"), {text});
    // deliver logs here itself, so AcceptPresetsFromJVane raises without logging a second time.
    if (result.outcome != Outcome::Delivered)
        logOnce(QStringLiteral("AcceptPresetsFromJVane"), result);
    return result;
}

void BusNetworkClient::AcceptPresetsFromJVane(const QString &text)
{
    const Result result = deliver(text);
    if (result.outcome != Outcome::Delivered)
        raise(QStringLiteral("AcceptPresetsFromJVane"), result);
}

void BusNetworkClient::JVaneNwStateChange()
{
    const Result result = call(QStringLiteral("JVaneNwStateChange"), {});
    if (result.outcome == Outcome::Delivered)
        return;
    logOnce(QStringLiteral("JVaneNwStateChange"), result);
    raise(QStringLiteral("JVaneNwStateChange"), result);
}

void BusNetworkClient::logOnce(const QString &method, const Result &result)
{
    // Once per client: a client that is gone must not fill the log.
    if (logged_ && loggedFor_ == state_.NetworkClient)
        return;
    logged_ = true;
    loggedFor_ = state_.NetworkClient;
    log_(QStringLiteral("The network client did not take %1 (%2)").arg(method, result.error));
}

void BusNetworkClient::raise(const QString &method, const Result &result)
{
    // A busy refusal raises CallRejected and every other failure raises ClientUnavailable, with
    // the source naming the method after "JVaneNetworkClient.".
    throw AppError(result.outcome == Outcome::Busy ? CallRejected : ClientUnavailable,
                   QStringLiteral("The network client did not take the call (%1)").arg(result.error),
                   QStringLiteral("JVaneNetworkClient.") + method);
}

BusNetworkClient::Result BusNetworkClient::call(const QString &method, const QVariantList &arguments)
{
    // The id is read once, so the whole call goes to the client that was attached when it began.
    const NetworkClientId client = state_.NetworkClient;
    if (client.isNull())
        return {Outcome::Failed, QStringLiteral("no client object has been handed over")};
    if (!connection_.isConnected())
        return {Outcome::Failed, QStringLiteral("not connected to the session bus")};

    QDBusMessage message = QDBusMessage::createMethodCall(client.service, client.path,
                                                          network::ClientInterface, method);
    message.setArguments(arguments);
    // Seconds are turned into rounded milliseconds: the default 10.0 gives 10000.
    const int timeoutMs = int(std::lround(timeout_ * 1000.0));
    QDBusPendingCallWatcher watcher(connection_.asyncCall(message, timeoutMs));
    // Read before the signal is connected, so a call that has already finished ends the wait at
    // once.
    bool finished = watcher.isFinished();
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&finished] { finished = true; });
    // The bus gives up after the time-out with an error of its own; the clock's bound is only a
    // backstop in case that answer never comes.
    clock_.waitUntil(timeout_ + 1.0, [&finished] { return finished; });
    // Both are checked, as the watcher may have finished without its signal having been served
    // during the wait.
    if (!finished && !watcher.isFinished())
        return {Outcome::Failed, QStringLiteral("%1: no answer within %2 seconds").arg(method).arg(timeout_)};

    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {Outcome::Delivered, QString()};
    const QString error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    // Only the panel's own busy error name counts as Busy; a bus time-out or any other error reply
    // is Failed.
    if (reply.errorName() == network::BusyError)
        return {Outcome::Busy, error};
    return {Outcome::Failed, error};
}

} // namespace jvane
