#pragma once

#include "common/PanelState.h"
#include "link/LinkPeers.h"

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace jvane {

class Clock;

// The attached network client's object on the bus (PanelState::NetworkClient), as the panel
// calls it. Every call is sent asynchronously and awaited with events served, for a bounded
// time: a client that is itself waiting for the panel, or hangs, cannot freeze it.
//
// A call that fails (the client is gone, does not answer in time, turns the call down) is
// written to the log once per client, so that a vanished client leaves one line, not one per
// mode switch; the NetworkClient calls then raise the error to their caller.
class BusNetworkClient : public NetworkClient {
public:
    enum class Outcome { Delivered, Busy, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;  // "<error name>: <message>" unless delivered
    };

    // The error numbers the failed calls raise: a client that turned the call down as busy,
    // and one that could not be reached.
    static constexpr qint32 CallRejected = qint32(0x80010001);
    static constexpr qint32 ClientUnavailable = 462;

    // `clock` bounds the wait for the answer; it has to be a clock on which a peer's answer can
    // arrive (the real one in the program).
    BusNetworkClient(const PanelState &state, const QDBusConnection &connection, Clock &clock);

    void setTimeout(double seconds) { timeout_ = seconds; }
    double timeout() const { return timeout_; }
    void setLog(std::function<void(const QString &)> log) { log_ = std::move(log); }

    // One delivery, its outcome told apart (the list delivery asks a busy client again).
    Result deliver(const QString &text);

    void AcceptPresetsFromJVane(const QString &text) override;
    void JVaneNwStateChange() override;

private:
    Result call(const QString &method, const QVariantList &arguments);
    void logOnce(const QString &method, const Result &result);
    [[noreturn]] void raise(const QString &method, const Result &result);

    const PanelState &state_;
    QDBusConnection connection_;
    Clock &clock_;
    double timeout_ = 10.0;
    std::function<void(const QString &)> log_;
    NetworkClientId loggedFor_;
    bool logged_ = false;
};

} // namespace jvane
