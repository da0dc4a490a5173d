/*
 * FitModeBridge passes its two calls to the geometry controls: running "Fit V" and setting
 * ZoomVal.
 */
#include "shell/VideoWindowBridge.h"

#include "geometry/GeometryControls.h"

namespace jvane {

void FitModeBridge::runFitV()
{
    controls_.fitMode().runWithText(QStringLiteral("Fit V"));
}

void FitModeBridge::setZoomVal(int value)
{
    controls_.zoomStep().ZoomVal().setValue(value);
}

} // namespace jvane
