#include "video/StandardRules.h"

namespace jvane {

namespace {

struct RasterEntry {
    int code;
    RasterRow row;
};

constexpr int RgbCode = 20;
constexpr double Aspect4x3 = 1.33333;
constexpr double Aspect16x9 = 1.77778;

constexpr RasterEntry RasterTable[] = {
    {0, {720, 486, true, Aspect4x3}},
    {1, {720, 576, true, Aspect4x3}},
    {2, {720, 576, true, Aspect4x3}},
    {3, {720, 480, false, Aspect4x3}},
    {10, {1920, 1080, true, Aspect16x9}},
    {11, {1920, 1080, true, Aspect16x9}},
    {12, {1280, 720, false, Aspect16x9}},
    {13, {1920, 1080, false, Aspect16x9}},
    {14, {1920, 1080, false, Aspect16x9}},
    {15, {1920, 1080, true, Aspect16x9}},
    {16, {1920, 1080, false, Aspect16x9}},
};

constexpr std::array<bool, 3> AllThree = {true, true, true};
constexpr std::array<bool, 3> FieldAndFrame = {true, true, false};
constexpr std::array<bool, 3> FieldOnly = {true, false, false};
constexpr std::array<bool, 3> FrameOnly = {false, true, false};

int fieldOrFrame(int framing) { return framing >= 1 && framing <= 2 ? framing : 2; }

} // namespace

const RasterRow *rasterRow(int code)
{
    for (const RasterEntry &e : RasterTable)
        if (e.code == code)
            return &e.row;
    return nullptr;
}

std::optional<Frame> frameOf(int code)
{
    if (const RasterRow *row = rasterRow(code))
        return Frame{double(row->width), double(row->height)};
    if (code == RgbCode)
        return Frame{RgbFrameWidth, RgbFrameHeight};
    return std::nullopt;
}

bool applyInputRaster(RasterGeometry &raster, int code, int inFraming)
{
    const RasterRow *row = rasterRow(code);
    if (!row)
        return false;
    raster.InWidth = row->width;
    raster.InHeight = row->height;
    raster.InLines = row->lines(inFraming);
    raster.InNativeAspect = row->nativeAspect;
    return true;
}

bool applyOutputRaster(RasterGeometry &raster, int code)
{
    const RasterRow *row = rasterRow(code);
    if (!row)
        return false;
    raster.OutWidth = row->width;
    raster.OutHeight = row->height;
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
    case 20:
        return {FrameOnly, 2};
    default:
        return {AllThree, inFraming};
    }
}

FramingChoice outputFramingRule(int outCode, int outFraming, bool rgbInput)
{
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
