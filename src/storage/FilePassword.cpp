/*
 * Checks a typed password against a setting file row, hashing a plain stored value at its first
 * match.
 */
#include "storage/FilePassword.h"

#include "data/DataConnection.h"
#include "data/Recordset.h"
#include "storage/SettingsRecord.h"

namespace jvane {

namespace {
const QString kPassword = QStringLiteral("Password");
}

bool FilePassword::matches(const QString &typed, Recordset &row, DataConnection &data)
{
    // A null Password never matches anything typed.
    if (row.isNull(kPassword))
        return false;
    const QString stored = row.value(kPassword).toString();
    if (!SettingsRecord::passwordMatches(typed, stored))
        return false;
    // Already hashed values are left alone, so only a plain match costs a save.
    if (!SettingsRecord::isHashedPassword(stored)) {
        row.setValue(kPassword, SettingsRecord::hashPassword(typed));
        data.SaveRecordset(row);
    }
    return true;
}

} // namespace jvane
