#include "link/NetworkControl.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "link/NetworkClient.h"
#include "link/NetworkPresetList.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace jvane {

namespace {
Q_LOGGING_CATEGORY(lcNetwork, "jvane.network")

const QString Green = QStringLiteral("&H00FF00");
} // namespace

NetworkControl::NetworkControl(PanelState &state, const NetworkHost &host, NetworkClient &client,
                               const QString &title)
    : state_(state), host_(host), client_(client), title_(title),
      pump_([] { QCoreApplication::processEvents(QEventLoop::AllEvents); }),
      log_([](const QString &text) { qCWarning(lcNetwork).noquote() << text; })
{
}

void NetworkControl::leavingControlMode(int index)
{
    if (!state_.NetworkClientAttached || index == Network
        || host_.modes->selectedControlMode() != Network)
        return;
    // A client that is gone must not keep the operator from changing modes.
    const NetworkClient::Result result = client_.JVaneNwStateChange(state_.NetworkClient);
    if (result.outcome != NetworkClient::Outcome::Delivered)
        logFailure(QStringLiteral("JVaneNwStateChange"), result.error);
}

void NetworkControl::enterNetworkControl()
{
    ControlModeSwitch &modes = *host_.modes;
    state_.NetworkModeActive = true;
    modes.setStatusTimerEnabled(false);
    host_.lockout->apply();
    modes.setModeLamp(Green);

    if (state_.NetworkClientAttached) {
        state_.AwaitReplies = 1;
        state_.NetworkLinkFailed = false;
        try {
            host_.link->checkLink();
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
            modes.setSelectedControlMode(Network);
            state_.StatusCheckBlocked = 0;
            modes.setStatusTimerEnabled(true);
            modes.setLastControlMode(Network);
            return;
        }
    }

    host_.dialogs->message(QStringLiteral("Activate the JVane Network Client to control the JVane"),
                           title_, Dialogs::Buttons::Ok, Dialogs::Icon::None);
    modes.setSelectedControlMode(Network);
    modes.cmdControl_Click(revertTarget(modes.lastControlMode()));
}

void NetworkControl::revertAfterLinkFailure()
{
    host_.modes->cmdControl_Click(revertTarget(host_.modes->selectedControlMode()));
    state_.NetworkModeActive = false;
}

void NetworkControl::SendPresetListToClient()
{
    state_.NetworkData.clear();
    state_.NetworkData += presetListText(host_.presets->listedPresets());
    if (host_.modes->lastControlMode() == Network || state_.NetworkDataRequest)
        return;
    deliverList();
}

void NetworkControl::deliverList()
{
    for (int attempt = 1; attempt <= MaxDeliveries; ++attempt) {
        const NetworkClient::Result result =
            client_.AcceptPresetsFromJVane(state_.NetworkClient, state_.NetworkData);
        if (result.outcome == NetworkClient::Outcome::Delivered)
            return;
        if (result.outcome == NetworkClient::Outcome::Failed) {
            logFailure(QStringLiteral("AcceptPresetsFromJVane"), result.error);
            return;
        }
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

void NetworkControl::tellClient(const QString &text)
{
    const NetworkClient::Result result = client_.AcceptPresetsFromJVane(state_.NetworkClient, text);
    if (result.outcome != NetworkClient::Outcome::Delivered)
        logFailure(QStringLiteral("AcceptPresetsFromJVane"), result.error);
}

void NetworkControl::tellClientExit()
{
    if (state_.NetworkModeActive)
        tellClient(QStringLiteral("JVane Exit"));
}

void NetworkControl::logFailure(const QString &what, const QString &error)
{
    if (failureLogged_)
        return;
    failureLogged_ = true;
    log_(QStringLiteral("The network client did not take %1 (%2)").arg(what, error));
}

} // namespace jvane
