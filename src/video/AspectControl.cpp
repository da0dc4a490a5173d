/*
 * Runs one side of the aspect-ratio tab, holding the slider as the aspect × 100000 in 0..300000. A
 * change shows the ratio, rounded to five places, in the read-out and the mirror, then sends
 * "in.aspect=" or "out.aspect=" unless a batch update is running. Presets go through bringTo, and
 * the fine-step buttons through the aspectStepValues cascade and stepTo. Slider drags only show
 * values until the drag ends. Handlers trap their errors in the common error box. stepTo lets them
 * reach a cascade or the repeat engine, so the first one stops it.
 */
#include "video/AspectControl.h"

#include "common/Guarded.h"
#include "common/ErrorReporter.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "geometry/GeometryControls.h"
#include "video/Filters.h"

#include <cmath>

namespace jvane {

namespace {

// The error number takeValue raises for a slider value outside Min..Max, with the control's name
// as its source.
constexpr int InvalidPropertyValue = 380;

// Indexed by button number: slot 0 is empty because the buttons run 1..10, with 1..5 stepping up
// and 6..10 stepping down by the same five sizes.
constexpr const char *StepCaptions[AspectControl::LastStep + 1] = {
    "", "+.00001", "+.0001", "+.001", "+.01", "+.1", "-.00001", "-.0001", "-.001", "-.01", "-.1"};

// Rejects index 0 as well, although StepCaptions has a slot for it.
void checkStepIndex(int index, const char *source)
{
    if (index < AspectControl::FirstStep || index > AspectControl::LastStep)
        throw AppError::subscriptOutOfRange(QString::fromLatin1(source));
}

} // namespace

// Example: value 299985, step 100, up, max 300000. The distance of 15 is too short for 100. For s
// = 10, 15 lies in 10..99, giving 299995. Then 5 is left, under 10, giving 299996. The result is
// [299995, 299996].
QList<int> aspectStepValues(int value, int step, bool up, int min, int max)
{
    QList<int> values;
    // Recomputed after each apply, because apply changes the captured value.
    const auto distance = [&] { return up ? max - value : value - min; };
    const auto apply = [&](int s) {
        value += up ? s : -s;
        values += value;
    };
    if (distance() >= step)
        apply(step);
    // A smaller step s applies only while the distance left lies in s..10s-1, so at most one step
    // of each size is taken. For a step of 1 or 10 the loop does not run.
    for (int s = step / 10; s >= 10; s /= 10) {
        const int d = distance();
        if (s <= d && d < 10 * s)
            apply(s);
    }
    // Skipped for a step of 1, whose first apply already covered any distance of 1 or more.
    if (step > 1) {
        const int d = distance();
        if (0 < d && d < 10)
            apply(1);
    }
    return values;
}

AspectControl::AspectControl(Side side, const VideoServices &services, QObject *parent)
    : QObject(parent), side_(side), services_(services)
{
}

QString AspectControl::presetCaption(int index)
{
    static const char *const captions[PresetCount] = {"1.00", "1.33", "1.78", "2.35"};
    if (index < 0 || index >= PresetCount)
        throw AppError::subscriptOutOfRange(QStringLiteral("ARIPreset"));
    return QString::fromLatin1(captions[index]);
}

QString AspectControl::stepCaption(int index)
{
    checkStepIndex(index, "ARI");
    return QString::fromLatin1(StepCaptions[index]);
}

// (index - 1) % 5 maps up and down buttons to the same sizes: index 7 gives 1, so 10.
int AspectControl::stepSize(int index)
{
    checkStepIndex(index, "ARI");
    static constexpr int sizes[5] = {1, 10, 100, 1000, 10000};
    return sizes[(index - 1) % 5];
}

bool AspectControl::stepUp(int index)
{
    checkStepIndex(index, "ARI");
    return index <= 5;
}

// Input buttons give 51..60 and output buttons 61..70.
int AspectControl::repeatCode(int index) const
{
    return (side_ == Side::Input ? 50 : 60) + index;
}

// A reference into the mirror, so showValue and mendStored write the stored aspect itself.
double &AspectControl::aspect() const
{
    return side_ == Side::Input ? services_.state.mirror.InAspect : services_.state.mirror.OutAspect;
}

QString AspectControl::name() const
{
    return side_ == Side::Input ? QStringLiteral("HSInAspect") : QStringLiteral("HSOutAspect");
}

void AspectControl::onError(const AppError &e)
{
    services_.errors.HandleError(e);
}

void AspectControl::setValue(int value)
{
    if (takeValue(value))
        HSInAspect_Change();
}

void AspectControl::stepTo(int value)
{
    if (takeValue(value))
        change();
}

// The range check comes first. An unchanged value returns false, so no command is sent again.
bool AspectControl::takeValue(int value)
{
    if (value < Min || value > Max)
        throw AppError(InvalidPropertyValue, QStringLiteral("Invalid property value"), name());
    if (value == value_)
        return false;
    value_ = value;
    return true;
}

void AspectControl::operatorSetValue(int value)
{
    guarded([&] { setValue(value); }, [this](const AppError &e) { onError(e); });
}

// Unlike setValue, an out-of-range or unchanged position is ignored without an error. During a
// drag only the Scroll handler runs, so the read-out and mirror follow while nothing is sent.
void AspectControl::scrollTo(int position)
{
    if (position < Min || position > Max || position == value_)
        return;
    if (!dragging_) {
        // The first move records where the drag began, so endScroll can tell whether it ended
        // elsewhere.
        dragging_ = true;
        dragStart_ = value_;
    }
    value_ = position;
    HSInAspect_Scroll();
}

// A drag that returns to its starting value sends nothing.
void AspectControl::endScroll()
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (value_ != dragStart_)
        HSInAspect_Change();
}

