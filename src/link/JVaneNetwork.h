#pragma once

#include "common/PanelState.h"
#include "link/JVaneNetworkIdentity.h"
#include "link/NetworkCallQueue.h"
#include "link/NetworkHost.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>

namespace jvane {

// The network-control object on the session bus: the seven methods a network client calls,
// at /JVaneNetwork under the deliverable's bus name. The methods run on the panel's one thread
// while it serves events, so they may arrive in the middle of any handler that waits; their
// state is the panel's, shared by every caller.
//
// The calls that drive the line or the database (GetDatafromJVane, SendPresettoJVane,
// ResetJVane) never run inside other work of the panel: they wait their turn (NetworkCallQueue).
// The others only read or set the network flags and answer at once.
//
// A run-time error inside a method becomes an error reply to that caller (never an exception
// through the event loop); AddNwClientReference and DropNwClientReference answer false instead.
class JVaneNetwork : public QDBusVirtualObject {
    Q_OBJECT
public:
    enum class Start { Serving, NameTaken, NoBus, ObjectTaken };

    JVaneNetwork(PanelState &state, const NetworkHost &host, const JVaneNetworkIdentity &identity,
                 QObject *parent = nullptr);
    ~JVaneNetwork() override;

    // Publishes the object and takes the bus name. Without the bus, or when another panel holds
    // the name, the panel runs without network control and says so once through the notice.
    Start start(const QDBusConnection &connection);
    void stop();
    bool isServing() const { return serving_; }
    void setNotice(std::function<void(const QString &)> notice) { notice_ = std::move(notice); }
    // While this says so (a firmware transfer owns the line), every call but CheckState is
    // answered Busy, so the client tries again later instead of mixing commands into the transfer.
    void setHold(std::function<bool()> held) { held_ = std::move(held); }
    // Calls of the line or the database received so far (run, kept or turned down), and answered.
    int callsReceived() const { return calls_.received(); }
    int callsAnswered() const { return calls_.answered(); }

    // The methods, callable without the bus as well.
    QString GetDatafromJVane();
    void SendPresettoJVane(const QString &JVanePreset);
    qint16 CheckState() const;
    bool AddNwClientReference(const NetworkClientId &caller);
    bool DropNwClientReference(const NetworkClientId &caller);
    void SetState();
    void ResetJVane();

    // The interface description with the deliverable's identifiers.
    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage dispatch(const QDBusMessage &message);

    PanelState &state_;
    NetworkHost host_;
    JVaneNetworkIdentity identity_;
    QString interfaceXml_;
    QDBusConnection connection_{QString()};
    std::function<void(const QString &)> notice_;
    std::function<bool()> held_;
    NetworkCallQueue calls_;
    bool serving_ = false;
};

} // namespace jvane
