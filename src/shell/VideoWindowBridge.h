#pragma once

#include "common/AppError.h"
#include "link/LinkPeers.h"

namespace jvane {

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

} // namespace jvane
