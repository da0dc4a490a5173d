/*
 * Sets, shows and sends the input and output framing and the 3/2 pulse phase, and picks a framing
 * from the built-in rule tables. Both framing sides go through one setter that stores the value in
 * the settings mirror, recolours the button pair, updates the read-out and sends one command. The
 * click handlers run that setter inside a batch, rerun the side's standard routine, reapply the
 * geometry, send the zoom and input window blocks and, after the batch, let the genlock recheck.
 * Handlers report their own errors; the public setters pass errors to the caller.
 */
#include "video/Framing.h"

#include "common/FlagScopes.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "wire/CommandBlocks.h"
#include "video/Filters.h"
#include "video/Genlock.h"
#include "wire/VideoStandards.h"

namespace jvane {

void Framing::SetInputFraming(int framing)
{
    setFraming(Side::Input, framing);
}

void Framing::SetOutputFraming(int framing)
{
    setFraming(Side::Output, framing);
}

void Framing::setFraming(Side side, int framing)
{
    const bool input = side == Side::Input;
    // Checked before anything is stored, so a value without a button leaves the mirror and the
    // buttons as they were.
    if (framing < 1 || framing > 3)
        throw AppError::subscriptOutOfRange(input ? QStringLiteral("cmdInFrame") : QStringLiteral("cmdOutFrame"));
    WindowBusy::Hold busy(s_.window);
    SettingsMirror &m = s_.mirror();
    VideoControls &c = s_.controls;
    (input ? m.InFraming : m.OutFraming) = framing;
    auto &buttons = input ? c.inFrame : c.outFrame;
    int &selected = input ? c.SelectedInFrame : c.SelectedOutFrame;
    // The new button is painted selected before the old one is reset, and the old one is reset
    // only when it differs; otherwise clicking the selected button again would paint it normal.
    buttons[size_t(framing)].color = s_.colors().OptionSelectedColor;
    if (selected != framing) {
        buttons[size_t(selected)].color = s_.colors().OptionColor;
        selected = framing;
    }
    // When framingText gives no text, the read-out keeps its previous text but the command is
    // still sent.
    if (const auto text = framingText(framing))
        (input ? c.txtFrameIn : c.txtFrameOut) = *text;
    c.changed();
    s_.send((input ? QStringLiteral("in.framing=%1;") : QStringLiteral("out.framing=%1;")).arg(framing), 0.1, 0);
}

void Framing::cmdInFrame_Click(int index)
{
    guarded([&] { frameClick(Side::Input, index); }, [this](const AppError &e) { s_.report(e); });
}

void Framing::cmdOutFrame_Click(int index)
{
    guarded([&] { frameClick(Side::Output, index); }, [this](const AppError &e) { s_.report(e); });
}

void Framing::frameClick(Side side, int index)
{
    WindowBusy::Hold busy(s_.window);
    PanelState &state = s_.state;
    {
        // The batch closes before the mended values are reported and before the genlock rule runs,
        // so those two work on the framing already stored.
        BatchScope batch(state);
        if (side == Side::Input) {
            state.RestoreStatusColor = 1;
            SetInputFraming(index);
            standards_.cmdVidIn_Do();
        } else {
            SetOutputFraming(index);
            standards_.cmdVidOut_Do();
        }
        // Geometry and the two window blocks follow the standard routine, so they are built from
        // the state it left behind.
        s_.geometry.ReapplyGeometry();
        s_.send(BuildZoomWindowBlock(state), 0.1, 0);
        s_.send(BuildInputWindowBlock(state), 0.1, 0);
    }
    // What re-reading an RGB input's totals had to mend.
    reportMendedValues(s_.dialogs, state);
    genlock_.SetGenlock();
}

void Framing::cmdPhase_Click(int index)
{
    guarded([&] { phaseClick(index); }, [this](const AppError &e) { s_.report(e); });
}

void Framing::phaseClick(int index)
{
    // Ten phase buttons, 0 to 9.
    if (index < 0 || index > 9)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdPhase"));
    WindowBusy::Hold busy(s_.window);
    s_.mirror().PulsePhase = index;
    VideoControls &c = s_.controls;
    c.phase[size_t(index)].color = s_.colors().OptionSelectedColor;
    if (c.SelectedPhase != index) {
        c.phase[size_t(c.SelectedPhase)].color = s_.colors().OptionColor;
        c.SelectedPhase = index;
    }
    // The read-out carries a leading space: phase 3 shows as " 3".
    c.txtPhase = QStringLiteral(" %1").arg(index);
    c.changed();
    s_.send(QStringLiteral("framea.offset=%1;").arg(index), 0.1, 0);
}

void Framing::cmdOk_Click()
{
    // Resends both framings and the phase from the mirror without recolouring any button, then
    // goes back to the Main page.
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            const SettingsMirror &m = s_.mirror();
            VideoControls &c = s_.controls;
            if (const auto text = framingText(m.InFraming))
                c.txtFrameIn = *text;
            c.changed();
            s_.send(QStringLiteral("in.framing=%1;").arg(m.InFraming), 0.1, 0);
            if (const auto text = framingText(m.OutFraming))
                c.txtFrameOut = *text;
            c.changed();
            s_.send(QStringLiteral("out.framing=%1;").arg(m.OutFraming), 0.1, 0);
            c.txtPhase = QStringLiteral(" %1").arg(m.PulsePhase);
            c.changed();
            s_.send(QStringLiteral("framea.offset=%1;").arg(m.PulsePhase), 0.1, 0);
            s_.pages.cmdMain_Click(0);
        },
        [this](const AppError &e) { s_.report(e); });
}

int Framing::rule(const VariantTable &table, int framing) const
{
    const SettingsMirror &m = s_.mirror();
    // The cell is keyed by input code, output code and the given framing.
    const QVariant cell = table.GetValue({formatCodeOf(m.InFormat), formatCodeOf(m.OutFormat), framing});
    // An empty cell or a value outside 1..3 gives 0, which the callers read as "no rule": a cell
    // of 2 gives 2, a cell of 5 gives 0.
    if (isEmptyValue(cell))
        return 0;
    const int value = toInt16(cell);
    return value >= 1 && value <= 3 ? value : 0;
}

void Framing::cmdAutoFraming_Click()
{
    guarded([&] { autoFraming(); }, [this](const AppError &e) { s_.report(e); });
}

void Framing::autoFraming()
{
    WindowBusy::Hold busy(s_.window);
    const SettingsMirror &m = s_.mirror();
    const BuiltInTables &t = s_.tables;
    // First choice: an output framing ruled by the current input framing. Failing that, an input
    // framing ruled by the output framing, then an output framing ruled by that new input, or else
    // the current output framing. With no rule at all, the current output framing is set again, so
    // it is still shown and sent.
    if (const int out = rule(t.OutFramingTable, m.InFraming)) {
        SetOutputFraming(out);
    } else if (const int in = rule(t.InFramingTable, m.OutFraming)) {
        SetInputFraming(in);
        const int outAfter = rule(t.OutFramingTable, in);
        SetOutputFraming(outAfter ? outAfter : m.OutFraming);
    } else {
        SetOutputFraming(m.OutFraming);
    }
    // Runs inside the trapped handler, so its errors are reported in the box.
    genlock_.SetGenlock();
}

} // namespace jvane
