#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace jvane {

class Terminator;

// The orderly end of the program (the Exit page button): the screen state is stored first, the
// converter keeps its settings as preset 0 only when it reports version 0.98 in reply to this
// very query, an attached network client is told, and the program ends at once.
class ExitSequence {
public:
    struct Steps {
        std::function<void()> saveScreen;
        // Sends a query and returns the value of a "201" value reply of that same exchange;
        // nothing when no such reply came.
        std::function<std::optional<QString>(const QString &command)> queryValue;
        // Sends a command (reply checked).
        std::function<void(const QString &command)> send;
        // True while network control is in force.
        std::function<bool()> networkModeActive;
        // Hands a text to the attached network client.
        std::function<void(const QString &text)> tellClient;
    };

    ExitSequence(Steps steps, Terminator &terminator);

    // Ends with the program; returns only where a test stands in for the end.
    void run();

    static constexpr int ExitCode = 0;

private:
    Steps steps_;
    Terminator &terminator_;
};

} // namespace jvane
