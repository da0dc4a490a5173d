/*
 * Applies the mirror's input and output standards to the Video pages: read-outs, raster, framing
 * buttons and the HD clock button. The click handlers drive a whole standard change. A click holds
 * the window for the long operation and works inside batch and format-change scopes. It updates
 * the mirror and highlight, reapplies the input side and then the output side, sets Fit V and
 * sends the blocks. Genlock is re-evaluated after the scopes close. Choosing the standard already
 * in force runs the Initialize callback instead.
 */
#include "video/StandardSelection.h"

#include "common/FlagScopes.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "geometry/GeometryControls.h"
#include "link/ModuleConfig.h"
#include "wire/CommandBlocks.h"
#include "video/Framing.h"
#include "video/Genlock.h"
#include "link/InputSettingsSend.h"
#include "video/StandardRules.h"
#include "video/VideoSettings.h"
#include "wire/VideoStandards.h"

namespace jvane {

namespace {

// Index 0 of the four buttons is left untouched; buttons 1..3 take enabled[0..2].
void enableFrames(std::array<ButtonLook, 4> &buttons, const std::array<bool, 3> &enabled)
{
    for (int i = 1; i <= 3; ++i)
        buttons[size_t(i)].enabled = enabled[size_t(i - 1)];
}

// The fit-mode list set to "Fit V" with its change handler: inside a format change it loads the
// table's values into the mirror and sends nothing.
void runFitV(const FormatServices &s)
{
    s.geometryControls.fitMode().runWithText(QStringLiteral("Fit V"));
}

} // namespace

void StandardSelection::cmdVidIn_Do()
{
    guarded([&] { vidInDo(); }, [this](const AppError &e) { s_.report(e); });
}

void StandardSelection::cmdVidOut_Do()
{
    guarded([&] { vidOutDo(); }, [this](const AppError &e) { s_.report(e); });
}

void StandardSelection::vidInDo()
{
    PanelState &state = s_.state;
    SettingsMirror &m = state.mirror;
    VideoControls &c = s_.controls;
    // Enabling all three first clears a previous standard's limits. A code without a row then
    // leaves all three enabled.
    enableFrames(c.inFrame, {true, true, true});
    const int code = formatCodeOf(m.InFormat);
    if (code == RgbFormatCode) {
        c.lblVidIn = QStringLiteral("RGB");
        enableFrames(c.inFrame, {false, true, false});
        c.changed();
        s_.settings.cmdRGBIn_Do();
        m.InFraming = 2;
    } else if (applyInputRaster(state.raster, code, m.InFraming)) {
        if (const auto text = inputReadout(code))
            c.lblVidIn = *text;
        const FramingChoice rule = inputFramingRule(code, m.InFraming);
        enableFrames(c.inFrame, rule.enabled);
        m.InFraming = rule.framing;
    }
    c.changed();
    // For a code without a row, this is the InNativeAspect left over from earlier.
    m.InAspect = state.raster.InNativeAspect;
    framing_.SetInputFraming(m.InFraming);
}

void StandardSelection::vidOutDo()
{
    PanelState &state = s_.state;
    SettingsMirror &m = state.mirror;
    VideoControls &c = s_.controls;
    // This is read from InFormat, so the input side has to be applied before the output side.
    const bool rgbInput = formatCodeOf(m.InFormat) == RgbFormatCode;
    enableFrames(c.outFrame, {true, true, true});
    if (rgbInput) {
        enableFrames(c.outFrame, {false, true, false});
        m.OutFraming = 2;
    }
    const int code = formatCodeOf(m.OutFormat);
    // An unknown output code changes nothing here beyond the RGB-input Frame hold above.
    const bool known = findFormat(code) != nullptr;
    if (known) {
        if (const auto text = outputReadout(code, m.HdOutSlow))
            c.lblVidOut = *text;
        // applyOutputRaster also refuses codes without a row, but only RGB gets the fixed RGB
        // frame.
        if (!applyOutputRaster(state.raster, code) && code == RgbFormatCode) {
            // An RGB output has no raster of its own; it runs on the RGB frame the limits hold it to.
            state.raster.OutWidth = RgbFrame.width;
            state.raster.OutHeight = RgbFrame.height;
            state.raster.OutNativeAspect = RgbNativeAspect;
        }
        const FramingChoice rule = outputFramingRule(code, m.OutFraming, rgbInput);
        enableFrames(c.outFrame, rule.enabled);
        m.OutFraming = rule.framing;
        switch (hdClockRule(code)) {
        case HdClockRule::Enabled:
            c.hdClock.enabled = true;
            break;
        case HdClockRule::RegularThenDisabled:
            // Going back to the regular clock before disabling the button keeps slow from being
            // left set with the button unusable.
            if (m.HdOutSlow == 1)
                ToggleHDClock();
            c.hdClock.enabled = false;
            break;
        case HdClockRule::Unchanged:
            break;
        }
    }
    c.changed();
    m.OutAspect = state.raster.OutNativeAspect;
    framing_.SetOutputFraming(m.OutFraming);
}

void StandardSelection::ToggleHDClock()
{
    VideoControls &c = s_.controls;
    int slow;
    // The caption decides the direction. Any other caption returns with nothing changed.
    if (c.hdClock.caption == QLatin1String(HdClockRegularCaption))
        slow = 1;
    else if (c.hdClock.caption == QLatin1String(HdClockSlowCaption))
        slow = 0;
    else
        return;
    c.hdClock.caption = hdClockCaption(slow);
    s_.mirror().HdOutSlow = slow;
    // The output captions depend on the clock, so all of them are rewritten.
    for (auto &[code, look] : c.vidOut)
        look.caption = outputCaption(code, slow);
    c.changed();
}

void StandardSelection::highlightInput(int code)
{
    formatAt(code);  // a code without a button has nothing to highlight
    VideoControls &c = s_.controls;
    // Resetting the colour only when the code changes keeps a re-chosen button selected.
    if (code != c.SelectedInFormat)
        c.vidIn[c.SelectedInFormat].color = s_.colors().FormatColor;
    c.vidIn[code].color = s_.colors().FormatSelectedColor;
    c.SelectedInFormat = code;
    c.changed();
}

void StandardSelection::highlightOutput(int code)
{
    formatAt(code);
    VideoControls &c = s_.controls;
    if (code != c.SelectedOutFormat)
        c.vidOut[c.SelectedOutFormat].color = s_.colors().FormatColor;
    c.vidOut[code].color = s_.colors().FormatSelectedColor;
    c.SelectedOutFormat = code;
    c.changed();
}

void StandardSelection::applyButtonStates(const FormatButtonStates &states)
{
    VideoControls &c = s_.controls;
    // Codes with no button are ignored, and an empty hdClock leaves that button as it was.
    for (auto it = states.vidIn.cbegin(); it != states.vidIn.cend(); ++it)
        if (c.vidIn.count(it.key()))
            c.vidIn[it.key()].enabled = it.value();
    for (auto it = states.vidOut.cbegin(); it != states.vidOut.cend(); ++it)
        if (c.vidOut.count(it.key()))
            c.vidOut[it.key()].enabled = it.value();
    if (states.hdClock)
        c.hdClock.enabled = *states.hdClock;
    c.changed();
}

void StandardSelection::sendFormatBlock(double delay)
{
    s_.send(BuildFormatBlock(s_.mirror()), delay, 0);
}

void StandardSelection::sendSettingsBlock(double delay)
{
    sendInputSettingsBlock(s_, delay);
}

void StandardSelection::cmdVidIn_Click(int index)
{
    guarded([&] { vidInClick(index); }, [this](const AppError &e) { s_.report(e); });
}

void StandardSelection::vidInClick(int index)
{
    // A standard change is a long operation from its first exchange to the page it ends on:
    // what the operator clicks meanwhile is refused, a page button too. A short handler's hold
    // would keep that click for after, and a page button would then act behind the change.
    WindowBusy::LongHold busy(s_.window);
    formatAt(index);
    PanelState &state = s_.state;
    SettingsMirror &m = state.mirror;
    // Choosing the input in force runs the whole push instead of a change.
    if (namesStandard(m.InFormat, index)) {
        initialize_();
    } else {
        {
            BatchScope batch(state);
            // runFitV depends on this scope being open: inside it, Fit V loads values into the
            // mirror and sends nothing.
            FormatChangeScope change(state);
            m.InFormat = QString::number(index);
            highlightInput(index);
            s_.controls.rgbPanelShown = index == RgbFormatCode;
            s_.controls.changed();
            // An RGB input resets the rate display and sets both framings to Frame before both
            // sides are reapplied.
            if (index == RgbFormatCode) {
                s_.settings.ResetRGBrate();
                framing_.SetInputFraming(2);
                framing_.SetOutputFraming(2);
            }
            cmdVidIn_Do();
            // The output comes after the input because vidOutDo reads whether the input is RGB.
            cmdVidOut_Do();
            runFitV(s_);
            // Model 3 gets only the settings block here.
            if (state.DeviceModel != 3)
                sendFormatBlock(0.1);
            sendSettingsBlock(0.1);
        }
        // Genlock is re-evaluated only after both scopes have closed.
        genlock_.SetGenlock();
    }
    // An RGB input stays on this page to show its panel; any other input goes to Main page 0, and
    // so does the push path.
    if (!namesStandard(m.InFormat, RgbFormatCode))
        s_.pages.cmdMain_Click(0);
}

void StandardSelection::cmdVidOut_Click(int index)
{
    guarded([&] { vidOutClick(index); }, [this](const AppError &e) { s_.report(e); });
}

void StandardSelection::vidOutClick(int index)
{
    // Long, as the input's.
    WindowBusy::LongHold busy(s_.window);
    formatAt(index);
    PanelState &state = s_.state;
    SettingsMirror &m = state.mirror;
    if (namesStandard(m.OutFormat, index)) {
        initialize_();
        // The page is 3 while a test pattern is on, otherwise 0.
        s_.pages.cmdMain_Click(state.TestPatternOn == 1 ? 3 : 0);
        return;
    }
    {
        BatchScope batch(state);
        FormatChangeScope change(state);
        m.OutFormat = QString::number(index);
        highlightOutput(index);
        cmdVidOut_Do();
        runFitV(s_);
        if (state.TestPatternOn == 1) {
            // While a pattern is on, only the output code goes out, without the format and
            // settings blocks.
            s_.send(QStringLiteral("out.format=%1;").arg(index), 0.1, 0);
        } else {
            sendFormatBlock(0.1);
            sendSettingsBlock(0.1);
        }
    }
    genlock_.SetGenlock();
    s_.pages.cmdMain_Click(state.TestPatternOn == 1 ? 3 : 0);
}

void StandardSelection::cmdHDClock_Click()
{
    guarded(
        [&] {
            // Long to the clock's own block, which goes out after the push.
            WindowBusy::LongHold busy(s_.window);
            ToggleHDClock();
            // The output in force is chosen again, which takes vidOutClick's same-standard path:
            // the Initialize push and the page switch.
            cmdVidOut_Click(toInt16(QVariant(s_.mirror().OutFormat)));
            // The clock reaches the converter only inside the format block; the push sends that
            // block only when both standards differ, so the clock is sent here on every model.
            sendFormatBlock(0.1);
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
