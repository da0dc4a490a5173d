/*
 * Holds one named Qt SQLite connection, opened by the first EstablishConnection and closed when
 * TerminateConnection brings the count to 0. Opening creates the file owner-only when writing is
 * allowed. It then sets up the schema inside the lock wait. The connection also keeps a cache of
 * prepared statements and runs explicit transactions that begin IMMEDIATE. When another program
 * holds the file, retryWhileHeld waits on a clock in steps of LockWaitStep until busyTimeoutMs_ or
 * a WaitLimit runs out. Errors from the public calls are handed to the error log together with a
 * routine name.
 */
#include "data/SharedConnection.h"

#include "data/BoundedCache.h"
#include "data/DataErrors.h"
#include "data/Schema.h"

#include "common/Clock.h"
#include "common/WindowBusy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

#include <algorithm>

namespace jvane {

namespace {
const QString kDriver = QStringLiteral("QSQLITE");
// Prefix of the routine names given to the log, e.g. "modConnection.EstablishConnection".
const QString kModule = QStringLiteral("modConnection");
} // namespace

// The UUID gives every object its own entry in Qt's connection registry, so a preset database and
// an exchange file can be open at once. Nothing is opened here.
SharedConnection::SharedConnection(ErrorLog &log, QString databaseFile, Opening opening)
    : log_(log), databaseFile_(std::move(databaseFile)), opening_(opening),
      connectionName_(QStringLiteral("jvane-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

SharedConnection::~SharedConnection()
{
    close();
}

// Passing false returns the registered handle without reopening a closed connection.
QSqlDatabase SharedConnection::database() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool SharedConnection::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && database().isOpen();
}

// A ReadOnly opening creates neither the folder nor the file, so a missing file fails at
// db.open().
void SharedConnection::open()
{
    if (opening_ != Opening::ReadOnly) {
        QDir().mkpath(QFileInfo(databaseFile_).absolutePath());
        // The database holds the setting files' password hashes; SQLite gives its journal
        // the database's mode.
        createOwnerOnly(databaseFile_);
    }
    {
        // The inner scope and the `db = QSqlDatabase()` resets release every local handle before
        // removeDatabase, which Qt expects to find unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connectionName_);
        db.setDatabaseName(databaseFile_);
        // With LockTryMs 10 this reads "QSQLITE_BUSY_TIMEOUT=10", plus ";QSQLITE_OPEN_READONLY"
        // when reading only. SQLite blocks at most 10 ms, and every longer wait is
        // retryWhileHeld's.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockTryMs);
        if (opening_ == Opening::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        // The error is taken before the handle is reset. The name is unregistered so that a later
        // open can call addDatabase again.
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
            // close() unregisters the connection, leaving the object as it was before open(), so a
            // later EstablishConnection can try again.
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
    // Keyed by the SQL text and built by the lambda only when missing. Queries are forward-only
    // because each result is read once, front to back.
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
    // Cleared first: the cached queries belong to the connection about to be closed.
    statements_.clear();
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = database();
        if (db.isOpen()) {
            // An open transaction is rolled back, so none of it is kept when the destructor or a
            // failed open closes the connection.
            if (transactionOpen_)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
    transactionOpen_ = false;
}

void SharedConnection::setLockWaitShown(std::function<void(bool waiting)> shown)
{
    // An empty function is replaced by a no-op, so the Waiting code can call lockWaitShown_
    // without checking it.
    lockWaitShown_ = shown ? std::move(shown) : [](bool) {};
}

Clock &SharedConnection::clock()
{
    // A clock set through setWaitServices wins. Otherwise a RealClock is made on first use and
    // kept.
    if (clock_)
        return *clock_;
    if (!ownClock_)
        ownClock_ = std::make_unique<RealClock>();
    return *ownClock_;
}

void SharedConnection::waitingForOthers(const std::function<void()> &work)
{
    // Inside the caller's transaction, or with no open connection, the work runs once and is never
    // retried.
    if (transactionOpen_ || !isOpen()) {
        work();
        return;
    }
    retryWhileHeld(work);
}

void SharedConnection::retryWhileHeld(const std::function<void()> &attempt)
{
    std::optional<AppError> held;
    const auto tried = [&] {
        try {
            attempt();
            return true;
        } catch (const AppError &e) {
            // Only a lock error is kept for a later try; any other error leaves at once.
            if (!isDatabaseLocked(e.number(), e.description()))
                throw;
            held = e;
            return false;
        }
    };
    if (tried())
        return;
    Clock &waits = clock();
    // With the default 30000 ms the end is 30 s away, unless an active WaitLimit ends sooner. If
    // the end has already passed, nothing is waited or shown and the lock error is thrown at once.
    double end = waits.now() + busyTimeoutMs_ / 1000.0;
    if (waitsEnd_)
        end = std::min(end, *waitsEnd_);
    if (end > waits.now()) {
        // The window is held before the wait is told, so that whoever is told finds it held.
        struct Waiting {
            explicit Waiting(SharedConnection &c) : c_(c)
            {
                // Only the outermost wait holds the window and reports true; a wait nested inside
                // it only counts itself.
                if (c_.waitDepth_++ > 0)
                    return;
                if (c_.window_)
                    hold_.emplace(*c_.window_);
                c_.lockWaitShown_(true);
            }
            ~Waiting()
            {
                if (--c_.waitDepth_ > 0)
                    return;
                // The body runs before the members are destroyed, so the window is released after
                // the false report, the reverse of the constructor's order.
                c_.lockWaitShown_(false);
            }
            Waiting(const Waiting &) = delete;
            Waiting &operator=(const Waiting &) = delete;
            SharedConnection &c_;
            std::optional<WindowBusy::Hold> hold_;
        };
        const Waiting waiting(*this);
        // Tries again every LockWaitStep (0.05 s) or whatever time is left, so 30 s allows about
        // 600 more tries. The last lock error met is rethrown.
        for (double left = end - waits.now(); left > 0; left = end - waits.now()) {
            waits.wait(std::min(LockWaitStep, left));
            if (tried())
                return;
        }
    }
    throw *held;
}

SharedConnection::WaitLimit::WaitLimit(SharedConnection &connection, double seconds)
    : connection_(connection), outer_(connection.waitsEnd_)
{
    const double end = connection_.clock().now() + seconds;
    // The nearer end wins: an outer limit ending at 100 keeps 100 against a new one reaching 105.
    // The destructor restores the outer end, so limits must end in the reverse of the order they
    // were made.
    connection_.waitsEnd_ = outer_ ? std::min(*outer_, end) : end;
}

SharedConnection::WaitLimit::~WaitLimit()
{
    connection_.waitsEnd_ = outer_;
}

qint32 SharedConnection::EstablishConnection()
{
    try {
        if (connectionCount_ >= 1)
            return ++connectionCount_;
        // The count rises before open(), so an EstablishConnection from work run during open's
        // lock wait only adds to the count. A failure takes the count back down.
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
    // A count already at 0 stays 0 and closes nothing. A count of 3 becomes 2.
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
        // Immediate: the write lock is taken now, while nothing is held yet and waiting for it
        // is safe, instead of at the first write, where a lock met could only end the
        // transaction.
        retryWhileHeld([this] {
            QSqlQuery begin(database());
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                throw driverError(begin.lastError());
        });
        // Set only after BEGIN IMMEDIATE succeeded, so a failed begin leaves no transaction
        // marked.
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
        // A rollback is not retried.
        if (!commit) {
            if (!db.rollback())
                throw driverError(db.lastError());
            transactionOpen_ = false;
            return 1;
        }
        try {
            // A commit that finds readers in the file keeps the transaction and is tried again.
            retryWhileHeld([&db] {
                if (!db.commit())
                    throw driverError(db.lastError());
            });
        } catch (const AppError &e) {
            if (isDatabaseLocked(e.number(), e.description())) {
                // Given up: none of it reaches the file, and the caller's rollback finds
                // nothing left to undo.
                db.rollback();
                transactionOpen_ = false;
            }
            // After a failure that is not a lock, transactionOpen_ stays true, so the caller's
            // rollback can still undo the work.
            throw;
        }
        transactionOpen_ = false;
        return 1;
    } catch (const AppError &e) {
        log_.LogError(e, kModule + QStringLiteral(".mod") + routine);
    }
}

} // namespace jvane
