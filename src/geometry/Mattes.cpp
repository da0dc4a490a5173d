/*
 * Keeps the output window in the settings mirror in step with four matte bars. Each bar's Change
 * or Scroll handler runs applyEdge, which turns the bar value into the window's start and size,
 * moves the preview rectangles and read-outs, and sends the axis's size and start pair unless a
 * batch is open. SetupMattes goes the other way: it fits the stored window to the raster, narrows
 * the bar ranges and writes the window back onto the bars. MatteReset zeroes every bar inside a
 * batch and sends one settings block at the end.
 */
#include "geometry/Mattes.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "geometry/PanScan.h"
#include "common/FlagScopes.h"
#include "common/WindowBusy.h"
#include "geometry/ZoomFactors.h"
#include "link/InputSettingsSend.h"
#include "wire/CommandBlocks.h"
#include "wire/StandardFrames.h"

namespace jvane::geometry {

// The far bars (right, bottom) run from half the frame down to 0, opposite to the near ones;
// SetupMattes later replaces the 360 and 243 ends through matteLimit of the actual raster.
Mattes::Mattes(Context &ctx, ZoomFactors &zoom, PanScan &pans)
    : ctx_(ctx),
      zoom_(zoom),
      pans_(pans),
      left_(QStringLiteral("HMatLeft"), 0, 360, 1, 10),
      right_(QStringLiteral("HMatRight"), 360, 0, 1, 10),
      up_(QStringLiteral("VMatUp"), 0, 243, 1, 10),
      down_(QStringLiteral("VMatDown"), 243, 0, 1, 10)
{
    // Each lambda captures its edge by value, so every bar's two events reach Change and Scroll
    // with its own edge.
    for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
        bar(edge).setChangeHandler([this, edge] { Change(edge); });
        bar(edge).setScrollHandler([this, edge] { Scroll(edge); });
    }
}

// Edge::Bottom, like any value outside the four named ones, falls through to down_.
ScrollBarModel &Mattes::bar(Edge edge)
{
    switch (edge) {
    case Edge::Left:
        return left_;
    case Edge::Right:
        return right_;
    case Edge::Top:
        return up_;
    case Edge::Bottom:
        break;
    }
    return down_;
}

void Mattes::sendWindow(bool horizontal)
{
    const SettingsMirror &m = ctx_.state.mirror;
    const QString command = horizontal ? QStringLiteral("Do/{out.w=") + numberText(m.OutWinWidth)
                                             + QStringLiteral(";out.xm=") + numberText(m.OutWinLeft)
                                             + QStringLiteral(";}!")
                                       : QStringLiteral("Do/{out.h=") + numberText(m.OutWinHeight)
                                             + QStringLiteral(";out.ym=") + numberText(m.OutWinTop)
                                             + QStringLiteral(";}!");
    // Inside a batch the block that ends it carries the window.
    if (ctx_.state.BatchUpdate != 0)
        return;
    ctx_.send(command, 0.1, ctx_.state.AwaitReplies);
}

void Mattes::applyEdge(Edge edge)
{
    SettingsMirror &m = ctx_.state.mirror;
    MatteDisplay &d = ctx_.display.matte;
    const RasterGeometry &r = ctx_.state.raster;
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // The frame is the output raster's width for the left and right edges and its height for the
    // top and bottom edges.
    const double frame = horizontal ? r.OutWidth : r.OutHeight;
    const int matte = bar(edge).Value();
    // A bar whose range still belongs to a larger raster may hold more than the frame allows.
    if (matte < 0 || matte > frame / 2)
        return;
    const QString text = wholeText(matte);
    switch (edge) {
    case Edge::Left: {
        // The left and top rectangles of the preview stand where the previous matte put them.
        const double previous = roundHalfEven(d.hMatLLeft + frame);
        d.hMatLLeft = matte - frame;
        d.lblx = text;
        m.OutWinLeft = matte;
        m.OutWinWidth -= matte - previous;
        d.lblMatLeft = numberText(m.OutWinLeft);
        break;
    }
    case Edge::Right:
        d.hMatRLeft = frame - matte;
        d.lblx2 = text;
        // The far edge derives the size from scratch instead: for frame 720, right 20 and left 30,
        // the width is 720 − 20 − 30 = 670.
        m.OutWinWidth = frame - matte - left_.Value();
        d.lblMatRight = text;
        break;
    case Edge::Top: {
        // The top matte follows the same difference rule as the left, using the top rectangle's
        // stored position.
        const double previous = roundHalfEven(d.vMatTopTop + frame);
        d.vMatTopTop = matte - frame;
        d.lbly = text;
        m.OutWinTop = matte;
        m.OutWinHeight -= matte - previous;
        d.lblMatTop = numberText(m.OutWinTop);
        break;
    }
    case Edge::Bottom:
        d.vMatBotTop = frame - matte;
        d.lbly2 = text;
        // The bottom matte works out the height as frame − bottom − top, as the right matte does
        // for the width.
        m.OutWinHeight = frame - matte - up_.Value();
        d.lblMatBottom = text;
        break;
    }
    Q_EMIT ctx_.display.matteChanged();
    sendWindow(horizontal);
}

