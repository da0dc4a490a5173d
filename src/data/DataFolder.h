#pragma once

#include <QFileDevice>
#include <QString>

namespace jvane {

// Where the preset database, the exchange file and the error log live: JVANE_DATA_DIR when it
// is set, else the program's own folder when it can be written, else the per-user data folder.
// The folder is created when missing.
QString dataFolder();

QString databasePath();          // "Preset3.db"
QString exchangeDatabasePath();  // "Preset3_EXIM.db"
QString logFilePath();           // "LogFile.txt"

// Makes `path` an empty file that only its owner may read and write, unless a file is there
// already: that one keeps its mode. The databases, their exports and the error log hold the
// setting files' passwords or what went wrong with them.
void createOwnerOnly(const QString &path);
inline constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace jvane
