#pragma once

#include <QString>

namespace jvane::test {

// The text of the link's time-out box (Yes retries, No goes on without the converter, Cancel
// ends the program), as the operator reads it.
inline const QString TimeoutBoxText = QStringLiteral(
    "Communication problem: Check Source video or Power/Remote cables!\r\n"
    "Or Recycle Power to the Device\r\n"
    "\r\n"
    "Press Yes:         Retry. \r\n"
    "Press No:          Proceed loading the software\r\n"
    "without controlling the device.      \r\n"
    "Press Cancel:    Exit the program.");

// The common error box of an action that a database held by another program stopped.
inline QString heldDatabaseBoxText(const QString &notDone)
{
    return QStringLiteral("Error: %1: another program holds the database (database is locked).\rSource:SQLite")
        .arg(notDone);
}

} // namespace jvane::test
