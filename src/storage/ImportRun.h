#pragma once

#include "storage/ExchangeDatabase.h"

#include <QList>
#include <QString>

namespace jvane {

class DataConnection;
class Dialogs;
class ErrorReporter;
class Recordset;
struct PanelState;

// The import: each chosen setting file of the import file, in order, into the program's table
// saved. The import file is only read. A name that meets a file of the same name follows the
// save's clash rules: an unprotected file is written over after OK; a protected one cannot be
// written over without its password, which the import has no place to ask for, so it says so
// and the import ends there. A row is copied whole or not at all; names that could not be
// copied are named in one box at the end.
class ImportRun {
public:
    ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
              ExchangeDatabase &exchange);

    void ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen);

    // What a name meets in the target, walking the rows of exactly that name in the target's
    // order; a row whose protection is neither 0 nor 1 does not count. For Unprotected and
    // Protected the target stands on that row.
    enum class Clash { None, Unprotected, Protected, ProtectedWithoutPassword };
    static Clash clashAt(Recordset &target, const QString &name);

private:
    enum class Step { Next, Stop };
    class Batch;
    Step importOne(const QString &importFilePath, const FileEntry &entry, Recordset &target,
                   Batch &batch, QStringList &notCopied);
    bool ask(const QString &text);
    void tell(const QString &text);

    PanelState &state_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    DataConnection &own_;
    ExchangeDatabase &exchange_;
};

} // namespace jvane
