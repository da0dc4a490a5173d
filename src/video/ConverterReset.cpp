#include "video/ConverterReset.h"

#include "common/Guarded.h"
#include "common/WindowBusy.h"
#include "video/ActionControls.h"
#include "video/Filters.h"
#include "video/VideoFormat.h"
#include "wire/AnswerNumbers.h"
#include "wire/VideoStandards.h"

namespace jvane {

void ConverterReset::cmdReset_Click(int index)
{
    s_.state.RestoreStatusColor = 1;
    if (index == 0) {
        s_.geometry.cmdResetCentre_Click();
    } else if (index == 1) {
        failure_.reset();
        guarded([&] { resetConverter(); },
                [this](const AppError &e) {
                    failure_ = e;
                    s_.report(e);
                });
    }
}

void ConverterReset::paintReset(bool selected)
{
    c_.cmdResetTools.color = selected ? s_.state.colors.OptionSelectedColor : s_.state.colors.OptionColor;
    c_.changed();
}

std::optional<int> ConverterReset::askWhole(const QString &query)
{
    std::optional<QString> value;
    try {
        value = s_.valueOf(query, 1.0);
    } catch (const AppError &e) {
        // A value reply the link cannot cut ("201;In.totH=abc;") is no fresh answer: no file is
        // searched for, and the push that follows asks the totals again and names them.
        if (e.number() != errc::InvalidArgument)
            throw;
    }
    if (!value)
        return std::nullopt;
    return answerWhole(*value);
}

void ConverterReset::resetConverter()
{
    WindowBusy::LongHold busy(s_.window);
    if (s_.state.NetworkClientAttached)
        s_.lockout.apply();
    paintReset(true);
    s_.send(QStringLiteral("reset!"), 5.0, 0);

    bool ended = false;
    try {
        const auto input = askWhole(QStringLiteral("In.format?"));
        if (input && *input == RgbFormatCode)
            ended = rgbBranch();
    } catch (const AppError &e) {
        // The converter stands at its defaults: the mirror goes out before the error is shown.
        s_.video.SetJvane();
        paintReset(false);
        throw;
    }
    if (!ended)
        s_.video.SetJvane();
    paintReset(false);
}

bool ConverterReset::rgbBranch()
{
    // A file is searched for only on fresh answers to all three.
    const auto totalH = askWhole(QStringLiteral("In.totH?"));
    const auto totalV = askWhole(QStringLiteral("In.totV?"));
    const auto outFormat = askWhole(QStringLiteral("Out.format?"));
    // A line of no samples, or no lines, measures no signal: nothing to find a file by.
    if (!totalH || !totalV || !outFormat || *totalH <= 0 || *totalV <= 0)
        return false;
    if (const auto name = s_.calls.recallByRgbTotals(*totalH, *totalV, *outFormat)) {
        s_.video.SetJvane();
        // The push names what the file's row had to mend; this is for a push that ended before.
        reportMendedValues(s_.dialogs, s_.state);
        // Shown after the push, whose exchanges would take the mark off again at once.
        s_.calls.showFileStatus(*name);
        return true;
    }
    s_.video.settings().cmdAutoConvert_Click();
    return true;
}

} // namespace jvane