void Mattes::ApplyLeftMatte()
{
    applyEdge(Edge::Left);
}

void Mattes::ApplyRightMatte()
{
    applyEdge(Edge::Right);
}

void Mattes::ApplyTopMatte()
{
    applyEdge(Edge::Top);
}

void Mattes::ApplyBottomMatte()
{
    applyEdge(Edge::Bottom);
}

void Mattes::UpdateMatteOn()
{
    SettingsMirror &m = ctx_.state.mirror;
    const RasterGeometry &r = ctx_.state.raster;
    const bool full = m.OutWinLeft == 0 && m.OutWinWidth == r.OutWidth && m.OutWinTop == 0
                      && m.OutWinHeight == r.OutHeight;
    // The matte counts as off only when the window is exactly the whole output raster; any inset
    // on any edge turns it on.
    m.MatteOn = full ? 0 : 1.0;
    ctx_.display.matte.lblMatOnOff = full ? QStringLiteral("Off") : QStringLiteral("On");
    Q_EMIT ctx_.display.matteChanged();
}

void Mattes::Mat_Aspect_Ratio()
{
    const RasterGeometry &r = ctx_.state.raster;
    // Only the larger matte of each axis counts: a left matte of 20 and a right matte of 40 narrow
    // the width by 40, not by 60.
    const double m = left_.Value() > right_.Value() ? left_.Value() : right_.Value();
    const double v = up_.Value() > down_.Value() ? up_.Value() : down_.Value();
    const double format = toDouble(ctx_.state.mirror.OutFormat);
    double k;
    // OutFormat 10..19 scales by 9/16 and 0..9 by 3/4; any other format returns early and leaves
    // lblAspect as it was. With no mattes the ratio is 1/k: 1.333 for formats 0..9 and 1.778 for
    // formats 10..19.
    if (format >= 10 && format <= 19)
        k = 9.0 / 16.0;
    else if (format >= 0 && format <= 9)
        k = 3.0 / 4.0;
    else
        return;
    const double ratio = divide(divide(r.OutWidth - m, r.OutHeight - v), divide(r.OutWidth, r.OutHeight) * k);
    ctx_.display.matte.lblAspect = numberText(roundHalfEven(ratio, 3));
    Q_EMIT ctx_.display.matteChanged();
}

void Mattes::Change(Edge edge)
{
    // Errors go to the context's report path instead of propagating out of a bar event; Scroll
    // below skips UpdateMatteOn, leaving the on/off read-out to the Change at the end of a drag.
    guarded(
        [&] {
            applyEdge(edge);
            Mat_Aspect_Ratio();
            UpdateMatteOn();
        },
        [this](const AppError &e) { ctx_.report(e); });
}

void Mattes::Scroll(Edge edge)
{
    guarded(
        [&] {
            applyEdge(edge);
            Mat_Aspect_Ratio();
        },
        [this](const AppError &e) { ctx_.report(e); });
}

void Mattes::fitAxis(double &start, double &size, double frame) const
{
    // The one rule every reader of a stored or answered window follows too; a size of 0 or
    // less is the full frame.
    const WindowAxisFit fit = fitWindowAxis(start, size, frame);
    start = fit.start;
    size = fit.size;
}

