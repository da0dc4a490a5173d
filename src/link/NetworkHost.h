#pragma once

#include <QString>
#include <QStringList>

namespace jvane {

class Dialogs;
class RandomSource;

// What network control needs of the rest of the panel, as small interfaces: the main window and
// its subsystems implement them, the tests put fakes in their place.

// The control-mode switch of the "Comm. Setup" tab: "Local Control", "Remote Control",
// "Network Control". Network control runs the Network branch itself and calls back into the
// whole switch to go back to another mode.
class ControlModeSwitch {
public:
    virtual ~ControlModeSwitch() = default;
    virtual void cmdControl_Click(int index) = 0;
    // The mode button shown selected, and the mode of the last switch that ran to its end.
    virtual int selectedControlMode() const = 0;
    virtual void setSelectedControlMode(int mode) = 0;
    virtual int lastControlMode() const = 0;
    virtual void setLastControlMode(int mode) = 0;
    // Timer7, the status poll.
    virtual void setStatusTimerEnabled(bool enabled) = 0;
    // RunBar(1), the control-mode lamp: "&H00FF00" green, "&H0000FF" red.
    virtual void setModeLamp(const QString &colourText) = 0;
};

// The panel locked to the three mode buttons and Exit, with "Comm. Setup" shown.
class NetworkLockout {
public:
    virtual ~NetworkLockout() = default;
    virtual void apply() = 0;
    // Does nothing unless the lock-out is in force.
    virtual void lift() = 0;
    virtual bool isLocked() const = 0;
};

// The link check of the switch: "in.status?" through the command link, 0.1 s, waiting for the
// reply when replies are awaited, without reply check. A silent converter during a client's
// request sets NetworkLinkFailed and NetworkData ("Rs232 Problem") on the way.
class LinkCheck {
public:
    virtual ~LinkCheck() = default;
    virtual void checkLink() = 0;
};

// The page buttons of the main window.
class PageSwitch {
public:
    virtual ~PageSwitch() = default;
    virtual void cmdMain_Click(int index) = 0;
};

// The saved setting files the File page's Open panel lists, in list order. Reports its own
// errors (the common error box) and returns what it listed before the failure.
class PresetListing {
public:
    virtual ~PresetListing() = default;
    virtual QStringList listedPresets() = 0;
};

// The recall of one setting file by its name, pushed to the converter afterwards; the name
// given is the one recalled, whatever the Open panel's name box holds.
class PresetRecall {
public:
    virtual ~PresetRecall() = default;
    virtual void recallSettingFile(const QString &name) = 0;
};

// "Reset!" and its twin on the Pan / Scroll page.
class ConverterReset {
public:
    virtual ~ConverterReset() = default;
    virtual void cmdReset_Click(int index) = 0;
};

// Everything together, as the main window hands it over. The recall and the reset may be
// missing from a build; a client's call that needs them then fails with a clear error.
struct NetworkHost {
    ControlModeSwitch *modes = nullptr;
    NetworkLockout *lockout = nullptr;
    LinkCheck *link = nullptr;
    PageSwitch *pages = nullptr;
    PresetListing *presets = nullptr;
    PresetRecall *recall = nullptr;
    ConverterReset *reset = nullptr;
    Dialogs *dialogs = nullptr;
    RandomSource *random = nullptr;
};

} // namespace jvane
