#include "data/SharedConnection.h"

#include "data/BoundedCache.h"
#include "data/DataErrors.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace jvane {

namespace {
const QString kDriver = QStringLiteral("QSQLITE");
const QString kModule = QStringLiteral("modConnection");
} // namespace

SharedConnection::SharedConnection(ErrorLog &log, QString databaseFile, Opening opening)
    : log_(log), databaseFile_(std::move(databaseFile)), opening_(opening),
      connectionName_(QStringLiteral("jvane-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

SharedConnection::~SharedConnection()
{
    close();
}

QSqlDatabase SharedConnection::database() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool SharedConnection::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && database().isOpen();
}

void SharedConnection::open()
{
    if (opening_ != Opening::ReadOnly) {
        QDir().mkpath(QFileInfo(databaseFile_).absolutePath());
        // The database holds the setting files' password hashes; SQLite gives its journal
        // the database's mode.
        createOwnerOnly(databaseFile_);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connectionName_);
        db.setDatabaseName(databaseFile_);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_);
        if (opening_ == Opening::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            const AppError error = driverError(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName_);
            throw error;
        }
        try {
            // Rolled back whole on failure, so it can run again after a wait.
            waitingForOthers([this] {
                QSqlDatabase opened = database();
                if (opening_ == Opening::PresetDatabase)
                    schema::ensurePresetDatabase(opened);
                else if (opening_ == Opening::ExchangeFile)
                    schema::ensureSavedTable(opened);
            });
        } catch (const AppError &) {
            db = QSqlDatabase();
            close();
            throw;
        }
    }
    if (!isOpen())
        throw AppError(dataerr::ConnectionFailed,
                       QStringLiteral("Failed to establish a connection with the database"),
                       QStringLiteral("GlobalDAL.EstablishConnection"));
}

QSqlQuery &SharedConnection::statement(const QString &sql)
{
    return boundedEntry(statements_, sql, 64, [&] {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw driverError(query.lastError());
        return query;
    });
}

void SharedConnection::close()
{
    statements_.clear();
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = database();
        if (db.isOpen()) {
            if (transactionOpen_)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
    transactionOpen_ = false;
}

void SharedConnection::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    applyBusyTimeout(milliseconds);
}

void SharedConnection::applyBusyTimeout(int milliseconds)
{
    if (!isOpen())
        return;
    QSqlQuery pragma(database());
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, milliseconds))))
        throw driverError(pragma.lastError());
}

void SharedConnection::waitingForOthers(const std::function<void()> &work)
{
    if (!lockWaitShown_ || transactionOpen_ || busyTimeoutMs_ <= 0 || !isOpen()) {
        work();
        return;
    }
    applyBusyTimeout(0);
    try {
        work();
        applyBusyTimeout(busyTimeoutMs_);
        return;
    } catch (const AppError &e) {
        applyBusyTimeout(busyTimeoutMs_);
        if (!isDatabaseLocked(e.number(), e.description()))
            throw;
    }
    struct Shown {
        explicit Shown(const std::function<void(bool)> &shown) : shown_(shown) { shown_(true); }
        ~Shown() { shown_(false); }
        Shown(const Shown &) = delete;
        Shown &operator=(const Shown &) = delete;
        const std::function<void(bool)> &shown_;
    };
    try {
        const Shown shown(lockWaitShown_);
        work();
    } catch (const AppError &e) {
        if (lockWaitGivenUp_ && isDatabaseLocked(e.number(), e.description()))
            lockWaitGivenUp_();
        throw;
    }
}

qint32 SharedConnection::EstablishConnection()
{
    try {
        if (connectionCount_ >= 1)
            return ++connectionCount_;
        ++connectionCount_;
        try {
            open();
        } catch (const AppError &) {
            --connectionCount_;
            openFailed_ = true;
            throw;
        }
        openFailed_ = false;
        return 1;
    } catch (const AppError &e) {
        log_.LogError(e, kModule + QStringLiteral(".EstablishConnection"));
    }
}

qint32 SharedConnection::TerminateConnection()
{
    if (connectionCount_ == 1) {
        connectionCount_ = 0;
        close();
        return 0;
    }
    if (connectionCount_ > 1)
        --connectionCount_;
    return connectionCount_;
}

qint16 SharedConnection::modBedinTrans()
{
    try {
        if (transactionOpen_)
            throw AppError(dataerr::ConnectionFailed,
                           QStringLiteral("Attempt to begin a new transaction while there is a "
                                          "transaction in progress"),
                           QStringLiteral("GlobalDAL.BeginTrans"));
        QSqlDatabase db = database();
        if (!db.transaction())
            throw driverError(db.lastError());
        transactionOpen_ = true;
        return 1;
    } catch (const AppError &e) {
        log_.LogError(e, kModule + QStringLiteral(".modBedinTrans"));
    }
}

qint16 SharedConnection::modCommitTrans()
{
    return endTransaction(true);
}

qint16 SharedConnection::modRollBackTrans()
{
    return endTransaction(false);
}

qint16 SharedConnection::endTransaction(bool commit)
{
    const QString verb = commit ? QStringLiteral("commit") : QStringLiteral("rollback");
    const QString routine = commit ? QStringLiteral("CommitTrans") : QStringLiteral("RollBackTrans");
    try {
        if (!transactionOpen_)
            throw AppError(dataerr::NoTransaction,
                           QStringLiteral("Attempt to %1 a transaction when none is open").arg(verb),
                           QStringLiteral("GlobalDAL.") + routine);
        QSqlDatabase db = database();
        if (!(commit ? db.commit() : db.rollback()))
            throw driverError(db.lastError());
        transactionOpen_ = false;
        return 1;
    } catch (const AppError &e) {
        log_.LogError(e, kModule + QStringLiteral(".mod") + routine);
    }
}

} // namespace jvane
