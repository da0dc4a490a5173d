#pragma once

#include "geometry/GeometryHost.h"

namespace jvane {

class CommPort;
class WindowBusy;

// The main window as the picture geometry sees it: its port, its enabled state and pointer, its
// error box.
class GeometryWindowHost : public GeometryHost {
public:
    GeometryWindowHost(CommPort &port, ErrorReporter &errors, WindowBusy &windowBusy);

    bool portOpen() const override;
    WindowBusy &windowBusy() override { return windowBusy_; }
    void setBusyPointer(bool busy) override;
    bool busyPointer() const override;
    void HandleError(const AppError &error) override;

private:
    CommPort &port_;
    ErrorReporter &errors_;
    WindowBusy &windowBusy_;
};

} // namespace jvane
