#pragma once

#include "common/ErrorReporter.h"

namespace jvane {
class WindowBusy;
}

namespace jvane {

// What the picture geometry needs of the rest of the program beside the line to the converter.
// The main window implements it (over the serial port, its own enabled state and pointer and the
// error box); tests implement it over the fakes.
class GeometryHost : public ErrorReporter {
public:
    // The serial port is open.
    virtual bool portOpen() const = 0;
    // The main window's counted busy lock (no input, the busy pointer while held).
    virtual WindowBusy &windowBusy() = 0;
    // The mouse pointer alone (busy or normal); the window keeps its enabled state.
    virtual void setBusyPointer(bool busy) = 0;
    virtual bool busyPointer() const = 0;
};

} // namespace jvane
