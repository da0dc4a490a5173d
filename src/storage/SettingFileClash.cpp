/*
 * Classifies what a setting file stored under a name would meet: find walks the rows of that exact
 * name, and of reads each one's password_protect and Password cells.
 */
#include "storage/SettingFileClash.h"

#include "common/MendedValues.h"
#include "data/Recordset.h"

#include <QVariant>

namespace jvane {

QString settingFileNotDone(const QString &name, const QString &done)
{
    // A client may send a name of any length: it is shown shortened.
    return QStringLiteral("The setting file %1 was not %2").arg(MendedValues::shownText(name), done);
}

int SettingFileClash::protection(const QVariant &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && (n == 0 || n == 1) && value.toDouble() == n ? n : -1;
}

SettingFileClash::Kind SettingFileClash::find(Recordset &rows, const QString &name)
{
    if (rows.RecordCount() == 0)
        return Kind::None;
    for (rows.MoveFirst(); rows.Find(QStringLiteral("Name"), name); rows.MoveNext()) {
        if (const Kind kind = of(rows); kind != Kind::None)
            return kind;
    }
    return Kind::None;
}

SettingFileClash::Kind SettingFileClash::of(const Recordset &row)
{
    switch (protection(row.value(QStringLiteral("password_protect")))) {
    case 0:
        return Kind::Unprotected;
    case 1:
        // A protected row with a null Password has nothing to check an entered password against.
        return row.isNull(QStringLiteral("Password")) ? Kind::ProtectedWithoutPassword : Kind::Protected;
    default:
        return Kind::None;
    }
}

} // namespace jvane
