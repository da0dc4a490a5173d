#pragma once

#include "shell/ChangeVersionHost.h"

#include <functional>

namespace jvane {

class ScreenState;

// The Change Version host in the program: the new configuration goes into the model's open
// INITIAL row (stored with the next Save_Screen); the window and the pointer as the main
// window supplies them.
class ChangeVersionScreenHost : public ChangeVersionHost {
public:
    ChangeVersionScreenHost(ScreenState &screen, std::function<void(bool)> setMainWindowEnabled,
                            std::function<void(bool)> setBusyPointer);

    void setMainWindowEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    void storeJvaneVersion(int value) override;

private:
    ScreenState &screen_;
    std::function<void(bool)> setMainWindowEnabled_;
    std::function<void(bool)> setBusyPointer_;
};

} // namespace jvane
