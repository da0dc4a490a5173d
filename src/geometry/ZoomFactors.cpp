/*
 * Converts between the operator's factors and the converter's values, shows the factors as
 * three-decimal read-outs and sends them. ApplyHZoom runs ZoomToWire, which derives both wire
 * values; ApplyVZoom derives nothing. cmdZoomReset_Click therefore runs them in that order inside
 * one operation and ends with a single zoom block.
 */
#include "geometry/ZoomFactors.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "geometry/PanScan.h"
#include "geometry/PictureGeometry.h"
#include "common/FlagScopes.h"
#include "common/WindowBusy.h"
#include "wire/CommandBlocks.h"

namespace jvane::geometry {

QString zoomReadout(double factor)
{
    return numberText(roundHalfEven(factor, 3));
}

ZoomFactors::ZoomFactors(Context &ctx, PanScan &pans) : ctx_(ctx), pans_(pans) {}

void ZoomFactors::ZoomToWire()
{
    PanelState &s = ctx_.state;
    s.ConvZoom = s.mirror.HZoom;
    // HZoom 2 and VZoom 3 give ConvZoom 2 and ConvVScale 1.5; WireToZoom turns them back into 2
    // and 3.
    s.ConvVScale = divide(s.mirror.VZoom, s.mirror.HZoom);
}

void ZoomFactors::WireToZoom()
{
    PanelState &s = ctx_.state;
    s.mirror.HZoom = zoomOrOne(s.ConvZoom);
    // Uses the raw ConvZoom, not the HZoom just set from it.
    s.mirror.VZoom = zoomOrOne(s.ConvVScale * s.ConvZoom);
}

void ZoomFactors::ApplyHZoom()
{
    WindowBusy::Hold busy(ctx_.window);
    ZoomToWire();
    ZoomDisplay &d = ctx_.display.zoom;
    d.lblzx = zoomReadout(ctx_.state.mirror.HZoom);
    d.lblHZoom = d.lblzx;
    Q_EMIT ctx_.display.zoomChanged();
    // Inside a batch only the read-out changes; no message is sent.
    if (ctx_.state.BatchUpdate != 0)
        return;
    ctx_.send(QStringLiteral("conv.zoom=") + numberText(ctx_.state.ConvZoom) + QLatin1Char(';'), 0.01,
              ctx_.state.AwaitReplies);
}

void ZoomFactors::ApplyVZoom()
{
    WindowBusy::Hold busy(ctx_.window);
    // Derives no wire value itself. The ConvVScale it sends is the one the last ZoomToWire left,
    // so a changed VZoom needs ZoomToWire or ApplyHZoom first.
    ZoomDisplay &d = ctx_.display.zoom;
    d.lblzy = zoomReadout(ctx_.state.mirror.VZoom);
    d.lblVZoom = d.lblzy;
    Q_EMIT ctx_.display.zoomChanged();
    if (ctx_.state.BatchUpdate != 0)
        return;
    ctx_.send(QStringLiteral("conv.vscale=") + numberText(ctx_.state.ConvVScale) + QLatin1Char(';'), 0.01,
              ctx_.state.AwaitReplies);
}

void ZoomFactors::vsHVCheck_Click()
{
    ZoomDisplay &d = ctx_.display.zoom;
    // Only the two known states toggle; any other text returns before the signal, so nothing is
    // redrawn.
    if (d.txtHVCheck == QLatin1String("X")) {
        d.txtHVCheck.clear();
        ctx_.state.mirror.ZoomLock = QStringLiteral("0");
    } else if (d.txtHVCheck.isEmpty()) {
        d.txtHVCheck = QStringLiteral("X");
        ctx_.state.mirror.ZoomLock = QStringLiteral("1");
    } else {
        return;
    }
    Q_EMIT ctx_.display.zoomChanged();
}

std::optional<double> ZoomFactors::zoomLockValue() const
{
    // Trimmed before the test, so " 1 " reads as 1.
    const QString text = ctx_.state.mirror.ZoomLock.trimmed();
    if (!isNumericText(text))
        return std::nullopt;
    return toDouble(text);
}

void ZoomFactors::showZoomLock()
{
    // A lock that is no number (a damaged stored state) leaves the box as it is; a click on
    // the box then gives the lock a proper value again.
    const std::optional<double> lock = zoomLockValue();
    if (lock == 1.0)
        ctx_.display.zoom.txtHVCheck = QStringLiteral("X");
    else if (lock == 0.0)
        ctx_.display.zoom.txtHVCheck.clear();
    else
        return;
    Q_EMIT ctx_.display.zoomChanged();
}

void ZoomFactors::cmdZoomReset_Click()
{
    ctx_.operation(
        [this] {
            PanelState &s = ctx_.state;
            WindowBusy::Hold busy(ctx_.window);
            BatchScope batch(s);
            PanScan::SideScope side(pans_);
            ctx_.display.zoom.fitModeText.clear();
            Q_EMIT ctx_.display.zoomChanged();
            s.mirror.HZoom = 1.0;
            s.mirror.VZoom = 1.0;
            // ApplyHZoom comes first because it derives the ConvVScale that ApplyVZoom then sends.
            ApplyHZoom();
            ApplyVZoom();
            // A toggled side is taken back to "in". A side that is neither "in" nor "out" keeps
            // its pans uncentred.
            if (ctx_.geo.PanSideToggled == 1) {
                s.PanSide = QStringLiteral("in");
                ctx_.geo.PanSideToggled = 0;
            }
            if (s.PanSide == QLatin1String("in") || s.PanSide == QLatin1String("out")) {
                ctx_.geo.PanSideToggled = 0;
                s.RestoreStatusColor = 1;
                pans_.CentrePans();
            }
            ctx_.send(BuildZoomBlock(s), 0.1, s.AwaitReplies);
        });
}

void reapplyZoomAndPans(ZoomFactors &zoom, PanScan &pans)
{
    zoom.ApplyHZoom();
    zoom.ApplyVZoom();
    pans.ClampPans();
    pans.TogglePanSide();
    pans.ApplyStoredPans();
}

} // namespace jvane::geometry
