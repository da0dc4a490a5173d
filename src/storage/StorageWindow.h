#pragma once

#include "common/WindowBusy.h"

#include <QString>

#include <optional>

namespace jvane {

// What the setting-file operations need of the main window.
class StorageWindow {
public:
    virtual ~StorageWindow() = default;
    // The counted lock that keeps the window locked against input with the busy pointer.
    virtual WindowBusy &windowBusy() = 0;
    // The panels move the focus only while the window takes input.
    virtual bool isWindowEnabled() const = 0;
    // The status panel names the file just recalled or saved, in the scheme's marking colour.
    virtual void showFileStatus(const QString &name) = 0;
};

// The window busy for as long as the object lives, or until release() (the focus can move only
// once the window takes input again).
class StorageBusy {
public:
    explicit StorageBusy(StorageWindow &window) { hold_.emplace(window.windowBusy()); }
    void release() { hold_.reset(); }

private:
    std::optional<WindowBusy::Hold> hold_;
};

} // namespace jvane
