#pragma once

#include "common/Clock.h"
#include "data/DataFolder.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace jvane::test {

// How another program holds the file: exclusively (nobody reads or writes), for writing
// (others read), or by reading in a transaction (others can write but not commit).
enum class Hold { Exclusive, Writing, Reading };

// Another program holding the database (or another database file) from its own connection
// until the clock reaches `seconds` from now: only a wait that serves the clock's timers ever
// sees it let go.
class ClockedHolder {
public:
    ClockedHolder(Clock &clock, Hold hold, double seconds, const QString &file = databasePath())
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
            db.setDatabaseName(file);
            held_ = db.open();
        }
        QSqlQuery q(database());
        switch (hold) {
        case Hold::Exclusive:
            held_ = held_ && q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            break;
        case Hold::Writing:
            held_ = held_ && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            break;
        case Hold::Reading:
            held_ = held_ && q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("SELECT count(*) FROM Presets"))
                    && q.next();
            break;
        }
        timer_.reset(clock.createTimer(nullptr));
        timer_->setInterval(int(seconds * 1000));
        QObject::connect(timer_.get(), &ClockTimer::timeout, timer_.get(), [this] { release(); });
        timer_->start();
    }
    ~ClockedHolder()
    {
        release();
        QSqlDatabase::removeDatabase(kName);
    }
    ClockedHolder(const ClockedHolder &) = delete;
    ClockedHolder &operator=(const ClockedHolder &) = delete;

    bool isHolding() const { return held_; }
    void release()
    {
        timer_->stop();
        if (held_)
            QSqlQuery(database()).exec(QStringLiteral("COMMIT"));
        held_ = false;
    }
    // The other program's connection, to look at the file as it sees it.
    static QSqlDatabase database() { return QSqlDatabase::database(kName); }

private:
    static inline const QString kName = QStringLiteral("another program");
    std::unique_ptr<ClockTimer> timer_;
    bool held_ = false;
};

} // namespace jvane::test

Q_DECLARE_METATYPE(jvane::test::Hold)
