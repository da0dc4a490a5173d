#pragma once

#include <QString>

namespace jvane {

class DataConnection;
class Recordset;

// A setting file's password as the save, the delete and the import check it. Older databases
// and exchange files hold passwords as typed; such a value is hashed the first time a typed
// password matches it. An import carries every stored value as it stands (hashing there would
// cost a key derivation for each row), so this is the one place a plain value becomes hashed.
class FilePassword {
public:
    // Whether `typed` matches the Password of the current row of `row`. A match of a value
    // stored as typed writes the hashed form into the row and stores it before returning.
    static bool matches(const QString &typed, Recordset &row, DataConnection &data);
};

} // namespace jvane
