/*
 * Tracks the busy pointer in one process-wide flag, pushing or popping Qt's override cursor only
 * when the setting changes.
 */
#include "ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace jvane {

namespace {
bool busyNow = false;
}

void BusyPointer::set(bool busy)
{
    if (busy == busyNow)
        return;
    busyNow = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool BusyPointer::isBusy()
{
    return busyNow;
}

} // namespace jvane
