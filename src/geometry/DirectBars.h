#pragma once

#include "geometry/GeometryContext.h"
#include "geometry/ScrollBarModel.h"

namespace jvane::geometry {

// The two bars that set the converter's zoom (zoom111, Presets page) and vertical scale
// (Vscale111, Zoom page) directly: every Change and every Scroll sends Value / 1000 at once,
// batch or not, and nothing else in the program learns of it.
class DirectBars {
public:
    explicit DirectBars(Context &ctx);

    ScrollBarModel &zoom111() { return zoom_; }
    ScrollBarModel &Vscale111() { return vscale_; }

private:
    void send(const QString &word, const ScrollBarModel &bar);

    Context &ctx_;
    ScrollBarModel zoom_;
    ScrollBarModel vscale_;
};

} // namespace jvane::geometry
