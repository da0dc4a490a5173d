#pragma once

#include "common/AppError.h"
#include "link/LinkPeers.h"
#include "video/FormatServices.h"

namespace jvane {

class GeometryControls;

// The video facade as the link and the setting files see it. They are built before the facade
// (which needs the link's line and the geometry); until it is there a push does nothing.
class VideoPeerRelay : public VideoPeer {
public:
    void setTarget(VideoPeer *target) { target_ = target; }

    void SetJvane() override
    {
        if (target_)
            target_->SetJvane();
    }
    void cmdReset_Click(int index) override
    {
        if (!target_)
            throw AppError(errc::Internal, QStringLiteral("The video controls are not built yet"),
                           QStringLiteral("cmdReset_Click"));
        target_->cmdReset_Click(index);
    }

private:
    VideoPeer *target_ = nullptr;
};

// The fit-mode list and the zoom step bar as a change of standard and the push use them.
class FitModeBridge : public FormatGeometry {
public:
    explicit FitModeBridge(GeometryControls &controls) : controls_(controls) {}

    void runFitV() override;
    void setZoomVal(int value) override;

private:
    GeometryControls &controls_;
};

} // namespace jvane
