#pragma once

#include "link/StatusPollPause.h"
#include "shell/FirmwareHost.h"

#include <functional>
#include <optional>

namespace jvane {

class DeviceLink;

// The download's host in the program: "update!" and the status button through the device
// link; the main window's lock, and the push as the main window supplies it.
class FirmwareLinkHost : public FirmwareHost {
public:
    // `pushSettings`: cmdInitialize_Click, the whole settings mirror to the converter and the
    // Main page shown.
    FirmwareLinkHost(DeviceLink &link, WindowBusy &window, std::function<void()> pushSettings);

    QString exeBaseName() const override;
    WindowBusy &windowBusy() override { return window_; }
    bool statusPollingOn() const override;
    void toggleStatusPolling() override;
    std::optional<QString> sendUpdate() override;
    void holdLink(bool held) override;
    void enableStatusTimer() override;
    void pushSettings() override;

    bool linkHeld() const { return pause_.has_value(); }

private:
    DeviceLink &link_;
    WindowBusy &window_;
    std::function<void()> pushSettings_;
    std::optional<StatusPollPause> pause_;
};

} // namespace jvane
