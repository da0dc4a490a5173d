#include "link/JVaneNetwork.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "link/CallBoxes.h"
#include "link/DeviceLink.h"
#include "link/LinkPeers.h"
#include "link/NetworkControl.h"
#include "link/NetworkPresetList.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>

// The interface descriptions live in a resource of this library; a static library's resources
// are only linked in when something asks for them.
static void initNetworkResources()
{
    Q_INIT_RESOURCE(JVaneNetwork);
}

namespace jvane {

namespace {
Q_LOGGING_CATEGORY(lcNetworkService, "jvane.network")

constexpr qint32 NotSupported = 438;

AppError notAvailable(const QString &what, const QString &source)
{
    return AppError(NotSupported,
                    QStringLiteral("Object doesn't support this property or method: %1 is not part "
                                   "of this build").arg(what),
                    source);
}

// The signature each method takes; anything else is refused before the panel is touched.
const QHash<QString, QString> &signatures()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("GetDatafromJVane"), QString()},
        {QStringLiteral("SendPresettoJVane"), QStringLiteral("s")},
        {QStringLiteral("CheckState"), QString()},
        {QStringLiteral("AddNwClientReference"), QStringLiteral("o")},
        {QStringLiteral("DropNwClientReference"), QStringLiteral("o")},
        {QStringLiteral("SetState"), QString()},
        {QStringLiteral("ResetJVane"), QString()},
    };
    return table;
}

// The methods that drive the line or the database: each waits its turn.
bool needsThePanel(const QString &member)
{
    return member == QLatin1String("GetDatafromJVane") || member == QLatin1String("SendPresettoJVane")
           || member == QLatin1String("ResetJVane");
}

// The result of a method that has nothing to hand back.
QVariant emptyResult()
{
    return QVariant::fromValue(QDBusVariant(QString()));
}

QString interfaceElement(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString xml = QString::fromUtf8(file.readAll());
    const QString close = QStringLiteral("</interface>");
    const qsizetype from = xml.indexOf(QLatin1String("<interface"));
    const qsizetype to = xml.lastIndexOf(close);
    if (from < 0 || to < from)
        return QString();
    return xml.mid(from, to + close.size() - from) + QLatin1Char('\n');
}
} // namespace

JVaneNetwork::JVaneNetwork(PanelState &state, const NetworkHost &host,
                           const JVaneNetworkIdentity &identity, QObject *parent)
    : QDBusVirtualObject(parent), state_(state), host_(host),
      identity_(identity),
      notice_([](const QString &text) { qCWarning(lcNetworkService).noquote() << text; }),
      calls_(host.link->clock(),
             [this](const QDBusMessage &message, double arrived, const NetworkCallQueue::Answer &answer) {
                 serve(message, arrived, answer);
             })
{
    initNetworkResources();
    interfaceXml_ = interfaceElement(identity_.introspection);
}

JVaneNetwork::~JVaneNetwork()
{
    stop();
}

