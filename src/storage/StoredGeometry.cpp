#include "storage/StoredGeometry.h"

#include "common/Numbers.h"
#include "wire/RgbInputWindow.h"
#include "wire/VideoStandards.h"

#include <algorithm>
#include <cmath>

namespace jvane {

namespace {

// What the push makes of a format that names no standard.
constexpr int FallbackCode = 0;

const StandardFrame &standardOfText(const QString &formatText)
{
    const StandardFrame *named = standardFrameOf(formatText);
    return named ? *named : *standardFrame(FallbackCode);
}

void mendPan(double &pan, double range, const QString &column, MendedValues &mended)
{
    if (pan >= -range && pan <= range)
        return;
    mended.add(column, pan, QStringLiteral("lies outside %1 to %2").arg(numberText(-range), numberText(range)),
               QStringLiteral("0"));
    pan = 0;
}

// One axis of the output window: the near matte `start` and the window's `size`, held to the
// raster the mattes are set up on. A size of 0 is the full frame as an empty cell gives it, and
// so is a window from the near edge as large as the frame or any larger standard's; else the
// axis must be one the matte set-up keeps.
void mendWindowAxis(double &start, double &size, double frame, double largest, const QString &startColumn,
                    const QString &sizeColumn, MendedValues &mended)
{
    const double limit = matteLimit(frame);
    if (!(start >= 0 && start <= limit)) {
        mended.add(startColumn, start, QStringLiteral("lies outside 0 to %1").arg(numberText(limit)),
                   QStringLiteral("0"));
        start = 0;
    }
    const bool fits =
        size == 0 || (start == 0 && size >= frame && size <= largest) || windowAxisFits(start, size, frame);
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

Frame StoredGeometry::inputPanRange(const SettingsMirror &m)
{
    const StandardFrame &standard = standardOfText(m.InFormat);
    Frame f = standard.limits;
    if (standard.code != RgbFormatCode)
        return f;
    // Until the converter measures the source, its stored totals are the best guess of it.
    const RgbInputWindow window = rgbInputWindow(m.InTotalHInt, m.InTotalVInt, m);
    if (m.InTotalHInt > 2)
        f.width = std::max(f.width, window.pixelWidth());
    if (m.InTotalVInt > 0)
        f.height = std::max(f.height, window.activeLines);
    return f;
}

Frame StoredGeometry::outputPanRange(const SettingsMirror &m)
{
    return standardOfText(m.OutFormat).limits;
}

void StoredGeometry::mend(SettingsMirror &m, MendedValues &mended)
{
    const Frame in = inputPanRange(m);
    const Frame out = outputPanRange(m);
    mendPan(m.InPanX, in.width, QStringLiteral("Pani"), mended);
    mendPan(m.InPanY, in.height, QStringLiteral("Scani"), mended);
    mendPan(m.OutPanX, out.width, QStringLiteral("Pano"), mended);
    mendPan(m.OutPanY, out.height, QStringLiteral("Scano"), mended);
    const Frame raster = standardOfText(m.OutFormat).raster;
    const Frame largest = largestRaster();
    mendWindowAxis(m.OutWinLeft, m.OutWinWidth, raster.width, largest.width, QStringLiteral("Mat_xo"),
                   QStringLiteral("Mat_wo"), mended);
    mendWindowAxis(m.OutWinTop, m.OutWinHeight, raster.height, largest.height, QStringLiteral("Mat_yo"),
                   QStringLiteral("Mat_ho"), mended);
}

} // namespace jvane
