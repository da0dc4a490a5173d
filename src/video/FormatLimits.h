#pragma once

#include "common/SettingsMirror.h"

namespace jvane {

// Brings the input side of the mirror into the limits of its standard before a push: the
// input framing by the standard's rule, and each input pan outside its range (bounds included)
// to 0. A code with no row changes nothing; a format text that is no number raises error 13.
void CheckInValues(SettingsMirror &mirror);

// The output twin: output framing, the output pans (outside their range to 0), the window
// edges OutWinLeft and OutWinTop (outside 0..limit to 0) and the window sizes OutWinWidth and
// OutWinHeight (outside 0..limit to the limit, the full frame). Edge plus size is not compared
// with the frame here; the mattes do that later in the push.
void CheckOutValues(SettingsMirror &mirror);

} // namespace jvane
