#pragma once

#include "geometry/GeometryContext.h"

namespace jvane::geometry {

class Recentring;
class ZoomFactors;
class ZoomStepValue;

// The four zoom arrows of the Zoom page: VZML "<" and VZPL ">" for the vertical factor, HZML
// "<" and HZPL ">" for the horizontal one, each by the zoom step (ZoomStep / 1000), both
// factors together while ZoomLock is "1". A step that passes its entry test re-centres the
// pictures and sends one zoom block.
class ZoomArrows {
public:
    enum class Arrow { VZML, VZPL, HZML, HZPL };

    ZoomArrows(Context &ctx, ZoomFactors &zoom, Recentring &recentring, ZoomStepValue &zoomStep);

    void Click(Arrow arrow);

private:
    void step(Arrow arrow);

    Context &ctx_;
    ZoomFactors &zoom_;
    Recentring &recentring_;
    ZoomStepValue &zoomStep_;
};

inline constexpr const char *ZoomArrowNames[4] = {"VZML", "VZPL", "HZML", "HZPL"};
inline constexpr const char *ZoomArrowCaptions[4] = {"<", ">", "<", ">"};

} // namespace jvane::geometry
