/*
 * Serves pending events partway through a send, using each spelling of processEvents: static,
 * through qApp, through the dispatcher, split over two lines and through a pointer.
 */
#include "link/Poll.h"

#include <QApplication>

namespace jvane {

void Poll::serveWhileSending()
{
    QCoreApplication::processEvents(); // caught
    qApp->processEvents(QEventLoop::AllEvents, 50); // caught
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents); // caught
    QApplication::
        processEvents(); // caught
    const auto serve = &QCoreApplication::processEvents; // caught
    serve(QEventLoop::AllEvents);
}

} // namespace jvane
