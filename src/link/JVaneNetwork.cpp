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
#include <QScopedValueRollback>
#include <QLoggingCategory>

#include <cmath>
#include <memory>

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

// A client's name, as an answer quotes it: a client may send a megabyte.
QString quoted(const QString &text)
{
    constexpr int shown = 80;
    return QLatin1Char('"') + (text.size() > shown ? text.left(shown) + QStringLiteral("...") : text)
           + QLatin1Char('"');
}

NetworkClientId callerOf(const QDBusMessage &message)
{
    return NetworkClientId{message.service(), message.arguments().value(0).value<QDBusObjectPath>().path()};
}
} // namespace

// One method of the interface: everything the service knows of it, in one place.
struct JVaneNetwork::Method {
    QLatin1String name;
    QLatin1String signature;
    // It drives the line or the database: it waits its turn (NetworkCallQueue).
    bool needsThePanel;
    // Seconds after the call came by which its waits for the database end; 0: it reads none.
    double databaseWaitsEnd;
    // The settings it pushes to the converter, as its answer names them when they were not all
    // sent; null: it pushes nothing of its own.
    QString (*pushes)(const QDBusMessage &call);
    // Runs the method and makes its reply; an AppError it raises becomes an error reply.
    QDBusMessage (*handler)(JVaneNetwork &network, const QDBusMessage &call);
};

const JVaneNetwork::Method *JVaneNetwork::methodNamed(const QString &member)
{
    using M = JVaneNetwork::Method;
    static const M methods[] = {
        {QLatin1String("GetDatafromJVane"), QLatin1String(""), true, AnswerBy - LinkCheckTakes, nullptr,
         [](JVaneNetwork &n, const QDBusMessage &call) {
             // The converter's failed link check settles the answer before the switch has gone
             // back (a push to the silent converter, which may wait for it again): told at once.
             const QString list = n.GetDatafromJVane([&n, &call](const QString &settled) {
                 if (n.answering_)
                     n.answering_(call.createReply(settled));
             });
             if (!isBusText(list))
                 return call.createErrorReply(
                     network::InvalidTextError,
                     QStringLiteral("A listed setting file has a name that cannot be sent on the bus"));
             return call.createReply(list);
         }},
        {QLatin1String("SendPresettoJVane"), QLatin1String("s"), true, AnswerBy - PushTakes,
         [](const QDBusMessage &call) {
             return QStringLiteral("The settings of the setting file %1")
                 .arg(quoted(call.arguments().value(0).toString()));
         },
         [](JVaneNetwork &n, const QDBusMessage &call) {
             n.SendPresettoJVane(call.arguments().value(0).toString());
             return call.createReply(emptyResult());
         }},
        {QLatin1String("CheckState"), QLatin1String(""), false, 0, nullptr,
         [](JVaneNetwork &n, const QDBusMessage &call) {
             return call.createReply(QVariant::fromValue(n.CheckState()));
         }},
        {QLatin1String("AddNwClientReference"), QLatin1String("o"), false, 0, nullptr,
         [](JVaneNetwork &n, const QDBusMessage &call) {
             return call.createReply(n.AddNwClientReference(callerOf(call)));
         }},
        {QLatin1String("DropNwClientReference"), QLatin1String("o"), false, 0, nullptr,
         [](JVaneNetwork &n, const QDBusMessage &call) {
             return call.createReply(n.DropNwClientReference(callerOf(call)));
         }},
        {QLatin1String("SetState"), QLatin1String(""), false, 0, nullptr,
         [](JVaneNetwork &n, const QDBusMessage &call) {
             n.SetState();
             return call.createReply(emptyResult());
         }},
        {QLatin1String("ResetJVane"), QLatin1String(""), true, AnswerBy - PushTakes,
         [](const QDBusMessage &) { return QStringLiteral("The panel's settings after the converter reset"); },
         [](JVaneNetwork &n, const QDBusMessage &call) {
             n.ResetJVane();
             return call.createReply(emptyResult());
         }},
    };
    for (const M &m : methods)
        if (m.name == member)
            return &m;
    return nullptr;
}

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
    connect(&calls_, &NetworkCallQueue::callAnswered, this, &JVaneNetwork::callAnswered);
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

