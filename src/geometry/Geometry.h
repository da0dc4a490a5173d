#pragma once

#include "geometry/GeometryContext.h"
#include "geometry/Mattes.h"
#include "geometry/PanScan.h"
#include "geometry/PictureGeometry.h"
#include "geometry/ZoomFactors.h"

namespace jvane {

// The picture geometry of the main window: zoom factors, pan and scan, mattes, over the panel's
// context (values, line to the converter, window lock, error box). The pages
// bind to its parts.
class Geometry : public PictureGeometry {
public:
    // `portOpen`: whether the serial port is open.
    Geometry(const PanelContext &context, std::function<bool()> portOpen);
    Geometry(const Geometry &) = delete;
    Geometry &operator=(const Geometry &) = delete;

    void ZoomToWire() override { zoom_.ZoomToWire(); }
    void WireToZoom() override { zoom_.WireToZoom(); }
    void ApplyHZoom() override { zoom_.ApplyHZoom(); }
    void ApplyVZoom() override { zoom_.ApplyVZoom(); }
    void showZoomLock() override { zoom_.showZoomLock(); }

    ScrollBarModel &HScroll2() override { return pans_.HScroll2(); }
    ScrollBarModel &VScroll2() override { return pans_.VScroll2(); }
    void ClampPans() override { pans_.ClampPans(); }
    void TogglePanSide() override { pans_.TogglePanSide(); }
    void ApplyStoredPans() override { pans_.ApplyStoredPans(); }
    void ReapplyStoredPans() override { pans_.ReapplyStoredPans(); }
    void cmdOutInPan_Click() override { pans_.cmdOutInPan_Click(); }
    void cmdResetCentre_Click() override { pans_.cmdResetCentre_Click(); }
    GeometryState &geometryState() override { return ctx_.geo; }

    void ResetOutputWindow() override;
    void SetupMattes() override { mattes_.SetupMattes(); }
    void cmdMatReset_Click() override { mattes_.cmdMatReset_Click(); }

    void ReapplyZoomAndPans() override { geometry::reapplyZoomAndPans(zoom_, pans_); }
    void ReapplyGeometry() override;
    void ReapplyForNewSampling() override;
    void ReapplyFullFrame() override;
    void ReapplyFromWire() override;

    GeometryDisplay &display() override { return ctx_.display; }

    // The parts, for the pages.
    geometry::ZoomFactors &zoom() { return zoom_; }
    geometry::PanScan &pans() { return pans_; }
    geometry::Mattes &mattes() { return mattes_; }
    PanelState &state() { return ctx_.state; }
    // The handlers' error path: the common error box.
    void reportError(const AppError &error) { ctx_.errors.HandleError(error); }
    // What the parts share, for the geometry's further controls (step buttons, arrows, fit mode).
    geometry::Context &context() { return ctx_; }

private:
    geometry::Context ctx_;
    geometry::PanScan pans_;
    geometry::ZoomFactors zoom_;
    geometry::Mattes mattes_;
};

} // namespace jvane
