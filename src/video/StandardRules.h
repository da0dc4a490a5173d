#pragma once

#include "common/SettingsMirror.h"
#include "wire/StandardFrames.h"

#include <array>

namespace jvane {

// The raster row of a code, or nullptr for RGB (its input raster is measured from the source)
// and for codes without a standard.
const StandardFrame *rasterRow(int code);

// Input raster for a code with the input framing in force: InWidth, InHeight, InLines,
// InNativeAspect. A code without a row leaves the raster as it was and returns false.
bool applyInputRaster(RasterGeometry &raster, int code, int inFraming);
// Output raster for a code: OutWidth, OutHeight, OutNativeAspect; false (nothing changed)
// for a code without a row, RGB included.
bool applyOutputRaster(RasterGeometry &raster, int code);

// What the framing buttons of one side offer and the framing code that follows.
// enabled[0..2]: the buttons Field (1), Frame (2) and 3/2 (3).
struct FramingChoice {
    std::array<bool, 3> enabled;
    int framing;

    bool operator==(const FramingChoice &) const = default;
};

// The input framing buttons and framing for an input code: 13 and 16 allow Field only, 1, 2,
// 14 and 15 Field and Frame (a 3/2 becomes Frame), RGB Frame only, every other code all three
// with the framing kept.
FramingChoice inputFramingRule(int inCode, int inFraming);

// The output framing buttons and framing for an output code. With an RGB input the output is
// first held to Frame; the output code's own rule then applies on top (1080p-24 and 1080p-25
// re-enable Field only and set it).
FramingChoice outputFramingRule(int outCode, int outFraming, bool rgbInput);

// What an output standard does to the HD clock divider button.
enum class HdClockRule {
    Unchanged,            // SD, RGB and codes without a standard: as module configuration left it
    Enabled,              // 10 to 14
    RegularThenDisabled   // 15 and 16 run with the regular clock only
};
HdClockRule hdClockRule(int outCode);

} // namespace jvane
