#include "data/ErrorLog.h"

#include <QFile>
#include <QLocale>
#include <QtDebug>

namespace jvane {

ErrorLog::ErrorLog(QString path, Now now) : path_(std::move(path)), now_(std::move(now))
{
    if (!now_)
        now_ = [] { return QDateTime::currentDateTime(); };
}

QString ErrorLog::formatDateTime(const QDateTime &when)
{
    // Month first and a 12-hour clock, as the log has always been written.
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy  hh:mm AP"));
}

QByteArray ErrorLog::formatRecord(const QDateTime &when, qint32 number, const QString &description,
                                  const QString &source, const QString &functionName)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString stars = QString(22, QLatin1Char('*'));
    QString text;
    text += stars + QStringLiteral(" Error Start ") + stars + crlf + crlf;
    text += QStringLiteral("Date/Time: ") + formatDateTime(when) + crlf + crlf;
    text += QStringLiteral("Error Number: ") + QString::number(number) + crlf + crlf;
    text += QStringLiteral("Error Description: ") + description + crlf + crlf;
    text += QStringLiteral("Error Source: ") + source + crlf + crlf;
    text += QStringLiteral("Function Was: ") + functionName + crlf + crlf;
    text += stars + QStringLiteral(" Error End ") + stars + crlf;
    return text.toLocal8Bit();
}

QFileDevice::FileError ErrorLog::appendToFile(const QString &path, const QByteArray &record)
{
    // What went wrong with the database may name setting files: a new log is its owner's alone.
    createOwnerOnly(path);
    // Another program may hold the file for a moment: opening is tried again at once, a
    // bounded number of times. A write that fails part-way is not repeated, so a record is
    // never doubled.
    QFile file(path);
    for (int attempt = 0; attempt < MaxOpenAttempts; ++attempt) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const bool written = file.write(record) == record.size() && file.flush();
            const QFileDevice::FileError error = file.error();
            file.close();
            if (written)
                return QFileDevice::NoError;
            return error == QFileDevice::NoError ? QFileDevice::WriteError : error;
        }
    }
    return file.error() == QFileDevice::NoError ? QFileDevice::OpenError : file.error();
}

void ErrorLog::LogError(qint32 number, const QString &description, const QString &source,
                        const QString &functionName)
{
    bool counted = true;
    if (loggedErrorCount_ < MaxRecordsPerRun) {
        const QFileDevice::FileError refused =
            append_(path_, formatRecord(now_(), number, description, source, functionName));
        if (refused != QFileDevice::NoError) {
            counted = false;
            // Also when the disk that refused the database refuses the log: the operator learns
            // that the log holds no record of the error just shown.
            if (!failureReported_) {
                failureReported_ = true;
                const AppError failure(CouldNotOpenLogFile, QStringLiteral("Could Not Open Log File"),
                                       QStringLiteral("GlobalDAL"));
                if (report_)
                    report_(failure);
                else
                    qWarning("%s: %s", qPrintable(failure.description()), qPrintable(path_));
            }
        }
    }
    if (counted)
        ++loggedErrorCount_;
    throw AppError(number, description, source);
}

void ErrorLog::LogError(const AppError &error, const QString &functionName)
{
    LogError(error.number(), error.description(), error.source(), functionName);
}

} // namespace jvane
