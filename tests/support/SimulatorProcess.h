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

private:
    QProcess process_;
    QString device_;
    QByteArray log_;
};

} // namespace jvane::test
