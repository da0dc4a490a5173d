#pragma once

#include "common/AppError.h"
#include "data/DataFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace jvane {

// The database error log "LogFile.txt": every failed data-access operation appends one record
// and is then handed on to its caller unchanged. The log is for whoever looks after the
// installation; the program never reads it.
class ErrorLog {
public:
    using Now = std::function<QDateTime()>;
    using Report = std::function<void(const AppError &)>;
    // Appends one record to the file; returns what stopped it, or NoError.
    using Append = std::function<QFileDevice::FileError(const QString &path, const QByteArray &record)>;

    static constexpr int MaxRecordsPerRun = 100;
    static constexpr int MaxOpenAttempts = 101;
    static constexpr qint32 CouldNotOpenLogFile = -1000;

    // `now` gives the local date and time stamped on each record (the wall clock by default).
    explicit ErrorLog(QString path = logFilePath(), Now now = {});

    // Appends a record (at most MaxRecordsPerRun in a run), then raises the same error again.
    // A log that cannot be written never replaces the error: the caller still gets it, and
    // the failure is reported once per run through the write-failure report.
    [[noreturn]] void LogError(qint32 number, const QString &description, const QString &source,
                               const QString &functionName);
    [[noreturn]] void LogError(const AppError &error, const QString &functionName);

    // Where "Could Not Open Log File" goes (default: a warning on the console), once per run,
    // whatever refused the record (a full disk included).
    void setWriteFailureReport(Report report) { report_ = std::move(report); }
    // How records reach the file (tests put a failing one in).
    void setAppend(Append append) { append_ = std::move(append); }
    static QFileDevice::FileError appendToFile(const QString &path, const QByteArray &record);

    const QString &path() const { return path_; }
    // Calls of this run that got past the writing step, whether they wrote or skipped.
    int loggedErrorCount() const { return loggedErrorCount_; }

    // One record exactly as it is appended, CR LF line ends, in the system's 8-bit encoding.
    static QByteArray formatRecord(const QDateTime &when, qint32 number, const QString &description,
                                   const QString &source, const QString &functionName);
    static QString formatDateTime(const QDateTime &when);

private:
    QString path_;
    Now now_;
    Report report_;
    Append append_ = &ErrorLog::appendToFile;
    int loggedErrorCount_ = 0;
    bool failureReported_ = false;
};

} // namespace jvane
