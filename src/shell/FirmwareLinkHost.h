#pragma once

#include "link/StatusPollPause.h"
#include "shell/FirmwareHost.h"

#include <functional>
#include <optional>

namespace jvane {

class DeviceLink;

// The download's host in the program: "update!" and the status button through the device
// link; the window, the pointer and the push as the main window supplies them.
class FirmwareLinkHost : public FirmwareHost {
public:
    struct Window {
        std::function<void(bool)> setMainWindowEnabled;
        std::function<void(bool)> setBusyPointer;
        // cmdInitialize_Click: the whole settings mirror to the converter, the Main page shown.
        std::function<void()> pushSettings;
    };

    FirmwareLinkHost(DeviceLink &link, Window window);

    QString exeBaseName() const override;
    void setMainWindowEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    bool statusPollingOn() const override;
    void toggleStatusPolling() override;
    std::optional<QString> sendUpdate() override;
    void holdLink(bool held) override;
    void enableStatusTimer() override;
    void pushSettings() override;

    bool linkHeld() const { return pause_.has_value(); }

private:
    DeviceLink &link_;
    Window window_;
    std::optional<StatusPollPause> pause_;
};

} // namespace jvane
