#include "storage/ExportRun.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "data/DataFolder.h"
#include "storage/RecordCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace jvane {

namespace {

const QString kSource = QStringLiteral("ExportPresetFile");
constexpr qint32 kPathFileAccess = 75;

AppError accessError(const QString &what)
{
    return {kPathFileAccess, QStringLiteral("Path/File access error: ") + what, kSource};
}

// Names the file and the file system's own reason, so the operator knows where to look.
AppError fileError(const QString &file, const QString &failed, const QString &cause)
{
    return accessError(file + QLatin1Char(' ') + failed + QStringLiteral(" (") + cause + QLatin1Char(')'));
}

const QString kNotWritten = QStringLiteral("could not be written");
const QString kNotRead = QStringLiteral("could not be read");

} // namespace

ExportRun::ExportRun(PanelState &state, Dialogs &dialogs, ErrorReporter &errors, DataConnection &own,
                     ExchangeDatabase &exchange, Clock &clock)
    : state_(state), dialogs_(dialogs), errors_(errors), own_(own), exchange_(exchange), clock_(clock)
{
}

bool ExportRun::run(const QList<FileEntry> &chosen)
{
    QStringList notCopied;
    const bool copied = guarded([&] { copyChosen(chosen, notCopied); },
                                [&](const AppError &e) {
                                    // Nothing reached the export file: the box says so and why.
                                    errors_.HandleError(notDoneBecause(
                                        e, QStringLiteral("%1 of %1 setting files were not exported").arg(chosen.size())));
                                });
    if (!copied)
        return false;
    // No export file was made: what could not have been in it is no news; the names stay
    // chosen for another try.
    if (!ExportPresetFile(chosen.isEmpty() ? QString() : chosen.constFirst().name))
        return false;
    if (!notCopied.isEmpty())
        dialogs_.message(RecordCopy::notCopiedText(notCopied, int(chosen.size())),
                         state_.ExeName.toUpper(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    return true;
}

void ExportRun::copyChosen(const QList<FileEntry> &chosen, QStringList &notCopied)
{
    // A file that cannot be opened (held beyond the wait among others) fails the export whole,
    // said in its one box.
    exchange_.openExchangeFile(ExchangeDatabase::ExportMode, QString());

    DataConnection &file = exchange_.data();
    Recordset target = file.GetRecordset(QStringLiteral("SELECT * FROM saved  order by name"));
    // From the last row, so that no deletion moves the rows after it.
    while (target.RecordCount() > 0) {
        target.MoveLast();
        target.Delete();
    }

    // One read of the program's files. Each chosen entry is the row it was listed for, as long
    // as that row still carries the name; an entry without a row takes the first of its name.
    QSet<qint64> wantedRows;
    QSet<QString> wantedNames;
    for (const FileEntry &e : chosen) {
        if (e.rowid >= 0)
            wantedRows.insert(e.rowid);
        else
            wantedNames.insert(e.name);
    }
    Recordset own = own_.GetRecordset(QStringLiteral("SELECT rowid AS own_key, * FROM saved ORDER BY rowid"));
    QHash<qint64, SourceRow> byRow;
    QHash<QString, qint64> firstOfName;
    for (; !own.isEOF(); own.MoveNext()) {
        const qint64 rowid = own.value(QStringLiteral("own_key")).toLongLong();
        const QString name = own.value(QStringLiteral("Name")).toString();
        const bool firstWanted = !own.isNull(QStringLiteral("Name")) && wantedNames.contains(name)
                                 && !firstOfName.contains(name);
        if (firstWanted)
            firstOfName.insert(name, rowid);
        if (firstWanted || wantedRows.contains(rowid))
            byRow.insert(rowid, SourceRow::of(own));
    }

    // The emptying and every copied row reach the file together, in one transaction of the
    // export file, which nothing else uses while the window is served on the way.
    file.BeginTrans();
    try {
        double served = clock_.now();
        for (const FileEntry &e : chosen) {
            const qint64 rowid = e.rowid >= 0 ? e.rowid : firstOfName.value(e.name, -1);
            const auto source = byRow.constFind(rowid);
            if (source == byRow.constEnd() || source->value(QStringLiteral("Name")).toString() != e.name
                || source->value(QStringLiteral("Name")).isNull()) {
                notCopied += e.name;
                continue;
            }
            target.AddNew();
            try {
                RecordCopy::CopyPresetRecord(*source, target, e.name, state_.ModuleConfig, state_.DeviceModel);
            } catch (const AppError &) {
                target.Delete();
                notCopied += e.name;
            }
            if (clock_.now() - served >= Clock::LongRunStep) {
                file.SaveRecordset(target);
                clock_.serveEvents();
                served = clock_.now();
            }
        }
        file.SaveRecordset(target);
        file.CommitTrans();
    } catch (const AppError &) {
        guarded([&] { file.RollBackTrans(); }, {});
        throw;
    }
}

QString ExportRun::offeredFileName(const QString &settingFileName)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = settingFileName;
    for (QChar &c : name)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control || c == QChar(0x2021))
            c = QLatin1Char('_');
    // "." and ".." would name folders.
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.fill(QLatin1Char('_'));
    return name;
}

