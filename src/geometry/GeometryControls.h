#pragma once

#include "geometry/DirectBars.h"
#include "geometry/FitModeChange.h"
#include "geometry/Recentring.h"
#include "geometry/RepeatEngine.h"
#include "geometry/StepButtons.h"
#include "geometry/ZoomArrows.h"
#include "geometry/ZoomStepValue.h"

namespace jvane {

class Geometry;
class VariantTable;

// The geometry's operator controls beyond the bars: the fit-mode change, the zoom step value
// and arrows with the re-centring, the pan, scan and matte step buttons, the direct bars and
// the press-and-hold repeat Timer1 that drives the step buttons.
class GeometryControls {
public:
    // The repeat runs on the geometry's panel clock.
    GeometryControls(Geometry &geometry, const VariantTable &convTypeTable);
    GeometryControls(const GeometryControls &) = delete;
    GeometryControls &operator=(const GeometryControls &) = delete;

    RepeatEngine &repeat() { return repeat_; }
    geometry::ZoomStepValue &zoomStep() { return zoomStep_; }
    geometry::PanStepButtons &panSteps() { return panSteps_; }
    geometry::MatteStepButtons &matteSteps() { return matteSteps_; }
    geometry::Recentring &recentring() { return recentring_; }
    geometry::ZoomArrows &arrows() { return arrows_; }
    geometry::FitModeChange &fitMode() { return fitMode_; }
    geometry::DirectBars &directBars() { return directBars_; }

    // The input aspect slider of the video pages, which the fine-step codes 51 to 60 move;
    // until it is handed over those codes repeat nothing.
    void setInputAspectSlider(StepControl *slider) { repeat_.setControl(repeat::Target::HSInAspect, slider); }

private:
    RepeatEngine repeat_;
    geometry::ZoomStepValue zoomStep_;
    geometry::PanStepButtons panSteps_;
    geometry::MatteStepButtons matteSteps_;
    geometry::Recentring recentring_;
    geometry::ZoomArrows arrows_;
    geometry::FitModeChange fitMode_;
    geometry::DirectBars directBars_;
};

} // namespace jvane
