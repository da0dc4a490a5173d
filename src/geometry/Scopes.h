#pragma once

#include "common/PanelState.h"
#include "geometry/GeometryHost.h"
#include "geometry/GeometryState.h"

namespace jvane::geometry {

// Flags and the busy window, restored on every way out of an operation, error paths included.

// The batch flag for the operation's duration; it gets back the value it had, so a batch run
// inside another one (the fit change inside a format click) leaves the outer batch set.
class BatchScope {
public:
    explicit BatchScope(PanelState &state) : state_(state), saved_(state.BatchUpdate) { state_.BatchUpdate = 1; }
    ~BatchScope() { state_.BatchUpdate = saved_; }
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;

private:
    PanelState &state_;
    int saved_;
};

// The main window disabled with the busy pointer. The window comes back only when the
// outermost holder ends; the routines a batch owner runs (Release::OutsideBatchOnly) also
// leave it to the batch's owner while the batch flag is set.
class WindowBusyScope {
public:
    enum class Release { Always, OutsideBatchOnly };

    WindowBusyScope(GeometryHost &host, int &holders, const PanelState &state, Release release = Release::Always)
        : host_(host), holders_(holders), state_(state), release_(release)
    {
        ++holders_;
        host_.setWindowBusy(true);
    }
    ~WindowBusyScope()
    {
        --holders_;
        if (holders_ == 0 && (release_ == Release::Always || state_.BatchUpdate == 0))
            host_.setWindowBusy(false);
    }
    WindowBusyScope(const WindowBusyScope &) = delete;
    WindowBusyScope &operator=(const WindowBusyScope &) = delete;

private:
    GeometryHost &host_;
    int &holders_;
    const PanelState &state_;
    Release release_;
};

// The busy pointer alone, back to what it was.
class PointerScope {
public:
    explicit PointerScope(GeometryHost &host) : host_(host), saved_(host.busyPointer()) { host_.setBusyPointer(true); }
    ~PointerScope() { host_.setBusyPointer(saved_); }
    PointerScope(const PointerScope &) = delete;
    PointerScope &operator=(const PointerScope &) = delete;

private:
    GeometryHost &host_;
    bool saved_;
};

// The pan bars' handlers stand aside while the side switch re-ranges them.
class IgnoreScrollScope {
public:
    explicit IgnoreScrollScope(GeometryState &geo) : geo_(geo) { geo_.IgnoreScroll = 1; }
    ~IgnoreScrollScope() { geo_.IgnoreScroll = 0; }
    IgnoreScrollScope(const IgnoreScrollScope &) = delete;
    IgnoreScrollScope &operator=(const IgnoreScrollScope &) = delete;

private:
    GeometryState &geo_;
};

} // namespace jvane::geometry
