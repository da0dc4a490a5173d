#pragma once

#include <functional>

namespace jvane {

// The main window locked against input, with the busy pointer, while any operation holds it: a
// counted lock, so a routine run inside a longer operation (a setter inside the push) never
// gives the window back before the outermost operation ends. The window side is injected (the
// main window refuses input and sets the pointer), so logic takes the lock without knowing
// widgets.
//
//     void Push::run() {
//         WindowBusy::Hold busy(windowBusy_);   // locked, busy pointer
//         ...                                   // errors included: released on the way out
//     }
class WindowBusy {
public:
    // apply(true): window locked, busy pointer; apply(false): free, normal pointer.
    explicit WindowBusy(std::function<void(bool busy)> apply = {}) : apply_(std::move(apply)) {}
    WindowBusy(const WindowBusy &) = delete;
    WindowBusy &operator=(const WindowBusy &) = delete;

    void setApply(std::function<void(bool busy)> apply) { apply_ = std::move(apply); }
    bool isBusy() const { return depth_ > 0; }
    int depth() const { return depth_; }

    class Hold {
    public:
        explicit Hold(WindowBusy &lock) : lock_(lock) { lock_.enter(); }
        ~Hold() { lock_.leave(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        WindowBusy &lock_;
    };

private:
    void enter()
    {
        ++depth_;
        set(true);
    }
    void leave()
    {
        --depth_;
        // An inner routine that gave the window back directly is overruled while an outer
        // operation still runs.
        set(depth_ > 0);
    }
    void set(bool busy)
    {
        if (apply_)
            apply_(busy);
    }

    std::function<void(bool)> apply_;
    int depth_ = 0;
};

} // namespace jvane
