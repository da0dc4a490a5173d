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

// What an imported name meets in the program's table saved: the save's clash rules.
class OverwriteQuestion {
public:
    enum class Outcome {
        Add,        // no file of that name counts: a new row
        WriteOver,  // the target stands on the row to write over
        Skip,       // the operator kept the existing file
        Stop,       // a protected file: the import ends here
    };
    virtual ~OverwriteQuestion() = default;
    virtual Outcome decide(Recordset &target, const QString &name) = 0;
};

// The walk over the rows of that name, exactly compared, in the order of the target: an
// unprotected file asks "Name exists! Press OK to write over."; a protected one cannot be
// written over without its password, which the import has no place to ask for, so it says so
// and the import ends; a row of any other protection value does not count.
class ImportClashWalk : public OverwriteQuestion {
public:
    ImportClashWalk(Dialogs &dialogs, const PanelState &state) : dialogs_(dialogs), state_(state) {}
    Outcome decide(Recordset &target, const QString &name) override;

private:
    Dialogs &dialogs_;
    const PanelState &state_;
};

// The import: each chosen setting file of the import file, in order, into the program's table
// saved, stored at once, so an import that stops keeps what it stored before. The import file
// is only read. A row is copied whole or not at all; names that could not be copied are named
// in one box at the end.
class ImportRun {
public:
    ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
              ExchangeDatabase &exchange, OverwriteQuestion &clash);

    void ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen);

private:
    enum class Step { Next, Stop };
    Step importOne(const QString &importFilePath, const FileEntry &entry, Recordset &target,
                   QStringList &notCopied);

    PanelState &state_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    DataConnection &own_;
    ExchangeDatabase &exchange_;
    OverwriteQuestion &clash_;
};

} // namespace jvane
