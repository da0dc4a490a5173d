#pragma once

#include "common/AppError.h"

#include <QtGlobal>

#include <exception>
#include <functional>
#include <utility>

namespace jvane {

// Every slot and event handler runs through guarded(): an error never crosses an event loop.
// The handler's own error path decides what the operator sees (usually the common error box).
using ErrorPath = std::function<void(const AppError &)>;

template <typename Body>
bool guarded(Body &&body, const ErrorPath &onError)
{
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
