#pragma once

#include "common/PanelState.h"

namespace jvane {

class Clock;
class ConverterLine;
class Dialogs;
class ErrorReporter;
class PageSwitch;
class WindowBusy;

// What every facade works with: the program's values, time, boxes, the common error box, the
// window's busy lock, the page buttons and the line to the converter. The main window owns the
// pieces and hands this out by reference; tests build it over their fakes.
struct PanelContext {
    PanelState &state;
    Clock &clock;
    Dialogs &dialogs;
    ErrorReporter &errors;
    WindowBusy &window;
    PageSwitch &pages;
    ConverterLine &line;
};

} // namespace jvane
