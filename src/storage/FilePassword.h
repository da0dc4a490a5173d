#pragma once

#include <QString>
#include <QVariant>

namespace jvane {

class DataConnection;
class Recordset;

// A setting file's password as the save, the delete and the import check and store it. Older
// databases and exchange files hold passwords as typed; none is kept that way any longer than
// the program must: a typed password that matches one is stored hashed at once, and an imported
// one is stored hashed.
class FilePassword {
public:
    // Whether `typed` matches the Password of the current row of `row`. A match of a value
    // stored as typed writes the hashed form into the row and stores it before returning.
    static bool matches(const QString &typed, Recordset &row, DataConnection &data);

    // What an imported Password is stored as: a value kept as typed is hashed; the hashed form
    // and an empty value stay as they are.
    static QVariant storedForm(const QVariant &password);
};

} // namespace jvane