QString JVaneNetwork::GetDatafromJVane(const std::function<void(const QString &)> &answerNow)
{
    if (!control_)
        throw notAvailable(QStringLiteral("Network Control"), QStringLiteral("JVaneNetwork.GetDatafromJVane"));
    return control_->requestList(answerNow);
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
    const Method *method = methodNamed(message.member());
    if (!method) {
        if (interface.isEmpty())
            return false;
        connection.send(message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("No method %1 in %2").arg(message.member(), network::Interface)));
        return true;
    }

    QDBusMessage reply;
    if (message.signature() != method->signature) {
        reply = message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("%1 takes (%2), not (%3)")
                                         .arg(message.member(), method->signature, message.signature()));
    } else if (method->needsThePanel && !(held_ && held_())) {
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
    const Method *method = methodNamed(member);
    return method ? method->databaseWaitsEnd : 0;
}

JVaneNetwork::LineMark JVaneNetwork::lineMark() const
{
    const CommandLink &line = host_.link->commandLink();
    return {line.shortfalls(), line.withheld()};
}

std::optional<QDBusMessage> JVaneNetwork::pushFellShort(const Method &method, const QDBusMessage &message,
                                                        LineMark before, const QString &more) const
{
    const CommandLink &line = host_.link->commandLink();
    const LineMark now = lineMark();
    if (!method.pushes || now == before)
        return std::nullopt;
    // What cut the push short says more than the commands held back behind it.
    const QString why = now.shortfalls != before.shortfalls
                            ? line.lastShortfall().text()
                            : QStringLiteral("Network Control is not active, so the panel sends nothing (ask for "
                                             "the list again to take it up)");
    QString text = QStringLiteral("%1 were not all sent to the converter: %2.").arg(method.pushes(message), why);
    if (!more.isEmpty())
        text += QLatin1Char(' ') + more;
    return message.createErrorReply(network::FailedError, text);
}

void JVaneNetwork::serve(const QDBusMessage &message, double arrived, const NetworkCallQueue::Answer &answer)
{
    const Method &method = *methodNamed(message.member());
    Clock &clock = host_.link->clock();
    const LineMark shortBefore = lineMark();
    const QScopedValueRollback answering(answering_, answer);

    // A push to a slow converter may still run when the client is about to give up: it is told
    // then what is not done yet, and the push goes on. The timer only answers; it starts nothing.
    std::unique_ptr<ClockTimer> deadline;
    if (method.pushes) {
        deadline.reset(clock.createTimer(nullptr));
        deadline->setInterval(qMax(1, int(std::ceil((arrived + AnswerBy - clock.now()) * 1000.0))));
        QObject::connect(deadline.get(), &ClockTimer::timeout, deadline.get(), [&] {
            deadline->stop();
            answer(pushFellShort(method, message, shortBefore)
                       .value_or(message.createErrorReply(
                           network::FailedError,
                           QStringLiteral("%1 are still being sent to a slow converter: they are not all set "
                                          "yet. The panel goes on sending them and shows how it ends.")
                               .arg(method.pushes(message)))));
        });
        deadline->start();
    }

    QDBusMessage reply;
    const auto run = [&] {
        const double left = arrived + method.databaseWaitsEnd - clock.now();
        if (host_.databaseWaitsWithin && method.databaseWaitsEnd > 0)
            host_.databaseWaitsWithin(left, [&] { reply = dispatch(message); });
        else
            reply = dispatch(message);
        // A failure of its own says more than the push it cut short.
        if (reply.type() != QDBusMessage::ErrorMessage)
            reply = pushFellShort(method, message, shortBefore).value_or(reply);
    };
    std::optional<CallBoxes::Call> boxes;
    if (host_.callBoxes)
        boxes.emplace(*host_.callBoxes, [&] {
            // The box that asks is most often the converter's silence, whose answer decides
            // whether the rest is sent.
            answer(pushFellShort(method, message, shortBefore,
                                 QStringLiteral("The panel asks its operator whether to try again."))
                       .value_or(message.createErrorReply(
                           network::FailedError,
                           QStringLiteral("The panel asks its operator a question before it goes on: what the "
                                          "call does depends on the answer, and is not known yet"))));
        });
    run();
    answer(reply);
    if (boxes)
        boxes->showKept();
}

QDBusMessage JVaneNetwork::dispatch(const QDBusMessage &message)
{
    const Method *method = methodNamed(message.member());
    if (!method)
        return message.createErrorReply(
            QDBusError::UnknownMethod, QStringLiteral("No method %1 in %2").arg(message.member(), network::Interface));
    if (held_ && held_() && method->name != QLatin1String("CheckState"))
        return NetworkCallQueue::busyReply(message, QStringLiteral("a firmware transfer"));
    try {
        return method->handler(*this, message);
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
