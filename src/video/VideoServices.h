#pragma once

#include "geometry/PictureGeometry.h"
#include "link/ConverterLine.h"
#include "link/PanelContext.h"

#include <QString>

namespace jvane {

class GeometryControls;

// The routines of the standard pages that the rate change runs: the input side re-reads an RGB
// input's raster and sends the input framing, each side resets its aspect to the native one.
class StandardRoutines {
public:
    virtual ~StandardRoutines() = default;
    virtual void cmdVidIn_Do() = 0;
    virtual void cmdVidOut_Do() = 0;
};

// What the video settings work with: the panel's context and the geometry they drive.
struct VideoServices : PanelContext {
    // The picture geometry the video handlers re-apply, and its controls: the fit-mode list,
    // the zoom step bar and the repeat Timer1 that the aspect fine steps share.
    PictureGeometry &geometry;
    GeometryControls &geometryControls;
    StandardRoutines &standards;
};

} // namespace jvane
