#include "geometry/Geometry.h"

namespace jvane {

Geometry::Geometry(PanelState &state, GeometryHost &host, ConverterLine &line)
    : ctx_(state, host, line), pans_(ctx_), zoom_(ctx_, pans_), mattes_(ctx_, zoom_, pans_)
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

} // namespace jvane
