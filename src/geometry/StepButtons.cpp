#include "geometry/StepButtons.h"

#include "common/Guarded.h"
#include "geometry/Mattes.h"
#include "geometry/PanScan.h"
#include "geometry/RepeatEngine.h"

#include <exception>

namespace jvane::geometry {

namespace {

// A press whose step fails leaves no code standing and no Timer1 running.
class ReleaseOnError {
public:
    explicit ReleaseOnError(RepeatEngine &repeat) : repeat_(repeat) {}
    ~ReleaseOnError()
    {
        if (std::uncaught_exceptions() > unwinding_)
            repeat_.release();
    }
    ReleaseOnError(const ReleaseOnError &) = delete;
    ReleaseOnError &operator=(const ReleaseOnError &) = delete;

private:
    RepeatEngine &repeat_;
    int unwinding_ = std::uncaught_exceptions();
};

} // namespace

PanStepButtons::PanStepButtons(Context &ctx, PanScan &pans, RepeatEngine &repeat)
    : ctx_(ctx), repeat_(repeat), h_(pans.HScroll2()), v_(pans.VScroll2())
{
    repeat_.setControl(repeat::Target::HScroll2, &h_);
    repeat_.setControl(repeat::Target::VScroll2, &v_);
}

void PanStepButtons::updateTarget(bool horizontal)
{
    GeometryState &g = ctx_.geo;
    const bool in = ctx_.state.PanSide == QLatin1String("in"); // any other side counts as "out"
    if (horizontal) {
        // The target is the pan asked for without the centring the zoom adds: on the input
        // side the offset pushes away from the middle, on the output side toward it.
        const double v = h_.Value();
        if (in)
            g.InPanTargetX = v >= 0 ? v - g.CentreOffsetX : v + g.CentreOffsetX;
        else
            g.OutPanTargetX = v >= 0 ? v + g.CentreOffsetX : v - g.CentreOffsetX;
        return;
    }
    const double v = v_.Value();
    (in ? g.InPanTargetY : g.OutPanTargetY) = v - g.CentreOffsetY;
}

void PanStepButtons::MouseDown(int code)
{
    ctx_.operation(
        [this, code] {
            const std::optional<repeat::Step> row = repeat::stepOf(code);
            if (!row || !repeat::isPanScanCode(code))
                return;
            ReleaseOnError release(repeat_);
            const bool horizontal = row->target == repeat::Target::HScroll2;
            steps::stages(horizontal ? h_ : v_, row->toward, row->largest);
            ctx_.state.RestoreStatusColor = 1;
            updateTarget(horizontal);
            repeat_.hold(code);
        });
}

void PanStepButtons::MouseUp()
{
    guarded([this] { repeat_.release(); }, [this](const AppError &e) { ctx_.report(e); });
}

MatteStepButtons::MatteStepButtons(Context &ctx, Mattes &mattes, RepeatEngine &repeat)
    : ctx_(ctx),
      repeat_(repeat),
      left_(mattes.HMatLeft()),
      right_(mattes.HMatRight()),
      up_(mattes.VMatUp()),
      down_(mattes.VMatDown())
{
    using repeat::MatteArray;
    for (MatteArray a : {MatteArray::MatL, MatteArray::MatR, MatteArray::MatT, MatteArray::MatB})
        repeat_.setControl(repeat::matteTarget(a), &control(a));
}

StepControl &MatteStepButtons::control(repeat::MatteArray array)
{
    switch (array) {
    case repeat::MatteArray::MatL:
        return left_;
    case repeat::MatteArray::MatR:
        return right_;
    case repeat::MatteArray::MatT:
        return up_;
    case repeat::MatteArray::MatB:
        break;
    }
    return down_;
}

void MatteStepButtons::MouseDown(repeat::MatteArray array, int index)
{
    ctx_.operation(
        [this, array, index] {
            const std::optional<int> code = repeat::matteCode(array, index);
            if (!code)
                return;
            ReleaseOnError release(repeat_);
            const std::optional<repeat::Step> row = repeat::stepOf(*code);
            ctx_.state.RestoreStatusColor = 1;
            ctx_.state.RepeatCode = *code;
            // The bar's window block waits for the converter; a release served meanwhile has
            // set RepeatCode to 99, and the press then ends without starting the repeat.
            steps::single(control(array), row->toward, row->largest);
            if (ctx_.state.RepeatCode == *code)
                repeat_.start();
        });
}

void MatteStepButtons::MouseUp()
{
    guarded([this] { repeat_.release(); }, [this](const AppError &e) { ctx_.report(e); });
}

} // namespace jvane::geometry
