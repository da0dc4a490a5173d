#pragma once

#include "shell/ChangeVersionHost.h"

namespace jvane {

class ScreenState;

// The Change Version host in the program: the new configuration goes into the model's open
// INITIAL row (stored with the next Save_Screen); the main window's lock.
class ChangeVersionScreenHost : public ChangeVersionHost {
public:
    ChangeVersionScreenHost(ScreenState &screen, WindowBusy &window) : screen_(screen), window_(window) {}

    WindowBusy &windowBusy() override { return window_; }
    void storeJvaneVersion(int value) override;

private:
    ScreenState &screen_;
    WindowBusy &window_;
};

} // namespace jvane
