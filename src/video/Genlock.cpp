/*
 * Decides whether the "Input Video" genlock may be chosen and sets the output genlock mode.
 * SetGenlock enables or disables that button from the genlock table and drops a stored mode 1 to 0
 * when it is not allowed. It then runs the trapping click handler, which stores, recolours and
 * sends the mode.
 */
#include "video/Genlock.h"

#include "common/Guarded.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "video/RuleTables.h"
#include "wire/VideoStandards.h"

namespace jvane {

bool Genlock::inputVideoAllowed() const
{
    const SettingsMirror &m = s_.mirror();
    // Keyed by input code, output code, HD clock flag and both framings; an empty cell means not
    // allowed.
    const QVariant cell = s_.tables.GenlockTable.GetValue(
        {formatCodeOf(m.InFormat), formatCodeOf(m.OutFormat), m.HdOutSlow, m.InFraming, m.OutFraming});
    return !isEmptyValue(cell) && toInt16(cell) == GenlockInputVideo;
}

void Genlock::SetGenlock()
{
    SettingsMirror &m = s_.mirror();
    const bool allowed = inputVideoAllowed();
    s_.controls.genlock[1].enabled = allowed;
    s_.controls.changed();
    // Mode 1 with Input Video not allowed becomes 0; modes 0 and 2 pass unchanged.
    const int mode = !allowed && m.GenlockMode == 1 ? 0 : m.GenlockMode;
    // Through the handler, so errors of the click itself are reported in the box rather than
    // passed up.
    cmdGenlock_Click(mode);
}

void Genlock::cmdGenlock_Click(int index)
{
    guarded([&] { genlockClick(index); }, [this](const AppError &e) { s_.report(e); });
}

void Genlock::genlockClick(int index)
{
    if (index < 0 || index > 2)
        throw AppError::subscriptOutOfRange(QStringLiteral("cmdGenlock"));
    WindowBusy::Hold busy(s_.window);
    s_.mirror().GenlockMode = index;
    VideoControls &c = s_.controls;
    c.genlock[size_t(index)].color = s_.colors().ControlSelectedColor;
    if (c.SelectedGenlock != index)
        c.genlock[size_t(c.SelectedGenlock)].color = s_.colors().ControlColor;
    c.SelectedGenlock = index;
    c.changed();
    // Sent with check 1, unlike the framing commands.
    s_.send(QStringLiteral("out.genlock=%1;").arg(index), 0.1, 1);
}

void Genlock::cmdRGBHDSync_Click(int index)
{
    guarded(
        [&] {
            if (index < 0 || index > 1)
                throw AppError::subscriptOutOfRange(QStringLiteral("cmdRGBHDSync"));
            WindowBusy::Hold busy(s_.window);
            s_.send(QStringLiteral("rgbin.trilevel=%1;").arg(index), 0.1, 1);
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
