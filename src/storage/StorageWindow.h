#pragma once

#include <QString>

namespace jvane {

// What the setting-file operations need of the main window.
class StorageWindow {
public:
    virtual ~StorageWindow() = default;
    // Disables the main window with the busy pointer (true), or gives both back (false).
    virtual void setBusy(bool busy) = 0;
    // The panels move the focus only while the window takes input.
    virtual bool isWindowEnabled() const = 0;
    // The status panel names the file just recalled or saved, in the scheme's marking colour.
    virtual void showFileStatus(const QString &name) = 0;
};

// The window busy for as long as the object lives, or until release().
class StorageBusy {
public:
    explicit StorageBusy(StorageWindow &window) : window_(window) { window_.setBusy(true); }
    ~StorageBusy() { release(); }
    StorageBusy(const StorageBusy &) = delete;
    StorageBusy &operator=(const StorageBusy &) = delete;

    void release()
    {
        if (held_) {
            held_ = false;
            window_.setBusy(false);
        }
    }

private:
    StorageWindow &window_;
    bool held_ = true;
};

} // namespace jvane
