#pragma once

#include "data/DataFolder.h"
#include "data/ErrorLog.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace jvane {

// The one connection to the preset database, shared by every data-access object and counted:
// the first object opens it, the last one releases it. A missing database (or a missing table)
// is created with its first rows when the connection opens. Every failure is appended to the
// error log and raised again unchanged.
class SharedConnection {
public:
    // What opening a file means: the preset database gets its missing tables and first rows,
    // an exchange file being written only its table saved, and a file read from elsewhere is
    // opened read-only and must exist; nothing is ever created in it.
    enum class Opening { PresetDatabase, ExchangeFile, ReadOnly };

    explicit SharedConnection(ErrorLog &log, QString databaseFile = databasePath(),
                              Opening opening = Opening::PresetDatabase);
    ~SharedConnection();
    SharedConnection(const SharedConnection &) = delete;
    SharedConnection &operator=(const SharedConnection &) = delete;

    // How long a statement waits for a lock another program holds on the file before it fails
    // with "database is locked". Backup and synchronising tools hold a file for some seconds;
    // half a minute outlasts them, and a holder that never lets go is still reported.
    static constexpr int DefaultBusyTimeoutMs = 30000;
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeoutMs_; }

    // Told true when a statement has found the file held by another program and begins to wait
    // for it, false when the wait is over: the window shows the busy pointer meanwhile, so a
    // wait of up to half a minute does not read as a hang.
    void setLockWaitShown(std::function<void(bool waiting)> shown) { lockWaitShown_ = std::move(shown); }
    const std::function<void(bool waiting)> &lockWaitShown() const { return lockWaitShown_; }
    // Told, after the wait has ended, that it ended with the file still held: the error that
    // follows goes to a box the operator answers, so the window shows the normal pointer.
    void setLockWaitGivenUp(std::function<void()> told) { lockWaitGivenUp_ = std::move(told); }
    // Runs `work` (statements that can be run again whole: a read, or a transaction rolled back
    // on failure) first without waiting; when another program holds the file, the wait is
    // shown and `work` runs once more, waiting for the file as long as the busy timeout allows.
    // Inside a transaction of the caller's, `work` runs once: the caller holds the file already.
    // Opening the preset database waits the same way (its tables are checked, which another
    // program's hold delays as much as any read).
    void waitingForOthers(const std::function<void()> &work);

    // Returns the new count when the connection was already open, else 1. A failed open
    // leaves the count as it was, so the next data-access object tries again.
    qint32 EstablishConnection();
    // Returns the remaining count; the connection is closed when it reaches 0.
    qint32 TerminateConnection();

    // Errors 101 (begun twice) and 102 (none open) as the data layer has always raised them.
    qint16 modBedinTrans();
    qint16 modCommitTrans();
    qint16 modRollBackTrans();

    // What the connection opens: the database file's path.
    QString BuildConnectionString() const { return databaseFile_; }

    // The statement for `sql`, prepared once while the connection stays open (a statement run
    // for every row of an import is not compiled again each time). The reference holds until
    // the next call; raises the driver's error when the text does not prepare.
    QSqlQuery &statement(const QString &sql);

    bool isOpen() const;
    // The last attempt to open the database failed (and was raised to its caller, who told the
    // operator); an open that succeeds clears it.
    bool openFailed() const { return openFailed_; }
    int connectionCount() const { return connectionCount_; }
    bool transactionOpen() const { return transactionOpen_; }
    QSqlDatabase database() const;
    ErrorLog &errorLog() { return log_; }

private:
    // Commits or rolls back the open transaction; logs and re-raises a failure.
    qint16 endTransaction(bool commit);
    void open();
    void close();
    void applyBusyTimeout(int milliseconds);

    ErrorLog &log_;
    QString databaseFile_;
    Opening opening_;
    int busyTimeoutMs_ = DefaultBusyTimeoutMs;
    QString connectionName_;
    qint16 connectionCount_ = 0;
    bool transactionOpen_ = false;
    bool openFailed_ = false;
    QHash<QString, QSqlQuery> statements_;
    std::function<void(bool)> lockWaitShown_;
    std::function<void()> lockWaitGivenUp_;
};

} // namespace jvane
