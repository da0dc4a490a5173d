#pragma once

#include "video/FormatServices.h"

namespace jvane {

// The output genlock (Free Run, Input Video, Ext. Video) and the RGB HD input's sync type.
// "Input Video" is offered only where the availability table allows it for the standards, HD
// clock and framings in force.
class Genlock {
public:
    explicit Genlock(const FormatServices &services) : s_(services) {}

    // The availability rule, then the genlock handler with the resulting mode (which sends
    // "out.genlock=" every time). Errors go to the caller.
    void SetGenlock();

    // Handlers; each reports its own errors in the common error box.
    void cmdGenlock_Click(int index);
    void cmdRGBHDSync_Click(int index);

    // Input Video allowed for the standards, clock and framings of the mirror.
    bool inputVideoAllowed() const;

private:
    void genlockClick(int index);

    FormatServices s_;
};

} // namespace jvane
