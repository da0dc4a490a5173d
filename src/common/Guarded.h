#pragma once

#include "common/AppError.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace jvane {

// How deep the program is in work of its own: handlers entered through guarded(), the Clock's
// waits and what else marks itself (a network call being served). The one thread serves events
// inside all of these, so work that must never run inside another's (a network call that needs
// the line or the database) starts only at depth zero, with nothing of ours on the stack; a box
// is shown from a handler or a wait and so counts as part of it.
class WorkDepth {
public:
    static int current() { return depth_; }

    class Scope {
    public:
        Scope() { ++depth_; }
        ~Scope()
        {
            if (--depth_ == 0)
                notifyFree();
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // Told each time the depth comes back to zero, for the life of the listener.
    class Listener {
    public:
        explicit Listener(std::function<void()> onFree) : onFree_(std::move(onFree)) { listeners().push_back(this); }
        ~Listener() { std::erase(listeners(), this); }
        Listener(const Listener &) = delete;
        Listener &operator=(const Listener &) = delete;

    private:
        friend class WorkDepth;
        std::function<void()> onFree_;
    };

private:
    static std::vector<Listener *> &listeners()
    {
        static std::vector<Listener *> all;
        return all;
    }
    static void notifyFree()
    {
        // A copy: a listener may go while the others are told.
        const std::vector<Listener *> told = listeners();
        for (Listener *l : told)
            if (std::find(listeners().begin(), listeners().end(), l) != listeners().end() && l->onFree_)
                l->onFree_();
    }
    static inline int depth_ = 0;
};

// Every slot and event handler runs through guarded(): an error never crosses an event loop.
// The handler's own error path decides what the operator sees (usually the common error box).
using ErrorPath = std::function<void(const AppError &)>;

template <typename Body>
bool guarded(Body &&body, const ErrorPath &onError)
{
    const WorkDepth::Scope inHandler;
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const AppError &e) {
        if (onError)
            onError(e);
    } catch (const std::exception &e) {
        if (onError)
            onError(AppError(errc::Internal, QString::fromLocal8Bit(e.what()),
                             QStringLiteral("Internal error")));
    }
    return false;
}

} // namespace jvane
