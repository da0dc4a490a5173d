#pragma once

#include <QLocale>

namespace jvane::test {

// A German locale (decimal comma) switched on for the C library and for Qt while the object
// lives. The locale is compiled once per test program into a temporary folder, so the test does
// not depend on the machine's installed locales; active() says whether it took.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    bool active() const { return active_; }

private:
    QLocale previous_;
    bool active_ = false;
};

} // namespace jvane::test
