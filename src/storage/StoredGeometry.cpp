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

// One axis of the output window: the near matte `start` and the window's `size`, as the matte
// set-up will take them on the raster of the stored output standard. A window the bars cannot
// show goes to the full frame, as the set-up would put it; only a value outside what a window on
// the frame can be is named. A size of 0 is the full frame as an empty cell gives it, and so is
// a window from the near edge as large as the frame or any larger standard's (the push may yet
// move the output to a smaller standard).
void mendWindowAxis(double &start, double &size, double frame, double largest, const QString &startColumn,
                    const QString &sizeColumn, MendedValues &mended)
{
    const WindowAxisFit fit = fitWindowAxis(start, size, frame, largest);
    const QString used = QStringLiteral("the full frame (%1 from 0)").arg(numberText(frame));
    if (fit.startOutside)
        mended.add(startColumn, start, QStringLiteral("lies outside 0 to %1").arg(numberText(matteLimit(frame))), used);
    if (fit.sizeOutside)
        mended.add(sizeColumn, size, QStringLiteral("lies outside 0 to %1").arg(numberText(frame)), used);
    if (fit.pastFarEdge)
        mended.add(QStringLiteral("%1 %2 from %3 %4 reaches past the output's %5: %6 is used.")
                       .arg(sizeColumn, numberText(size), startColumn, numberText(start), numberText(frame), used));
    // An axis inside the frame stays as stored: the push's matte set-up fits it the same way.
    if (fit.outside()) {
        start = fit.start;
        size = fit.size;
    }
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
