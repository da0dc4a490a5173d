#pragma once

#include "common/Terminator.h"

namespace jvane::test {

// Thrown instead of ending the process; deliberately not a std::exception, so that no error
// trap of the program swallows it.
struct TerminateRequested {
    int exitCode;
};

class TestTerminator : public Terminator {
public:
    [[noreturn]] void terminate(int exitCode = 0) override
    {
        ++calls;
        runCleanups();
        throw TerminateRequested{exitCode};
    }
    int calls = 0;
};

} // namespace jvane::test
