/*
 * Builds the converter link's parts around one shared LinkContext, wires the command link to the
 * mode switch, and passes the program's mode, port and status-timer clicks on to the parts that
 * handle them.
 */
#include "link/DeviceLink.h"

#include "link/CommandLink.h"
#include "link/ControlModes.h"
#include "link/LineStatus.h"
#include "link/PortSelection.h"
#include "link/ReplyActions.h"
#include "link/StatusPoll.h"
#include "link/StatusTimer.h"

namespace jvane {

// Members are built in declaration order, and each part gets references only to parts declared
// above it. For example, CommandLink gets the status timer and reply actions, which are already
// built. Reordering the members would hand a part a reference to an object not yet built.
DeviceLink::DeviceLink(const LinkServices &services, QObject *parent)
    : QObject(parent), context_(services),
      statusTimer_(std::make_unique<StatusTimer>(context_)),
      replyActions_(std::make_unique<ReplyActions>(context_)),
      commandLink_(std::make_unique<CommandLink>(context_, *statusTimer_, *replyActions_)),
      controlModes_(std::make_unique<ControlModes>(context_, *statusTimer_)),
      statusPoll_(std::make_unique<StatusPoll>(context_, *commandLink_, *statusTimer_, *replyActions_)),
      lineStatus_(std::make_unique<LineStatus>(context_, *statusTimer_)),
      portSelection_(std::make_unique<PortSelection>(context_, *controlModes_, *lineStatus_))
{
    // The command link is built before controlModes_, so it reaches the mode switch through this
    // callback, which captures this.
    commandLink_->setControlSwitch([this](int index) { controlModes_->cmdControl_Click(index); });
}

// Defined here, where every part's type is complete, so that the unique_ptr members can be
// destroyed.
DeviceLink::~DeviceLink() = default;

void DeviceLink::applyColors()
{
    const ColorValues &c = context_.colors;
    Q_EMIT context_.display.controlButtonPainted(0, c.ControlSelectedColor);
    Q_EMIT context_.display.controlButtonPainted(1, c.ControlColor);
    Q_EMIT context_.display.controlButtonPainted(2, c.ControlColor);
    // Port buttons are numbered 1 to 4, while mode buttons are numbered 0 to 2.
    for (int i = 1; i <= 4; ++i)
        Q_EMIT context_.display.comPortButtonPainted(i, c.ControlColor);
    Q_EMIT context_.display.statusButtonPainted(c.ButtonColor);
}

void DeviceLink::cmdControl_Click(int index)
{
    controlModes_->cmdControl_Click(index);
}

void DeviceLink::cmdComPort_Click(int index)
{
    portSelection_->cmdComPort_Click(index);
}

void DeviceLink::cmdTimer7OnOff_Click()
{
    statusTimer_->cmdTimer7OnOff_Click();
}

} // namespace jvane
