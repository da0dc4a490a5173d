/*
 * Declares a clock whose waits serve events but leave user input queued.
 */
#pragma once

#include <QEventLoop>

namespace jvane {

class RealClock {
public:
    void wait(double seconds);
    QEventLoop::ProcessEventsFlags waitFlags() const { return QEventLoop::ExcludeUserInputEvents; }
};

} // namespace jvane
