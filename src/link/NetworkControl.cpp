#include "link/NetworkControl.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
#include "link/NetworkClient.h"
#include "link/NetworkPresetList.h"
#include "link/StatusTimer.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <utility>

namespace jvane {

NetworkControl::NetworkControl(PanelState &state, const NetworkHost &host, BusNetworkClient &client,
                               const QString &title)
    : state_(state), host_(host), client_(client), title_(title)
{
}

QString NetworkControl::requestList(const std::function<void(const QString &)> &answerNow)
{
    const QScopedValueRollback answering(answerNow_, answerNow);
    // The list is read before anything changes: whether it can be read is known only once a wait
    // for a database another program holds is over, and until then the client's state check must
    // find the mode the panel was in. A request that fails then leaves no mode to go back from.
    const auto forget = qScopeGuard([this] { listRead_.reset(); });
    if (state_.NetworkClientAttached) {
        listRead_ = presetListText(host_.presets->listedPresets());
        // Refused as it is by the bus, which cannot carry it: nothing to enter Network Control for.
        if (!isBusText(*listRead_))
            return *listRead_;
    }
    const bool requestedBefore = state_.NetworkDataRequest;
    state_.NetworkDataRequest = true;
    state_.NetworkData.clear();
    host_.pages->cmdMain_Click(3);
    host_.link->controlModes().cmdControl_Click(Network);
    if (const std::optional<AppError> failed = std::exchange(listFailure_, std::nullopt)) {
        state_.NetworkDataRequest = requestedBefore;
        throw *failed;
    }
    if (state_.ControlMode == Network && state_.SelectedControlMode == Network)
        return state_.NetworkData;
    // The converter's silence: the client's own word for it, as when the line fails later.
    if (state_.NetworkData == NetworkClient::Rs232Problem)
        return state_.NetworkData;
    throw AppError(BusNetworkClient::ClientUnavailable,
                   state_.NetworkClientAttached
                       ? QStringLiteral("Network Control was not entered")
                       : QStringLiteral("Network Control was not entered: no client object has been handed over "
                                        "(AddNwClientReference)"),
                   QStringLiteral("JVaneNetwork.GetDatafromJVane"));
}

void NetworkControl::enterNetworkControl()
{
    DeviceLink &link = *host_.link;
    const int modeBefore = state_.LastControlMode;
    const ModeBefore before{state_.SelectedControlMode, state_.NetworkModeActive, link.statusTimer().isActive(),
                            host_.lockout->isLocked()};
    listFailure_.reset();
    state_.NetworkModeActive = true;
    link.statusTimer().stop();
    host_.lockout->apply();
    link.controlModes().setControlLamp(ControlModes::LampGreen);

    if (state_.NetworkClientAttached) {
        state_.AwaitReplies = 1;
        state_.NetworkLinkFailed = false;
        try {
            link.line().exchange(QStringLiteral("in.status?"), 0.1, state_.AwaitReplies, 0);
        } catch (const AppError &) {
            // A port that cannot be written is a failed link check: the panel must not stay
            // locked in a half-entered Network Control. The caller reports the error.
            revertAfterLinkFailure();
            throw;
        }
        // The operator's No in the link's time-out box has already switched to Remote Control
        // inside this switch: that switch stands, nothing is delivered.
        if (state_.ControlMode != Network)
            return;
        if (state_.NetworkLinkFailed) {
            if (state_.NetworkDataRequest && answerNow_)
                answerNow_(state_.NetworkData);
            revertAfterLinkFailure();
            return;
        }
        if (state_.NetworkClientAttached) {
            try {
                SendPresetListToClient();
            } catch (const AppError &e) {
                // Told in its box; a client that asked hears it from its request.
                listFailure_ = e;
                stayInMode(before);
                return;
            }
            state_.AwaitReplies = 1;
            state_.SelectedControlMode = Network;
            state_.StatusCheckBlocked = 0;
            link.statusTimer().start();
            state_.LastControlMode = Network;
            return;
        }
    }

    host_.dialogs->message(QStringLiteral("Activate the JVane Network Client to control the JVane"),
                           title_, Dialogs::Buttons::Ok, Dialogs::Icon::None);
    // A client may have attached and completed its own switch while the box was up: it stands.
    if (modeBefore != Network && state_.LastControlMode == Network && state_.ControlMode == Network)
        return;
    state_.SelectedControlMode = Network;
    link.controlModes().cmdControl_Click(revertTarget(state_.LastControlMode));
}

void NetworkControl::stayInMode(const ModeBefore &before)
{
    DeviceLink &link = *host_.link;
    ControlModes &modes = link.controlModes();
    state_.NetworkModeActive = before.networkModeActive;
    // Remote Control's own switch sends nothing and asks no one.
    if (before.mode == Remote) {
        modes.cmdControl_Click(Remote);
        return;
    }
    // Local Control's switch would push every setting again: the panel is put back as it was
    // instead, as nothing reached the converter but the link check.
    if (before.mode != Network) {
        modes.paintControlButton(Network, false);
        modes.paintControlButton(before.mode, true);
    }
    state_.ControlMode = before.mode;
    modes.setControlLamp(ControlModes::LampGreen);
    if (!before.locked)
        host_.lockout->lift();
    if (before.polling)
        link.statusTimer().start();
}

void NetworkControl::revertAfterLinkFailure()
{
    host_.link->controlModes().cmdControl_Click(revertTarget(state_.SelectedControlMode));
    state_.NetworkModeActive = false;
}

void NetworkControl::leaveAfterLineFailure()
{
    if (state_.ControlMode != Network)
        return;
    DeviceLink &link = *host_.link;
    if (state_.NetworkModeActive && state_.NetworkClientAttached) {
        try {
            client_.AcceptPresetsFromJVane(NetworkClient::Rs232Problem);
        } catch (const AppError &) {
            // A client that is gone is in the log; the panel must still leave Network Control.
        }
        // The client has heard why: the switch below tells it nothing more.
        state_.SelectedControlMode = Local;
    }
    link.statusTimer().stop();
    state_.NetworkModeActive = false;
    link.controlModes().cmdControl_Click(Remote);
}

void NetworkControl::SendPresetListToClient()
{
    state_.NetworkData.clear();
    // A client's request has read the list already, and found it readable.
    state_.NetworkData += listRead_ ? *std::exchange(listRead_, std::nullopt)
                                    : presetListText(host_.presets->listedPresets());
    if (state_.LastControlMode == Network || state_.NetworkDataRequest)
        return;
    deliverList();
}

void NetworkControl::deliverList()
{
    for (int attempt = 1; attempt <= MaxDeliveries; ++attempt) {
        const BusNetworkClient::Result result = client_.deliver(state_.NetworkData);
        if (result.outcome == BusNetworkClient::Outcome::Delivered)
            return;
        if (result.outcome == BusNetworkClient::Outcome::Failed)
            return;  // written to the log by the client; the switch goes on
        if (attempt == MaxDeliveries)
            break;
        // A busy client is given a moment of random length before it is asked again: passes
        // over the pending events, each the panel's work like any of its waits.
        const int passes = int(roundHalfEven(host_.random->next() * 2000.0));
        for (int i = 0; i < passes; ++i)
            host_.link->clock().serveEvents();
    }
    host_.dialogs->message(QStringLiteral("Unable to release server reference.  Retry later."),
                           QStringLiteral("Remote Server Disconnect Error"), Dialogs::Buttons::Ok,
                           Dialogs::Icon::Warning);
}

} // namespace jvane
