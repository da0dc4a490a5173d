#pragma once

#include "common/ErrorReporter.h"

namespace jvane {
class WindowBusy;
}

namespace jvane {

// What the picture geometry needs of the rest of the program. The main window implements it
// (over the command link, the serial port, its own enabled state and pointer and the error box);
// tests implement it over the fakes.
class GeometryHost : public ErrorReporter {
public:
    // One exchange of the line in CommandText with the converter: `delay` seconds after
    // writing, `awaitReplies` 1 = wait for the reply; the reply is not judged nor read.
    virtual void SendCommand(double delay, int awaitReplies) = 0;
    // The serial port is open.
    virtual bool portOpen() const = 0;
    // The main window's counted busy lock (no input, the busy pointer while held).
    virtual WindowBusy &windowBusy() = 0;
    // The mouse pointer alone (busy or normal); the window keeps its enabled state.
    virtual void setBusyPointer(bool busy) = 0;
    virtual bool busyPointer() const = 0;
};

} // namespace jvane
