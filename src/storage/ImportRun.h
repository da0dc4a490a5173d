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
