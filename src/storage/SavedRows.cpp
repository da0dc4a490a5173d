/*
 * Builds the recordsets that pick rows of table saved from fixed queries, binding every name and
 * key as a value.
 */
#include "storage/SavedRows.h"

#include "data/DataConnection.h"

namespace jvane {

Recordset SavedRows::named(const QString &name)
{
    return data_.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ? ORDER BY rowid"), {name});
}

Recordset SavedRows::listed(qint64 rowid, const QString &name)
{
    // IFNULL lets a row with no name match the empty name it is listed under.
    return data_.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE rowid = ? AND IFNULL(Name, '') = ?"),
                              {rowid, name});
}

Recordset SavedRows::inListOrder()
{
    return data_.GetRecordset(QStringLiteral("SELECT * FROM saved ORDER BY Name COLLATE NOCASE, rowid"));
}

Recordset SavedRows::none()
{
    return data_.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE 0 = 1"));
}

} // namespace jvane
