#pragma once

#include "common/AppError.h"

#include <QString>

namespace jvane {

// Why a serial device could not be opened, as far as the operator can act on it.
enum class PortFault { Missing, InUse, NoPermission, Other };

// The error of a failed open of port `port` (device `device`): the serial control's number
// (8002 for a device that does not exist, 8005 otherwise) with a description that names the port,
// the device and the cause, so the operator knows which setting or program to look at.
// `detail`: the system's own words, used for a cause of no known kind.
AppError portOpenError(int port, const QString &device, PortFault fault, const QString &detail = QString());

// The cause of a failed open, found from the device itself. `refused`: the driver turned the open
// down for lack of access (a lock held elsewhere, an exclusive open, or the device's permissions).
PortFault diagnosePortFault(const QString &device, bool refused);

} // namespace jvane
