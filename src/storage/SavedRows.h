#pragma once

#include "data/Recordset.h"

#include <QString>

namespace jvane {

class DataConnection;

// The queries that pick rows of table saved for a recall, a save or a delete. Names and keys
// always travel as bound values; a name matches only the same text exactly.
class SavedRows {
public:
    explicit SavedRows(DataConnection &data) : data_(data) {}

    // Every row of that name, in the order they were added.
    Recordset named(const QString &name);
    // The row listed under that key, still carrying that name; none when it has gone.
    Recordset listed(qint64 rowid, const QString &name);
    // Every row, in list order (name without regard to letter case, then the order added).
    Recordset inListOrder();
    // No row: the place to add one.
    Recordset none();

private:
    DataConnection &data_;
};

} // namespace jvane
