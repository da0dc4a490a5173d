#include "storage/StoredGeometry.h"

#include "common/Numbers.h"
#include "video/RgbInput.h"
#include "video/StandardRules.h"
#include "wire/VideoStandards.h"

#include <algorithm>
#include <cmath>

namespace jvane {

namespace {

constexpr int RgbCode = 20;
constexpr int FallbackCode = 0;  // what the push makes of a format that names no standard
// The narrowest right or bottom matte the window's bars leave.
constexpr double MinFarMatte = 4;

int standardCode(const QString &text)
{
    if (!isNumericText(text.trimmed()))
        return FallbackCode;
    const int code = formatCodeOf(text);
    return findFormat(code) ? code : FallbackCode;
}

// A standard the tables do not know counts as the RGB picture.
StoredGeometry::Frame storedFrameOf(int code)
{
    const Frame frame = frameOf(code).value_or(Frame{RgbInput::FallbackWidth, RgbInput::FallbackHeight});
    return {frame.width, frame.height};
}

// The largest picture of any standard, side by side: a window stored that large from the left
// or top edge is the full frame of whatever standard the output runs.
StoredGeometry::Frame largestFrame()
{
    StoredGeometry::Frame largest = storedFrameOf(RgbCode);
    for (const FormatInfo &f : Formats) {
        const StoredGeometry::Frame frame = storedFrameOf(f.code);
        largest.width = std::max(largest.width, frame.width);
        largest.height = std::max(largest.height, frame.height);
    }
    return largest;
}

// The widest matte a bar can set on a side `frame` long.
double matteLimit(double frame)
{
    return roundHalfEven(frame / 2 - 2);
}

void mendPan(double &pan, double range, const QString &column, MendedValues &mended)
{
    if (pan >= -range && pan <= range)
        return;
    mended.add(column, pan, QStringLiteral("lies outside %1 to %2").arg(numberText(-range), numberText(range)),
               QStringLiteral("0"));
    pan = 0;
}

// One axis of the output window: the near matte `start` and the window's `size`. A size of 0
// is the full frame as an empty cell gives it, and so is a window from the near edge as large
// as the frame or any larger standard's; else both mattes must lie within what their bars
// reach and leave the window at least MinFarMatte short of the frame.
void mendWindowAxis(double &start, double &size, double frame, double largest, const QString &startColumn,
                    const QString &sizeColumn, MendedValues &mended)
{
    const double limit = matteLimit(frame);
    if (!(start >= 0 && start <= limit)) {
        mended.add(startColumn, start, QStringLiteral("lies outside 0 to %1").arg(numberText(limit)),
                   QStringLiteral("0"));
        start = 0;
    }
    const double far = frame - size - start;
    const bool fits = size == 0 || (start == 0 && size >= frame && size <= largest)
                      || (size > 0 && size <= frame - MinFarMatte && far >= 0 && far <= limit);
    if (fits)
        return;
    // The window reaches to the far edge, as far as its bar lets it: the near matte stays.
    const double used = start == 0 ? frame : std::min(frame - start, frame - MinFarMatte);
    mended.add(sizeColumn, size,
               QStringLiteral("does not fit the output's %1 beside %2 %3")
                   .arg(numberText(frame), startColumn, numberText(start)),
               numberText(used));
    size = used;
}

} // namespace

StoredGeometry::Frame StoredGeometry::inputFrame(const SettingsMirror &m)
{
    const int code = standardCode(m.InFormat);
    if (code != RgbCode)
        return storedFrameOf(code);
    // Until the converter measures the source, its stored totals are the best guess of it.
    Frame f = storedFrameOf(RgbCode);
    if (m.InTotalHInt > 2)
        f.width = std::max(f.width, std::floor((1 - m.RGBHOffset / 100.0) * (m.InTotalHInt - 2)));
    if (m.InTotalVInt > 0)
        f.height = std::max(f.height, double(m.InTotalVInt - m.RGBVOffset));
    return f;
}

StoredGeometry::Frame StoredGeometry::outputFrame(const SettingsMirror &m)
{
    return storedFrameOf(standardCode(m.OutFormat));
}

void StoredGeometry::mend(SettingsMirror &m, MendedValues &mended)
{
    const Frame in = inputFrame(m);
    const Frame out = outputFrame(m);
    mendPan(m.InPanX, in.width, QStringLiteral("Pani"), mended);
    mendPan(m.InPanY, in.height, QStringLiteral("Scani"), mended);
    mendPan(m.OutPanX, out.width, QStringLiteral("Pano"), mended);
    mendPan(m.OutPanY, out.height, QStringLiteral("Scano"), mended);
    const Frame largest = largestFrame();
    mendWindowAxis(m.OutWinLeft, m.OutWinWidth, out.width, largest.width, QStringLiteral("Mat_xo"), QStringLiteral("Mat_wo"),
                   mended);
    mendWindowAxis(m.OutWinTop, m.OutWinHeight, out.height, largest.height, QStringLiteral("Mat_yo"), QStringLiteral("Mat_ho"),
                   mended);
}

} // namespace jvane
