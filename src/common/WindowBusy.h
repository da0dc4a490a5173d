#pragma once

#include <functional>

namespace jvane {

// The one place that says "the window is busy". Operations hold it as a counted lock (the
// window refuses input, the busy pointer shows), so a routine run inside a longer operation (a
// setter inside the push) never gives the window back before the outermost operation ends. There
// is one count: firmware and Change Version lock the window directly, and no hold's end frees a
// window they locked.
//
// Two kinds of hold. A handler begun by the operator (one setting, one command block) lets what
// the operator does meanwhile wait and act after it, in the order made. A long operation (the
// push, a recall, the read-back, a reset, import, export, download, Change Version) refuses it
// outright, also what came behind the click that began it: nothing of it acts later.
//
// The status check tells that the operator's input waits for its end (holdInput), the geometry's
// slow bar handlers set the pointer alone, the file panels move the focus only while the window
// takes input. The window side is injected (the main window refuses input and sets the pointer),
// so logic takes the lock without knowing widgets.
//
//     void Push::run() {
//         WindowBusy::LongHold busy(windowBusy_);   // locked, busy pointer, input refused
//         ...                                       // errors included: released on the way out
//     }
class WindowBusy {
public:
    // How the window is switched. Every part may be left out: what is not given is only
    // remembered, so a rig without a window still answers what it was told last.
    struct Window {
        // Refuses (true) or takes (false) the operator's input: the window's own switch, which
        // the lock sets as its count says (callers lock through a hold or lockDirectly).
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
        // the operator's own input runs (a long operation); false refuses what is still waiting,
        // then lets input wait again behind the operator's handlers.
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

    // Whether input made under a hold waits for it or is refused.
    enum class Refusal { WaitsBehind, Outright };

    class Hold {
    public:
        explicit Hold(WindowBusy &lock, Refusal refusal = Refusal::WaitsBehind)
            : lock_(lock), outright_(refusal == Refusal::Outright)
        {
            lock_.enter(outright_, true);
        }
        ~Hold() { release(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // Ends the hold before the scope does (the focus can move only once the window takes
        // input again).
        void release()
        {
            if (held_) {
                held_ = false;
                lock_.leave(outright_, true);
            }
        }

    private:
        WindowBusy &lock_;
        bool outright_;
        bool held_ = true;
    };

    // A long operation's hold: what the operator does meanwhile is refused.
    class LongHold : public Hold {
    public:
        explicit LongHold(WindowBusy &lock) : Hold(lock, Refusal::Outright) {}
    };

    // The window locked (true) or freed (false) at once, not by a scope (firmware, Change
    // Version: the lock outlives the click that took it), as a long operation's hold: counted
    // with the holds, so only the last of them frees the window. A free without a lock does
    // nothing.
    void lockDirectly(bool locked)
    {
        if (locked) {
            enter(true, false);
            ++direct_;
        } else if (direct_ > 0) {
            --direct_;
            leave(true, false);
        }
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

    // The pointer alone while it lives, then back to what it was: busy for a slow step outside
    // any hold, or normal while the operator chooses a file or reads a box inside an operation
    // (the window stays locked; the panel waits for the operator, not for its work).
    class PointerScope {
    public:
        explicit PointerScope(WindowBusy &lock, bool busy = true) : lock_(lock), saved_(lock.pointerBusy())
        {
            lock_.setPointer(busy);
        }
        ~PointerScope() { lock_.setPointer(saved_); }
        PointerScope(const PointerScope &) = delete;
        PointerScope &operator=(const PointerScope &) = delete;

    private:
        WindowBusy &lock_;
        bool saved_;
    };

private:
    // A direct lock leaves the pointer to its owner (the download shows its own).
    void enter(bool outright, bool pointer)
    {
        ++depth_;
        try {
            if (outright && outright_++ == 0 && window_.refuseOutright)
                window_.refuseOutright(true);
            lock(true);
            if (pointer)
                setPointer(true);
        } catch (...) {
            // No hold came about: the counts stay as they were.
            --depth_;
            if (outright && --outright_ == 0 && window_.refuseOutright)
                window_.refuseOutright(false);
            throw;
        }
    }
    void leave(bool outright, bool pointer)
    {
        --depth_;
        // What the operator did under the long operation meets the refusal before the window
        // can take it.
        if (outright && --outright_ == 0 && window_.refuseOutright)
            window_.refuseOutright(false);
        // An inner routine that gave the window back directly is overruled while an outer
        // operation still runs.
        lock(depth_ > 0);
        if (pointer)
            setPointer(depth_ > direct_);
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
    // Every hold and direct lock; the long operations' among them; the direct locks among those.
    int depth_ = 0;
    int outright_ = 0;
    int direct_ = 0;
    bool lockedSeen_ = false;
    bool heldSeen_ = false;
    bool pointerSeen_ = false;
};

} // namespace jvane
