/*
 * Maps a standard code to its raster row and to what it allows on the framing buttons and the HD
 * clock button; RGB is kept apart because its raster is measured. The raster appliers copy a
 * StandardFrame row into RasterGeometry and report false when the code has no row. The framing
 * rules return the enabled buttons together with a corrected framing code.
 */
#include "video/StandardRules.h"

#include "wire/VideoStandards.h"

namespace jvane {

namespace {

constexpr std::array<bool, 3> AllThree = {true, true, true};
constexpr std::array<bool, 3> FieldAndFrame = {true, true, false};
constexpr std::array<bool, 3> FieldOnly = {true, false, false};
constexpr std::array<bool, 3> FrameOnly = {false, true, false};

// Keeps Field (1) or Frame (2). A 3/2 framing, or any other value, becomes Frame: 3 → 2.
int fieldOrFrame(int framing) { return framing >= 1 && framing <= 2 ? framing : 2; }

} // namespace

const StandardFrame *rasterRow(int code)
{
    // RGB returns nullptr before the lookup, so both appliers leave the raster untouched for it.
    return code == RgbFormatCode ? nullptr : standardFrame(code);
}

bool applyInputRaster(RasterGeometry &raster, int code, int inFraming)
{
    const StandardFrame *row = rasterRow(code);
    if (!row)
        return false;
    raster.InWidth = row->raster.width;
    raster.InHeight = row->raster.height;
    raster.InLines = row->lines(inFraming);
    raster.InNativeAspect = row->nativeAspect;
    return true;
}

bool applyOutputRaster(RasterGeometry &raster, int code)
{
    const StandardFrame *row = rasterRow(code);
    if (!row)
        return false;
    raster.OutWidth = row->raster.width;
    raster.OutHeight = row->raster.height;
    raster.OutNativeAspect = row->nativeAspect;
    return true;
}

FramingChoice inputFramingRule(int inCode, int inFraming)
{
    switch (inCode) {
    case 13:
    case 16:
        return {FieldOnly, 1};
    case 1:
    case 2:
    case 14:
    case 15:
        return {FieldAndFrame, fieldOrFrame(inFraming)};
    case RgbFormatCode:
        return {FrameOnly, 2};
    default:
        return {AllThree, inFraming};
    }
}

FramingChoice outputFramingRule(int outCode, int outFraming, bool rgbInput)
{
    // An RGB input first holds the output to Frame. The output code's case then overrides this,
    // for example code 13 → {Field only, 1}.
    FramingChoice choice{AllThree, outFraming};
    if (rgbInput)
        choice = {FrameOnly, 2};
    switch (outCode) {
    case 13:
    case 16:
        return {FieldOnly, 1};
    case 14:
        return {FieldAndFrame, fieldOrFrame(choice.framing)};
    case 1:
    case 2:
    case 15:
        // With an RGB input, Field stays enabled here, but the framing stays Frame (2). Code 14
        // also ends at 2, because choice.framing is already 2.
        return {FieldAndFrame, rgbInput ? 2 : fieldOrFrame(choice.framing)};
    default:
        return choice;
    }
}

HdClockRule hdClockRule(int outCode)
{
    switch (outCode) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return HdClockRule::Enabled;
    case 15:
    case 16:
        return HdClockRule::RegularThenDisabled;
    default:
        return HdClockRule::Unchanged;
    }
}

} // namespace jvane
