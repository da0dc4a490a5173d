#include "storage/ImportRun.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "storage/RecordCopy.h"
#include "storage/SavedRows.h"

namespace jvane {

namespace {

// The protection flag as the clash rules read it: 0, 1, or anything else (empty included).
int protection(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return -1;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && (d == 0 || d == 1) ? int(d) : -1;
}

} // namespace

OverwriteQuestion::Outcome ImportClashWalk::decide(Recordset &target, const QString &name)
{
    if (target.RecordCount() == 0)
        return Outcome::Add;
    const QString title = state_.ExeName.toUpper();
    for (target.MoveFirst(); target.Find(QStringLiteral("Name"), name); target.MoveNext()) {
        switch (protection(target.value(QStringLiteral("password_protect")))) {
        case 0:
            return dialogs_.message(QStringLiteral("Name exists! Press OK to write over."), title,
                                    Dialogs::Buttons::OkCancel)
                           == Dialogs::Answer::Ok
                       ? Outcome::WriteOver
                       : Outcome::Skip;
        case 1:
            // The import has no password box: a protected file is written over only from the
            // Save panel, with its password.
            if (target.isNull(QStringLiteral("Password")))
                dialogs_.message(QStringLiteral("This file is password protected, but it has no stored "
                                                "password: it cannot be written over."),
                                 title, Dialogs::Buttons::Ok);
            else
                dialogs_.message(QStringLiteral("This file is password protected. \r\n\r\n"
                                                "You must enter the password to write over this file."),
                                 title, Dialogs::Buttons::OkCancel);
            return Outcome::Stop;
        default:
            break;
        }
    }
    return Outcome::Add;
}

ImportRun::ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
                     ExchangeDatabase &exchange, OverwriteQuestion &clash)
    : state_(state), dialogs_(dialogs), errors_(errors), own_(own), exchange_(exchange), clash_(clash)
{
}

void ImportRun::ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen)
{
    QStringList notCopied;
    guarded(
        [&] {
            Recordset target = SavedRows(own_).inListOrder();
            for (const FileEntry &entry : chosen)
                if (importOne(importFilePath, entry, target, notCopied) == Step::Stop)
                    break;
        },
        [this](const AppError &e) { errors_.HandleError(e); });
    if (!notCopied.isEmpty())
        dialogs_.message(RecordCopy::notCopiedText(notCopied, int(chosen.size())),
                         state_.ExeName.toUpper(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

ImportRun::Step ImportRun::importOne(const QString &importFilePath, const FileEntry &entry,
                                     Recordset &target, QStringList &notCopied)
{
    // A name the save would refuse never enters the program's files.
    if (!RecordCopy::isStorableName(entry.name)) {
        notCopied += entry.name;
        return Step::Next;
    }
    state_.CurrentFileName = entry.name;

    // An import file that cannot be opened has been shown already.
    if (!exchange_.OpenExchangeConnection(ExchangeDatabase::ImportMode, importFilePath))
        return Step::Stop;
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

    switch (clash_.decide(target, entry.name)) {
    case OverwriteQuestion::Outcome::Stop:
        return Step::Stop;
    case OverwriteQuestion::Outcome::Skip:
        return Step::Next;
    case OverwriteQuestion::Outcome::Add:
        target.AddNew();
        try {
            RecordCopy::CopyPresetRecord(row, target, entry.name, state_.ModuleConfig, state_.DeviceModel);
        } catch (const AppError &) {
            target.Delete();
            notCopied += entry.name;
            return Step::Next;
        }
        break;
    case OverwriteQuestion::Outcome::WriteOver: {
        // Computed whole before the first column changes, so a failure leaves the file as it was.
        try {
            RecordCopy::CopyPresetRecord(row, target, entry.name, state_.ModuleConfig, state_.DeviceModel);
        } catch (const AppError &) {
            notCopied += entry.name;
            return Step::Next;
        }
        break;
    }
    }
    own_.SaveRecordset(target);
    return Step::Next;
}

} // namespace jvane
