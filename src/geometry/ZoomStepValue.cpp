/*
 * Keeps the zoom step bar and the stored ZoomStep together. A change of the bar by dragging, a
 * step button or the repeat ends in show(), which sets the label and ZoomStep at once. Errors go
 * straight to the error box, not through an operation.
 */
#include "geometry/ZoomStepValue.h"

#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "geometry/RepeatCodes.h"
#include "geometry/RepeatEngine.h"

#include <cmath>

namespace jvane::geometry {

ZoomStepValue::ZoomStepValue(PanelState &state, ErrorReporter &errors, RepeatEngine &repeat, QObject *parent)
    : QObject(parent), state_(state), errors_(errors), repeat_(repeat), bar_(QStringLiteral("ZoomVal"), 1, 1000, 1, 20)
{
    // The design position; the push sets the bar from the stored ZoomStep.
    bar_.setValue(50);
    bar_.setChangeHandler([this] { ZoomVal_Change(); });
    bar_.setScrollHandler([this] { ZoomVal_Scroll(); });
    repeat_.setControl(repeat::Target::ZoomVal, &step_);
    repeat_.setZoomStepShown([this](qint32 value) { shownAfterStep(value); });
}

void ZoomStepValue::show(const QString &text, qint32 value)
{
    label_ = text;
    state_.mirror.ZoomStep = value;
    Q_EMIT lblZoomValChanged(label_);
}

void ZoomStepValue::shownAfterStep(qint32 value)
{
    // Value 50 shows the text of 0.05 and stores 50 as ZoomStep.
    show(numberText(value / 1000.0), value);
}

void ZoomStepValue::ZoomVal_Change()
{
    guarded([this] { shownAfterStep(bar_.Value()); }, [this](const AppError &e) { errors_.HandleError(e); });
}

void ZoomStepValue::ZoomVal_Scroll()
{
    // While the thumb moves the label shows the position; the Change at the release shows the
    // factor step again.
    guarded([this] { show(wholeText(bar_.Value()), bar_.Value()); },
            [this](const AppError &e) { errors_.HandleError(e); });
}

QStringList ZoomStepValue::mendStored()
{
    double &stored = state_.mirror.ZoomStep;
    // A NaN fails both comparisons, so it is mended just like 1500, and both become DefaultStep.
    if (stored >= bar_.lowEnd() && stored <= bar_.highEnd())
        return {};
    const QString line = QStringLiteral("The zoom step %1 lies outside 1 to 1000: %2 is used.")
                             .arg(std::isfinite(stored) ? numberText(stored) : QStringLiteral("?"),
                                  numberText(DefaultStep));
    stored = DefaultStep;
    return {line};
}

void ZoomStepValue::MouseDown(int code)
{
    guarded(
        [this, code] {
            const std::optional<repeat::Step> row = repeat::stepOf(code);
            if (!row || !repeat::isZoomStepCode(code))
                return;
            // A press at the end moves nothing and shows nothing, but the repeat is still held.
            if (steps::single(step_, row->toward, row->largest))
                shownAfterStep(bar_.Value());
            repeat_.hold(code);
        },
        [this](const AppError &e) { errors_.HandleError(e); });
}

void ZoomStepValue::MouseUp()
{
    guarded([this] { repeat_.release(); }, [this](const AppError &e) { errors_.HandleError(e); });
}

} // namespace jvane::geometry