void Mattes::placeFarEdge(ScrollBarModel &farBar, double implied, double frame)
{
    const double narrowest = frame - MinFarMatte;
    // A matte at or beyond frame − MinFarMatte is set to exactly that value when the bar's range
    // holds it; otherwise the implied value goes through unchanged.
    const double target = implied >= narrowest && farBar.contains(narrowest) ? narrowest : implied;
    // Setting an unchanged value would run no handler, so runChange is used instead; this keeps
    // the window, preview and send going through the edge handler in both cases.
    if (farBar.Value() != target)
        farBar.setValue(target);
    else
        farBar.runChange();
}

void Mattes::placeNearEdge(ScrollBarModel &nearBar, double edge)
{
    if (nearBar.Value() != edge)
        nearBar.setValue(edge);
    else
        nearBar.runChange();
}

void Mattes::SetupMattes()
{
    SettingsMirror &m = ctx_.state.mirror;
    const RasterGeometry &r = ctx_.state.raster;
    const double w = r.OutWidth;
    const double h = r.OutHeight;
    // The window is fitted before the bars are touched, so the implied mattes computed below
    // always come from a window that lies inside the frame.
    fitAxis(m.OutWinLeft, m.OutWinWidth, w);
    fitAxis(m.OutWinTop, m.OutWinHeight, h);

    MatteDisplay &d = ctx_.display.matte;
    d.scaleHeight = h;
    d.scaleWidth = w;
    // Each rectangle goes back off-frame, so the next left or top applyEdge reads its previous
    // matte as 0 and subtracts the full new matte.
    d.hMatRLeft = w;
    d.hMatLLeft = -w;
    d.vMatTopTop = -h;
    d.vMatBotTop = h;
    Q_EMIT ctx_.display.matteChanged();

    // Narrowing a range clamps a bar silently: only the placing below runs the edge handlers.
    left_.setMax(matteLimit(w));
    right_.setMin(matteLimit(w));
    up_.setMax(matteLimit(h));
    down_.setMin(matteLimit(h));

    // Order matters: the right bar's Change sets the width from the old left value, the left bar
    // then subtracts its matte again, and the right Change runs once more so the width is
    // recomputed as frame − right − left with the new left.
    placeFarEdge(right_, w - m.OutWinWidth - m.OutWinLeft, w);
    placeNearEdge(left_, m.OutWinLeft);
    right_.runChange();
    placeFarEdge(down_, h - m.OutWinHeight - m.OutWinTop, h);
    placeNearEdge(up_, m.OutWinTop);
    down_.runChange();
}

void Mattes::MatteReset()
{
    PanelState &s = ctx_.state;
    // The busy lock, the batch and the side scope cover the whole reset. Bar sends are held back
    // until the single block at the end, and an exception restores the pan side and caption.
    WindowBusy::Hold busy(ctx_.window);
    BatchScope batch(s);
    PanScan::SideScope side(pans_);
    // Zero is no matte on every bar, the far bars included, because their value is measured from
    // their own edge.
    for (ScrollBarModel *b : {&left_, &right_, &up_, &down_})
        placeNearEdge(*b, 0);
    // The aspect sliders run their own handlers here; an error they report is thrown and ends the
    // reset before the block is sent.
    ctx_.syncAspectSliders();
    reapplyZoomAndPans(zoom_, pans_);
    SetupMattes();
    // When no settings block can be built, nothing is sent and the operator is told through
    // sayInputSettingsNotSent.
    if (const auto block = BuildInputSettingsBlock(s))
        ctx_.send(*block, 0.1, s.AwaitReplies);
    else
        sayInputSettingsNotSent(ctx_);
}

void Mattes::cmdMatReset_Click()
{
    // The operation scope turns any error in the reset, bar handlers included, into one error box.
    ctx_.operation([this] { MatteReset(); });
}

void Mattes::cmdSymmetric_Click()
{
    ctx_.operation(
        [this] {
            QString &caption = ctx_.display.matte.cmdSymmetricCaption;
            // Only going back from Asymmetric to Symmetric resets the mattes; a caption that
            // matches neither text changes nothing.
            if (caption == QLatin1String(SymmetricCaption)) {
                caption = QString::fromLatin1(AsymmetricCaption);
                Q_EMIT ctx_.display.matteChanged();
            } else if (caption == QLatin1String(AsymmetricCaption)) {
                caption = QString::fromLatin1(SymmetricCaption);
                Q_EMIT ctx_.display.matteChanged();
                MatteReset();
            }
        });
}

} // namespace jvane::geometry
