#pragma once

#include "geometry/GeometryContext.h"
#include "geometry/ScrollBarModel.h"

#include <utility>

namespace jvane::geometry {

// Pan and scan: the two pan bars of the side in use, the side switch, the stored pans of both
// sides, the drag in the zoom picture and the centring of both sides.
//
// Routines (no error path of their own) raise; handlers (names ending in _Click, _Change,
// _MouseMove) report through the error box. Routines that switch the side put the side back
// as they found it when they end on an error.
class PanScan {
public:
    explicit PanScan(Context &ctx);

    ScrollBarModel &HScroll2() { return hBar_; }
    ScrollBarModel &VScroll2() { return vBar_; }

    // Change handlers of the bars (also run directly for a value a bar already holds).
    void HScroll2_Change();
    void VScroll2_Change();

    // The other side: caption, PanSide, zoom picture scale, bar limits, label colours. The
    // new side follows the caption of cmdOutInPan. Nothing is written to the bars.
    void TogglePanSide();
    // The side switch and the new side's stored pans onto the bars (sent outside a batch).
    void OutInPan();
    void cmdOutInPan_Click();
    // The stored pans of the side in use onto the bars, the side switch, the other side's
    // stored pans: both sides sent (outside a batch), the other side left in use. All four
    // pans are checked against their bars before anything changes.
    void ApplyStoredPans();
    // TogglePanSide, then ApplyStoredPans: both sides written (the side not in use first), the
    // side in use kept.
    void ReapplyStoredPans();
    // The four stored pans into the ranges of their sides; bars and converter untouched.
    void ClampPans();
    // Both sides centred and sent, ending on the input side (the Pan / Scroll page's reset).
    void CentrePans();
    void cmdResetCentre_Click();
    // The drag: left button alone, inside the side's range.
    void PicZoom_MouseMove(int button, int shift, float x, float y);

    // Limits of a side ("in" or "out") as the bars take them.
    struct Limits {
        qint16 h;
        qint16 v;
    };
    Limits limitsOf(const QString &side) const;

    // Puts the pan side (PanSide, the button's caption, the bars' limits, the zoom picture and the
    // colours) back as it found it when the operation it guards ends on an error.
    class SideScope;

private:

    void configureSide(const QString &side, const Limits &limits);
    void writeStoredPan(ScrollBarModel &bar, double pan);
    void writeSidePans(const QString &side);
    void centreBars();
    struct Span {
        qint16 low;
        qint16 high;
    };
    void checkFits(double h, double v, Span hSpan, Span vSpan) const;
    // The ranges the bars take when a switch sets them up for `side` (Min = +limit, Max = -limit).
    std::pair<Span, Span> spansOf(const QString &side) const;

    Context &ctx_;
    ScrollBarModel hBar_;
    ScrollBarModel vBar_;
};

class PanScan::SideScope {
public:
    explicit SideScope(PanScan &pan);
    ~SideScope();
    SideScope(const SideScope &) = delete;
    SideScope &operator=(const SideScope &) = delete;

private:
    PanScan &pan_;
    QString side_;
    QString caption_;
    int unwinding_;
};

} // namespace jvane::geometry
