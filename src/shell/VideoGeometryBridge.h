#pragma once

#include "geometry/PictureGeometry.h"
#include "geometry/ScrollBarModel.h"
#include "video/VideoServices.h"

namespace jvane {

// The picture geometry as the video settings call it (the rate change and Auto Convert).
// The press-and-hold repeat timer is the geometry's repeat engine's; until it is wired, the
// aspect steps apply once per press.
class VideoGeometryBridge : public GeometryServices {
public:
    explicit VideoGeometryBridge(PictureGeometry &geometry) : geometry_(geometry) {}

    void ApplyHZoom() override { geometry_.ApplyHZoom(); }
    void ApplyVZoom() override { geometry_.ApplyVZoom(); }
    void ClampPans() override { geometry_.ClampPans(); }
    void ApplyStoredPans() override { geometry_.ApplyStoredPans(); }
    void TogglePanSide() override { geometry_.TogglePanSide(); }
    void ResetOutputWindow() override { geometry_.ResetOutputWindow(); }
    void SetupMattes() override { geometry_.SetupMattes(); }
    void setHScroll2(int value) override { geometry_.HScroll2().setValue(value); }
    void setVScroll2(int value) override { geometry_.VScroll2().setValue(value); }
    void setTimer1Enabled(bool) override {}

private:
    PictureGeometry &geometry_;
};

} // namespace jvane
