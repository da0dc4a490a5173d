#include "common/Terminator.h"

#include <cstdio>
#include <cstdlib>

namespace jvane {

void Terminator::runCleanups()
{
    auto steps = std::move(cleanups_);
    cleanups_.clear();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // Ending anyway: a step that fails must not keep the program alive.
        }
    }
}

void Terminator::terminate(int exitCode)
{
    runCleanups();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace jvane
