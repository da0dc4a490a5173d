/*
 * Turns a failed serial open into an AppError whose text names the port, the device and the cause.
 * diagnosePortFault finds the cause from the device path in a fixed order: existence first, then
 * read-write access, then the driver's refusal. portOpenError maps each cause to its error number
 * and message.
 */
#include "link/PortOpenError.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace jvane {

namespace {

// Whether the program (with its effective user and groups) may read and write the device.
bool mayReadAndWrite(const QString &device)
{
#ifdef Q_OS_UNIX
    // AT_EACCESS checks with the effective user and groups, which is what an open by this process
    // is judged by.
    return ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(device).isReadable() && QFileInfo(device).isWritable();
#endif
}

} // namespace

AppError portOpenError(int port, const QString &device, PortFault fault, const QString &detail)
{
    // Each message continues straight after "which ", giving for example "Com 2 is /dev/ttyS1,
    // which does not exist".
    const QString which = QStringLiteral("Com %1 is %2, which ").arg(port).arg(device);
    const QString source = QStringLiteral("MSComm");
    switch (fault) {
    case PortFault::Missing:
        return AppError(errc::PortNotFound,
                        QStringLiteral("Invalid port number: %1does not exist (set JVANE_COM%2)").arg(which).arg(port),
                        source);
    case PortFault::InUse:
        return AppError(errc::PortAlreadyOpen,
                        QStringLiteral("Port already open: %1another program is using").arg(which), source);
    case PortFault::NoPermission: {
        const QString group = QFileInfo(device).group();
        // The hint is added only when the file reports a group, so no empty group name is shown.
        const QString hint = group.isEmpty() ? QString() : QStringLiteral("; the device belongs to group %1").arg(group);
        return AppError(errc::PortAlreadyOpen,
                        QStringLiteral("Port not available: %1this user may not open (no permission%2)").arg(which, hint),
                        source);
    }
    case PortFault::Other:
        break;
    }
    // Other, and any value the switch does not name, falls here with the system's own words as the
    // cause.
    return AppError(errc::PortAlreadyOpen,
                    QStringLiteral("Port not available: %1could not be opened (%2)").arg(which, detail), source);
}

PortFault diagnosePortFault(const QString &device, bool refused)
{
    if (!QFileInfo::exists(device))
        return PortFault::Missing;
    if (!mayReadAndWrite(device))
        return PortFault::NoPermission;
    // Allowed to open it, yet refused: someone else holds it (its lock or an exclusive open).
    return refused ? PortFault::InUse : PortFault::Other;
}

} // namespace jvane
