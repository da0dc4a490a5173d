#pragma once

#include "common/ErrorReporter.h"

#include <QString>

#include <functional>

namespace jvane {

class Dialogs;
class Terminator;

// The common error box. E_FAIL ends the program after OK; any other error gives the operator
// the window back (enabled, normal pointer).
class ErrorBox : public ErrorReporter {
public:
    // `title`: the executable name in capitals. `restoreWindow`: enables the main window and
    // sets the normal pointer.
    ErrorBox(Dialogs &dialogs, Terminator &terminator, QString title, std::function<void()> restoreWindow);

    void HandleError(const AppError &error) override;

    // "Error: <description>" CR "Source:<source>"
    static QString text(const AppError &error);

    // Exit code of the end that E_FAIL forces.
    static constexpr int FailExitCode = 1;

private:
    Dialogs &dialogs_;
    Terminator &terminator_;
    QString title_;
    std::function<void()> restoreWindow_;
};

} // namespace jvane
