/*
 * Pauses for the given seconds in a local loop that a one-shot timer quits.
 */
#include "common/Clock.h"

namespace jvane {

void RealClock::wait(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec(waitFlags());
}

} // namespace jvane
