#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace jvane {

class CallBoxes;
class DeviceLink;
class Dialogs;
class RandomSource;

// What network control needs of the rest of the panel besides the link, as small interfaces: the
// main window and its subsystems implement them, the tests put fakes in their place.

// The panel locked to the three mode buttons and Exit, with "Comm. Setup" shown.
class NetworkLockout {
public:
    virtual ~NetworkLockout() = default;
    virtual void apply() = 0;
    // Does nothing unless the lock-out is in force.
    virtual void lift() = 0;
    virtual bool isLocked() const = 0;
};

// The page buttons of the main window.
class PageSwitch {
public:
    virtual ~PageSwitch() = default;
    virtual void cmdMain_Click(int index) = 0;
};

// The saved setting files the File page's Open panel lists, in list order. A list that could
// not be read is reported in the common error box and its error raised: no list at all, never
// an empty one that reads as "no files".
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

// Everything together, as the main window hands it over. The recall and the reset may be
// missing from a build; a client's call that needs them then fails with a clear error.
struct NetworkHost {
    DeviceLink *link = nullptr;
    NetworkLockout *lockout = nullptr;
    PageSwitch *pages = nullptr;
    PresetListing *presets = nullptr;
    PresetRecall *recall = nullptr;
    std::function<void()> reset;  // the converter reset (index 1)
    Dialogs *dialogs = nullptr;
    RandomSource *random = nullptr;
    // The layer under `dialogs` that keeps a call's boxes until its answer has gone out; without
    // it a box a call raises holds the call's answer until the operator closes it.
    CallBoxes *callBoxes = nullptr;
    // Runs `work` with every wait for the database that another program holds ending within
    // `seconds`; without it those waits are bounded by the database's own time-out alone.
    std::function<void(double seconds, const std::function<void()> &work)> databaseWaitsWithin;
};

} // namespace jvane
