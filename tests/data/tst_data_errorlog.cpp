/*
 * Checks the text file ErrorLog appends its records to. Each test builds an ErrorLog from a path
 * and a clock function, so every record carries a fixed time, and calls LogError through logOnce.
 * The tests then read the file back as raw bytes or compare it with ErrorLog::formatRecord. They
 * cover exact record bytes, field lines, the 12-hour date format, records laid end to end, the
 * limit of 100 records per ErrorLog instance, a log that cannot be created, and the file's
 * permission bits.
 */
#include "data/ErrorLog.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace jvane;
using jvane::test::TempDataDir;

namespace {

// An unreadable or missing file reads as an empty array, so a comparison against expected text
// fails instead of throwing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QDateTime at(int y, int mo, int d, int h, int mi)
{
    // Seconds are fixed at 27 while every expected date text shows only hours and minutes, so the
    // tests also check that seconds are dropped.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, 27));
}

// Logs one error and hands back what came out of the log call.
AppError logOnce(ErrorLog &log, qint32 number, const QString &description, const QString &source,
                 const QString &function)
{
    // LogError is expected to rethrow the error it was given once it has written the record. The
    // caught copy is returned so callers can check that number, description and source come back
    // unchanged.
    try {
        log.LogError(number, description, source, function);
    } catch (const AppError &e) {
        return e;
    }
    // Reached only if LogError returns normally; number 0 differs from every number the tests
    // pass, so their checks then fail.
    return AppError(0, QStringLiteral("LogError returned"));
}

} // namespace

class TestErrorLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstRecordIsWrittenByteForByte();
    void recordLines_data();
    void recordLines();
    void dateAndTime_data();
    void dateAndTime();
    void recordsFollowEachOtherWithoutGap();
    void hundredRecordsPerRunThenNothing();
    void unwritableLogKeepsTheOriginalErrorAndIsReportedOnce();
    void logFileMode_data();
    void logFileMode();
};

void TestErrorLog::firstRecordIsWrittenByteForByte()
{
    TempDataDir dir;
    // The clock function fixes the time the record shows: 14:07 becomes "02:07 PM" below.
    ErrorLog log(logFilePath(), [] { return at(2024, 3, 5, 14, 7); });
    // The log file does not exist before the first error, so the expected bytes are the whole file
    // and not a tail.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("LogFile.txt"))));

    const AppError out = logOnce(log, -2147217900, QStringLiteral("no such table: Presetz"),
                                 QStringLiteral("SQLite"), QStringLiteral("clsGlobalDAL.GetRecordset"));

    QCOMPARE(out.number(), -2147217900);
    QCOMPARE(out.description(), QStringLiteral("no such table: Presetz"));
    QCOMPARE(out.source(), QStringLiteral("SQLite"));
    // Every line ends in CRLF, and a blank line separates each pair of field lines. The date is
    // month/day/year, then two spaces, then a zero-padded 12-hour time with AM or PM.
    const QByteArray expected =
        "********************** Error Start **********************\r\n"
        "\r\n"
        "Date/Time: 03/05/2024  02:07 PM\r\n"
        "\r\n"
        "Error Number: -2147217900\r\n"
        "\r\n"
        "Error Description: no such table: Presetz\r\n"
        "\r\n"
        "Error Source: SQLite\r\n"
        "\r\n"
        "Function Was: clsGlobalDAL.GetRecordset\r\n"
        "\r\n"
        "********************** Error End **********************\r\n";
    QCOMPARE(readAll(dir.filePath(QStringLiteral("LogFile.txt"))), expected);
}

void TestErrorLog::recordLines_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("numberLine");
    QTest::addColumn<QByteArray>("descriptionLines");
    QTest::addColumn<QByteArray>("sourceLine");

    // Each row lists one error's inputs and the exact lines the record must hold for them; the
    // function name is the same in every row.
    QTest::newRow("negative number keeps its sign")
        << -1000 << "d" << "s" << QByteArray("Error Number: -1000\r\n")
        << QByteArray("Error Description: d\r\n") << QByteArray("Error Source: s\r\n");
    QTest::newRow("positive number")
        << 102 << "d" << "s" << QByteArray("Error Number: 102\r\n")
        << QByteArray("Error Description: d\r\n") << QByteArray("Error Source: s\r\n");
    QTest::newRow("empty description and source")
        << 101 << "" << "" << QByteArray("Error Number: 101\r\n")
        << QByteArray("Error Description: \r\n") << QByteArray("Error Source: \r\n");
    // A CRLF inside the description is written as it stands, so the field spans two lines of the
    // file.
    QTest::newRow("description with a line break spreads")
        << 3021 << "first\r\nsecond" << "Recordset" << QByteArray("Error Number: 3021\r\n")
        << QByteArray("Error Description: first\r\nsecond\r\n")
        << QByteArray("Error Source: Recordset\r\n");
}

