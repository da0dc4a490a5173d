/*
 * Runs the converter simulator as a child process and gathers its standard output. The first line
 * names the device. Everything after it is the log that logs() waits on and that takeNew() and
 * takeLines() hand out in pieces, with taken_ marking how much was already returned.
 */
#include "support/SimulatorProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

namespace jvane::test {

SimulatorProcess::SimulatorProcess(const QStringList &options)
{
    process_.start(qEnvironmentVariable("JVANE_BUILD_DIR") + QStringLiteral("/tools/convsim/convsim"), options);
    if (!process_.waitForStarted(5000))
        return;
    // Up to 50 waits of 100 ms, about five seconds, for the line with the device; if no line
    // comes, device_ stays empty.
    for (int i = 0; i < 50 && !process_.canReadLine(); ++i)
        process_.waitForReadyRead(100);
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

SimulatorProcess::~SimulatorProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        process_.waitForFinished(5000);
    }
}

void SimulatorProcess::signal(int signalNumber)
{
    if (process_.state() == QProcess::Running)
        ::kill(pid_t(process_.processId()), signalNumber);
}

bool SimulatorProcess::logs(const QByteArray &text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!log_.contains(text) && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process_.waitForReadyRead(20);
        log_ += process_.readAllStandardOutput();
    }
    return log_.contains(text);
}

QByteArray SimulatorProcess::takeNew()
{
    log_ += process_.readAllStandardOutput();
    // Only the bytes past taken_ are new; log_ itself keeps everything for logs() and log().
    const QByteArray fresh = log_.mid(taken_);
    taken_ = log_.size();
    return fresh;
}

QStringList SimulatorProcess::takeLines(const QByteArray &until, int timeoutMs, int settleMs)
{
    QByteArray fresh = takeNew();
    QElapsedTimer timer;
    timer.start();
    while (!fresh.contains(until) && timer.elapsed() < timeoutMs) {
        process_.waitForReadyRead(100);
        fresh += takeNew();
    }
    // After the marker, one more wait of settleMs catches lines that trail it.
    if (settleMs > 0) {
        process_.waitForReadyRead(settleMs);
        fresh += takeNew();
    }
    return QString::fromLocal8Bit(fresh).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace jvane::test
