// What a chattering converter costs the panel while nothing reads the line: Remote Control with
// status polling off, the converter simulator (convsim --stream) sending status lines unasked.
//
// 1. At the line's own rate, 3840 bytes a second, for 60 s. Targets: resident memory grows by
//    less than 2 MB, CPU under 5 %.
// 2. At 1 MB a second for 10 s: resident memory stays bounded (reported: growth and peak).
//
// Usage: bench_link_flood [seconds at the line rate] [seconds at 1 MB/s]   (60 and 10 by default;
// convsim is looked for under JVANE_BUILD_DIR, else beside this program's build folder)

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "common/Terminator.h"
#include "link/CommPort.h"
#include "link/DeviceLink.h"
#include "link/StatusTimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace jvane;

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Resident memory of this process in MB.
double residentMb()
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

struct Peers : VideoPeer, StoragePeer, LinkWindow, ErrorReporter {
    void SetJvane() override {}
    void cmdReset_Click(int) override {}
    void Save_Screen() override {}
    void setMainWindowEnabled(bool) override {}
    void liftNetworkLockOut() override {}
    void setFlashUpgradeEnabled(bool) override {}
    void HandleError(const AppError &error) override
    {
        std::fprintf(stderr, "error %d: %s\n", int(error.number()), qPrintable(error.description()));
        ++errors;
    }
    int errors = 0;
};

class NoDialogs : public Dialogs {
public:
    using Dialogs::message;
    Answer message(const Box &box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return Answer::No;
    }
    QString openFile(const FileRequest &) override { throw AppError::cancelled(); }
    QString saveFile(const FileRequest &) override { throw AppError::cancelled(); }
};

QString simulatorPath()
{
    const QString buildDir = qEnvironmentVariable("JVANE_BUILD_DIR");
    if (!buildDir.isEmpty())
        return buildDir + "/tools/convsim/convsim";
    return QDir(QCoreApplication::applicationDirPath()).filePath("../tools/convsim/convsim");
}

struct Phase {
    double seconds = 0;
    double rssBefore = 0;
    double rssAfter = 0;
    double rssPeak = 0;
    double cpuShare = 0;
    qint64 streamed = 0;
};

// Runs the panel's side for `seconds` against a simulator streaming `rate` bytes a second.
bool runPhase(QTextStream &out, int rate, double seconds, Phase &phase)
{
    QProcess simulator;
    simulator.start(simulatorPath(), {QStringLiteral("--stream=%1").arg(rate)});
    if (!simulator.waitForStarted(5000)) {
        out << "cannot start " << simulatorPath() << Qt::endl;
        return false;
    }
    while (!simulator.canReadLine() && simulator.waitForReadyRead(5000)) {
    }
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    QObject::connect(&simulator, &QProcess::readyReadStandardOutput, &simulator,
                     [&simulator] { simulator.readAllStandardOutput(); });
    qputenv("JVANE_COM1", device.toLocal8Bit());

    PanelState state;
    state.ExeName = "bench";
    state.AwaitReplies = 1;
    SerialCommPort port;
    RealClock clock;
    NoDialogs dialogs;
    Terminator terminator;
    Peers peers;
    DeviceLink link{LinkServices{state, port, clock, dialogs, terminator, peers, peers, peers, peers}};
    link.cmdComPort_Click(1);
    if (!port.portOpen() || peers.errors) {
        out << "cannot open the serial port on " << device << Qt::endl;
        return false;
    }
    link.cmdControl_Click(1); // Remote Control: polling off, nothing read
    if (link.statusTimer().isActive() || state.ControlMode != 1) {
        out << "not in Remote Control with polling off" << Qt::endl;
        return false;
    }

    clock.wait(2.0); // the stream and the port settle
    phase.seconds = seconds;
    phase.rssBefore = residentMb();
    phase.rssPeak = phase.rssBefore;
    const double wall0 = clock.now();
    const double cpu0 = cpuSeconds();
    while (clock.now() - wall0 < seconds) {
        clock.wait(0.1);
        phase.rssPeak = std::max(phase.rssPeak, residentMb());
    }
    phase.cpuShare = 100.0 * (cpuSeconds() - cpu0) / (clock.now() - wall0);
    phase.rssAfter = residentMb();

    port.setPortOpen(false);
    simulator.terminate();
    simulator.waitForFinished(5000);
    const QString told = QString::fromLocal8Bit(simulator.readAllStandardError());
    const qsizetype at = told.indexOf(QLatin1String("streamed "));
    if (at >= 0)
        phase.streamed = told.mid(at + 9).section(QLatin1Char(' '), 0, 0).toLongLong();
    return peers.errors == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const double slowSeconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    const double fastSeconds = argc > 2 ? std::max(2, atoi(argv[2])) : 10;

    Phase slow, fast;
    if (!runPhase(out, 3840, slowSeconds, slow) || !runPhase(out, 1024 * 1024, fastSeconds, fast))
        return 2;

    const double slowGrowth = slow.rssAfter - slow.rssBefore;
    out << QStringLiteral("3840 B/s for %1 s (%2 bytes streamed): resident %3 -> %4 MB, growth %5 MB "
                          "(target < 2 MB), CPU %6 % (target < 5 %): %7\n")
               .arg(slow.seconds)
               .arg(slow.streamed)
               .arg(slow.rssBefore, 0, 'f', 1)
               .arg(slow.rssAfter, 0, 'f', 1)
               .arg(slowGrowth, 0, 'f', 2)
               .arg(slow.cpuShare, 0, 'f', 2)
               .arg(slowGrowth < 2.0 && slow.cpuShare < 5.0 ? "PASS" : "FAIL");
    const double fastGrowth = fast.rssAfter - fast.rssBefore;
    out << QStringLiteral("1 MB/s for %1 s (%2 bytes streamed): resident %3 -> %4 MB, growth %5 MB, "
                          "peak %6 MB, CPU %7 %\n")
               .arg(fast.seconds)
               .arg(fast.streamed)
               .arg(fast.rssBefore, 0, 'f', 1)
               .arg(fast.rssAfter, 0, 'f', 1)
               .arg(fastGrowth, 0, 'f', 2)
               .arg(fast.rssPeak, 0, 'f', 1)
               .arg(fast.cpuShare, 0, 'f', 2);
    return slowGrowth < 2.0 && slow.cpuShare < 5.0 ? 0 : 1;
}
