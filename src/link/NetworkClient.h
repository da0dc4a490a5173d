#pragma once

#include "common/PanelState.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace jvane {

class Clock;

// Calls into the network client's object. Every call is sent asynchronously and awaited with
// events served, for a bounded time: a client that is itself waiting for the panel (or hangs)
// cannot freeze it. The result says whether the client took the call, turned it down as busy,
// or failed (gone, no answer in time, any other error).
class NetworkClient {
public:
    enum class Outcome { Delivered, Busy, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;  // "<error name>: <message>" unless delivered
    };

    // `clock` bounds the wait for the answer; it has to be a clock on which a peer's answer
    // can arrive (the real one in the program).
    NetworkClient(const QDBusConnection &connection, Clock &clock);

    void setTimeout(double seconds) { timeout_ = seconds; }
    double timeout() const { return timeout_; }

    Result AcceptPresetsFromJVane(const NetworkClientId &client, const QString &text);
    Result JVaneNwStateChange(const NetworkClientId &client);

private:
    Result call(const NetworkClientId &client, const QString &method, const QVariantList &arguments);

    QDBusConnection connection_;
    Clock &clock_;
    double timeout_ = 10.0;
};

} // namespace jvane
