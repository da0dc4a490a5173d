#pragma once

#include "common/WindowBusy.h"

namespace jvane {

// The normal pointer while the operator chooses a file or reads a box inside an operation (the
// import's open dialog, the export's save dialog and their questions, a box that ends a wait):
// the panel is waiting for the operator, not working. The window stays locked; the busy pointer
// comes back for the work after it (the rows read or written).
class NormalPointer {
public:
    // `window` may be null (a run with no window behind it): then nothing changes.
    explicit NormalPointer(WindowBusy *window) : window_(window), saved_(window && window->pointerBusy())
    {
        if (window_)
            window_->setPointer(false);
    }
    ~NormalPointer()
    {
        if (window_)
            window_->setPointer(saved_);
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    WindowBusy *window_;
    bool saved_;
};

} // namespace jvane
