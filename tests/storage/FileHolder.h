#pragma once

#include "data/SharedConnection.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace jvane::test {

// Another program holding a database file: from its own connection, in a transaction that
// keeps everyone else out for `holdMs` once it has begun ("BEGIN IMMEDIATE" lets readers in and
// keeps writers out).
class FileHolder {
public:
    FileHolder(const QString &file, int holdMs, const QString &begin = QStringLiteral("BEGIN EXCLUSIVE"))
    {
        std::promise<bool> begun;
        std::future<bool> holding = begun.get_future();
        thread_ = std::thread([this, file, holdMs, begin, begun = std::move(begun)]() mutable {
            const QString name = QStringLiteral("holder");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                QSqlQuery q(db);
                const bool locked = db.open() && q.exec(begin);
                holdingNow_ = locked;
                begun.set_value(locked);
                if (locked) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                    holdingNow_ = false;
                    q.exec(QStringLiteral("COMMIT"));
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
        holding_ = holding.get();
    }
    ~FileHolder() { release(); }
    FileHolder(const FileHolder &) = delete;
    FileHolder &operator=(const FileHolder &) = delete;

    // The hold began.
    bool isHolding() const { return holding_; }
    // The file is held at this moment.
    bool holdsNow() const { return holdingNow_; }
    void release()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
    bool holding_ = false;
    std::atomic<bool> holdingNow_ = false;
};

// When the connection showed a wait for the file (true) and ended it (false), each with whether
// `holder` held the file at that moment.
struct LockWaits {
    using Shown = QList<QPair<bool, bool>>;
    LockWaits(SharedConnection &connection, const std::optional<FileHolder> &holder)
    {
        connection.setLockWaitShown(
            [this, &holder](bool waiting) { shown.append({waiting, holder && holder->holdsNow()}); });
    }
    Shown shown;
};

} // namespace jvane::test