JVaneNetwork::Start JVaneNetwork::start(const QDBusConnection &connection)
{
    if (serving_)
        return Start::Serving;
    connection_ = connection;
    if (!connection_.isConnected()) {
        notice_(QStringLiteral("Network control is off: no session bus (%1).")
                    .arg(connection_.lastError().message()));
        return Start::NoBus;
    }
    if (!connection_.registerVirtualObject(network::ObjectPath, this,
                                           QDBusConnection::SingleNode)) {
        notice_(QStringLiteral("Network control is off: %1 is already in use in this program.")
                    .arg(network::ObjectPath));
        return Start::ObjectTaken;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection_.interface()->registerService(identity_.busName,
                                                 QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        connection_.unregisterObject(network::ObjectPath);
        notice_(QStringLiteral("Network control is off: another panel already serves %1.")
                    .arg(identity_.busName));
        return Start::NameTaken;
    }
    serving_ = true;
    return Start::Serving;
}

void JVaneNetwork::stop()
{
    if (!serving_)
        return;
    serving_ = false;
    connection_.unregisterService(identity_.busName);
    connection_.unregisterObject(network::ObjectPath);
}

QString JVaneNetwork::GetDatafromJVane()
{
    if (!control_)
        throw notAvailable(QStringLiteral("Network Control"), QStringLiteral("JVaneNetwork.GetDatafromJVane"));
    return control_->requestList();
}

void JVaneNetwork::SendPresettoJVane(const QString &JVanePreset)
{
    if (!host_.recall)
        throw notAvailable(QStringLiteral("the recall of setting files"),
                           QStringLiteral("JVaneNetwork.SendPresettoJVane"));
    state_.RecallName = JVanePreset;
    host_.recall->recallSettingFile(JVanePreset);
}

qint16 JVaneNetwork::CheckState() const
{
    return state_.ControlMode == NetworkControl::Network ? 1 : 0;
}

bool JVaneNetwork::AddNwClientReference(const NetworkClientId &caller)
{
    if (caller.isNull())
        return false;
    state_.NetworkClient = caller;
    state_.NetworkClientAttached = true;
    state_.NetworkModeActive = true;
    return true;
}

bool JVaneNetwork::DropNwClientReference(const NetworkClientId &caller)
{
    if (state_.NetworkClient.isNull() || !(caller == state_.NetworkClient))
        return false;
    state_.NetworkModeActive = false;
    return true;
}

void JVaneNetwork::SetState()
{
    state_.NetworkClientAttached = false;
    state_.NetworkModeActive = false;
}

void JVaneNetwork::ResetJVane()
{
    if (!host_.reset)
        throw notAvailable(QStringLiteral("the converter reset"),
                           QStringLiteral("JVaneNetwork.ResetJVane"));
    // A client that resets the converter is attached, whether or not it has handed over an
    // object to call back: the reset locks the panel as Network Control does. Local or Remote
    // Control lifts the lock, as it lifts Network Control's.
    state_.NetworkClientAttached = true;
    host_.reset();
}

QString JVaneNetwork::introspect(const QString &) const
{
    return interfaceXml_;
}

bool JVaneNetwork::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interface = message.interface();
    if (!interface.isEmpty() && interface != network::Interface)
        return false;  // introspection and the other standard interfaces
    const auto known = signatures().constFind(message.member());
    if (known == signatures().constEnd()) {
        if (interface.isEmpty())
            return false;
        connection.send(message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("No method %1 in %2").arg(message.member(), network::Interface)));
        return true;
    }

    QDBusMessage reply;
    if (message.signature() != *known) {
        reply = message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("%1 takes (%2), not (%3)")
                                         .arg(message.member(), *known, message.signature()));
    } else if (needsThePanel(message.member()) && !(held_ && held_())) {
        // Answered when its turn has come; a firmware transfer turns it down at once below. Qt
        // leaves a virtual object's calls to it to answer, so nothing marks the reply deferred.
        calls_.take(message, connection);
        return true;
    } else {
        reply = dispatch(message);
    }
    if (message.isReplyRequired())
        connection.send(reply);
    return true;
}

double JVaneNetwork::databaseWaitsEnd(const QString &member)
{
    return member == QLatin1String("GetDatafromJVane") ? AnswerBy : AnswerBy - PushTakes;
}

void JVaneNetwork::serve(const QDBusMessage &message, double arrived, const NetworkCallQueue::Answer &answer)
{
    QDBusMessage reply;
    const auto run = [&] {
        const double left = arrived + databaseWaitsEnd(message.member()) - host_.link->clock().now();
        if (host_.databaseWaitsWithin)
            host_.databaseWaitsWithin(left, [&] { reply = dispatch(message); });
        else
            reply = dispatch(message);
    };
    if (!host_.callBoxes) {
        run();
        answer(reply);
        return;
    }
    CallBoxes::Call boxes(*host_.callBoxes, [&] {
        answer(message.createErrorReply(
            network::FailedError,
            QStringLiteral("The panel asks its operator a question before it goes on: what the call does "
                           "depends on the answer, and is not known yet")));
    });
    run();
    answer(reply);
    boxes.showKept();
}

QDBusMessage JVaneNetwork::dispatch(const QDBusMessage &message)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    const auto caller = [&] {
        return NetworkClientId{message.service(), arguments.value(0).value<QDBusObjectPath>().path()};
    };
    if (held_ && held_() && member != QLatin1String("CheckState"))
        return NetworkCallQueue::busyReply(message, QStringLiteral("a firmware transfer"));
    try {
        if (member == QLatin1String("GetDatafromJVane")) {
            const QString list = GetDatafromJVane();
            if (!isBusText(list))
                return message.createErrorReply(
                    network::InvalidTextError,
                    QStringLiteral("A listed setting file has a name that cannot be sent on the bus"));
            return message.createReply(list);
        }
        if (member == QLatin1String("SendPresettoJVane")) {
            SendPresettoJVane(arguments.value(0).toString());
            return message.createReply(emptyResult());
        }
        if (member == QLatin1String("CheckState"))
            return message.createReply(QVariant::fromValue(CheckState()));
        if (member == QLatin1String("AddNwClientReference"))
            return message.createReply(AddNwClientReference(caller()));
        if (member == QLatin1String("DropNwClientReference"))
            return message.createReply(DropNwClientReference(caller()));
        if (member == QLatin1String("SetState")) {
            SetState();
            return message.createReply(emptyResult());
        }
        ResetJVane();
        return message.createReply(emptyResult());
    } catch (const AppError &e) {
        const QString text = QStringLiteral("Error %1: %2 (%3)")
                                 .arg(e.number()).arg(e.description(), e.source());
        return message.createErrorReply(
            e.number() == NotSupported ? network::NotAvailableError : network::FailedError, text);
    } catch (const std::exception &e) {
        return message.createErrorReply(network::FailedError, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace jvane
