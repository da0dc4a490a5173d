#pragma once

#include "link/ConverterLine.h"

#include <QString>

namespace jvane {

class Dialogs;
class ErrorReporter;
class WindowBusy;
struct PanelState;

// The picture-geometry routines the video settings run (rate change and Auto Convert), named as
// the geometry subsystem offers them. Outside a batch they send their own commands.
class GeometryServices {
public:
    virtual ~GeometryServices() = default;
    virtual void ApplyHZoom() = 0;
    virtual void ApplyVZoom() = 0;
    virtual void ClampPans() = 0;
    virtual void ApplyStoredPans() = 0;
    virtual void TogglePanSide() = 0;
    virtual void ResetOutputWindow() = 0;
    virtual void SetupMattes() = 0;
    // The pan bars' Value (their Change handlers run when it changes).
    virtual void setHScroll2(int value) = 0;
    virtual void setVScroll2(int value) = 0;
    // The press-and-hold repeat timer.
    virtual void setTimer1Enabled(bool enabled) = 0;
};

// The routines of the standard pages that the rate change runs: the input side re-reads an RGB
// input's raster and sends the input framing, each side resets its aspect to the native one.
class StandardRoutines {
public:
    virtual ~StandardRoutines() = default;
    virtual void cmdVidIn_Do() = 0;
    virtual void cmdVidOut_Do() = 0;
};

// What the video settings work with, owned by the main window.
struct VideoServices {
    PanelState &state;
    ConverterLine &line;
    WindowBusy &window;
    Dialogs &dialogs;
    ErrorReporter &errors;
    GeometryServices &geometry;
    StandardRoutines &standards;
};

} // namespace jvane
