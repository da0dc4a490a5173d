#pragma once

#include "data/DataFolder.h"
#include "data/ErrorLog.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace jvane {

class Clock;
class WindowBusy;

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

    // How long, in all, an action waits for a lock another program holds on the file before it
    // fails with "database is locked". Backup and synchronising tools hold a file for some
    // seconds; half a minute outlasts them, and a holder that never lets go is still reported.
    static constexpr int DefaultBusyTimeoutMs = 30000;
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    int busyTimeout() const { return busyTimeoutMs_; }
    // The wait is the program's own, like its waits for the converter: tries a short step apart
    // on the clock, which serves the window, the timers and the network calls in between, with
    // the window held (busy pointer, input refused) meanwhile. SQLite itself only rides out a
    // lock of a few milliseconds, blocking. Without a clock the connection waits on a real
    // clock of its own; without a window nothing is held.
    static constexpr double LockWaitStep = 0.05;
    static constexpr int LockTryMs = 10;
    void setWaitServices(Clock &clock, WindowBusy *window)
    {
        clock_ = &clock;
        window_ = window;
    }

    // Told true when an action has found the file held by another program and begins to wait
    // for it, false when the wait is over.
    void setLockWaitShown(std::function<void(bool waiting)> shown);
    const std::function<void(bool waiting)> &lockWaitShown() const { return lockWaitShown_; }
    // Runs `work` (statements that can be run again whole: a read, or a transaction rolled back
    // on failure); when another program holds the file, waits and runs it again, until it gets
    // through or the busy timeout has passed. The transaction of an attempt that met the hold
    // has been rolled back before the wait, so whatever the window runs meanwhile finds the
    // connection as it was. Inside a transaction of the caller's, `work` runs once: the caller
    // took the file's write lock when it began. Opening the preset database waits the same way
    // (its tables are checked, which another program's hold delays as much as any read).
    void waitingForOthers(const std::function<void()> &work);

    // While it lives, every wait for another program's hold ends `seconds` after it was made at
    // the latest (sooner where the busy timeout ends first), and the action fails as one that
    // waited the whole time: work that owes someone an answer in time (a network client's call)
    // says the file is held instead of waiting on. Limits made inside one another keep the
    // nearer end.
    class WaitLimit {
    public:
        WaitLimit(SharedConnection &connection, double seconds);
        ~WaitLimit();
        WaitLimit(const WaitLimit &) = delete;
        WaitLimit &operator=(const WaitLimit &) = delete;

    private:
        SharedConnection &connection_;
        std::optional<double> outer_;
    };

    // Returns the new count when the connection was already open, else 1. A failed open
    // leaves the count as it was, so the next data-access object tries again.
    qint32 EstablishConnection();
    // Returns the remaining count; the connection is closed when it reaches 0.
    qint32 TerminateConnection();

    // Errors 101 (begun twice) and 102 (none open) as the data layer has always raised them.
    // A transaction takes the file's write lock as it begins, waiting for another program's
    // hold as any action does. A commit that finds readers still in the file waits for them
    // with the transaction kept open, as what it holds cannot be written again from here; one
    // that gives up rolls it back: all or nothing. That is the one wait that leaves a
    // transaction open: whatever runs on this connection meanwhile runs inside it, and is
    // committed or rolled back with it.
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
    // Runs `attempt` until it no longer meets another program's lock, the busy timeout at most.
    void retryWhileHeld(const std::function<void()> &attempt);
    Clock &clock();

    ErrorLog &log_;
    QString databaseFile_;
    Opening opening_;
    int busyTimeoutMs_ = DefaultBusyTimeoutMs;
    QString connectionName_;
    qint16 connectionCount_ = 0;
    bool transactionOpen_ = false;
    bool openFailed_ = false;
    QHash<QString, QSqlQuery> statements_;
    std::function<void(bool)> lockWaitShown_ = [](bool) {};
    Clock *clock_ = nullptr;
    std::unique_ptr<Clock> ownClock_;
    WindowBusy *window_ = nullptr;
    // Where the waits end at the latest on the wait's clock, while a WaitLimit says so.
    std::optional<double> waitsEnd_;
    // Waits under way: one inside another (an action run by a timer during the wait) shows
    // and holds nothing of its own.
    int waitDepth_ = 0;
};

} // namespace jvane
