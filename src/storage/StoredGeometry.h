#pragma once

#include "common/MendedValues.h"
#include "common/SettingsMirror.h"

namespace jvane {

// The pans and the output window of a stored screen state, held against the pictures of the
// standards the same state names before the push fits them to the bars. A pan beyond its
// picture, or a window edge that cannot stand beside the others, would otherwise be centred or
// widened to the full frame without a word, and taken along with the good edges beside it.
// Each such value is replaced here on its own and noted in `mended`; every other value stays.
class StoredGeometry {
public:
    // The active picture of a side, in pixels and lines.
    struct Frame {
        double width = 0;
        double height = 0;
    };

    // The pictures the push will set up for the mirror's standards: a format that names no
    // standard counts as 525-NTSC, as the push makes it; an RGB input as the larger of the RGB
    // frame and what its stored totals give; an RGB output as the RGB frame.
    static Frame inputFrame(const SettingsMirror &m);
    static Frame outputFrame(const SettingsMirror &m);

    static void mend(SettingsMirror &m, MendedValues &mended);
};

} // namespace jvane
