#include "geometry/Recentring.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "geometry/PanScan.h"

#include <exception>

namespace jvane::geometry {

namespace {

const QString In = QStringLiteral("in");
const QString Out = QStringLiteral("out");

// Switches the pan side back when a step that switched it ends on an error, so the arrow's
// error box finds the side where the step began.
class SwitchBack {
public:
    SwitchBack(PanScan &pans, GeometryState &geo) : pans_(pans), geo_(geo), unwinding_(std::uncaught_exceptions()) {}
    ~SwitchBack()
    {
        if (std::uncaught_exceptions() <= unwinding_ || geo_.PanSideToggled != 1)
            return;
        guarded([this] { pans_.OutInPan(); }, {});
        geo_.PanSideToggled = 0;
    }
    SwitchBack(const SwitchBack &) = delete;
    SwitchBack &operator=(const SwitchBack &) = delete;

private:
    PanScan &pans_;
    GeometryState &geo_;
    int unwinding_;
};

} // namespace

double centreOffset(double inputSize, double outputSize, double z)
{
    const double t = z >= 1 ? (inputSize - divide(inputSize, z)) / 2 : (outputSize - outputSize * z) / 2;
    const double n = roundHalfEven(t);
    return std::fmod(n, 2.0) != 0 ? n + 1 : n;
}

struct Recentring::Axis {
    bool horizontal;
    double z;
    double inputSize;
    double outputSize;
    double inTarget;
    double outTarget;
};

Recentring::Recentring(Context &ctx, PanScan &pans) : ctx_(ctx), pans_(pans) {}

template <typename Write>
void Recentring::onSide(const QString &side, Write &&write)
{
    GeometryState &g = ctx_.geo;
    SwitchBack back(pans_, g);
    if (ctx_.state.PanSide != side) {
        pans_.OutInPan();
        g.PanSideToggled = 1;
    } else {
        g.PanSideToggled = 0;
    }
    write();
    if (g.PanSideToggled == 1) {
        pans_.OutInPan();
        g.PanSideToggled = 0;
    }
}

void Recentring::run(const Axis &a)
{
    GeometryState &g = ctx_.geo;
    double offset = centreOffset(a.inputSize, a.outputSize, a.z);
    if (a.horizontal && a.z < 1 && offset > ctx_.state.raster.InWidth)
        offset = ctx_.state.raster.InWidth;
    (a.horizontal ? g.CentreOffsetX : g.CentreOffsetY) = offset;

    ScrollBarModel &bar = a.horizontal ? pans_.HScroll2() : pans_.VScroll2();
    const bool zoomIn = a.z >= 1;
    // The zoomed side: its pan is the target moved by the offset.
    const double pan = zoomIn ? a.inTarget + offset : a.outTarget - offset;
    onSide(zoomIn ? In : Out, [&] { bar.setValue(toInt16(pan)); });

    // The other side keeps what the operator asked for; it is touched only when it differs.
    const SettingsMirror &m = ctx_.state.mirror;
    const double otherPan = zoomIn ? (a.horizontal ? m.OutPanX : m.OutPanY) : (a.horizontal ? m.InPanX : m.InPanY);
    const double otherTarget = zoomIn ? a.outTarget : a.inTarget;
    if (otherPan == otherTarget)
        return;
    onSide(zoomIn ? Out : In, [&] {
        if (double(bar.Value()) == otherTarget)
            bar.runChange();
        else
            bar.setValue(toInt16(otherTarget));
    });
}

void Recentring::horizontal()
{
    const PanelState &s = ctx_.state;
    const GeometryState &g = ctx_.geo;
    run(Axis{true, s.ConvZoom, s.raster.InWidth, s.raster.OutWidth, g.InPanTargetX, g.OutPanTargetX});
}

void Recentring::vertical()
{
    const PanelState &s = ctx_.state;
    const GeometryState &g = ctx_.geo;
    double z = s.ConvZoom * s.ConvVScale;
    // A wider output shows the input's lines stretched by the ratio of the aspects.
    if (s.mirror.InAspect < s.mirror.OutAspect)
        z *= divide(s.mirror.OutAspect, s.mirror.InAspect);
    run(Axis{false, z, s.raster.InHeight, s.raster.OutHeight, g.InPanTargetY, g.OutPanTargetY});
}

} // namespace jvane::geometry
