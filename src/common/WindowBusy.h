#pragma once

#include <functional>

namespace jvane {

// The one place that says "the window is busy". Operations hold it as a counted lock (the
// window refuses input, the busy pointer shows), so a routine run inside a longer operation (a
// setter inside the push) never gives the window back before the outermost operation ends. A
// few callers need less or other than the counted lock: the status check tells that the
// operator's input waits for its end (holdInput), firmware and Change Version lock the window
// directly, the geometry's slow bar handlers set the pointer alone, the file panels move the
// focus only while the window takes input. The window side is injected (the main window refuses
// input and sets the pointer), so logic takes the lock without knowing widgets.
//
//     void Push::run() {
//         WindowBusy::Hold busy(windowBusy_);   // locked, busy pointer
//         ...                                   // errors included: released on the way out
//     }
class WindowBusy {
public:
    // How the window is switched. Every part may be left out: what is not given is only
    // remembered, so a rig without a window still answers what it was told last.
    struct Window {
        // Refuses (true) or takes (false) the operator's input.
        std::function<void(bool locked)> lockInput;
        // The mouse pointer alone: busy or normal.
        std::function<void(bool busy)> setPointer;
        std::function<bool()> inputLocked;
        std::function<bool()> pointerBusy;
        // Keeps (true) the operator's input for when the hold ends (false).
        std::function<void(bool held)> holdInput = {};
        // Drops what is being kept.
        std::function<void()> dropHeldInput = {};
        // Refuses (true) the operator's input outright, also what comes while the handling of
        // the operator's own input runs (a lock taken directly: firmware, Change Version).
        std::function<void(bool refused)> refuseOutright = {};
    };

    // apply(true): window locked, busy pointer; apply(false): free, normal pointer.
    explicit WindowBusy(std::function<void(bool busy)> apply = {}) { window_.lockInput = std::move(apply); }
    explicit WindowBusy(Window window) : window_(std::move(window)) {}
    WindowBusy(const WindowBusy &) = delete;
    WindowBusy &operator=(const WindowBusy &) = delete;

    // An operation holds the window.
    bool isBusy() const { return depth_ > 0; }
    int depth() const { return depth_; }

    class Hold {
    public:
        explicit Hold(WindowBusy &lock) : lock_(lock) { lock_.enter(); }
        ~Hold() { release(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // Ends the hold before the scope does (the focus can move only once the window takes
        // input again).
        void release()
        {
            if (held_) {
                held_ = false;
                lock_.leave();
            }
        }

    private:
        WindowBusy &lock_;
        bool held_ = true;
    };

    // The window locked or freed at once (firmware, Change Version). Only the last hold frees
    // it: while an operation holds the window, it stays locked until that ends. Nothing the
    // operator does meanwhile is kept for later, not even what comes behind the click that
    // began it.
    void lockInput(bool locked)
    {
        if (window_.refuseOutright)
            window_.refuseOutright(locked);
        lock(locked);
    }
    // The status check: what the operator types or clicks meanwhile is handled when it ends,
    // unless it ended in a box, a page switch, a push or a reset (dropHeldInput). Inside an
    // operation the operation's refusal goes first.
    void holdInput(bool held)
    {
        heldSeen_ = held;
        if (window_.holdInput)
            window_.holdInput(held);
    }
    void dropHeldInput()
    {
        if (window_.dropHeldInput)
            window_.dropHeldInput();
    }
    // Locks the window with the busy pointer, or frees it only when no operation holds it (an
    // error box inside an operation leaves the window locked until that ends).
    void setBusyUnlessHeld(bool busy)
    {
        if (busy || !isBusy())
            set(busy);
    }
    bool takesInput() const { return !(window_.inputLocked ? window_.inputLocked() : lockedSeen_ || heldSeen_); }

    void setPointer(bool busy)
    {
        pointerSeen_ = busy;
        if (window_.setPointer)
            window_.setPointer(busy);
    }
    bool pointerBusy() const { return window_.pointerBusy ? window_.pointerBusy() : pointerSeen_; }

    // The busy pointer alone while it lives, then back to what it was.
    class PointerScope {
    public:
        explicit PointerScope(WindowBusy &lock) : lock_(lock), saved_(lock.pointerBusy()) { lock_.setPointer(true); }
        ~PointerScope() { lock_.setPointer(saved_); }
        PointerScope(const PointerScope &) = delete;
        PointerScope &operator=(const PointerScope &) = delete;

    private:
        WindowBusy &lock_;
        bool saved_;
    };

private:
    void enter()
    {
        ++depth_;
        try {
            set(true);
        } catch (...) {
            // No hold came about: the count stays as it was.
            --depth_;
            throw;
        }
    }
    void leave()
    {
        --depth_;
        // An inner routine that gave the window back directly is overruled while an outer
        // operation still runs.
        set(depth_ > 0);
    }
    void lock(bool locked)
    {
        if (!locked && isBusy())
            return;
        lockedSeen_ = locked;
        if (window_.lockInput)
            window_.lockInput(locked);
    }
    void set(bool busy)
    {
        lock(busy);
        setPointer(busy);
    }

    Window window_;
    int depth_ = 0;
    bool lockedSeen_ = false;
    bool heldSeen_ = false;
    bool pointerSeen_ = false;
};

} // namespace jvane
