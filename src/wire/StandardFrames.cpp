/*
 * Keeps one frame row per video standard, checked at compile time to follow Formats code by code,
 * and finds rows by code or by format text with a linear search. The matte helpers settle one axis
 * of the output window: matteLimit bounds each edge's matte, windowAxisFits uses it with
 * MinFarMatte to decide whether an axis stays as given, and fitWindowAxis also reports which of
 * the given values lie outside.
 */
#include "wire/StandardFrames.h"

#include "common/Numbers.h"
#include "wire/VideoStandards.h"

#include <algorithm>
#include <array>

namespace jvane {

namespace {

constexpr double Aspect4x3 = 1.33333;
constexpr double Aspect16x9 = 1.77778;
constexpr Frame Sd525{720, 486};
constexpr Frame Sd625{720, 576};
constexpr Frame Sd480p{720, 480};
constexpr Frame Hd1080{1920, 1080};
constexpr Frame Hd720{1280, 720};

// One row for each standard of Formats, in its order: a standard added there without its frame
// here, or a row here for a code there is none of, does not build.
constexpr std::array<StandardFrame, Formats.size()> Frames = {{
    {0, Sd525, true, Aspect4x3, Sd525, FramingLimit::AnyElseFrame},
    {1, Sd625, true, Aspect4x3, Sd625, FramingLimit::FieldOrFrame},
    {2, Sd625, true, Aspect4x3, Sd625, FramingLimit::FieldOrFrame},
    {3, Sd480p, false, Aspect4x3, Sd525, FramingLimit::FieldOrFrame},
    {10, Hd1080, true, Aspect16x9, Hd1080, FramingLimit::AnyElseFrame},
    {11, Hd1080, true, Aspect16x9, Hd1080, FramingLimit::AnyElseFrame},
    {12, Hd720, false, Aspect16x9, Hd720, FramingLimit::FieldOrFrame},
    {13, Hd1080, false, Aspect16x9, Hd1080, FramingLimit::Field},
    {14, Hd1080, false, Aspect16x9, Hd1080, FramingLimit::FieldOrFrame},
    {15, Hd1080, true, Aspect16x9, Hd1080, FramingLimit::FieldOrFrame},
    {16, Hd1080, false, Aspect16x9, Hd1080, FramingLimit::Field},
    {RgbFormatCode, RgbFrame, false, RgbNativeAspect, RgbFrame, FramingLimit::Frame},
}};

constexpr bool sameCodesAsFormats()
{
    // Frames already has Formats.size() rows by its type, so only the codes need comparing; any
    // mismatch fails the static_assert.
    for (size_t i = 0; i < Formats.size(); ++i)
        if (Frames[i].code != Formats[i].code)
            return false;
    return true;
}
static_assert(sameCodesAsFormats(), "Frames must have one row for each standard of Formats, in its order");

} // namespace

const StandardFrame *standardFrame(int code)
{
    // The pointer points into the static table, so it stays valid for the whole run.
    for (const StandardFrame &f : Frames)
        if (f.code == code)
            return &f;
    return nullptr;
}

const StandardFrame *standardFrameOf(const QString &formatText)
{
    const std::optional<int> code = standardOf(formatText);
    return code ? standardFrame(*code) : nullptr;
}

Frame largestRaster()
{
    Frame largest;
    for (const StandardFrame &f : Frames) {
        largest.width = std::max(largest.width, f.raster.width);
        largest.height = std::max(largest.height, f.raster.height);
    }
    return largest;
}

double matteLimit(double frame)
{
    // 1080 lines give 538; a frame of 7 gives 1.5, which rounds to 2.
    return roundHalfEven(frame / 2 - 2);
}

bool windowAxisFits(double start, double size, double frame)
{
    const double limit = matteLimit(frame);
    // On a 1080 frame, start 10 with size 1000 leaves a far matte of 70 and fits; start 0 with
    // size 1078 fails, because the size limit is 1076.
    const double far = frame - size - start;
    return size > 0 && size <= frame - MinFarMatte && start >= 0 && start <= limit && far >= 0 && far <= limit;
}

WindowAxisFit fitWindowAxis(double start, double size, double frame, double fullFrom)
{
    WindowAxisFit fit;
    // On a 720 frame with fullFrom 1080, a window from 0 that is 1080 long counts as full, so its
    // size is not outside.
    const bool fullFromNearEdge = start == 0 && size >= frame && size <= std::max(frame, fullFrom);
    // Written as "inside" so that a value that compares false everywhere (NaN) is outside.
    fit.startOutside = !(start >= 0 && start <= matteLimit(frame));
    fit.sizeOutside = !(size >= 0 && size <= frame) && !fullFromNearEdge;
    // On a 1080 frame, start 100 with size 1000 has both values in range, but the window reaches
    // 1100, past the far edge.
    fit.pastFarEdge = !fit.startOutside && !fit.sizeOutside && !fullFromNearEdge && start + size > frame;
    if (windowAxisFits(start, size, frame)) {
        fit.start = start;
        fit.size = size;
    } else {
        fit.size = frame;
    }
    return fit;
}

} // namespace jvane
