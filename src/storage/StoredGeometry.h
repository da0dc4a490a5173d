#pragma once

#include "common/MendedValues.h"
#include "common/SettingsMirror.h"
#include "wire/StandardFrames.h"

namespace jvane {

// The pans and the output window of a stored screen state or a recalled setting file, held
// against the standards the same settings name before the push fits them to the bars. A pan
// beyond what the push lets its side keep, or a window edge that cannot stand beside the
// others, would otherwise be centred or widened to the full frame without a word, and taken
// along with the good edges beside it. Each such value is replaced here on its own and noted in
// `mended`; every other value stays.
class StoredGeometry {
public:
    // What the push will hold the mirror's pans to, side by side: a format that names no
    // standard counts as 525-NTSC, as the push makes it; an RGB input as the larger of the RGB
    // frame and what its stored totals give.
    static Frame inputPanRange(const SettingsMirror &m);
    static Frame outputPanRange(const SettingsMirror &m);

    static void mend(SettingsMirror &m, MendedValues &mended);
};

} // namespace jvane
