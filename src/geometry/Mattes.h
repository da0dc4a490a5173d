#pragma once

#include "geometry/GeometryContext.h"
#include "geometry/ScrollBarModel.h"

namespace jvane::geometry {

class PanScan;
class ZoomFactors;

// The mattes: the output picture window narrowed from each edge by four bars, its preview and
// read-outs, the fitting of the window to the output raster (SetupMattes), the reset and the
// Symmetric button.
class Mattes {
public:
    enum class Edge { Left, Right, Top, Bottom };

    Mattes(Context &ctx, ZoomFactors &zoom, PanScan &pans);

    ScrollBarModel &HMatLeft() { return left_; }
    ScrollBarModel &HMatRight() { return right_; }
    ScrollBarModel &VMatUp() { return up_; }
    ScrollBarModel &VMatDown() { return down_; }
    ScrollBarModel &bar(Edge edge);

    // The edge handlers: the bar's matte into the window, the preview and the read-outs; the
    // window's pair block sent outside a batch. A matte outside 0..half the frame does nothing.
    void ApplyLeftMatte();
    void ApplyRightMatte();
    void ApplyTopMatte();
    void ApplyBottomMatte();
    // MatteOn and "On" / "Off" from the window.
    void UpdateMatteOn();
    // The window's aspect ratio from the larger matte of each axis (SD and HD output only).
    void Mat_Aspect_Ratio();

    // The bars' events: Change runs the edge, the aspect and the on/off read-out; Scroll (each
    // position of a drag) the edge and the aspect only.
    void Change(Edge edge);
    void Scroll(Edge edge);

    // Fits the window to the output raster (an axis whose edges do not both fit their bars goes
    // to the full frame) and re-applies it through the bars.
    void SetupMattes();
    // All four mattes to 0, the aspects, zoom, pans and mattes re-applied, the settings block
    // (the RGB input block for an RGB input) sent.
    void cmdMatReset_Click();
    void cmdSymmetric_Click();

private:
    void applyEdge(Edge edge);
    void sendWindow(bool horizontal);
    // A matte set from the window onto its bar (its Change runs either way).
    void placeFarEdge(ScrollBarModel &bar, double implied, double frame);
    void placeNearEdge(ScrollBarModel &bar, double edge);
    void fitAxis(double &start, double &size, double frame) const;
    void MatteReset();

    Context &ctx_;
    ZoomFactors &zoom_;
    PanScan &pans_;
    ScrollBarModel left_;
    ScrollBarModel right_;
    ScrollBarModel up_;
    ScrollBarModel down_;
};

} // namespace jvane::geometry
