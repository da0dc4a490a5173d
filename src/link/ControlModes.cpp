/*
 * Switches the panel among Local (0), Remote (1) and Network (2) Control by changing the shared
 * PanelState, starting or stopping the status timer, enabling or disabling buttons and emitting
 * paint and lamp signals through the link's display. cmdControl_Click checks the index, tells a
 * leaving network client, repaints the buttons and then runs local, remote or the network switch.
 * LastControlMode is set only when Local or Remote has run to its end. Network Control can be
 * chosen only after setNetworkControl has supplied a switch.
 */
#include "link/ControlModes.h"

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "link/LinkContext.h"
#include "link/StatusTimer.h"

namespace jvane {

ControlModes::ControlModes(LinkContext &context, StatusTimer &statusTimer, QObject *parent)
    : QObject(parent), ctx_(context), statusTimer_(statusTimer)
{
}

void ControlModes::setNetworkControl(NetworkControlSwitch *networkSwitch)
{
    network_ = networkSwitch;
    Q_EMIT ctx_.display.networkControlAvailableChanged(network_ != nullptr);
}

void ControlModes::paintControlButton(int index, bool selected)
{
    Q_EMIT ctx_.display.controlButtonPainted(index, selected ? ctx_.colors.ControlSelectedColor
                                                              : ctx_.colors.ControlColor);
}

void ControlModes::setControlLamp(const QString &colorText)
{
    Q_EMIT ctx_.display.controlLampChanged(colorText);
}

void ControlModes::controlButtonClicked(int index)
{
    guarded([&] { cmdControl_Click(index); }, errorBox(ctx_.errors));
}

void ControlModes::tellLeavingClient(int index)
{
    const PanelState &s = ctx_.state;
    // Only a move away from a selected Network Control with an attached, known client is told. For
    // example, index 1 while SelectedControlMode is 2 calls JVaneNwStateChange, but index 2
    // returns at once.
    if (!(s.NetworkClientAttached && index != 2 && s.SelectedControlMode == 2) || !ctx_.networkClient)
        return;
    // A client that has gone away must not keep the panel from leaving Network Control.
    try {
        ctx_.networkClient->JVaneNwStateChange();
    } catch (const AppError &) {
    }
}

void ControlModes::cmdControl_Click(int index)
{
    PanelState &s = ctx_.state;
    if (index < 0 || index > 2)
        throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index),
                       QStringLiteral("cmdControl"));
    // Without a network switch, index 2 does nothing: nothing is painted and no state changes.
    if (index == 2 && !network_)
        return;

    tellLeavingClient(index);
    paintControlButton(index, true);
    // The old button is unpainted only when it differs, so choosing the current mode again leaves
    // it painted as selected.
    if (s.SelectedControlMode != index)
        paintControlButton(s.SelectedControlMode, false);
    // ControlMode is set before the mode's work so that local() can tell afterwards whether a
    // switch made during its push overwrote it.
    s.ControlMode = index;

    switch (index) {
    case 0:
        if (!local())
            return;
        break;
    case 1:
        remote();
        break;
    default:
        // Returns before LastControlMode is set, so it keeps the previous mode's value.
        network_->enterNetworkControl();
        return;
    }
    s.LastControlMode = index;
}

bool ControlModes::local()
{
    PanelState &s = ctx_.state;
    s.SelectedControlMode = 0;
    s.StatusCheckBlocked = 0;
    statusTimer_.start();
    // Set before SetJvane, so replies are awaited during the push.
    s.AwaitReplies = 1;
    ctx_.calls.setFlashUpgradeEnabled(true);
    statusTimer_.setButtonEnabled(true);

    ctx_.calls.SetJvane();
    // The push waits for the converter, and a switch made meanwhile (the operator going on
    // without a silent converter, a network client's request) has run to its end: it stands.
    if (s.ControlMode != 0)
        return false;

    s.NetworkModeActive = false;
    s.NetworkDataRequest = false;
    if (statusTimer_.caption() == StatusTimer::StatusOffCaption)
        statusTimer_.cmdTimer7OnOff_Click();
    ctx_.calls.liftNetworkLockOut();
    paintControlButton(2, false);
    setControlLamp(LampGreen);
    return true;
}

void ControlModes::remote()
{
    PanelState &s = ctx_.state;
    // Unlike local(), this stops the timer and blocks status checks.
    statusTimer_.stop();
    s.SelectedControlMode = 1;
    ctx_.calls.setFlashUpgradeEnabled(false);
    statusTimer_.setButtonEnabled(false);
    s.StatusCheckBlocked = 1;
    s.NetworkModeActive = false;
    s.NetworkDataRequest = false;
    if (statusTimer_.caption() == StatusTimer::StatusOnCaption)
        statusTimer_.cmdTimer7OnOff_Click();
    ctx_.calls.liftNetworkLockOut();
    // Lifting the lock-out enables every button; Remote Control keeps these two disabled.
    ctx_.calls.setFlashUpgradeEnabled(false);
    statusTimer_.setButtonEnabled(false);
    paintControlButton(2, false);
    setControlLamp(LampRed);
}

} // namespace jvane
