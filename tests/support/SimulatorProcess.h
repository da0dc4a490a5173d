#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace jvane::test {

// The converter simulator (build/tools/convsim) as a child process: started with some options,
// it tells the device of its pseudo-terminal; its log of the lines it received is collected.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const QStringList &options = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // The device to open as the serial port; empty when the simulator did not start.
    const QString &device() const { return device_; }
    // Sends a signal to the simulator (SIGUSR1 toggles its silence).
    void signal(int signalNumber);
    // Waits up to `timeoutMs` for the log to hold `text`, serving events meanwhile.
    bool logs(const QByteArray &text, int timeoutMs = 5000);
    const QByteArray &log() const { return log_; }
    // What it logged since the last take (without waiting).
    QByteArray takeNew();
    // The lines logged since the last take, read until they hold `until` or `timeoutMs` has
    // passed, then whatever else comes within `settleMs`.
    QStringList takeLines(const QByteArray &until, int timeoutMs = 5000, int settleMs = 0);
    // Waits up to `timeoutMs` for the simulator to end.
    bool waitForEnd(int timeoutMs = 5000) { return process_.waitForFinished(timeoutMs); }
    int exitCode() const { return process_.exitCode(); }

private:
    QProcess process_;
    QString device_;
    QByteArray log_;
    qsizetype taken_ = 0;
};

} // namespace jvane::test
