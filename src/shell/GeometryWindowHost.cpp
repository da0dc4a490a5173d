/*
 * Adapts the main window's port, error reporter and window lock to the geometry host interface.
 * Each method forwards to one of them, and the pointer calls go to the process-wide BusyPointer.
 */
#include "shell/GeometryWindowHost.h"

#include "link/CommPort.h"
#include "ui/BusyPointer.h"

namespace jvane {

GeometryWindowHost::GeometryWindowHost(CommPort &port, ErrorReporter &errors, WindowBusy &windowBusy)
    : port_(port), errors_(errors), windowBusy_(windowBusy)
{
}

bool GeometryWindowHost::portOpen() const
{
    return port_.portOpen();
}

void GeometryWindowHost::setBusyPointer(bool busy)
{
    BusyPointer::set(busy);
}

bool GeometryWindowHost::busyPointer() const
{
    return BusyPointer::isBusy();
}

void GeometryWindowHost::HandleError(const AppError &error)
{
    errors_.HandleError(error);
}

} // namespace jvane
