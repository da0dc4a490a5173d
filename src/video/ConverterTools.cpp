/*
 * Sends freeze or thaw, the bump and the version query, one exchange each, with the window held
 * busy. Freeze's button caption doubles as its state: it toggles caption and colour before
 * sending. The version box is filled only from this exchange's reply. Every handler is guarded and
 * reports its own errors.
 */
#include "video/ConverterTools.h"

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/WindowBusy.h"
#include "link/LinkContext.h"
#include "video/ActionControls.h"

namespace jvane {

void ConverterTools::cmdFreeze_Click()
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            const ColorValues &colors = s_.state.colors;
            QString command;
            // The caption is the state; it changes before the command goes out.
            if (c_.cmdFreeze.caption == QLatin1String("Freeze")) {
                c_.cmdFreeze.caption = QStringLiteral("Unfreeze");
                c_.cmdFreeze.color = colors.OptionSelectedColor;
                command = QStringLiteral("freeze!");
            } else if (c_.cmdFreeze.caption == QLatin1String("Unfreeze")) {
                c_.cmdFreeze.caption = QStringLiteral("Freeze");
                c_.cmdFreeze.color = colors.OptionColor;
                command = QStringLiteral("thaw!");
            } else {
                return;
            }
            c_.changed();
            // Freeze and thaw use check 1, unlike the bump and the version query, which use 0.
            s_.send(command, 0.1, 1);
        },
        [this](const AppError &e) { s_.report(e); });
}

void ConverterTools::cmdBump_Click()
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            // No delay and no reply check.
            s_.send(QStringLiteral("bump!"), 0, 0);
        },
        [this](const AppError &e) { s_.report(e); });
}

QString ConverterTools::versionText(const std::optional<Reply> &reply, const QString &softwareVersion)
{
    // Only this exchange's answer counts: a silent converter shows no earlier reply.
    const QString hardware = reply && !reply->message.isEmpty() ? reply->message : QStringLiteral("unknown");
    // The hardware text is padded with 13 spaces, then a CR LF starts the software line.
    return QStringLiteral("J-Vane Hardware version: ") + hardware + QString(13, QLatin1Char(' '))
           + QStringLiteral("\r\nJ-Vane Software version: ") + softwareVersion;
}

void ConverterTools::cmdVersion_Click()
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            const auto reply = s_.send(QStringLiteral("version.id?"), 0.1, 0);
            s_.dialogs.message(versionText(reply, s_.state.VersionText),
                               boxTitle(s_.state, QStringLiteral(" J-Vane Version!")), Dialogs::Buttons::Ok,
                               Dialogs::Icon::Information);
        },
        [this](const AppError &e) { s_.report(e); });
}

} // namespace jvane
