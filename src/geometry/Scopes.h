#pragma once

#include "geometry/GeometryHost.h"
#include "geometry/GeometryState.h"

namespace jvane::geometry {

// Flags restored on every way out of an operation, error paths included.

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
