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
struct PanelState;

// The export: the chosen setting files are copied into the export file beside the databases
// (emptied first), and a copy of that file is put where the operator says. The copy is built
// as a temporary file in the target's folder and renamed over the target only when complete,
// so a failure never costs an existing file there.
class ExportRun {
public:
    // Renames `from` over `to`, replacing it; raises on failure.
    using Rename = std::function<void(const QString &from, const QString &to)>;

    ExportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
              ExchangeDatabase &exchange, Clock &clock);

    // The chosen names in order. Returns false when it failed (shown in the common error box,
    // which names the file and why): the wizard then stays as it is, the names chosen, for
    // another try. Names that could not be copied are named in one box at the end; the others
    // are exported.
    bool run(const QList<FileEntry> &chosen);

    // The save dialog, the replace question and the file step; reports its own errors. False
    // when it failed; Cancel in the save dialog is no failure.
    bool ExportPresetFile(const QString &firstName);

    const QString &ExportFilePath() const { return exportFilePath_; }

    // What the file step renames with (tests put a refusing one in).
    void setRename(Rename rename) { rename_ = std::move(rename); }
    static void renameOver(const QString &from, const QString &to);

    // The name the save dialog offers: path separators and characters a file name cannot
    // hold become "_".
    static QString offeredFileName(const QString &settingFileName);
    static inline const QString Filter = QStringLiteral("Binary Files (*.db);;All Files (*)");

private:
    void copyChosen(const QList<FileEntry> &chosen, QStringList &notCopied);
    void replaceTarget(const QString &target);
    bool isOwnDatabase(const QString &path);

    PanelState &state_;
    Dialogs &dialogs_;
    ErrorReporter &errors_;
    DataConnection &own_;
    ExchangeDatabase &exchange_;
    Clock &clock_;
    Rename rename_ = &ExportRun::renameOver;
    QString exportFilePath_;
};

} // namespace jvane
