#pragma once

#include "common/MendedValues.h"
#include "common/SettingsMirror.h"
#include "wire/StandardFrames.h"

namespace jvane {

// The pans and the output window of a stored screen state or a recalled setting file, held
// against the standards the same settings name before the push fits them to the bars. A pan
// beyond what the push lets its side keep would otherwise be centred without a word: it is
// replaced here on its own and noted in `mended`. A window axis takes what the matte set-up
// makes of it (the full frame where the bars cannot show it); it is noted only where a value
// lies outside what a window on the frame can be. Every other value stays.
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