void TestErrorLog::recordLines()
{
    QFETCH(qint32, number);
    QFETCH(QString, description);
    QFETCH(QString, source);
    QFETCH(QByteArray, numberLine);
    QFETCH(QByteArray, descriptionLines);
    QFETCH(QByteArray, sourceLine);

    TempDataDir dir;
    ErrorLog log(logFilePath(), [] { return at(2024, 1, 1, 0, 0); });
    const AppError out = logOnce(log, number, description, source, QStringLiteral("f"));
    QCOMPARE(out.number(), number);
    QCOMPARE(out.description(), description);
    QCOMPARE(out.source(), source);

    const QByteArray text = readAll(log.path());
    // Requiring a blank line both before and after each expected line checks the spacing as well
    // as the text itself.
    QVERIFY2(text.contains("\r\n\r\n" + numberLine + "\r\n"), text.constData());
    QVERIFY2(text.contains("\r\n\r\n" + descriptionLines + "\r\n"), text.constData());
    QVERIFY2(text.contains("\r\n\r\n" + sourceLine + "\r\n"), text.constData());
}

void TestErrorLog::dateAndTime_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    // 0:05 must show as 12:05 AM, and 12:00 as 12:00 PM, not 00. A leap day is used for the last
    // minute of the day.
    QTest::newRow("just after midnight") << at(2023, 1, 2, 0, 5) << "01/02/2023  12:05 AM";
    QTest::newRow("morning") << at(2024, 7, 4, 9, 30) << "07/04/2024  09:30 AM";
    QTest::newRow("noon") << at(2023, 12, 31, 12, 0) << "12/31/2023  12:00 PM";
    QTest::newRow("last minute of the day") << at(2024, 2, 29, 23, 59) << "02/29/2024  11:59 PM";
}

void TestErrorLog::dateAndTime()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    TempDataDir dir;
    ErrorLog log(logFilePath(), [when] { return when; });
    logOnce(log, 1, QStringLiteral("d"), QStringLiteral("s"), QStringLiteral("f"));
    // The date line must follow the start banner's blank line and be followed by a blank line of
    // its own.
    QVERIFY(readAll(log.path()).contains("\r\nDate/Time: " + text.toLatin1() + "\r\n\r\n"));
}

void TestErrorLog::recordsFollowEachOtherWithoutGap()
{
    TempDataDir dir;
    const QDateTime when = at(2024, 3, 5, 14, 7);
    ErrorLog log(logFilePath(), [when] { return when; });
    logOnce(log, 101, QStringLiteral("one"), QStringLiteral("a"), QStringLiteral("f1"));
    logOnce(log, 102, QStringLiteral("two"), QStringLiteral("b"), QStringLiteral("f2"));

    // formatRecord builds one record's bytes without writing them, so the file must be exactly the
    // two records joined together.
    const QByteArray first = ErrorLog::formatRecord(when, 101, QStringLiteral("one"), QStringLiteral("a"),
                                                    QStringLiteral("f1"));
    const QByteArray second = ErrorLog::formatRecord(when, 102, QStringLiteral("two"), QStringLiteral("b"),
                                                     QStringLiteral("f2"));
    QCOMPARE(readAll(log.path()), first + second);
    // No blank line is placed between records: the end banner's CRLF runs straight into the next
    // start banner.
    QVERIFY(readAll(log.path()).contains("Error End **********************\r\n***"));
}

