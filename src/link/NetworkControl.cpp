#include "link/NetworkControl.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "link/ControlModes.h"
#include "link/DeviceLink.h"
#include "link/NetworkClient.h"
#include "link/NetworkPresetList.h"
#include "link/StatusTimer.h"

#include <QCoreApplication>

namespace jvane {

NetworkControl::NetworkControl(PanelState &state, const NetworkHost &host, BusNetworkClient &client,
                               const QString &title)
    : state_(state), host_(host), client_(client), title_(title),
      pump_([] { QCoreApplication::processEvents(QEventLoop::AllEvents); })
{
}

void NetworkControl::enterNetworkControl()
{
    DeviceLink &link = *host_.link;
    const int modeBefore = state_.LastControlMode;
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
            revertAfterLinkFailure();
            return;
        }
        if (state_.NetworkClientAttached) {
            SendPresetListToClient();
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
    state_.NetworkData += presetListText(host_.presets->listedPresets());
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
        // A busy client is given a moment of random length before it is asked again.
        const int passes = int(roundHalfEven(host_.random->next() * 2000.0));
        for (int i = 0; i < passes; ++i)
            pump_();
    }
    host_.dialogs->message(QStringLiteral("Unable to release server reference.  Retry later."),
                           QStringLiteral("Remote Server Disconnect Error"), Dialogs::Buttons::Ok,
                           Dialogs::Icon::Warning);
}

} // namespace jvane
