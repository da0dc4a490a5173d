// What a chattering converter costs the panel while nothing reads the line: Remote Control with
// status polling off, the converter simulator (convsim --stream) sending status lines unasked.
//
// 1. At the line's own rate, 3840 bytes a second, for 60 s. Targets: resident memory grows by
//    less than 2 MB, CPU under 5 %.
// 2. At 1 MB a second for 10 s: resident memory stays bounded (reported: growth and peak).
//
// Usage: bench_link_flood [seconds at the line rate] [seconds at 1 MB/s]   (60 and 10 by default;
// convsim is looked for under JVANE_BUILD_DIR, else beside this program's build folder)

#include "BenchSupport.h"
#include "link/StatusTimer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace jvane;
using namespace jvane::bench;

namespace {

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
    std::optional<QString> password(const Box &, int) override { return std::nullopt; }
};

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
    const std::optional<QString> device =
        startSimulator(simulator, {QStringLiteral("--stream=%1").arg(rate)}, out);
    if (!device)
        return false;
    discardLog(simulator);

    NoDialogs dialogs;
    LinkRig rig(dialogs);
    PanelState &state = rig.state;
    RealClock &clock = rig.clock;
    DeviceLink &link = rig.link;
    if (!rig.openCom1(out, *device))
        return false;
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

    rig.port.setPortOpen(false);
    simulator.terminate();
    simulator.waitForFinished(5000);
    const QString told = QString::fromLocal8Bit(simulator.readAllStandardError());
    const qsizetype at = told.indexOf(QLatin1String("streamed "));
    if (at >= 0)
        phase.streamed = told.mid(at + 9).section(QLatin1Char(' '), 0, 0).toLongLong();
    return rig.peers.errors == 0;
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
