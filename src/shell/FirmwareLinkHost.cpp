#include "shell/FirmwareLinkHost.h"

#include "common/PanelState.h"
#include "link/DeviceLink.h"
#include "link/StatusPollPause.h"
#include "link/StatusTimer.h"

namespace jvane {

FirmwareLinkHost::FirmwareLinkHost(DeviceLink &link, WindowBusy &window, std::function<void()> pushSettings)
    : link_(link), window_(window), pushSettings_(std::move(pushSettings))
{
}

QString FirmwareLinkHost::exeBaseName() const
{
    return link_.state().ExeName;
}

bool FirmwareLinkHost::statusPollingOn() const
{
    return link_.statusTimer().statusOn();
}

void FirmwareLinkHost::toggleStatusPolling()
{
    link_.cmdTimer7OnOff_Click();
}

std::optional<QString> FirmwareLinkHost::sendUpdate()
{
    const auto reply = link_.line().exchange(QStringLiteral("update!"), 0.1, link_.state().AwaitReplies, 1);
    if (!reply)
        return std::nullopt;
    return reply->message;
}

void FirmwareLinkHost::holdLink(bool held)
{
    // The status poll sends no query while held; its timer is off for the download anyway, and
    // stays stopped so that its handler does not enable the main window in the middle (the
    // download starts it again itself).
    if (held == linkHeld())
        return;
    if (held)
        pause_.emplace(link_.state(), link_.statusTimer(), StatusPollPause::Resume::Never);
    else
        pause_.reset();
}

void FirmwareLinkHost::enableStatusTimer()
{
    link_.statusTimer().start();
}

void FirmwareLinkHost::pushSettings()
{
    if (pushSettings_)
        pushSettings_();
    // The push's exchanges leave the status timer as its button says; so must a push that
    // had nothing to send.
    if (!link_.statusTimer().statusOn())
        link_.statusTimer().stop();
}

} // namespace jvane
