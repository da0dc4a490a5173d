#pragma once

#include <functional>
#include <vector>

namespace jvane {

// "End the program at once": closes what must be closed (the port, the database) and ends the
// process without unwinding the event loops it stands in. Tests replace it with one that
// records the call and unwinds the stack instead.
class Terminator {
public:
    virtual ~Terminator() = default;

    // Run on termination, newest first.
    void addCleanup(std::function<void()> step) { cleanups_.push_back(std::move(step)); }

    [[noreturn]] virtual void terminate(int exitCode = 0);

protected:
    void runCleanups();

private:
    std::vector<std::function<void()>> cleanups_;
};

} // namespace jvane
