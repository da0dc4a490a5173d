#pragma once

#include "common/WindowBusy.h"

namespace jvane {

// The normal pointer while the operator chooses a file inside an operation (the import's open
// dialog, the export's save dialog and their questions): the panel is waiting, not working. The
// window stays locked; the busy pointer comes back for the rows read or written after it.
class FileDialogPointer {
public:
    // `window` may be null (a run with no window behind it): then nothing changes.
    explicit FileDialogPointer(WindowBusy *window) : window_(window), saved_(window && window->pointerBusy())
    {
        if (window_)
            window_->setPointer(false);
    }
    ~FileDialogPointer()
    {
        if (window_)
            window_->setPointer(saved_);
    }
    FileDialogPointer(const FileDialogPointer &) = delete;
    FileDialogPointer &operator=(const FileDialogPointer &) = delete;

private:
    WindowBusy *window_;
    bool saved_;
};

} // namespace jvane