void AspectControl::showValue()
{
    // For example, 133333 becomes 1.33333, and the same number goes to the read-out and the
    // mirror.
    const double shown = roundHalfEven(value_ / Scale, 5);
    readout_ = numberText(shown);
    aspect() = shown;
    Q_EMIT displayChanged();
}

void AspectControl::HSInAspect_Change()
{
    guarded([this] { change(); }, [this](const AppError &e) { onError(e); });
}

// The display and mirror are updated even in a batch update; only the exchange is skipped. The
// command carries the mirror's rounded value, not value_.
void AspectControl::change()
{
    WindowBusy::Hold busy(services_.window);
    showValue();
    PanelState &s = services_.state;
    if (s.BatchUpdate)
        return;
    const QString command = (side_ == Side::Input ? QStringLiteral("in.aspect=") : QStringLiteral("out.aspect="))
                            + numberText(aspect()) + QLatin1Char(';');
    services_.line.exchange(command, 0.1, s.AwaitReplies, 0);
}

void AspectControl::HSInAspect_Scroll()
{
    guarded([this] { showValue(); }, [this](const AppError &e) { onError(e); });
}

// The index is checked before RestoreStatusColor is set. Preset 2 gives 177778 / 100000 = 1.77778.
void AspectControl::ARIPreset_Click(int index)
{
    guarded(
        [&] {
            if (index < 0 || index >= PresetCount)
                throw AppError::subscriptOutOfRange(QStringLiteral("ARIPreset"));
            services_.state.RestoreStatusColor = 1;
            bringTo(PresetValues[size_t(index)] / Scale);
        },
        [this](const AppError &e) { onError(e); });
}

// If the cascade throws, guarded skips the RepeatCode assignment, so a failed press sets no repeat
// code.
void AspectControl::ARI_MouseDown(int index)
{
    guarded(
        [&] {
            checkStepIndex(index, "ARI");
            services_.state.RestoreStatusColor = 1;
            applyStep(index);
            // The press does not start Timer1: an input step repeats only on the ticks of a
            // repeat already running (a pan, zoom or matte step held), an output step never.
            services_.state.RepeatCode = repeatCode(index);
        },
        [this](const AppError &e) { onError(e); });
}

// Whichever button is released, RepeatCode goes back to 99 and the geometry's repeat is stopped.
void AspectControl::ARI_MouseUp(int index)
{
    Q_UNUSED(index);
    guarded(
        [&] {
            services_.state.RepeatCode = 99;
            services_.geometryControls.repeat().stop();
        },
        [this](const AppError &e) { onError(e); });
}

void AspectControl::applyStep(int index)
{
    // The first error ends the press with its one box, before the repeat starts.
    for (const int v : aspectStepValues(value_, stepSize(index), stepUp(index), Min, Max))
        stepTo(v);
}

// Rounded half to even before the check: 3.000004 gives 300000 and is showable, 3.000006 gives
// 300001 and is not. NaN and infinities fail.
bool AspectControl::showable(double aspect)
{
    const double scaled = aspect * Scale;
    if (!std::isfinite(scaled))
        return false;
    const double position = roundHalfEven(scaled);
    return position >= Min && position <= Max;
}

// A non-finite aspect is shown as "?".
QString AspectControl::mendedLine(double aspect) const
{
    return QStringLiteral("The %1 aspect ratio %2 is outside 0 to 3: %3 is used.")
        .arg(side_ == Side::Input ? QStringLiteral("input") : QStringLiteral("output"),
             std::isfinite(aspect) ? numberText(aspect) : QStringLiteral("?"), numberText(DefaultAspect));
}

QStringList AspectControl::mendStored()
{
    if (showable(aspect()))
        return {};
    // The line is built before the overwrite so it names the old value.
    const QString line = mendedLine(aspect());
    aspect() = DefaultAspect;
    return {line};
}

void AspectControl::bringTo(double aspectValue)
{
    if (!showable(aspectValue)) {
        reportMendedValues(services_.dialogs, services_.state, {mendedLine(aspectValue)});
        aspectValue = DefaultAspect;
    }
    const double target = aspectValue * Scale;
    // setValue would see no change here, so Change is called directly; clicking the preset already
    // shown still sends the command again.
    if (double(value_) == target)
        HSInAspect_Change();
    else
        setValue(int(roundHalfEven(target)));
}

} // namespace jvane
