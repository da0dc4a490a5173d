#pragma once

#include "storage/ExchangeDatabase.h"

#include <QList>
#include <QString>

#include <functional>

namespace jvane {

class Clock;
class DataConnection;
class Dialogs;
class ErrorReporter;
class Recordset;
struct PanelState;

// The import: each chosen setting file of the import file, in order, into the program's table
// saved. The import file is only read. A name that meets a file of the same name follows the
// save's clash rules: an unprotected file is written over after OK; a protected one only with
// its password, asked for in a box whose Cancel ends the import there. A row is copied whole or
// not at all; the names that were not imported are named in one box at the end, which for a
// failure that stopped the import (the database held beyond the wait, a refused write, an import
// file that cannot be read) is the failure's own box. Rows reach the
// file in batches a few times a second (ImportBatch), so an import that stops part-way keeps
// what it stored and the window repaints while it runs.
class ImportRun {
public:
    ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
              ExchangeDatabase &exchange, Clock &clock);

    // False when a failure stopped the import (said in its box): the wizard then stays as it
    // is, so the operator can try again once the cause has gone.
    bool ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen);

    // Told after each row has joined the batch, before it is written.
    void setRowStored(std::function<void(const QString &name)> told) { rowStored_ = std::move(told); }
    // Told before a box asks about chosen name `index`, so the list can show which one it is.
    void setAsking(std::function<void(int index)> told) { asking_ = std::move(told); }

private:
    enum class Step { Next, Stop };
    // What became of one chosen name; Pending ones were never reached, Lost ones were decided
    // but never reached the file.
    enum class Outcome { Pending, Stored, Kept, NotCopied, Lost };
    class OwnFiles;
    class Sources;
    struct Run;

    Step importOne(Run &run, int index, const FileEntry &entry, Outcome &outcome);
    bool passwordGiven(Run &run, const QString &name, Recordset &row);
    bool ask(Run &run, const QString &text);
    void tell(Run &run, const QString &text);

    PanelState &state_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    DataConnection &own_;
    ExchangeDatabase &exchange_;
    Clock &clock_;
    std::function<void(const QString &)> rowStored_;
    std::function<void(int)> asking_;
};

} // namespace jvane
