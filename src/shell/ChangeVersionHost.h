#pragma once

namespace jvane {

// What the Change Version function needs of the main window.
class ChangeVersionHost {
public:
    virtual ~ChangeVersionHost() = default;

    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual void setBusyPointer(bool busy) = 0;

    // Writes the configuration into Jvane_version of the model's INITIAL row held by the window
    // and updates that copy; the database gets it with the next store of the screen state.
    virtual void storeJvaneVersion(int value) = 0;
};

} // namespace jvane
