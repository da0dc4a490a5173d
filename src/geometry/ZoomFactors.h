#pragma once

#include "geometry/GeometryContext.h"

#include <optional>

namespace jvane::geometry {

class PanScan;

// The operator's zoom factors (HZoom, VZoom) and the values the converter receives (ConvZoom,
// ConvVScale): the derivations both ways, the routines every zoom-changing handler runs
// afterwards, the H/V lock box and the zoom reset.
class ZoomFactors {
public:
    ZoomFactors(Context &ctx, PanScan &pans);

    // ConvZoom := HZoom, ConvVScale := VZoom / HZoom (division error while HZoom is 0).
    void ZoomToWire();
    // HZoom := ConvZoom, VZoom := ConvVScale x ConvZoom; a factor of 0 becomes 1.0, as the
    // load makes it, so no writer of the wire values leaves a zoom that cannot be sent.
    void WireToZoom();

    // Derive the wire values, show the factor and, outside a batch, send it.
    void ApplyHZoom();
    void ApplyVZoom();

    // The lock box: "X" <-> empty with ZoomLock "1" <-> "0"; any other text is left alone.
    void vsHVCheck_Click();
    // The box as the Zoom page shows it: "X" for a ZoomLock that reads as 1, empty for 0.
    void showZoomLock();
    // ZoomLock read as a number; none when it is no number.
    std::optional<double> zoomLockValue() const;

    // Both factors to 1, both sides' pans centred, the zoom block sent.
    void cmdZoomReset_Click();

private:
    Context &ctx_;
    PanScan &pans_;
};

// A factor as its read-outs show it: three decimals, halves to even.
QString zoomReadout(double factor);

// ApplyHZoom, ApplyVZoom, ClampPans, TogglePanSide, ApplyStoredPans: the zoom and both sides'
// stored pans again, the side in use kept.
void reapplyZoomAndPans(ZoomFactors &zoom, PanScan &pans);

} // namespace jvane::geometry
