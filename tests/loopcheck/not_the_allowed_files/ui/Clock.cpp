/*
 * Waits in a local loop quit by a timer; 0.25 seconds becomes 250 ms.
 */
#include "ui/Clock.h"

namespace jvane {

void WidgetClock::wait(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec(waitFlags()); // caught
}

} // namespace jvane