bool ExportRun::ExportPresetFile(const QString &firstName)
{
    bool cancelled = false;
    const bool done = guarded(
        [&] {
            Dialogs::FileRequest request;
            request.title = state_.ExeName + QStringLiteral(" Database Export");
            request.filter = Filter;
            request.fileName = offeredFileName(firstName);
            request.mustExist = false;
            const QString path = [&] {
                for (;;) {
                    const QString chosen = dialogs_.saveFile(request);
                    // Refused before anything is asked about replacing it: the program's own
                    // database is held open, and where the system would not refuse to replace it,
                    // every setting file would be lost.
                    if (isOwnDatabase(chosen))
                        throw accessError(chosen + QStringLiteral(" is in use"));
                    if (!QFileInfo::exists(chosen))
                        return chosen;
                    const auto answer = dialogs_.message(
                        chosen + QStringLiteral("Exists \r\n\r\nClick Yes to Replace the File."),
                        state_.ExeName.toUpper(), Dialogs::Buttons::YesNo);
                    if (answer == Dialogs::Answer::Yes)
                        return chosen;
                    request.fileName = chosen;
                }
            }();
            exportFilePath_ = path;
            replaceTarget(path);
        },
        [&](const AppError &e) {
            // Cancel in the save dialog ends the export quietly; nothing is written.
            cancelled = e.number() == errc::Cancelled;
            if (!cancelled)
                errors_.HandleError(e);
        });
    return done || cancelled;
}

void ExportRun::replaceTarget(const QString &target)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isWritable())
        throw accessError(target + QStringLiteral(" is read-only"));

    // The file on disk holds every row once the connection is closed.
    const QString source = exchange_.exportFile();
    exchange_.close();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw fileError(source, kNotRead, in.errorString());

    // The temporary file is the target's first write: a folder that refuses it refuses the
    // target, and the box names the file the operator chose.
    QTemporaryFile out(QDir(targetInfo.absolutePath()).filePath(QStringLiteral(".export-XXXXXX")));
    if (!out.open())
        throw fileError(target, kNotWritten, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            throw fileError(source, kNotRead, in.errorString());
        if (out.write(chunk) != chunk.size())
            throw fileError(target, kNotWritten, out.errorString());
    }
    if (!out.flush())
        throw fileError(target, kNotWritten, out.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0) {
        const int error = errno;
        throw fileError(target, kNotWritten, QString::fromStdString(std::generic_category().message(error)));
    }
#endif
    // The export carries the setting files' password hashes: a new file is its owner's alone,
    // as the databases are; a file replaced keeps the mode it had.
    out.setPermissions(targetInfo.exists() ? targetInfo.permissions() : QFileDevice::Permissions(OwnerOnly));
    out.close();
    rename_(out.fileName(), targetInfo.absoluteFilePath());
    out.setAutoRemove(false);
}

bool ExportRun::isOwnDatabase(const QString &path)
{
    const QFileInfo info(path);
    return info.exists()
           && info.canonicalFilePath() == QFileInfo(own_.connection().BuildConnectionString()).canonicalFilePath();
}

void ExportRun::renameOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        throw fileError(to, kNotWritten, QString::fromStdString(error.message()));
}

} // namespace jvane
