#pragma once

#include "geometry/StepRules.h"

#include <optional>

namespace jvane {

// The press-and-hold buttons' repeat codes and what a tick of the repeat makes of each.
namespace repeat {

inline constexpr int NoRepeat = 99;
// The top matte's "+": a code no other button uses (the right matte's "---" has 32).
inline constexpr int TopMattePlusCode = 71;

// The controls the held buttons move.
enum class Target { ZoomVal, HScroll2, VScroll2, HMatLeft, HMatRight, VMatUp, VMatDown, HSInAspect };
inline constexpr int TargetCount = 8;

enum class Mode {
    Single, // the largest size that fits, once (the zoom step codes)
    Stages  // the sizes as stages (every other code)
};

struct Step {
    Target target;
    steps::End toward;
    qint32 largest; // 1, 10, 100, 1000 or 10000; the smaller sizes follow by tens
    Mode mode;
};

// The step of a code; none for a code without a row (18 to 20, 44 to 50, the output aspect's
// 61 to 70, 99, anything else).
std::optional<Step> stepOf(int code);

// The matte step arrays, index 1 "+" .. 3 "+++" (larger), 4 "-" .. 6 "---" (smaller).
enum class MatteArray { MatL, MatR, MatT, MatB };
// The code of button `index` of an array; none outside 1..6.
std::optional<int> matteCode(MatteArray array, int index);
// The bar of an array and the property that holds its wide end (the zero end is the other).
Target matteTarget(MatteArray array);
steps::End wideEnd(MatteArray array);
// Sizes of a matte button: 1, 10, 100 by index (1 and 4, 2 and 5, 3 and 6).
qint32 matteLargest(int index);

// Codes of the pan and scan step buttons: PanR1..3 6..8, PanL1..3 9..11, ScanB1..3 12..14,
// ScanT1..3 15..17. Codes of the zoom step buttons: ZoomValP1..3 0..2, ZoomValM1..3 3..5.
inline constexpr bool isPanScanCode(int code) { return code >= 6 && code <= 17; }
inline constexpr bool isZoomStepCode(int code) { return code >= 0 && code <= 5; }

} // namespace repeat
} // namespace jvane
