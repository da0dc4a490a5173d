/*
 * Runs one axis of the video filter: strength buttons mapped to -10..10 by StrengthIndexOffset,
 * and four type buttons. A click stores the choice in the mirror, recolours the buttons and sends
 * one "do/{conv.?choice=...;conv.?filter=...;}!" command unless a batch update is running. A type
 * click ends by re-running the strength click, so type and strength always go out together.
 * runForPush mends the stored pair, naming bad values, then replays the stored type's click.
 * Handlers trap their errors in the common error box.
 */
#include "video/Filters.h"

#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "link/LinkContext.h"
#include "wire/CommandBlocks.h"

#include <cmath>

namespace jvane {

namespace {

constexpr const char *TypeCaptions[FilterAxis::TypeCount] = {"Cut-Off", "Roll-Off", "Peak-1", "Peak-2"};

// The whole number a stored value stands for, or nothing when no button can show it; rounded
// says whether a fraction had to be rounded away.
std::optional<int> wholeInRange(const QVariant &v, int low, int high, bool &rounded)
{
    rounded = false;
    // String values must pass isNumericText before any conversion is tried.
    if (v.typeId() == QMetaType::QString && !isNumericText(v.toString()))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // Half to even: 2.5 gives 2 with rounded set. rounded is set before the range check, so an
    // out-of-range value also reports it.
    const double r = roundHalfEven(d);
    rounded = r != d;
    if (r < low || r > high)
        return std::nullopt;
    return int(r);
}

} // namespace

FilterAxis::FilterAxis(Axis axis, const VideoServices &services, QObject *parent)
    : QObject(parent), axis_(axis), services_(services)
{
    // Every button starts unselected; chosen_ stays false until a click.
    strengthColors_.fill(services_.state.colors.ControlColor);
    typeColors_.fill(services_.state.colors.ControlColor);
}

QString FilterAxis::strengthCaption(int index)
{
    // No bounds check; the offset alone maps an index to its strength.
    return QString::number(index - StrengthIndexOffset);
}

QString FilterAxis::typeCaption(int index)
{
    if (index < 0 || index >= TypeCount)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdVfilterType"));
    return QString::fromLatin1(TypeCaptions[index]);
}

QVariant &FilterAxis::value() const
{
    SettingsMirror &m = services_.state.mirror;
    return axis_ == Axis::Vertical ? m.VFilterValue : m.HFilterValue;
}

QVariant &FilterAxis::type() const
{
    SettingsMirror &m = services_.state.mirror;
    return axis_ == Axis::Vertical ? m.VFilterType : m.HFilterType;
}

QString FilterAxis::axisName() const
{
    return axis_ == Axis::Vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}

QString FilterAxis::strengthColor(int index) const
{
    // Out-of-range indexes get an empty colour rather than an error.
    return index >= FirstStrengthIndex && index <= LastStrengthIndex ? strengthColors_[size_t(index)] : QString();
}

QString FilterAxis::typeColor(int index) const
{
    return index >= 0 && index < TypeCount ? typeColors_[size_t(index)] : QString();
}

void FilterAxis::onError(const AppError &e)
{
    services_.errors.HandleError(e);
}

void FilterAxis::cmdVfilter_Click(int index)
{
    guarded([&] { strengthClick(index); }, [this](const AppError &e) { onError(e); });
}

void FilterAxis::cmdVfilter_Do()
{
    guarded([&] { filterDo(); }, [this](const AppError &e) { onError(e); });
}

void FilterAxis::cmdVfilterType_Click(int index)
{
    guarded([&] { typeClick(index); }, [this](const AppError &e) { onError(e); });
}

void FilterAxis::strengthClick(int index)
{
    if (index < FirstStrengthIndex || index > LastStrengthIndex)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdVfilter"));
    WindowBusy::Hold busy(services_.window);
    services_.state.RestoreStatusColor = 1;
    const int strength = index - StrengthIndexOffset;
    // The mirror holds the whole-number strength, which filterDo then sends.
    value() = strength;
    const ColorValues &c = services_.state.colors;
    strengthColors_[size_t(index)] = c.ControlSelectedColor;
    // The previous button is reset only when another one was chosen, located through its strength
    // plus the offset.
    if (strength != selectedStrength_)
        strengthColors_[size_t(selectedStrength_ + StrengthIndexOffset)] = c.ControlColor;
    selectedStrength_ = strength;
    chosen_ = true;
    Q_EMIT displayChanged();
    // Guarded, so an exchange error is shown in its own box and does not reach strengthClick's
    // caller.
    cmdVfilter_Do();
}

void FilterAxis::filterDo()
{
    PanelState &s = services_.state;
    strengthReadout_ = variantText(value());
    Q_EMIT displayChanged();
    const bool vertical = axis_ == Axis::Vertical;
    const QString command = (vertical ? QStringLiteral("do/{conv.vchoice=") : QStringLiteral("do/{conv.hchoice="))
                            + filterTypeText(type())
                            + (vertical ? QStringLiteral(";conv.vfilter=") : QStringLiteral(";conv.hfilter="))
                            + filterStrengthText(value()) + QStringLiteral(";}!");
    // The read-out is refreshed and the command built even in a batch update; only the sending is
    // skipped.
    if (s.BatchUpdate)
        return;
    services_.line.exchange(command, 0.1, s.AwaitReplies, 0);
}

void FilterAxis::typeClick(int index)
{
    if (index < 0 || index >= TypeCount)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdVfilterType"));
    WindowBusy::Hold busy(services_.window);
    typeReadout_ = typeCaption(index);
    type() = index;
    const ColorValues &c = services_.state.colors;
    typeColors_[size_t(index)] = c.ControlSelectedColor;
    if (index != selectedType_)
        typeColors_[size_t(selectedType_)] = c.ControlColor;
    selectedType_ = index;
    chosen_ = true;
    Q_EMIT displayChanged();
    // The strength may have been stored or read back since it was last shown.
    reportMended(mendStored());
    // This chain (strengthClick, then filterDo) sends the new type together with the mended
    // strength.
    cmdVfilter_Click(value().toInt() + StrengthIndexOffset);
}

void FilterAxis::runForPush()
{
    guarded(
        [&] {
            reportMended(mendStored());
            // Keeps typeClick's recolouring of the previous button inside typeColors_.
            if (selectedType_ < 0 || selectedType_ >= TypeCount)
                selectedType_ = 0;
            // The type was mended to 0..3 just before, so the click's range check passes.
            cmdVfilterType_Click(type().toInt());
        },
        [this](const AppError &e) { onError(e); });
}

QStringList FilterAxis::mendStored()
{
    QStringList lines;
    // An empty value takes the fallback without a line. For example, strength "2.5" rounds to 2
    // and adds a line ending "2 is used.", while "12" is out of range and takes DefaultStrength.
    // shown is read before member is overwritten.
    const auto mend = [&](QVariant &member, int low, int high, int fallback, const QString &what) {
        if (isEmptyValue(member)) {
            member = fallback;
            return;
        }
        bool rounded = false;
        const std::optional<int> v = wholeInRange(member, low, high, rounded);
        const QString shown = member.toString();
        if (v && !rounded) {
            member = *v;
            return;
        }
        member = v ? *v : fallback;
        lines += QStringLiteral("The %1 %2 \"%3\" is not a whole number from %4 to %5: %6 is used.")
                     .arg(axisName(), what, shown)
                     .arg(low)
                     .arg(high)
                     .arg(member.toInt());
    };
    mend(value(), -10, 10, DefaultStrength, QStringLiteral("filter strength"));
    mend(type(), 0, TypeCount - 1, DefaultType, QStringLiteral("filter type"));
    return lines;
}

void FilterAxis::reportMended(const QStringList &lines)
{
    // Only a box of its own: inside a push, what the steps before noted is named in the push's
    // box at its end, with the rest.
    if (lines.isEmpty())
        return;
    reportMendedValues(services_.dialogs, services_.state, lines);
}

void FilterAxis::paint()
{
    // Recolours every button from chosen_ and the current selection with the current colours.
    const ColorValues &c = services_.state.colors;
    for (int i = FirstStrengthIndex; i <= LastStrengthIndex; ++i)
        strengthColors_[size_t(i)] =
            chosen_ && i == selectedStrength_ + StrengthIndexOffset ? c.ControlSelectedColor : c.ControlColor;
    for (int i = 0; i < TypeCount; ++i)
        typeColors_[size_t(i)] = chosen_ && i == selectedType_ ? c.ControlSelectedColor : c.ControlColor;
    Q_EMIT displayChanged();
}

// Adds the lines to the panel's mended list, then reports it under the box title; ConverterReset
// calls this with no lines to report only what earlier steps noted.
void reportMendedValues(Dialogs &dialogs, PanelState &state, const QStringList &lines)
{
    for (const QString &line : lines)
        state.mended.add(line);
    state.mended.report(dialogs, boxTitle(state));
}

} // namespace jvane
