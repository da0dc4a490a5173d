#include "video/HardwarePresets.h"

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/WindowBusy.h"
#include "link/LinkContext.h"
#include "video/ReadBack.h"

namespace jvane {

void HardwarePresets::save(int slot)
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            const auto answer =
                s_.dialogs.message(QStringLiteral("Are you sure you want to write over preset %1").arg(slot),
                                   boxTitle(s_.state, QStringLiteral(" Save Preset ")), Dialogs::Buttons::YesNo);
            if (answer == Dialogs::Answer::Yes)
                s_.send(QStringLiteral("save/%1!").arg(slot), 0.1, 1);
        },
        [this](const AppError &e) { s_.report(e); });
}

void HardwarePresets::load(int slot)
{
    guarded(
        [&] {
            WindowBusy::LongHold busy(s_.window);
            s_.send(QStringLiteral("load/%1!").arg(slot), 0.1, 1);
            // A read-back that an error ended has left the mirror alone and said so: the stored
            // screen state stays as it was too.
            if (readBack_.run() != ReadBack::Outcome::Failed)
                s_.calls.Save_Screen();
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
