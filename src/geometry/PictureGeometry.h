#pragma once

#include <QString>

namespace jvane {

class GeometryDisplay;
class ScrollBarModel;
struct GeometryState;

// What the rest of the program asks of the picture geometry (zoom, pan and scan, mattes).
// The video handlers that own a batch (standards, framing, presets, Auto Convert, the push)
// and the main window call these; the geometry pages call the implementation directly.
//
// Shared values stay where they are: the zoom factors, pans and output window in the settings
// mirror (PanelState::mirror), ConvZoom, ConvVScale and PanSide in PanelState, the raster in
// PanelState::raster.
//
// Error rules: the routines raise (AppError) to their caller's error path; the members whose
// names end in _Click are handlers and report through the error box themselves. Routines that
// take the busy window (ApplyHZoom, ApplyVZoom, ClampPans, ApplyStoredPans) give it back only
// outside a batch; inside one the batch's owner does. Nothing here ever clears a batch it did
// not set.
// A zoom factor as the writers of the mirror store it: 0 (an empty table cell, a preset or a
// converter that answered 0) becomes 1.0, as the load makes it, so no stored factor can end in a
// division on its way to the wire.
inline double zoomOrOne(double factor)
{
    return factor == 0 ? 1.0 : factor;
}

class PictureGeometry {
public:
    virtual ~PictureGeometry() = default;

    // --- Zoom factors ------------------------------------------------------------------
    // ConvZoom := HZoom, ConvVScale := VZoom / HZoom; raises the division error while HZoom is
    // 0 (nothing is changed but ConvZoom). Sends nothing.
    virtual void ZoomToWire() = 0;
    // HZoom := ConvZoom, VZoom := ConvVScale x ConvZoom, a factor of 0 becoming 1.0. Sends
    // nothing. Writers of the wire values (fit table, zoom presets, read-back) run it.
    virtual void WireToZoom() = 0;
    // ZoomToWire, the H read-outs, and outside a batch "conv.zoom=" (0.01 s, AwaitReplies).
    virtual void ApplyHZoom() = 0;
    // The V read-outs, and outside a batch "conv.vscale=" with the ConvVScale of the last
    // ApplyHZoom (0.01 s, AwaitReplies). Always run right after ApplyHZoom.
    virtual void ApplyVZoom() = 0;
    // The Zoom page's lock box from ZoomLock: "X" for 1, empty for 0 (run when the page shows).
    virtual void showZoomLock() = 0;

    // --- Pan and scan ------------------------------------------------------------------
    // The pan bars of the side in use. Setting a Value runs the bar's Change handler (store,
    // show, send "in.x=" / "out.y=" ... at once, nothing inside a batch) when the value changes;
    // runChange() runs it for a value the bar holds.
    virtual ScrollBarModel &HScroll2() = 0;
    virtual ScrollBarModel &VScroll2() = 0;
    // The four stored pans into the ranges of their sides. Sends nothing.
    virtual void ClampPans() = 0;
    // Switches the pan side (caption, PanSide, bar limits, zoom picture, colours); writes no pan.
    virtual void TogglePanSide() = 0;
    // Stored pans of the side in use onto the bars, TogglePanSide, the other side's pans: both
    // sides sent outside a batch, the OTHER side left in use. Raises before anything changes
    // when a stored pan does not fit its bar.
    virtual void ApplyStoredPans() = 0;
    // TogglePanSide then ApplyStoredPans: both sides re-applied, the side in use kept.
    virtual void ReapplyStoredPans() = 0;
    // The side-switch button.
    virtual void cmdOutInPan_Click() = 0;
    // The Pan / Scroll page's "Rese&t" (cmdReset index 0): both sides centred and sent,
    // ending on the input side. Sets RestoreStatusColor.
    virtual void cmdResetCentre_Click() = 0;
    // Pan targets, centring offsets and the other working values of the geometry.
    virtual GeometryState &geometryState() = 0;

    // --- Output window and mattes -----------------------------------------------------
    // The full-frame output window. Sends nothing; SetupMattes brings the mattes in line.
    virtual void ResetOutputWindow() = 0;
    // Fits the output window to the output raster and shows it through the matte bars; outside
    // a batch every edge sends its window block ("Do/{out.w=..." / "Do/{out.h=...", 0.1 s).
    virtual void SetupMattes() = 0;
    // The Mattes page's "&Reset": all mattes 0, aspects, zoom, pans and mattes re-applied in one
    // batch, then the settings block (RGB input block for input 20) sent.
    virtual void cmdMatReset_Click() = 0;

    // --- The geometry re-applied ---------------------------------------------------------
    // Each runs its routines in this order; inside a batch they send nothing, outside it each
    // routine sends its own commands.
    // ApplyHZoom, ApplyVZoom, ClampPans, TogglePanSide, ApplyStoredPans: the zoom and both
    // sides' stored pans again, the side in use kept (a zoom preset recalled or stored).
    virtual void ReapplyZoomAndPans() = 0;
    // ReapplyZoomAndPans, then SetupMattes: all of it against the rasters in force (the push, a
    // framing chosen, the matte reset).
    virtual void ReapplyGeometry() = 0;
    // ApplyHZoom, ApplyVZoom, ClampPans, ApplyStoredPans (no side switch before it, so the
    // other side ends in use), ResetOutputWindow, SetupMattes: the RGB input sampled anew.
    virtual void ReapplyForNewSampling() = 0;
    // HZoom and VZoom 1.0, ApplyHZoom, ApplyVZoom, both pan bars to 0, TogglePanSide, both bars
    // to 0 again, ResetOutputWindow, SetupMattes: the picture whole and centred (Auto Convert).
    virtual void ReapplyFullFrame() = 0;
    // WireToZoom, ApplyHZoom, ApplyVZoom, ReapplyStoredPans (no clamping: a stored pan outside
    // its bar raises), ResetOutputWindow, SetupMattes: the fit-mode table's values taken.
    virtual void ReapplyFromWire() = 0;

    // --- Display ----------------------------------------------------------------------
    // The texts and positions the geometry shows, with change signals (the Main page's pan,
    // zoom and matte read-outs are among them).
    virtual GeometryDisplay &display() = 0;
};

} // namespace jvane
