#pragma once

#include "common/AppError.h"

namespace jvane::test {

// The AppError a call raises; number 0 "no error" when it raises none.
template <typename Body>
AppError errorOf(Body body)
{
    try {
        body();
    } catch (const AppError &e) {
        return e;
    }
    return AppError(0, QStringLiteral("no error"));
}

} // namespace jvane::test
