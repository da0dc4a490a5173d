#pragma once

#include "link/LinkPeers.h"
#include "video/VideoServices.h"

namespace jvane {

// The video operations the link and the load start, until the video pages are wired in: the
// push is run where the program runs it and does nothing yet; the reset says plainly that it
// is not there.
class PendingVideo : public VideoPeer {
public:
    void SetJvane() override { ++pushes_; }
    void cmdReset_Click(int index) override;

    int pushes() const { return pushes_; }

private:
    int pushes_ = 0;
};

// The standard pages' routines that the rate change runs, until the standard pages are wired in:
// they do nothing, so the rate change re-reads no raster and keeps the aspects the mirror holds.
class PendingStandards : public StandardRoutines {
public:
    void cmdVidIn_Do() override {}
    void cmdVidOut_Do() override {}
};

} // namespace jvane
