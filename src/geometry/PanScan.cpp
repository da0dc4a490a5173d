/*
 * Drives the two pan bars that the input and output pan share: PanSide and the button's caption
 * say which side the bars currently show, and the mirror holds both sides' pans. Each bar's Change
 * handler turns the bar value into that side's pan, updates read-outs and the zoom preview, and
 * sends an x or y command for the side. It stands aside while IgnoreScroll is set or the port is
 * closed, and sends nothing inside a batch. Writing both sides means switching sides between
 * writes, so the stored-pan and centring routines check every pan against the ranges it will meet
 * first. SideScope puts side and caption back if an exception leaves them half switched.
 */
#include "geometry/PanScan.h"

#include "common/AppError.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "geometry/Scopes.h"
#include "wire/CommandBlocks.h"

#include <cmath>
#include <exception>

namespace jvane::geometry {

namespace {

const QString In = QStringLiteral("in");
const QString Out = QStringLiteral("out");

// The side the switch goes to: it follows the button's caption, not PanSide. None for a
// caption that names no side.
QString sideAfterSwitch(const QString &caption)
{
    if (caption == QLatin1String(PanOutputCaption))
        return In;
    if (caption == QLatin1String(PanInputCaption))
        return Out;
    return {};
}

// The side a caption names (the side the bars are set up for).
QString sideOfCaption(const QString &caption)
{
    if (caption == QLatin1String(PanOutputCaption))
        return Out;
    if (caption == QLatin1String(PanInputCaption))
        return In;
    return {};
}

// Limits a pan to ±range: with range 720, −800 becomes −720 and 800 becomes 720, while anything in
// between stays as it is.
double clampToRange(double pan, double range)
{
    if (pan < 0 && pan < -range)
        return -range;
    if (pan >= 0 && pan > range)
        return range;
    return pan;
}

// The refusal carries the bar's name, so the error box names the bar that could not take the pan.
AppError refused(const ScrollBarModel &bar)
{
    return AppError(ScrollBarModel::InvalidPropertyValue, QStringLiteral("Invalid property value"), bar.name());
}

} // namespace

// The scope records the side, the caption and the count of exceptions already in flight, so its
// destructor can tell a new exception from normal exit.
PanScan::SideScope::SideScope(PanScan &pan)
    : pan_(pan),
      side_(pan.ctx_.state.PanSide),
      caption_(pan.ctx_.display.pan.cmdOutInPanCaption),
      unwinding_(std::uncaught_exceptions())
{
}

PanScan::SideScope::~SideScope()
{
    // On normal exit the switch made inside the scope stands; only unwinding from a new exception
    // restores it.
    if (std::uncaught_exceptions() <= unwinding_)
        return;
    // The bars are reconfigured for the caption's side under IgnoreScroll, so no pan is sent. The
    // empty error handler keeps a failure here from throwing out of a destructor during unwinding.
    guarded(
        [this] {
            Context &ctx = pan_.ctx_;
            ctx.state.PanSide = side_;
            ctx.display.pan.cmdOutInPanCaption = caption_;
            const QString shown = sideOfCaption(caption_);
            if (!shown.isEmpty()) {
                IgnoreScrollScope ignore(ctx.geo);
                pan_.configureSide(shown, pan_.limitsOf(shown));
            }
            Q_EMIT ctx.display.panChanged();
        },
        {});
}

// The 720 and 486 ranges are only starting values; configureSide replaces them with ±limit of the
// side's raster.
PanScan::PanScan(Context &ctx)
    : ctx_(ctx),
      hBar_(QStringLiteral("HScroll2"), 720, -720, 2, 10),
      vBar_(QStringLiteral("VScroll2"), 486, -486, 1, 10)
{
    hBar_.setChangeHandler([this] { HScroll2_Change(); });
    vBar_.setChangeHandler([this] { VScroll2_Change(); });
}

PanScan::Limits PanScan::limitsOf(const QString &side) const
{
    const RasterGeometry &r = ctx_.state.raster;
    const bool in = side == In;
    // toInt16 raises the overflow error for a raster beyond 16 bits, so callers can work out
    // limits before changing anything.
    return Limits{toInt16(in ? r.InWidth : r.OutWidth), toInt16(in ? r.InHeight : r.OutHeight)};
}

void PanScan::HScroll2_Change()
{
    guarded(
        [this] {
            // A closed port or an ignored scroll leaves even the read-outs and mirror untouched,
            // not just the send.
            if (ctx_.geo.IgnoreScroll != 0 || !ctx_.portOpen())
                return;
            PanelState &s = ctx_.state;
            PanDisplay &d = ctx_.display.pan;
            const int h = hBar_.Value();
            // The converter takes even pans only; the bar and its read-outs keep what it holds.
            const int x = h % 2 != 0 ? h + 1 : h;
            // PanXWireOffset is subtracted only on the wire, so the mirror and read-outs stay in
            // bar units.
            const QString command = s.PanSide + QStringLiteral(".x=") + wholeText(x - PanXWireOffset) + QLatin1Char(';');
            if (s.PanSide == In) {
                d.lblxi = wholeText(h);
                d.lblPanHin = d.lblxi;
                s.mirror.InPanX = x;
            } else if (s.PanSide == Out) {
                d.lblxo = wholeText(h);
                d.lblPanHout = d.lblxo;
                s.mirror.OutPanX = x;
            }
            d.zBoxX = float(-h);
            d.markerX = float(-h);
            Q_EMIT ctx_.display.panChanged();
            // Inside a batch the mirror and display still follow the bar; only the send waits for
            // the block that ends the batch.
            if (s.BatchUpdate != 0)
                return;
            ctx_.send(command, 0, 0);
        },
        [this](const AppError &e) { ctx_.report(e); });
}

void PanScan::VScroll2_Change()
{
    guarded(
        [this] {
            if (ctx_.geo.IgnoreScroll != 0 || !ctx_.portOpen())
                return;
            PanelState &s = ctx_.state;
            PanDisplay &d = ctx_.display.pan;
            const int v = vBar_.Value();
            // The vertical pan goes out exactly as the bar holds it, with no even rounding and no
            // wire offset.
            const QString command = s.PanSide + QStringLiteral(".y=") + wholeText(v) + QLatin1Char(';');
            d.zBoxY = float(-v);
            if (s.PanSide == In) {
                d.lblyi = wholeText(v);
                d.lblPanVin = d.lblyi;
                s.mirror.InPanY = v;
            } else if (s.PanSide == Out) {
                d.lblyo = wholeText(v);
                d.lblPanVout = d.lblyo;
                s.mirror.OutPanY = v;
            }
            d.markerY = float(-v);
            Q_EMIT ctx_.display.panChanged();
            if (s.BatchUpdate != 0)
                return;
            ctx_.send(command, 0, 0);
        },
        [this](const AppError &e) { ctx_.report(e); });
}

void PanScan::configureSide(const QString &side, const Limits &limits)
{
    const RasterGeometry &r = ctx_.state.raster;
    const bool in = side == In;
    PanDisplay &d = ctx_.display.pan;
    d.scaleH = float(in ? r.InHeight : r.OutHeight);
    d.scaleW = float(in ? r.InWidth : r.OutWidth);
    hBar_.setRange(limits.h, -limits.h);
    vBar_.setRange(limits.v, -limits.v);
    // The side shown gets LabelForeColor and the other group AltForeColor, so the active group's
    // read-outs stand out.
    d.outputGroupColor = in ? ctx_.state.colors.AltForeColor : ctx_.state.colors.LabelForeColor;
    d.inputGroupColor = in ? ctx_.state.colors.LabelForeColor : ctx_.state.colors.AltForeColor;
    Q_EMIT ctx_.display.panChanged();
}

void PanScan::TogglePanSide()
{
    // IgnoreScroll is held for the whole switch, so any Change run while the ranges are narrowed
    // stands aside instead of sending a pan under the new side's name.
    IgnoreScrollScope ignore(ctx_.geo);
    const QString side = sideAfterSwitch(ctx_.display.pan.cmdOutInPanCaption);
    // A caption that names no side leaves the side, caption and bars as they are.
    if (side.isEmpty())
        return;
    // Worked out before anything changes, so a raster the bars cannot take leaves the side whole.
    const Limits limits = limitsOf(side);
    ctx_.display.pan.cmdOutInPanCaption = QLatin1String(side == In ? PanInputCaption : PanOutputCaption);
    ctx_.state.PanSide = side;
    configureSide(side, limits);
}

void PanScan::writeStoredPan(ScrollBarModel &bar, double pan)
{
    // Runs the Change handler once either way, so the pan is sent again when nothing moved.
    if (double(bar.Value()) == pan)
        bar.runChange();
    else
        bar.setValue(pan);
}

void PanScan::writeSidePans(const QString &side)
{
    const SettingsMirror &m = ctx_.state.mirror;
    // A PanSide that is neither in nor out writes nothing.
    if (side == In) {
        writeStoredPan(hBar_, m.InPanX);
        writeStoredPan(vBar_, m.InPanY);
    } else if (side == Out) {
        writeStoredPan(hBar_, m.OutPanX);
        writeStoredPan(vBar_, m.OutPanY);
    }
}

void PanScan::OutInPan()
{
    // Switches sides and writes the new side's stored pans onto the bars, which sends them; a
    // failure restores the previous side through the scope.
    SideScope keep(*this);
    TogglePanSide();
    writeSidePans(ctx_.state.PanSide);
}

void PanScan::cmdOutInPan_Click()
{
    ctx_.operation(
        [this] {
            // Only the pointer shows busy here; the window stays enabled.
            WindowBusy::PointerScope pointer(ctx_.window);
            OutInPan();
        });
}

void PanScan::checkFits(double h, double v, Span hSpan, Span vSpan) const
{
    // The horizontal pan is checked before the vertical, and the first one out of its span throws
    // the same refusal that bar would raise.
    const auto fits = [](double pan, Span span) {
        const qint16 value = toInt16(pan); // beyond 16 bits: the overflow error
        return value >= span.low && value <= span.high;
    };
    if (!fits(h, hSpan))
        throw refused(hBar_);
    if (!fits(v, vSpan))
        throw refused(vBar_);
}

std::pair<PanScan::Span, PanScan::Span> PanScan::spansOf(const QString &side) const
{
    const Limits limits = limitsOf(side);
    // The span is ordered whatever the limit's sign: a limit of 720 gives −720..720.
    const auto span = [](int limit) { return Span{qint16(qMin(limit, -limit)), qint16(qMax(limit, -limit))}; };
    return {span(limits.h), span(limits.v)};
}

void PanScan::ApplyStoredPans()
{
    WindowBusy::Hold busy(ctx_.window);
    const QString first = ctx_.state.PanSide;
    // A PanSide that is neither in nor out applies nothing.
    if (first != In && first != Out)
        return;
    const QString second = first == In ? Out : In;
    const SettingsMirror &m = ctx_.state.mirror;
    const auto pansOf = [&m](const QString &side) {
        return side == In ? std::pair(m.InPanX, m.InPanY) : std::pair(m.OutPanX, m.OutPanY);
    };
    // Every pan is checked against the bars it will meet before the first one is written, so a
    // pan the bars refuse changes nothing.
    const auto [x1, y1] = pansOf(first);
    // The first side's pans meet the bars as they stand now, because they are written before any
    // switch.
    const Span hNow{hBar_.lowEnd(), hBar_.highEnd()};
    const Span vNow{vBar_.lowEnd(), vBar_.highEnd()};
    checkFits(x1, y1, hNow, vNow);
    // The other side's pans meet the bars as the switch will set them up.
    const QString switchedTo = sideAfterSwitch(ctx_.display.pan.cmdOutInPanCaption);
    const auto [x2, y2] = pansOf(second);
    if (switchedTo.isEmpty()) {
        checkFits(x2, y2, hNow, vNow);
    } else {
        const auto [hAfter, vAfter] = spansOf(switchedTo);
        checkFits(x2, y2, hAfter, vAfter);
    }

    // The sequence is: write the current side, switch, write the other side, so it ends with the
    // bars on the other side. ReapplyStoredPans switches first to end on the side it started from.
    SideScope keep(*this);
    writeSidePans(first);
    TogglePanSide();
    writeSidePans(second);
}

void PanScan::ReapplyStoredPans()
{
    SideScope keep(*this);
    TogglePanSide();
    // After the opening switch, ApplyStoredPans writes the new side, switches back and writes the
    // original side, so the bars end where they began.
    ApplyStoredPans();
}

void PanScan::ClampPans()
{
    // Only the mirror is clamped; the bars and converter keep their values until the pans are
    // applied again.
    WindowBusy::Hold busy(ctx_.window);
    SettingsMirror &m = ctx_.state.mirror;
    const RasterGeometry &r = ctx_.state.raster;
    m.InPanX = clampToRange(m.InPanX, r.InWidth);
    m.InPanY = clampToRange(m.InPanY, r.InHeight);
    m.OutPanX = clampToRange(m.OutPanX, r.OutWidth);
    m.OutPanY = clampToRange(m.OutPanY, r.OutHeight);
}

// A bar already at 0 has its Change run anyway, so a centred pan is still sent.
void PanScan::centreBars()
{
    for (ScrollBarModel *bar : {&hBar_, &vBar_}) {
        if (bar->Value() != 0)
            bar->setValue(0);
        else
            bar->runChange();
    }
}

void PanScan::CentrePans()
{
    PanelState &s = ctx_.state;
    // The stored pans the side switches will put onto the bars are checked first: one the bars
    // refuse stops the centring before anything is sent (the output side's always meet them,
    // the input side's only when the centring starts on the output side).
    const SettingsMirror &m = s.mirror;
    const auto [hOut, vOut] = spansOf(Out);
    checkFits(m.OutPanX, m.OutPanY, hOut, vOut);
    if (s.PanSide == Out) {
        const auto [hIn, vIn] = spansOf(In);
        checkFits(m.InPanX, m.InPanY, hIn, vIn);
    }

    SideScope keep(*this);
    // Starting on the output side, the first switch goes to the input side and writes its stored
    // pans, hence the extra input check above. Either way the input side is centred, then the
    // output side, and the last switch returns the bars to the input side.
    if (s.PanSide == Out)
        OutInPan();
    if (s.PanSide == In) {
        centreBars();
        // The targets record what the bars hold after centring, so later re-centring starts from
        // these values without the centring offset.
        ctx_.geo.InPanTargetX = hBar_.Value();
        ctx_.geo.InPanTargetY = vBar_.Value();
        OutInPan();
    }
    if (s.PanSide == Out) {
        centreBars();
        ctx_.geo.OutPanTargetX = hBar_.Value();
        ctx_.geo.OutPanTargetY = vBar_.Value();
        OutInPan();
    }
}

void PanScan::cmdResetCentre_Click()
{
    // RestoreStatusColor is set before the operation runs, so it stays set even when the centring
    // fails.
    ctx_.state.RestoreStatusColor = 1;
    ctx_.operation([this] { CentrePans(); });
}

void PanScan::PicZoom_MouseMove(int button, int shift, float x, float y)
{
    Q_UNUSED(shift);
    // A move the bars refuse ends the drag step quietly.
    guarded(
        [&] {
            // Only the first button drags, and only while the point lies within ±width and ±height
            // of the shown side's raster. The bars take the floor of the negated point, so x =
            // 10.5 gives −11.
            if (button != 1)
                return;
            const PanelState &s = ctx_.state;
            const bool in = s.PanSide == In;
            if (!in && s.PanSide != Out)
                return;
            const float w = float(in ? s.raster.InWidth : s.raster.OutWidth);
            const float h = float(in ? s.raster.InHeight : s.raster.OutHeight);
            if (!(-w <= x && x <= w && -h <= y && y <= h))
                return;
            const double bx = std::floor(-x);
            const double by = std::floor(-y);
            hBar_.setValue(bx);
            vBar_.setValue(by);
            (in ? ctx_.geo.InPanTargetX : ctx_.geo.OutPanTargetX) = bx;
            (in ? ctx_.geo.InPanTargetY : ctx_.geo.OutPanTargetY) = by;
        },
        {});
}

} // namespace jvane::geometry
