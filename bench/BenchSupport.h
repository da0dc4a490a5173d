#pragma once

// What the benchmark programs share: CPU and memory readings, the converter simulator (convsim)
// on its pseudo-terminal and a command link on COM1 with nothing behind it but the benchmark.

#include "common/Clock.h"
#include "common/WindowBusy.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "common/Terminator.h"
#include "link/CommPort.h"
#include "link/DeviceLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace jvane::bench {

// CPU time this process has used, in seconds.
inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Resident memory of this process in MB.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// convsim under JVANE_BUILD_DIR, else beside this program's build folder.
inline QString simulatorPath()
{
    const QString buildDir = qEnvironmentVariable("JVANE_BUILD_DIR");
    if (!buildDir.isEmpty())
        return buildDir + "/tools/convsim/convsim";
    return QDir(QCoreApplication::applicationDirPath()).filePath("../tools/convsim/convsim");
}

// Starts convsim with `args` and points COM1 at the pseudo-terminal it names on its first line.
// Returns that device, or nothing (the reason on `out`) when the simulator does not start.
inline std::optional<QString> startSimulator(QProcess &simulator, const QStringList &args, QTextStream &out)
{
    simulator.start(simulatorPath(), args);
    if (!simulator.waitForStarted(5000)) {
        out << "cannot start " << simulatorPath() << Qt::endl;
        return std::nullopt;
    }
    while (!simulator.canReadLine() && simulator.waitForReadyRead(5000)) {
    }
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    qputenv("JVANE_COM1", device.toLocal8Bit());
    return device;
}

// The simulator logs every line; drops that log where nobody needs it.
inline void discardLog(QProcess &simulator)
{
    QObject::connect(&simulator, &QProcess::readyReadStandardOutput, &simulator,
                     [&simulator] { simulator.readAllStandardOutput(); });
}

// The rest of the window as the link sees it: nothing to do, errors counted and told on stderr.
struct LinkPeers : ErrorReporter {
    void HandleError(const AppError &error) override
    {
        std::fprintf(stderr, "error %d: %s\n", int(error.number()), qPrintable(error.description()));
        ++errors;
    }
    int errors = 0;
};

// A command link on a real serial port, waiting on real time.
struct LinkRig {
    explicit LinkRig(Dialogs &dialogs)
        : link{LinkServices{state, port, clock, dialogs, terminator, peers, windowBusy}}
    {
        link.calls().cmdReset_Click = [](int) {};
        state.ExeName = "bench";
        state.AwaitReplies = 1;
    }

    // Opens COM1; false (the reason on `out`) when the port did not come up cleanly.
    bool openCom1(QTextStream &out, const QString &device)
    {
        link.cmdComPort_Click(1);
        if (!port.portOpen() || peers.errors) {
            out << "cannot open the serial port on " << device << Qt::endl;
            return false;
        }
        return true;
    }

    PanelState state;
    SerialCommPort port;
    RealClock clock;
    Terminator terminator;
    LinkPeers peers;
    WindowBusy windowBusy;
    DeviceLink link;
};

} // namespace jvane::bench
