/*
 * Builds the data layer's AppError values, each with a fixed number, text and source ("SQLite" for
 * what the database refused, "Recordset" for misuse of a detached set). It also recognizes two
 * driver errors by their text. notDoneBecause rewrites only those two, a held file or a full disk,
 * into a sentence for the operator.
 */
#include "data/DataErrors.h"

#include <QSqlError>

namespace jvane {

namespace {
const QString kSource = QStringLiteral("SQLite");
const QString kRecordsetSource = QStringLiteral("Recordset");
} // namespace

AppError driverError(const QSqlError &error)
{
    // The database's own text comes first, then the driver's, then a fixed sentence, so the
    // description is never empty.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = QStringLiteral("The database did not accept the operation");
    return {dataerr::DriverError, text, kSource};
}

AppError noCurrentRecord()
{
    return {dataerr::NoCurrentRecord,
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                           "Requested operation requires a current record."),
            kRecordsetSource};
}

// The field name goes into the text as given: "Zoom_X" ends the message with "ordinal (Zoom_X)."
AppError itemNotFound(const QString &fieldName)
{
    return {dataerr::ItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name or ordinal (%1).")
                .arg(fieldName),
            kRecordsetSource};
}

AppError notUpdatable()
{
    return {dataerr::NotUpdatable,
            QStringLiteral("Current Recordset does not support updating. This may be a limitation "
                           "of the provider, or of the selected locktype."),
            kRecordsetSource};
}

AppError rowNotFound(const QString &table)
{
    return {dataerr::RowNotFound,
            QStringLiteral("Row cannot be located for updating in table %1. Some values may have "
                           "been changed since it was last read.")
                .arg(table),
            kSource};
}

bool isDiskFull(qint32 number, const QString &description)
{
    // SQLite's own words for SQLITE_FULL.
    return number == dataerr::DriverError && description.startsWith(QLatin1String("database or disk is full"));
}

bool isDatabaseLocked(qint32 number, const QString &description)
{
    // SQLite's own words for SQLITE_BUSY.
    return number == dataerr::DriverError && description.startsWith(QLatin1String("database is locked"));
}

AppError notDoneBecause(const AppError &error, const QString &notDone)
{
    // Only a held file or a full disk is reworded, and the number and source are kept. Because the
    // new text starts with notDone, isDatabaseLocked and isDiskFull no longer match the result.
    QString why;
    if (isDatabaseLocked(error.number(), error.description()))
        why = QStringLiteral("another program holds the database");
    else if (isDiskFull(error.number(), error.description()))
        why = QStringLiteral("the disk is full");
    else
        return error;
    return {error.number(), QStringLiteral("%1: %2 (%3).").arg(notDone, why, error.description()), error.source()};
}

} // namespace jvane
