#include "storage/ImportRun.h"

#include "common/AppError.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "storage/FilePassword.h"
#include "storage/ImportBatch.h"
#include "storage/RecordCopy.h"
#include "storage/SavePanel.h"
#include "storage/SettingFileClash.h"

#include <QHash>

#include <memory>
#include <optional>

namespace jvane {

namespace {
const QString kName = QStringLiteral("Name");
} // namespace

// The program's setting files as the import found them at its start, by name (exactly, letter
// case counting), each row a set of its own that can be changed and written back alone; the
// rows the import adds join them, so a name chosen twice meets the row added the first time.
class ImportRun::OwnFiles {
public:
    using Rows = std::shared_ptr<Recordset>;

    explicit OwnFiles(DataConnection &own)
    {
        Recordset all = own.GetRecordset(QStringLiteral("SELECT * FROM saved ORDER BY rowid"));
        layout_ = all.withoutRows();
        for (all.MoveFirst(); !all.isEOF(); all.MoveNext())
            if (!all.isNull(kName))
                byName_[all.value(kName).toString()] += std::make_shared<Recordset>(all.rowAlone());
    }

    QList<Rows> named(const QString &name) const { return byName_.value(name); }
    Rows newRow() const
    {
        auto rows = std::make_shared<Recordset>(layout_);
        rows->AddNew();
        return rows;
    }
    void added(const QString &name, const Rows &rows) { byName_[name] += rows; }

private:
    Recordset layout_;
    QHash<QString, QList<Rows>> byName_;
};

// The chosen rows of the import file, read a few dozen at a time ahead of the names being
// handled: one query for many rows instead of one for each.
class ImportRun::Sources {
public:
    Sources(ExchangeDatabase &exchange, const QString &path, const QList<FileEntry> &chosen)
        : exchange_(exchange), path_(path), chosen_(chosen)
    {
    }

    // The import file open; raises what kept it from opening.
    void open()
    {
        if (exchange_.isOpen() && exchange_.openFile() == path_)
            return;
        read_.clear();
        readUpTo_ = 0;
        exchange_.openExchangeFile(ExchangeDatabase::ImportMode, path_);
    }

    // The row listed for chosen name `index` as long as it still carries that name (a file
    // changed since it was listed gives no other file's settings under the name); none when
    // it has gone.
    std::optional<SourceRow> row(int index)
    {
        const FileEntry &entry = chosen_.at(index);
        if (entry.rowid < 0) {
            const Recordset rs =
                exchange_.data().GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {entry.name});
            return rs.hasCurrentRow() ? std::optional<SourceRow>(SourceRow::of(rs)) : std::nullopt;
        }
        if (index >= readUpTo_)
            readFrom(index);
        const auto found = read_.constFind(entry.rowid);
        if (found == read_.constEnd() || found->value(kName).isNull() || found->value(kName).toString() != entry.name)
            return std::nullopt;
        return *found;
    }

private:
    static constexpr int kAhead = 64;

    void readFrom(int index)
    {
        static const QString query = [] {
            QStringList marks;
            for (int i = 0; i < kAhead; ++i)
                marks += QStringLiteral("?");
            return QStringLiteral("SELECT rowid AS exchange_key, * FROM saved WHERE rowid IN (%1)")
                .arg(marks.join(QLatin1Char(',')));
        }();
        QVariantList keys;
        for (int i = index; i < chosen_.size() && keys.size() < kAhead; ++i)
            if (chosen_.at(i).rowid >= 0)
                keys += chosen_.at(i).rowid;
        readUpTo_ = index;
        for (int taken = 0; readUpTo_ < chosen_.size() && taken < keys.size(); ++readUpTo_)
            if (chosen_.at(readUpTo_).rowid >= 0)
                ++taken;
        // One text for every read: the last key fills the places left.
        while (keys.size() < kAhead)
            keys += keys.constLast();
        read_.clear();
        Recordset rs = exchange_.data().GetRecordset(query, keys);
        for (; !rs.isEOF(); rs.MoveNext())
            read_.insert(rs.value(QStringLiteral("exchange_key")).toLongLong(), SourceRow::of(rs));
    }

    ExchangeDatabase &exchange_;
    const QString &path_;
    const QList<FileEntry> &chosen_;
    QHash<qint64, SourceRow> read_;
    int readUpTo_ = 0;
};

struct ImportRun::Run {
    ImportBatch &batch;
    OwnFiles &files;
    Sources &sources;
};

ImportRun::ImportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
                     ExchangeDatabase &exchange, Clock &clock)
    : state_(state), dialogs_(dialogs), errors_(errors), own_(own), exchange_(exchange), clock_(clock)
{
}

bool ImportRun::ask(Run &run, const QString &text)
{
    const bool ok = dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::OkCancel) == Dialogs::Answer::Ok;
    run.batch.raiseFailure();
    return ok;
}

void ImportRun::tell(Run &run, const QString &text)
{
    dialogs_.message(text, state_.ExeName.toUpper(), Dialogs::Buttons::Ok);
    run.batch.raiseFailure();
}

