#pragma once

#include "video/FormatServices.h"
#include "video/VideoServices.h"

#include <memory>

namespace jvane {

class DeviceLink;
class Geometry;
class GeometryControls;

// The main window's services as the video subsystem uses them: the command link, the picture
// geometry routines, the fit-mode change and the zoom step bar. The window creates the link
// and the geometry after the video facade (the link needs the facade as its video peer), so
// they are reached through the window's own pointers when they are used.
class VideoWindowBridge : public VideoLine, public GeometryServices, public FormatGeometry {
public:
    VideoWindowBridge(std::unique_ptr<DeviceLink> &link, std::unique_ptr<Geometry> &geometry,
                      std::unique_ptr<GeometryControls> &controls)
        : link_(link), geometry_(geometry), controls_(controls)
    {
    }

    // VideoLine
    std::optional<Reply> exchange(const QString &command, double delay, int awaitReplies, int check) override;

    // GeometryServices
    void ApplyHZoom() override;
    void ApplyVZoom() override;
    void ClampPans() override;
    void ApplyStoredPans() override;
    void TogglePanSide() override;
    void ResetOutputWindow() override;
    void SetupMattes() override;
    void setHScroll2(int value) override;
    void setVScroll2(int value) override;
    void setTimer1Enabled(bool enabled) override;

    // FormatGeometry
    void runFitV() override;
    void setZoomVal(int value) override;

private:
    std::unique_ptr<DeviceLink> &link_;
    std::unique_ptr<Geometry> &geometry_;
    std::unique_ptr<GeometryControls> &controls_;
};

} // namespace jvane
