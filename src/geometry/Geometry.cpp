/*
 * Builds the geometry's combined re-apply sequences from its zoom, pan and matte parts. Each
 * sequence ends with SetupMattes, so the output window is fitted to the raster only after zoom and
 * pans are in place.
 */
#include "geometry/Geometry.h"

namespace jvane {

// Members are built in declaration order: ctx_ first, then pans_, then zoom_ (which takes pans_),
// then mattes_ (which takes both), matching the references each one holds.
Geometry::Geometry(const PanelContext &context, std::function<bool()> portOpen)
    : ctx_(context, std::move(portOpen)), pans_(ctx_), zoom_(ctx_, pans_), mattes_(ctx_, zoom_, pans_)
{
}

void Geometry::ResetOutputWindow()
{
    SettingsMirror &m = ctx_.state.mirror;
    const RasterGeometry &r = ctx_.state.raster;
    m.OutWinLeft = 0;
    m.OutWinWidth = r.OutWidth;
    m.OutWinTop = 0;
    m.OutWinHeight = r.OutHeight;
}

void Geometry::ReapplyGeometry()
{
    ReapplyZoomAndPans();
    SetupMattes();
}

void Geometry::ReapplyForNewSampling()
{
    ApplyHZoom();
    ApplyVZoom();
    ClampPans();
    ApplyStoredPans();
    ResetOutputWindow();
    SetupMattes();
}

void Geometry::ReapplyFullFrame()
{
    SettingsMirror &m = ctx_.state.mirror;
    m.HZoom = 1.0;
    m.VZoom = 1.0;
    ApplyHZoom();
    ApplyVZoom();
    HScroll2().setValue(0);
    VScroll2().setValue(0);
    TogglePanSide();
    HScroll2().setValue(0);
    VScroll2().setValue(0);
    ResetOutputWindow();
    SetupMattes();
}

void Geometry::ReapplyFromWire()
{
    WireToZoom();
    ApplyHZoom();
    ApplyVZoom();
    ReapplyStoredPans();
    ResetOutputWindow();
    SetupMattes();
}

} // namespace jvane
