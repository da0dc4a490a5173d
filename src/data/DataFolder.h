#pragma once

#include <QString>

namespace jvane {

// Where the preset database, the exchange file and the error log live: JVANE_DATA_DIR when it
// is set, else the program's own folder when it can be written, else the per-user data folder.
// The folder is created when missing.
QString dataFolder();

QString databasePath();          // "Preset3.db"
QString exchangeDatabasePath();  // "Preset3_EXIM.db"
QString logFilePath();           // "LogFile.txt"

} // namespace jvane
