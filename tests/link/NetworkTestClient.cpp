/*
 * Runs a D-Bus daemon of the tests' own and a fake network client on it. The client is exported as
 * a virtual object on its own connection, where it answers the panel's two client methods and can
 * turn calls down as busy or hold them unanswered. It also calls into the panel's /JVaneNetwork
 * object asynchronously. PrivateSessionBus::start must succeed before any client is built, because
 * connect uses the address that start reads.
 */
#include "NetworkTestClient.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QTest>

namespace jvane::test {

namespace {
const QString ClientInterface = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetworkClient");
const QString PanelInterface = QStringLiteral("com.orrerylabs.J_VANE_LUX.JVaneNetwork");
} // namespace

PrivateSessionBus::~PrivateSessionBus()
{
    // The daemon is killed only if it is still running, with up to 3 seconds to wait for it to
    // exit.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
}

bool PrivateSessionBus::start()
{
    // Separate channels keep stderr out of stdout, where --print-address=1 writes the bus address
    // as the first line.
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000))
        return false;
    // Waits until a whole line is there; each wait may take up to 5 seconds, and if the daemon
    // prints nothing in that time, start fails.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(5000))
            return false;
    }
    address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLocal8Bit());
    // The address is exported before the empty check, so an empty line still sets the variable but
    // start reports false.
    return !address_.isEmpty();
}

QDBusConnection PrivateSessionBus::connect(const QString &name) const
{
    return QDBusConnection::connectToBus(address_, name);
}

NetworkTestClient::NetworkTestClient(const PrivateSessionBus &bus, const QString &connectionName,
                                     const QString &path)
    : connection_(bus.connect(connectionName)), name_(connectionName), path_(path)
{
    // SingleNode serves only this exact path, not the paths below it.
    connection_.registerVirtualObject(path_, this, QDBusConnection::SingleNode);
}

NetworkTestClient::~NetworkTestClient()
{
    leave();
}

void NetworkTestClient::leave()
{
    // Returns early once disconnected, so calling leave and then the destructor does the work only
    // once.
    if (!connection_.isConnected())
        return;
    connection_.unregisterObject(path_);
    // Held calls are dropped without any reply, so the panel's calls to this client are left
    // waiting until they time out.
    held_.clear();
    QDBusConnection::disconnectFromBus(name_);
    // The new object only looks the name up after the disconnect, so isConnected is false from
    // here on.
    connection_ = QDBusConnection(name_);
}

QDBusPendingCall NetworkTestClient::call(const QString &method, const QVariantList &arguments,
                                         const QString &service)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QStringLiteral("/JVaneNetwork"), PanelInterface, method);
    message.setArguments(arguments);
    // The panel may keep a call for as long as its operator takes over a box.
    return connection_.asyncCall(message, 120000);
}

QDBusMessage NetworkTestClient::callAndWait(const QString &method, const QVariantList &arguments,
                                            const QString &service)
{
    QDBusPendingCallWatcher watcher(call(method, arguments, service));
    // Serves events for up to 60 seconds. If no answer comes, it returns a local error named
    // test.NoAnswer with the method as its message.
    if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 60000))
        return QDBusMessage::createError(QStringLiteral("test.NoAnswer"), method);
    return watcher.reply();
}

QString NetworkTestClient::introspect(const QString &) const
{
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"AcceptPresetsFromJVane\"><arg name=\"text\" type=\"s\" direction=\"in\"/></method>"
                          "<method name=\"JVaneNwStateChange\"/></interface>")
        .arg(ClientInterface);
}

bool NetworkTestClient::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // Returning false leaves the message unhandled by this object.
    if (message.interface() != ClientInterface)
        return false;
    if (message.member() == QLatin1String("AcceptPresetsFromJVane")
        && message.signature() == QLatin1String("s")) {
        // Counted before the silent and busy checks, so the count includes calls that are held or
        // turned down.
        ++acceptCalls;
        const QString text = message.arguments().value(0).toString();
        // Silent takes precedence over busy: a held call uses up no busy answer.
        if (silent_) {
            message.setDelayedReply(true);
            held_ += message;
            return true;
        }
        if (busyLeft_ > 0) {
            --busyLeft_;
            connection.send(message.createErrorReply(
                QStringLiteral("com.orrerylabs.J_VANE_LUX.Error.Busy"), QStringLiteral("busy")));
            return true;
        }
        accepted += text;
        // Runs before the reply is sent, so the panel is still waiting while onAccept runs.
        if (onAccept)
            onAccept(text);
        connection.send(message.createReply());
        return true;
    }
    // Only the silent setting applies to state changes; they are never turned down as busy.
    if (message.member() == QLatin1String("JVaneNwStateChange") && message.signature().isEmpty()) {
        ++stateChanges;
        if (silent_) {
            message.setDelayedReply(true);
            held_ += message;
            return true;
        }
        connection.send(message.createReply());
        return true;
    }
    return false;
}

QVariant replyValue(const QDBusMessage &reply)
{
    const QVariant v = reply.arguments().value(0);
    // Methods that answer a variant arrive wrapped in a QDBusVariant; other answers are returned
    // as they are.
    return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

} // namespace jvane::test
