#pragma once

#include "geometry/PictureGeometry.h"
#include "geometry/RepeatEngine.h"
#include "geometry/ScrollBarModel.h"
#include "geometry/StepRules.h"
#include "video/AspectControl.h"
#include "video/VideoServices.h"

namespace jvane {

// The picture geometry as the video settings call it (the rate change, Auto Convert, the held
// aspect steps).
class VideoGeometryBridge : public GeometryServices {
public:
    VideoGeometryBridge(PictureGeometry &geometry, RepeatEngine &repeat) : geometry_(geometry), repeat_(repeat) {}

    void ApplyHZoom() override { geometry_.ApplyHZoom(); }
    void ApplyVZoom() override { geometry_.ApplyVZoom(); }
    void ClampPans() override { geometry_.ClampPans(); }
    void ApplyStoredPans() override { geometry_.ApplyStoredPans(); }
    void TogglePanSide() override { geometry_.TogglePanSide(); }
    void ResetOutputWindow() override { geometry_.ResetOutputWindow(); }
    void SetupMattes() override { geometry_.SetupMattes(); }
    void setHScroll2(int value) override { geometry_.HScroll2().setValue(value); }
    void setVScroll2(int value) override { geometry_.VScroll2().setValue(value); }
    void setTimer1Enabled(bool enabled) override
    {
        if (enabled)
            repeat_.start();
        else
            repeat_.stop();
    }

private:
    PictureGeometry &geometry_;
    RepeatEngine &repeat_;
};

// The input aspect slider as the repeat engine moves it on the codes 51 to 60: each step sets
// the slider, whose Change handling stores, shows and sends.
class AspectSliderStep : public StepControl {
public:
    explicit AspectSliderStep(AspectControl &slider) : slider_(slider) {}
    qint32 Value() const override { return slider_.value(); }
    qint32 Min() const override { return AspectControl::Min; }
    qint32 Max() const override { return AspectControl::Max; }
    // The tick's first error reaches the repeat engine, which shows it once and stops.
    void setValue(qint32 value) override { slider_.stepTo(value); }

private:
    AspectControl &slider_;
};

} // namespace jvane
