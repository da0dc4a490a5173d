#include "geometry/ZoomArrows.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "geometry/Recentring.h"
#include "common/FlagScopes.h"
#include "common/WindowBusy.h"
#include "common/ZoomLimits.h"
#include "geometry/ZoomFactors.h"
#include "geometry/ZoomStepValue.h"
#include "wire/CommandBlocks.h"

#include <optional>

namespace jvane::geometry {

namespace {

using Arrow = ZoomArrows::Arrow;

bool isPlus(Arrow a)
{
    return a == Arrow::VZPL || a == Arrow::HZPL;
}

bool isVertical(Arrow a)
{
    return a == Arrow::VZML || a == Arrow::VZPL;
}

// The factor an arrow may not pass: each minus arrow its axis's least factor, both plus arrows
// the greatest.
double limitOf(Arrow a)
{
    if (isPlus(a))
        return MaxZoom;
    return isVertical(a) ? MinVZoom : MinHZoom;
}

bool beyond(Arrow a, double factor)
{
    return isPlus(a) ? factor > limitOf(a) : factor < limitOf(a);
}

} // namespace

ZoomArrows::ZoomArrows(Context &ctx, ZoomFactors &zoom, Recentring &recentring, ZoomStepValue &zoomStep)
    : ctx_(ctx), zoom_(zoom), recentring_(recentring), zoomStep_(zoomStep)
{
}

void ZoomArrows::Click(Arrow arrow)
{
    ctx_.operation([this, arrow] { step(arrow); });
}

void ZoomArrows::step(Arrow arrow)
{
    PanelState &s = ctx_.state;
    SettingsMirror &m = s.mirror;
    WindowBusy::Hold busy(ctx_.window);
    // A stored step the bar cannot hold is mended and reported before anything moves.
    const QStringList mended = zoomStep_.mendStored();
    if (!mended.isEmpty())
        throw AppError(ScrollBarModel::InvalidPropertyValue, mended.join(QLatin1Char('\n')), zoomStep_.ZoomVal().name());

    // Entry test and trims work on the wire values, i.e. on the factors of the last ZoomToWire;
    // the horizontal arrows test the vertical factor, as the vertical arrow of their direction.
    const double cz = s.ConvZoom;
    const double cv = s.ConvVScale;
    const bool passes =
        isPlus(arrow) ? roundHalfEven(cz * cv, 1) < MaxZoom : roundHalfEven(cz * cv * 10, 1) > MinVZoom * 10;
    if (!passes)
        return;
    const double s0 = m.ZoomStep / 1000;
    if (arrow == Arrow::VZML) {
        if ((cv - s0) * cz * 10 < MinVZoom * 10)
            zoomStep_.ZoomVal().setValue(toInt16((cv - divide(MinVZoom, cz)) * 1000));
    } else if (isPlus(arrow)) {
        if ((s0 + cv) * cz > MaxZoom)
            zoomStep_.ZoomVal().setValue(toInt16((divide(MaxZoom, cz) - cv) * 1000));
    }

    BatchScope batch(s);
    s.RestoreStatusColor = 1;
    ctx_.geo.PrevHZoom = m.HZoom;
    ctx_.geo.PrevVZoom = m.VZoom;
    const double step = (isPlus(arrow) ? 1 : -1) * (m.ZoomStep / 1000);

    ZoomDisplay &d = ctx_.display.zoom;
    const auto showV = [&] {
        d.lblzy = zoomReadout(m.VZoom);
        d.lblVZoom = d.lblzy;
    };
    const auto showH = [&] {
        d.lblzx = zoomReadout(m.HZoom);
        d.lblHZoom = d.lblzx;
    };
    // A lock that is neither 0 nor 1 (nor a number at all) moves nothing.
    const std::optional<double> lock = zoom_.zoomLockValue();
    const bool locked = lock == 1.0;
    if (lock == 0.0) {
        double &factor = isVertical(arrow) ? m.VZoom : m.HZoom;
        factor += step;
        if (beyond(arrow, factor))
            factor = isVertical(arrow) ? ctx_.geo.PrevVZoom : ctx_.geo.PrevHZoom;
        isVertical(arrow) ? showV() : showH();
    } else if (locked) {
        m.VZoom += step;
        m.HZoom += step;
        if (beyond(arrow, m.VZoom) || beyond(arrow, m.HZoom)) {
            m.VZoom = ctx_.geo.PrevVZoom;
            m.HZoom = ctx_.geo.PrevHZoom;
        }
        showV();
        showH();
    }
    Q_EMIT ctx_.display.zoomChanged();

    zoom_.ZoomToWire();
    if (locked || !isVertical(arrow))
        recentring_.horizontal();
    if (locked || isVertical(arrow))
        recentring_.vertical();
    ctx_.send(BuildZoomBlock(s), 0, s.AwaitReplies);
}

} // namespace jvane::geometry
