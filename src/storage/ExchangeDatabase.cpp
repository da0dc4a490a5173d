/*
 * Keeps at most one connection to an exchange file: the chosen file, read-only, for ImportMode,
 * and the fixed export file for any other mode. A call for the same mode and resolved path returns
 * early. Otherwise the old connection is closed, a SharedConnection is built with the busy timeout
 * and any wait services, and it is wrapped in a DataConnection. A failure on the way closes
 * everything again, so data() only ever hands out a fully opened connection. fileProblem and
 * tableProblem say why a chosen file cannot be imported.
 */
#include "storage/ExchangeDatabase.h"

#include "common/ErrorReporter.h"
#include "common/WindowBusy.h"
#include "data/DataErrors.h"
#include "storage/RecordCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace jvane {

namespace {

// canonicalFilePath resolves links and dot segments but is empty for a file that does not exist
// yet; the absolute path stands in then, so a not yet created export file still compares.
QString samePathKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

AppError notEstablished()
{
    return {dataerr::ConnectionFailed, QStringLiteral("Failed to establish a connection with the database"),
            QStringLiteral("GlobalDAL.EstablishConnection")};
}

} // namespace

ExchangeDatabase::ExchangeDatabase(ErrorLog &log, ErrorReporter &errors, QString exportFile)
    : log_(log), errors_(errors), exportFile_(std::move(exportFile))
{
}

ExchangeDatabase::~ExchangeDatabase()
{
    close();
}

bool ExchangeDatabase::isOpen() const
{
    return connection_ && connection_->isOpen();
}

void ExchangeDatabase::close()
{
    data_.reset();
    connection_.reset();
    openFile_.clear();
}

DataConnection &ExchangeDatabase::data()
{
    // A connection can exist yet be closed, and data_ is only set after establishing succeeded;
    // either gap raises notEstablished.
    if (!isOpen() || !data_)
        throw notEstablished();
    return *data_;
}

bool ExchangeDatabase::OpenExchangeConnection(int exchangeMode, const QString &importFilePath)
{
    try {
        openExchangeFile(exchangeMode, importFilePath);
        return true;
    } catch (const AppError &e) {
        errors_.HandleError(e);
        return false;
    }
}

void ExchangeDatabase::openExchangeFile(int exchangeMode, const QString &importFilePath)
{
    const bool readOnly = exchangeMode == ImportMode;
    const QString wanted = readOnly ? importFilePath : exportFile_;
    // Example: an import asked again for the same file through another relative path reuses the
    // connection, while switching to export reopens, since readOnly_ differs.
    if (isOpen() && readOnly == readOnly_ && samePathKey(wanted) == samePathKey(openFile_))
        return;
    close();
    try {
        using Opening = SharedConnection::Opening;
        connection_ = std::make_unique<SharedConnection>(log_, wanted,
                                                         readOnly ? Opening::ReadOnly : Opening::ExchangeFile);
        connection_->setBusyTimeout(busyTimeoutMs_);
        if (clock_)
            connection_->setWaitServices(*clock_, window_);
        connection_->EstablishConnection();
        // EstablishConnection can return with the connection still closed; that case raises the
        // same error as any other failure here.
        if (!connection_->isOpen())
            throw notEstablished();
        data_ = std::make_unique<DataConnection>(*connection_);
        openFile_ = wanted;
        readOnly_ = readOnly;
    } catch (const AppError &) {
        // Closing before rethrowing leaves nothing half open, so the next call starts from
        // scratch.
        close();
        throw;
    }
}

QString ExchangeDatabase::fileProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read");
    if (file.size() == 0)
        return QStringLiteral("the file is empty");
    // Every SQLite 3 database starts with these 16 bytes, terminator included; a shorter or
    // different start is refused before any driver opens the file.
    static const QByteArray header("SQLite format 3\0", 16);
    if (file.read(header.size()) != header)
        return QStringLiteral("it is not a database file");
    return QString();
}

QString ExchangeDatabase::tableProblem()
{
    const QSqlDatabase db = data().connection().database();
    // The driver lists no tables of a file it cannot read, which would read as a missing table.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError e = probe.lastError();
        return QStringLiteral("it cannot be read (%1)").arg(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    }
    const QStringList tables = db.tables(QSql::Tables);
    // The table and, below, its columns are matched case-insensitively, as SQLite treats its
    // names.
    const auto saved = std::find_if(tables.begin(), tables.end(), [](const QString &t) {
        return t.compare(QLatin1String("saved"), Qt::CaseInsensitive) == 0;
    });
    if (saved == tables.end())
        return QStringLiteral("it holds no table saved");
    const QSqlRecord record = db.record(*saved);
    QStringList missing;
    for (const QString &column : RecordCopy::requiredColumns()) {
        bool found = false;
        for (int i = 0; i < record.count() && !found; ++i)
            found = record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0;
        if (!found)
            missing += column;
    }
    // Example: two missing columns give "its table saved lacks the columns A, B"; one gives "lacks
    // the column A".
    if (!missing.isEmpty())
        return QStringLiteral("its table saved lacks the column%1 %2")
            .arg(missing.size() == 1 ? QString() : QStringLiteral("s"), missing.join(QStringLiteral(", ")));
    return QString();
}

QList<FileEntry> ExchangeDatabase::listSettingFiles()
{
    // The File page's order: by name without regard to letter case, then as added.
    Recordset rs = data().GetRecordset(
        QStringLiteral("SELECT rowid AS exchange_key, Name FROM saved ORDER BY Name COLLATE NOCASE, rowid"));
    QList<FileEntry> entries;
    entries.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        entries += FileEntry{rs.value(QStringLiteral("Name")).toString(),
                             rs.value(QStringLiteral("exchange_key")).toLongLong()};
    return entries;
}

} // namespace jvane
