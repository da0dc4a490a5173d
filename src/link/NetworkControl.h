#pragma once

#include "common/PanelState.h"
#include "link/LinkPeers.h"
#include "link/NetworkHost.h"

#include "common/AppError.h"

#include <QString>

#include <functional>
#include <optional>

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

    // The network client's request for the list (GetDatafromJVane): with a client attached the
    // list is read first, then the Tools page, the switch into Network Control, the list handed
    // back (or "Rs232 Problem" when the converter did not answer the link check). A request that
    // could not be met raises why: the list could not be read (nothing has changed: the panel
    // never left the mode it was in, as the client finds with CheckState throughout), or Network
    // Control was not entered (no client object handed over: the operator's box says so and the
    // panel goes back as the switch does). A list the bus cannot carry is handed back as it is,
    // with nothing changed, for the bus to refuse.
    // `answerNow` is told "Rs232 Problem" as soon as the converter has failed the link check,
    // before the switch goes back to the mode before (which may push to the silent converter and
    // wait for it again).
    QString requestList(const std::function<void(const QString &)> &answerNow = {});

    // The Network branch of the switch, after the mode buttons are painted and ControlMode is 2.
    // It keeps LastControlMode itself: set only when Network Control is really entered. A list
    // that cannot be read (its box shown) ends the switch in the mode the panel was in.
    void enterNetworkControl() override;
    // Raises the error of a list that could not be read, after its box.
    void SendPresetListToClient();

    // The line to the converter broke (the port has closed itself). In Network Control the
    // client is told as when the converter stays silent during its request, and the panel goes
    // to Remote Control with the lock-out lifted; otherwise nothing changes here.
    void leaveAfterLineFailure();

    // The mode a failed switch goes back to: never Network Control itself, which would only
    // fail again; Remote needs neither a client nor the converter.
    static int revertTarget(int mode) { return mode == Network ? Remote : mode; }

private:
    // What the mode in force was as the switch began.
    struct ModeBefore {
        int mode = Local;
        bool networkModeActive = false;
        bool polling = false;
        bool locked = false;
    };
    void stayInMode(const ModeBefore &before);
    void revertAfterLinkFailure();
    void deliverList();

    PanelState &state_;
    NetworkHost host_;
    BusNetworkClient &client_;
    QString title_;
    // Why the last switch could not read the list.
    std::optional<AppError> listFailure_;
    // While a client's request runs: its answer, told once it is settled.
    std::function<void(const QString &)> answerNow_;
    // The list a client's request has read, for its own switch to hand over.
    std::optional<QString> listRead_;
};

} // namespace jvane
