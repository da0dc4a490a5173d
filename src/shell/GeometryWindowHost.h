#pragma once

#include "geometry/GeometryHost.h"

#include <functional>

namespace jvane {

class CommPort;
class WindowBusy;

// The main window as the picture geometry sees it: its port, its enabled state and pointer, its
// error box. The aspect sliders belong to the video pages, which hand
// in their sync when they are built.
class GeometryWindowHost : public GeometryHost {
public:
    GeometryWindowHost(CommPort &port, ErrorReporter &errors, WindowBusy &windowBusy);

    bool portOpen() const override;
    WindowBusy &windowBusy() override { return windowBusy_; }
    void setBusyPointer(bool busy) override;
    bool busyPointer() const override;
    void syncAspectSliders() override;
    void HandleError(const AppError &error) override;

    void setAspectSync(std::function<void()> sync) { aspectSync_ = std::move(sync); }

private:
    CommPort &port_;
    ErrorReporter &errors_;
    WindowBusy &windowBusy_;
    std::function<void()> aspectSync_;
};

} // namespace jvane
