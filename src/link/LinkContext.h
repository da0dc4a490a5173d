#pragma once

#include "common/ColorValues.h"
#include "link/LinkDisplay.h"
#include "link/LinkPeers.h"

namespace jvane {

class Clock;
class CommPort;
class Dialogs;
class ErrorReporter;
class Terminator;
class WindowBusy;
struct PanelState;

// The program's services the link works with, owned by the main window.
struct LinkServices {
    PanelState &state;
    CommPort &port;
    Clock &clock;
    Dialogs &dialogs;
    Terminator &terminator;
    ErrorReporter &errors;
    // The main window's lock: the status check holds the operator's input back while it runs;
    // a reset it asks for drops what was held.
    WindowBusy &window;
};

// What the parts of the link share: the services, the display and the values that change at
// run time (the colour scheme in force — the link paints with its control, tab and button
// colours — and the network client once one has attached).
struct LinkContext : LinkServices {
    explicit LinkContext(const LinkServices &s) : LinkServices(s) {}
    LinkContext(const LinkContext &) = delete;
    LinkContext &operator=(const LinkContext &) = delete;

    LinkDisplay display;
    ColorValues colors;
    NetworkClient *networkClient = nullptr;
    LinkCalls calls;
    // The port was closed by a failure the operator has already been told of: the line broke, or
    // the chosen port could not be opened. Until a port opens again the link's exchanges send
    // nothing and raise nothing, so the one cause brings its one box and not another per command.
    bool portFailed = false;
};

// The executable's name in capitals, as message boxes are titled.
QString boxTitle(const PanelState &state, const QString &suffix = QString());

} // namespace jvane
