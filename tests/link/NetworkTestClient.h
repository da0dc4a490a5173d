#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace jvane::test {

// A session bus of the test's own, so that tests running side by side never compete for the
// panel's bus name. Child processes (gdbus) find it through DBUS_SESSION_BUS_ADDRESS.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool start();
    const QString &address() const { return address_; }
    // A connection of its own on this bus (each has its own unique name).
    QDBusConnection connect(const QString &name) const;

private:
    QProcess daemon_;
    QString address_;
};

// The network client program as far as the tests need it: it exports the client object on a
// connection of its own, records the panel's calls into it, can turn them down as busy, keep
// them waiting or be gone, and makes its own calls into the panel asynchronously.
class NetworkTestClient : public QDBusVirtualObject {
public:
    NetworkTestClient(const PrivateSessionBus &bus, const QString &connectionName,
                      const QString &path = QStringLiteral("/JVaneClient"));
    ~NetworkTestClient() override;

    QString uniqueName() const { return connection_.baseService(); }
    QDBusObjectPath path() const { return QDBusObjectPath(path_); }
    QDBusConnection connection() const { return connection_; }

    // Turn down the next n deliveries with the busy error.
    void answerBusy(int n) { busyLeft_ = n; }
    // Take the calls without ever answering them.
    void setSilent(bool silent) { silent_ = silent; }
    // Leave the bus: the unique name is gone for good.
    void leave();
    // Run during each AcceptPresetsFromJVane, before it is answered.
    std::function<void(const QString &)> onAccept;

    QStringList accepted;      // texts taken by AcceptPresetsFromJVane
    int acceptCalls = 0;       // every AcceptPresetsFromJVane, turned down or not
    int stateChanges = 0;      // JVaneNwStateChange calls

    QDBusPendingCall call(const QString &method, const QVariantList &arguments = {},
                          const QString &service = QStringLiteral("com.orrerylabs.WJVane"));
    // Calls and serves events until the answer is there.
    QDBusMessage callAndWait(const QString &method, const QVariantList &arguments = {},
                             const QString &service = QStringLiteral("com.orrerylabs.WJVane"));

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusConnection connection_;
    QString name_;
    QString path_;
    int busyLeft_ = 0;
    bool silent_ = false;
    QList<QDBusMessage> held_;
};

// The first value of a reply, unwrapped where the method answers a variant.
QVariant replyValue(const QDBusMessage &reply);

} // namespace jvane::test
