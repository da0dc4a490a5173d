#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace jvane {

class Dialogs;
class ErrorReporter;
struct PanelState;

// One exchange with the converter as the video pages make it. The answer is the value of a
// "201" reply of this very exchange (only when check is 1); nothing when the converter stayed
// silent, answered otherwise, or the control mode kept the command in.
class VideoLine {
public:
    virtual ~VideoLine() = default;
    virtual std::optional<QVariant> exchange(const QString &command, double delay, int awaitReplies,
                                             int check) = 0;
};

// The main window as a counted lock: disabled with the busy pointer while any holder lives, so a
// routine run inside a longer operation never gives the window back before that operation ends.
class BusyWindow {
public:
    virtual ~BusyWindow() = default;
    virtual void enterBusy() = 0;
    virtual void leaveBusy() = 0;
};

class BusyHold {
public:
    explicit BusyHold(BusyWindow &window) : window_(window) { window_.enterBusy(); }
    ~BusyHold() { window_.leaveBusy(); }
    BusyHold(const BusyHold &) = delete;
    BusyHold &operator=(const BusyHold &) = delete;

private:
    BusyWindow &window_;
};

// Sets a program flag for the life of an operation and gives back the value it found, on every
// way out (a batch run inside another batch leaves the outer one open).
class FlagHold {
public:
    FlagHold(int &flag, int value) : flag_(flag), found_(flag) { flag_ = value; }
    ~FlagHold() { flag_ = found_; }
    FlagHold(const FlagHold &) = delete;
    FlagHold &operator=(const FlagHold &) = delete;

private:
    int &flag_;
    int found_;
};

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
    VideoLine &line;
    BusyWindow &window;
    Dialogs &dialogs;
    ErrorReporter &errors;
    GeometryServices &geometry;
    StandardRoutines &standards;
};

} // namespace jvane
