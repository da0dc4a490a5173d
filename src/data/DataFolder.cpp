/*
 * Chooses the folder for the database, exchange file and error log, builds their paths, and
 * creates new files that only their owner may use.
 */
#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace jvane {

QString dataFolder()
{
    QString folder = qEnvironmentVariable("JVANE_DATA_DIR");
    if (folder.isEmpty()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        // An empty or unwritable program folder falls back to the per-user data location.
        if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
            folder = programFolder;
        else
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QString databasePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Preset3.db"));
}

QString exchangeDatabasePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Preset3_EXIM.db"));
}

QString logFilePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("LogFile.txt"));
}

void createOwnerOnly(const QString &path)
{
    QFile file(path);
    // NewOnly makes open fail on an existing file, so only a newly created file gets the
    // owner-only mode.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        file.close();
}

} // namespace jvane
