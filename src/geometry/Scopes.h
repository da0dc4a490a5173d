#pragma once

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "geometry/GeometryState.h"

namespace jvane::geometry {

// Flags restored on every way out of an operation, error paths included.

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

// What the operator started (a click, a press, a tick of the repeat) with every bar handler it
// runs on the way. A handler's error inside an operation ends the whole operation and is its one
// box; a handler the operator moves directly shows its own. Without this a reset that runs ten
// bar handlers over an empty raster shows ten boxes, and a repeat tick one per stage.
// While an exchange waits (events are served then) no operation counts as running: a handler
// entered from the event loop meanwhile is the operator's own and must not throw into it.
class Operations {
public:
    bool running() const { return depth_ > 0; }

    // A handler's error path: to the operation around it, else the box.
    void report(ErrorReporter &box, const AppError &error) const
    {
        if (depth_ > 0)
            throw error;
        box.HandleError(error);
    }

    class Scope {
    public:
        explicit Scope(Operations &ops) : ops_(ops), saved_(ops.depth_) { ++ops_.depth_; }
        ~Scope() { ops_.depth_ = saved_; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Operations &ops_;
        int saved_;
    };

    // Around a wait that serves events.
    class Pause {
    public:
        explicit Pause(Operations &ops) : ops_(ops), saved_(ops.depth_) { ops_.depth_ = 0; }
        ~Pause() { ops_.depth_ = saved_; }
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        Operations &ops_;
        int saved_;
    };

private:
    int depth_ = 0;
};

} // namespace jvane::geometry
