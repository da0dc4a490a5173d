/*
 * Waits in local event loops: one quits when the port signals readyRead, and one is passed in by
 * pointer.
 */
#include "link/ReplyWait.h"

#include "common/Clock.h"

namespace jvane {

void ReplyWait::untilReadyRead(QIODevice &port)
{
    QEventLoop loop;
    QObject::connect(&port, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents); // caught
}

void ReplyWait::again(QEventLoop *waiter)
{
    waiter->exec(); // caught
}

} // namespace jvane
