#pragma once

#include "geometry/GeometryHost.h"

namespace jvane {

class CommPort;
class DeviceLink;
class WindowBusy;

// The main window as the picture geometry sees it: its command link and port, its enabled
// state and pointer, its error box.
class GeometryWindowHost : public GeometryHost {
public:
    GeometryWindowHost(DeviceLink &link, CommPort &port, ErrorReporter &errors, WindowBusy &windowBusy);

    void SendCommand(double delay, int awaitReplies) override;
    bool portOpen() const override;
    WindowBusy &windowBusy() override { return windowBusy_; }
    void setBusyPointer(bool busy) override;
    bool busyPointer() const override;
    void HandleError(const AppError &error) override;

private:
    DeviceLink &link_;
    CommPort &port_;
    ErrorReporter &errors_;
    WindowBusy &windowBusy_;
};

} // namespace jvane