bool ImportRun::ImportPresets(const QString &importFilePath, const QList<FileEntry> &chosen)
{
    QList<Outcome> outcomes(chosen.size(), Outcome::Pending);
    std::optional<AppError> failure;
    {
        ImportBatch batch(own_, clock_);
        guarded(
            [&] {
                OwnFiles files(own_);
                Sources sources(exchange_, importFilePath, chosen);
                Run run{batch, files, sources};
                for (int index = 0; index < chosen.size(); ++index) {
                    if (importOne(run, index, chosen.at(index), outcomes[index]) == Step::Stop)
                        break;
                    batch.breathe();
                }
                batch.flush();
            },
            [&](const AppError &e) {
                // What was decided before the failure is still written; nothing is held open
                // while the error box is up.
                guarded([&] { batch.flush(); }, {});
                failure = e;
            });
        for (int i : batch.takeLost())
            outcomes[i] = Outcome::Lost;
    }
    QStringList lostToFailure;
    QStringList notCopied;
    for (int i = 0; i < chosen.size(); ++i) {
        const Outcome outcome = outcomes.at(i);
        if (outcome == Outcome::Pending || outcome == Outcome::Lost)
            (failure ? lostToFailure : notCopied) += chosen.at(i).name;
        else if (outcome == Outcome::NotCopied)
            notCopied += chosen.at(i).name;
    }
    const int total = int(chosen.size());
    if (!failure) {
        if (!notCopied.isEmpty())
            dialogs_.message(RecordCopy::notCopiedText(notCopied, total), state_.ExeName.toUpper(),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return true;
    }
    // One box says what the failure cost and why, and what could not be copied before it: the
    // names never tried are no copies that failed. Names are given where not all were lost.
    QString notDone = QStringLiteral("%1 of %2 setting files were not imported").arg(lostToFailure.size()).arg(total);
    if (lostToFailure.size() < total)
        notDone += QStringLiteral(" (") + RecordCopy::shownNames(lostToFailure) + QLatin1Char(')');
    const AppError told = notDoneBecause(*failure, notDone);
    QString text = told.description();
    if (text == failure->description())
        text = notDone + QStringLiteral(": ") + text;
    if (!notCopied.isEmpty()) {
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        text += QLatin1Char(' ') + RecordCopy::notCopiedText(notCopied, total);
    }
    errors_.HandleError(AppError(told.number(), text, told.source()));
    return false;
}

bool ImportRun::passwordGiven(Run &run, const QString &name, Recordset &row)
{
    const Dialogs::Box box{SettingFileClash::protectedTextNaming(name), state_.ExeName.toUpper(),
                           Dialogs::Buttons::OkCancel};
    for (;;) {
        const std::optional<QString> typed = dialogs_.password(box, SavePanel::MaxPassword);
        run.batch.raiseFailure();
        if (!typed)
            return false;
        if (FilePassword::matches(*typed, row, own_))
            return true;
        tell(run, QStringLiteral("Password does not match!"));
    }
}

ImportRun::Step ImportRun::importOne(Run &run, int index, const FileEntry &entry, Outcome &outcome)
{
    // A name the save would refuse never enters the program's files.
    if (!RecordCopy::isStorableName(entry.name)) {
        outcome = Outcome::NotCopied;
        return Step::Next;
    }
    state_.CurrentFileName = entry.name;
    run.sources.open();
    std::optional<SourceRow> row = run.sources.row(index);
    // Checked before any question: the operator is never asked about a file that cannot come in.
    if (!row || !RecordCopy::importProblem(*row).isEmpty()) {
        outcome = Outcome::NotCopied;
        return Step::Next;
    }

    // The first row of the name whose protection is 0 or 1 decides.
    using Clash = SettingFileClash::Kind;
    Clash clash = Clash::None;
    OwnFiles::Rows target;
    for (const OwnFiles::Rows &rows : run.files.named(entry.name)) {
        clash = SettingFileClash::of(*rows);
        if (clash != Clash::None) {
            target = rows;
            break;
        }
    }
    if (clash != Clash::None && asking_)
        asking_(index);
    switch (clash) {
    case Clash::ProtectedWithoutPassword:
        tell(run, SettingFileClash::noStoredPasswordTextNaming(entry.name));
        outcome = Outcome::NotCopied;
        return Step::Next;
    case Clash::Protected:
        // Cancel ends the import at this name.
        if (!passwordGiven(run, entry.name, *target))
            return Step::Stop;
        break;
    case Clash::Unprotected:
        if (!ask(run, SettingFileClash::nameExistsText())) {
            outcome = Outcome::Kept;
            return Step::Next;
        }
        break;
    case Clash::None:
        target = run.files.newRow();
        break;
    }
    // Every value is computed before the first column changes, so a failure leaves the row as
    // it was.
    try {
        RecordCopy::CopyPresetRecord(*row, *target, entry.name, state_.ModuleConfig, state_.DeviceModel);
    } catch (const AppError &) {
        outcome = Outcome::NotCopied;
        return Step::Next;
    }
    if (clash == Clash::None)
        run.files.added(entry.name, target);
    run.batch.hold(target, index);
    outcome = Outcome::Stored;
    if (rowStored_)
        rowStored_(entry.name);
    return Step::Next;
}

} // namespace jvane
