#pragma once

#include "common/AppError.h"
#include "common/Guarded.h"

namespace jvane {

// The common error box: every handler's error path ends here. The main window's implementation
// shows "Error: <description>" CR "Source:<source>" titled with the executable name in capitals,
// ends the program on E_FAIL, and otherwise re-enables the window and the normal pointer.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void HandleError(const AppError &error) = 0;
};

// The error path of a handler whose errors go to the common error box:
//     guarded([&] { ... }, errorBox(errors_));
inline ErrorPath errorBox(ErrorReporter &reporter)
{
    return [&reporter](const AppError &e) { reporter.HandleError(e); };
}

} // namespace jvane
