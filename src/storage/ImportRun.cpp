#include "storage/ImportRun.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "storage/RecordCopy.h"
#include "storage/SavedRows.h"
#include "storage/SettingFileClash.h"

namespace jvane {

// Rows stored one by one would each wait for the disk; they are gathered in one transaction
// that is committed before any box goes up (nothing is held open while the operator answers or
// while other handlers may run) and at the end, so every row stored before a stop stays.
class ImportRun::Batch {
public:
    explicit Batch(DataConnection &own) : own_(own) {}
    ~Batch()
    {
        // Only reached when even the commit failed, which the error box has shown.
        if (open_)
            guarded([this] { own_.RollBackTrans(); }, {});
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    void store(Recordset &target)
    {
        if (!open_) {
            own_.BeginTrans();
            open_ = true;
        }
        own_.SaveRecordset(target);
    }
    void commit()
    {
        if (open_) {
            own_.CommitTrans();
            open_ = false;
        }
    }

private:
    DataConnection &own_;
    bool open_ = false;
};

ImportRun::ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
                     ExchangeDatabase &exchange)
    : state_(state), dialogs_(dialogs), errors_(errors), own_(own), exchange_(exchange)
{
}

bool ImportRun::ask(const QString &text)
{
    return dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok;
}

void ImportRun::tell(const QString &text)
{
    dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::Ok);
}

void ImportRun::ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen)
{
    QStringList notCopied;
    {
        Batch batch(own_);
        guarded(
            [&] {
                Recordset target = SavedRows(own_).inListOrder();
                for (const FileEntry &entry : chosen)
                    if (importOne(importFilePath, entry, target, batch, notCopied) == Step::Stop)
                        break;
                batch.commit();
            },
            [&](const AppError &e) {
                // What was stored before the failure stays.
                guarded([&] { batch.commit(); }, {});
                errors_.HandleError(e);
            });
    }
    if (!notCopied.isEmpty())
        dialogs_.message(RecordCopy::notCopiedText(notCopied, int(chosen.size())),
                         state_.ExeName.toUpper(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

ImportRun::Step ImportRun::importOne(const QString &importFilePath, const FileEntry &entry,
                                     Recordset &target, Batch &batch, QStringList &notCopied)
{
    // A name the save would refuse never enters the program's files.
    if (!RecordCopy::isStorableName(entry.name)) {
        notCopied += entry.name;
        return Step::Next;
    }
    state_.CurrentFileName = entry.name;

    if (!exchange_.isOpen() || exchange_.openFile() != importFilePath) {
        batch.commit();
        // A file that cannot be opened has been shown already.
        if (!exchange_.OpenExchangeConnection(ExchangeDatabase::ImportMode, importFilePath))
            return Step::Stop;
    }
    const Recordset source =
        entry.rowid >= 0
            ? exchange_.data().GetRecordset(QStringLiteral("SELECT * FROM saved WHERE rowid = ?"), {entry.rowid})
            : exchange_.data().GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {entry.name});
    if (!source.hasCurrentRow()) {
        notCopied += entry.name;
        return Step::Next;
    }
    const SourceRow row = SourceRow::of(source);
    // Checked before any question: the operator is never asked about a file that cannot come in.
    if (!RecordCopy::importProblem(row).isEmpty()) {
        notCopied += entry.name;
        return Step::Next;
    }

    using Clash = SettingFileClash::Kind;
    const Clash clash = SettingFileClash::find(target, entry.name);
    if (clash != Clash::None)
        batch.commit();
    switch (clash) {
    case Clash::ProtectedWithoutPassword:
        tell(SettingFileClash::noStoredPasswordText());
        return Step::Stop;
    case Clash::Protected:
        // No password can be given here: either answer ends the import at this name.
        ask(SettingFileClash::protectedText());
        return Step::Stop;
    case Clash::Unprotected:
        if (!ask(SettingFileClash::nameExistsText()))
            return Step::Next;
        break;
    case Clash::None:
        target.AddNew();
        break;
    }
    // Every value is computed before the first column changes, so a failure leaves the row as
    // it was (a row just added goes again).
    try {
        RecordCopy::CopyPresetRecord(row, target, entry.name, state_.ModuleConfig, state_.DeviceModel);
    } catch (const AppError &) {
        if (clash == Clash::None)
            target.Delete();
        notCopied += entry.name;
        return Step::Next;
    }
    batch.store(target);
    return Step::Next;
}

} // namespace jvane
