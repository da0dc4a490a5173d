#pragma once

#include "common/SettingsMirror.h"

#include <array>
#include <optional>

namespace jvane {

// Active raster of a standard, the same on both sides.
struct RasterRow {
    int width;
    int height;
    bool interlaced;
    double nativeAspect;   // the decimal constants 1.33333 and 1.77778, not 4/3 and 16/9

    // Lines sent as "in.h": one field's lines when an interlaced standard runs with framing 1
    // (Field), else the frame's.
    double lines(int framing) const { return interlaced && framing == 1 ? height / 2.0 : height; }
};

// The raster of a code, or nullptr for RGB (20: measured from the input, never defined for an
// output) and for codes without a standard.
const RasterRow *rasterRow(int code);

// The frame of an RGB output, and of an RGB input until its totals are measured.
inline constexpr double RgbFrameWidth = 1280;
inline constexpr double RgbFrameHeight = 1024;

// The frame a standard gives the pans and the output window of its side: its raster, RGB's
// frame above for code 20; nothing for a code without a standard.
struct Frame {
    double width;
    double height;
};
std::optional<Frame> frameOf(int code);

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
