#pragma once

#include "common/PanelState.h"
#include "link/NetworkHost.h"

#include <QString>

#include <functional>

namespace jvane {

class NetworkClient;

// Network Control: the Network branch of the control-mode switch, the delivery of the list of
// setting files to the attached client, and the places that tell the client something (leaving
// network control, a silent converter, the panel's exit).
class NetworkControl {
public:
    static constexpr int Local = 0;
    static constexpr int Remote = 1;
    static constexpr int Network = 2;
    static constexpr int MaxDeliveries = 10;

    // `title` is the deliverable's application title ("WJVane" or "JVane").
    NetworkControl(PanelState &state, const NetworkHost &host, NetworkClient &client,
                   const QString &title);

    // One pass of serving pending events: the pause between busy deliveries is counted in these.
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // Where failures of calls into the client are written (once per client).
    void setLog(std::function<void(const QString &)> log) { log_ = std::move(log); }

    // The first step of every switch: leaving Network Control tells an attached client.
    void leavingControlMode(int index);
    // The Network branch of the switch, after the mode buttons are painted and ControlMode is 2.
    // It keeps LastControlMode itself: set only when Network Control is really entered.
    void enterNetworkControl();
    void SendPresetListToClient();

    // "Rs232 Problem" from the status poll: one call, whatever the state.
    void tellClient(const QString &text);
    // "JVane Exit" when the panel ends under network control.
    void tellClientExit();

    // A new client attached: its failures are reported afresh.
    void clientChanged() { failureLogged_ = false; }

    // The mode a failed switch goes back to: never Network Control itself, which would only
    // fail again; Remote needs neither a client nor the converter.
    static int revertTarget(int mode) { return mode == Network ? Remote : mode; }

private:
    void revertAfterLinkFailure();
    void deliverList();
    void logFailure(const QString &what, const QString &error);

    PanelState &state_;
    NetworkHost host_;
    NetworkClient &client_;
    QString title_;
    std::function<void()> pump_;
    std::function<void(const QString &)> log_;
    bool failureLogged_ = false;
};

} // namespace jvane
