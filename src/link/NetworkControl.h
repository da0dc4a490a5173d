#pragma once

#include "common/PanelState.h"
#include "link/LinkPeers.h"
#include "link/NetworkHost.h"

#include <QString>

#include <functional>

namespace jvane {

class BusNetworkClient;

// Network Control: the Network branch of the control-mode switch and the delivery of the list
// of setting files to the attached client.
class NetworkControl : public NetworkControlSwitch {
public:
    static constexpr int Local = 0;
    static constexpr int Remote = 1;
    static constexpr int Network = 2;
    static constexpr int MaxDeliveries = 10;

    // `title` is the deliverable's application title ("WJVane" or "JVane").
    NetworkControl(PanelState &state, const NetworkHost &host, BusNetworkClient &client,
                   const QString &title);

    // One pass of serving pending events: the pause between busy deliveries is counted in these.
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }

    // The Network branch of the switch, after the mode buttons are painted and ControlMode is 2.
    // It keeps LastControlMode itself: set only when Network Control is really entered.
    void enterNetworkControl() override;
    void SendPresetListToClient();

    // The line to the converter broke (the port has closed itself). In Network Control the
    // client is told as when the converter stays silent during its request, and the panel goes
    // to Remote Control with the lock-out lifted; otherwise nothing changes here.
    void leaveAfterLineFailure();

    // The mode a failed switch goes back to: never Network Control itself, which would only
    // fail again; Remote needs neither a client nor the converter.
    static int revertTarget(int mode) { return mode == Network ? Remote : mode; }

private:
    void revertAfterLinkFailure();
    void deliverList();

    PanelState &state_;
    NetworkHost host_;
    BusNetworkClient &client_;
    QString title_;
    std::function<void()> pump_;
};

} // namespace jvane
