#include "shell/GeometryWindowHost.h"

#include "link/CommPort.h"
#include "link/DeviceLink.h"
#include "ui/BusyPointer.h"

namespace jvane {

GeometryWindowHost::GeometryWindowHost(DeviceLink &link, CommPort &port, ErrorReporter &errors,
                                       std::function<void(bool)> setWindowEnabled)
    : link_(link), port_(port), errors_(errors), setWindowEnabled_(std::move(setWindowEnabled))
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

void GeometryWindowHost::setWindowBusy(bool busy)
{
    setWindowEnabled_(!busy);
}

void GeometryWindowHost::setBusyPointer(bool busy)
{
    BusyPointer::set(busy);
}

bool GeometryWindowHost::busyPointer() const
{
    return BusyPointer::isBusy();
}

void GeometryWindowHost::syncAspectSliders()
{
    if (aspectSync_)
        aspectSync_();
}

void GeometryWindowHost::HandleError(const AppError &error)
{
    errors_.HandleError(error);
}

} // namespace jvane
