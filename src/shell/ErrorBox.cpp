/*
 * Shows each error in one OK box under the given title. It ends the program on E_FAIL; otherwise
 * it hands the window back through the restore callback.
 */
#include "shell/ErrorBox.h"

#include "common/Dialogs.h"
#include "common/Terminator.h"

namespace jvane {

ErrorBox::ErrorBox(Dialogs &dialogs, Terminator &terminator, QString title,
                   std::function<void()> restoreWindow)
    : dialogs_(dialogs), terminator_(terminator), title_(std::move(title)), restoreWindow_(std::move(restoreWindow))
{
}

QString ErrorBox::text(const AppError &error)
{
    // The parts are joined with a bare CR, for example "Error: Timeout" CR "Source:Link".
    return QStringLiteral("Error: ") + error.description() + QLatin1Char('\r') + QStringLiteral("Source:")
           + error.source();
}

void ErrorBox::HandleError(const AppError &error)
{
    dialogs_.message(Dialogs::Box{text(error), title_, Dialogs::Buttons::Ok, Dialogs::Icon::None});
    // The box comes first, so termination waits for OK; the restore after it runs only if
    // terminate returns.
    if (error.number() == errc::EFail)
        terminator_.terminate(FailExitCode);
    if (restoreWindow_)
        restoreWindow_();
}

} // namespace jvane
