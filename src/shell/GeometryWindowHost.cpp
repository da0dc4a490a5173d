#include "shell/GeometryWindowHost.h"

#include "link/CommPort.h"
#include "link/DeviceLink.h"
#include "ui/BusyPointer.h"

namespace jvane {

GeometryWindowHost::GeometryWindowHost(DeviceLink &link, CommPort &port, ErrorReporter &errors,
                                       WindowBusy &windowBusy)
    : link_(link), port_(port), errors_(errors), windowBusy_(windowBusy)
{
}

void GeometryWindowHost::SendCommand(double delay, int awaitReplies)
{
    // No geometry setting judges the converter's reply.
    link_.SendCommand(delay, awaitReplies, 0);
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
