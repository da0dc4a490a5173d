#pragma once

#include "geometry/GeometryContext.h"

namespace jvane::geometry {

class PanScan;

// The centring offset of one axis: half of what the zoom z crops from the input (z >= 1) or
// frees in the output (z < 1), as a whole number made even (an odd one plus 1).
double centreOffset(double inputSize, double outputSize, double z);

// The zoom re-centring that follows a zoom-arrow step: the pans the operator asked for (the
// targets) corrected by the centring offset of the zoom now in force, set through the pan bars.
// Run inside the arrows' batch, so nothing is sent until their zoom block. Raises to the
// arrow's error path (a pan its bar refuses); the pan side is then put back where it started.
class Recentring {
public:
    Recentring(Context &ctx, PanScan &pans);

    void horizontal();
    void vertical();

private:
    struct Axis;
    void run(const Axis &axis);
    // Sets one side's pan on the bar, switching to that side and back when it is not in use.
    template <typename Write>
    void onSide(const QString &side, Write &&write);

    Context &ctx_;
    PanScan &pans_;
};

} // namespace jvane::geometry