void TestErrorLog::hundredRecordsPerRunThenNothing()
{
    TempDataDir dir;
    ErrorLog log(logFilePath(), [] { return at(2024, 3, 5, 14, 7); });
    // One ErrorLog instance writes at most 100 records; these calls fill that limit.
    for (int i = 1; i <= 100; ++i)
        logOnce(log, i, QStringLiteral("error %1").arg(i), QStringLiteral("s"), QStringLiteral("f"));
    const QByteArray afterHundred = readAll(log.path());
    QCOMPARE(afterHundred.count("Error Start"), 100);
    QVERIFY(afterHundred.contains("Error Description: error 100\r\n"));

    // Past the limit LogError still rethrows each error unchanged, but it writes nothing more to
    // the file.
    for (int i = 101; i <= 103; ++i) {
        const AppError out = logOnce(log, -i, QStringLiteral("error %1").arg(i), QStringLiteral("src"),
                                     QStringLiteral("f"));
        QCOMPARE(out.number(), -i);
        QCOMPARE(out.description(), QStringLiteral("error %1").arg(i));
        QCOMPARE(out.source(), QStringLiteral("src"));
    }
    QCOMPARE(readAll(log.path()), afterHundred);
    // The count covers all 103 calls, including the three that were not written.
    QCOMPARE(log.loggedErrorCount(), 103);

    // A new run starts counting again.
    ErrorLog nextRun(logFilePath(), [] { return at(2024, 3, 6, 8, 0); });
    // A new ErrorLog instance on the same path starts at zero and appends after the earlier 100
    // records, making 101.
    logOnce(nextRun, 7, QStringLiteral("next run"), QStringLiteral("s"), QStringLiteral("f"));
    QCOMPARE(readAll(log.path()).count("Error Start"), 101);
}

void TestErrorLog::unwritableLogKeepsTheOriginalErrorAndIsReportedOnce()
{
    TempDataDir dir;
    // A plain file where the log's folder should be: the log cannot be created, whoever runs.
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("folder/LogFile.txt"));

    QList<AppError> reports;
    ErrorLog log(path, [] { return at(2024, 3, 5, 14, 7); });
    // The report callback receives the error raised when the log cannot be opened; LogError itself
    // still rethrows the caller's error.
    log.setWriteFailureReport([&](const AppError &e) { reports += e; });

    for (int i = 0; i < 2; ++i) {
        const AppError out = logOnce(log, -2147217900, QStringLiteral("disk I/O error"),
                                     QStringLiteral("SQLite"), QStringLiteral("clsGlobalDAL.SaveRecordset"));
        QCOMPARE(out.number(), -2147217900);
        QCOMPARE(out.description(), QStringLiteral("disk I/O error"));
        QCOMPARE(out.source(), QStringLiteral("SQLite"));
    }
    // Two failing calls produce one report, so the failure to open is reported only once per
    // ErrorLog instance.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().number(), -1000);
    QCOMPARE(reports.first().description(), QStringLiteral("Could Not Open Log File"));
    QCOMPARE(reports.first().source(), QStringLiteral("GlobalDAL"));
    // The log's parent path is a regular file, so the log cannot be made however the test is run.
    QVERIFY(!QFile::exists(path));
    // A record that could not be written is not counted.
    QCOMPARE(log.loggedErrorCount(), 0);
}

void TestErrorLog::logFileMode_data()
{
    QTest::addColumn<int>("existingMode");  // -1: no log yet
    QTest::addColumn<int>("mode");
    // Its records may name the setting files.
    QTest::newRow("made by the first error") << -1 << 0600;
    // An existing file's mode must survive being appended to; only a newly made log gets 0600.
    QTest::newRow("an existing log keeps its mode") << 0644 << 0644;
    QTest::newRow("one shared with the group") << 0660 << 0660;
}

void TestErrorLog::logFileMode()
{
    QFETCH(int, existingMode);
    QFETCH(int, mode);
    TempDataDir dir;
    const QString path = dir.filePath(QStringLiteral("LogFile.txt"));
    // The earlier file is written first and chmod-ed afterwards, so its mode is the row's value
    // and not one left by the umask.
    if (existingMode >= 0) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier record\r\n");
        earlier.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)) == 0);
    }
    // The mode a plain file gets by default here.
    const mode_t umaskBefore = ::umask(022);
    // With umask 022 a new file would normally get 0644, so seeing 0600 shows the log sets its own
    // mode. The old umask is restored right after, so later tests are not affected.
    ErrorLog log(path, [] { return at(2024, 3, 5, 14, 7); });
    logOnce(log, 3021, QStringLiteral("no current record"), QStringLiteral("Recordset"), QStringLiteral("f"));
    ::umask(umaskBefore);

    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 0777), mode);
    const QByteArray text = readAll(path);
    // An existing log is appended to, never truncated: its earlier text stays at the start,
    // followed by exactly one record.
    QCOMPARE(text.startsWith("an earlier record"), existingMode >= 0);
    QCOMPARE(text.count("Error Start"), 1);
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_data_errorlog.moc"
