#pragma once

namespace jvane {

class WindowBusy;

// What the Change Version function needs of the main window.
class ChangeVersionHost {
public:
    virtual ~ChangeVersionHost() = default;

    // The main window's lock, taken directly while the new configuration is checked and stored.
    virtual WindowBusy &windowBusy() = 0;

    // Writes the configuration into Jvane_version of the model's INITIAL row held by the window
    // and updates that copy; the database gets it with the next store of the screen state.
    virtual void storeJvaneVersion(int value) = 0;
};

} // namespace jvane
