#include "shell/VideoWindowBridge.h"

#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "link/DeviceLink.h"

namespace jvane {

std::optional<Reply> VideoWindowBridge::exchange(const QString &command, double delay, int awaitReplies, int check)
{
    return link_->exchange(command, delay, awaitReplies, check);
}

void VideoWindowBridge::ApplyHZoom()
{
    geometry_->ApplyHZoom();
}

void VideoWindowBridge::ApplyVZoom()
{
    geometry_->ApplyVZoom();
}

void VideoWindowBridge::ClampPans()
{
    geometry_->ClampPans();
}

void VideoWindowBridge::ApplyStoredPans()
{
    geometry_->ApplyStoredPans();
}

void VideoWindowBridge::TogglePanSide()
{
    geometry_->TogglePanSide();
}

void VideoWindowBridge::ResetOutputWindow()
{
    geometry_->ResetOutputWindow();
}

void VideoWindowBridge::SetupMattes()
{
    geometry_->SetupMattes();
}

void VideoWindowBridge::setHScroll2(int value)
{
    geometry_->HScroll2().setValue(value);
}

void VideoWindowBridge::setVScroll2(int value)
{
    geometry_->VScroll2().setValue(value);
}

void VideoWindowBridge::setTimer1Enabled(bool enabled)
{
    if (enabled)
        controls_->repeat().start();
    else
        controls_->repeat().stop();
}

void VideoWindowBridge::runFitV()
{
    controls_->fitMode().runWithText(QStringLiteral("Fit V"));
}

void VideoWindowBridge::setZoomVal(int value)
{
    controls_->zoomStep().ZoomVal().setValue(value);
}

} // namespace jvane
