/*
 * Runs the end-of-program steps in a fixed order, skipping any step left empty, and always ends
 * with exit code 0.
 */
#include "shell/ExitSequence.h"

#include "common/Terminator.h"

namespace jvane {

ExitSequence::ExitSequence(Steps steps, Terminator &terminator)
    : steps_(std::move(steps)), terminator_(terminator)
{
}

void ExitSequence::run()
{
    if (steps_.saveScreen)
        steps_.saveScreen();
    const std::optional<QString> version =
        steps_.queryValue ? steps_.queryValue(QStringLiteral("version.ver?")) : std::nullopt;
    // Only an exact "0.98" reply sends save/0!; no reply, any other version or an unset send skips
    // it.
    if (version && *version == QLatin1String("0.98") && steps_.send)
        steps_.send(QStringLiteral("save/0!"));
    // The client is told only while networkModeActive is set and reports true.
    if (steps_.networkModeActive && steps_.networkModeActive() && steps_.tellClient)
        steps_.tellClient(QStringLiteral("JVane Exit"));
    terminator_.terminate(ExitCode);
}

} // namespace jvane
