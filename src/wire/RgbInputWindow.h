#pragma once

#include "common/SettingsMirror.h"

#include <cmath>

namespace jvane {

// The part of an RGB source the converter samples, read from the totals it measured (samples per
// line, lines) and the panel's offsets: the horizontal offset is a percentage of the samples per
// line less 2, divided first and then multiplied in double precision; the vertical one a count
// of lines.
struct RgbInputWindow {
    double activeWidth;
    double skippedWidth;
    double activeLines;

    // The active width in whole pixels, as the raster and the pan ranges count it.
    double pixelWidth() const { return std::floor(activeWidth); }
};

RgbInputWindow rgbInputWindow(double totalH, double totalV, const SettingsMirror &m);

} // namespace jvane
