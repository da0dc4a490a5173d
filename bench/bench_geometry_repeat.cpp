// A pan step button held for 10 s of real time against the converter simulator (convsim) on a
// pseudo-terminal: the repeat Timer1 must tick every 200 ms while each tick's pan line goes out,
// and the whole hold must leave the CPU idle.
//   Targets: mean tick interval within 10 % of 200 ms; CPU under 2 % of the wall time.
//   Also reported: the worst interval and the pan lines the simulator received.
//
// Usage: bench_geometry_repeat [seconds] [--paced]   (convsim is looked for under JVANE_BUILD_DIR,
// else beside this program's build folder; --paced holds the simulator to a 38400 baud line)

#include "BenchSupport.h"
#include "common/VariantTable.h"
#include "common/WindowBusy.h"
#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "link/NetworkHost.h"
#include "link/PanelContext.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace jvane;
using namespace jvane::bench;

namespace {

// The window as the geometry sees it: the link, the port, nothing to show.
struct BenchHost : ErrorReporter, PageSwitch, ConverterLine {
    BenchHost(DeviceLink &link, CommPort &port, LinkPeers &peers) : link_(link), port_(port), peers_(peers) {}
    ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) override
    {
        return link_.line().exchange(command, delay, awaitReplies, check);
    }
    bool portOpen() const { return port_.portOpen(); }
    void cmdMain_Click(int) override {}
    void HandleError(const AppError &error) override { peers_.HandleError(error); }
    DeviceLink &link_;
    CommPort &port_;
    LinkPeers &peers_;
    WindowBusy busy_;
};

// Dialogs nobody answers: a box here is a failure of the run.
struct NoDialogs : Dialogs {
    using Dialogs::message;
    Answer message(const Box &box) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(box.text));
        ++boxes;
        return Answer::No;
    }
    QString openFile(const FileRequest &) override { throw AppError::cancelled(); }
    QString saveFile(const FileRequest &) override { throw AppError::cancelled(); }
    std::optional<QString> password(const Box &, int) override { return std::nullopt; }
    int boxes = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    double seconds = 10.0;
    QStringList simulatorArgs;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--paced"))
            simulatorArgs << arg;
        else if (arg.toDouble() > 0)
            seconds = arg.toDouble();
    }

    QProcess simulator;
    const std::optional<QString> device = startSimulator(simulator, simulatorArgs, out);
    if (!device)
        return 2;
    int received = 0;
    QObject::connect(&simulator, &QProcess::readyReadStandardOutput, &simulator, [&] {
        while (simulator.canReadLine())
            if (simulator.readLine().startsWith("in.x="))
                ++received;
    });

    NoDialogs dialogs;
    LinkRig rig(dialogs);
    PanelState &state = rig.state;
    RealClock &clock = rig.clock;
    state.RepeatCode = 99;
    if (!rig.openCom1(out, *device))
        return 2;

    // 525-NTSC in, 1080i-60 out; the input side in use, as after start-up.
    state.raster = RasterGeometry{720, 486, 486, 1.33333, 1920, 1080, 1.77778};
    state.PanSide = QStringLiteral("in");
    BenchHost host(rig.link, rig.port, rig.peers);
    PanelContext context{state, clock, dialogs, host, host.busy_, host, host};
    Geometry geometry(context, [&host] { return host.portOpen(); });
    VariantTable noFitTable;
    GeometryControls controls(geometry, noFitTable);
    state.BatchUpdate = 1;
    geometry.TogglePanSide();
    geometry.TogglePanSide();
    state.BatchUpdate = 0;

    std::vector<double> ticks;
    QObject::connect(&controls.repeat().Timer1(), &ClockTimer::timeout, &app, [&] { ticks.push_back(clock.now()); });
    bool held = true;
    controls.repeat().setButtonsHeld([&held] { return held; });

    // "<" of the pan: one pixel toward the left end per tick, far from the end for the whole hold.
    const double wall0 = clock.now();
    const double cpu0 = cpuSeconds();
    controls.panSteps().MouseDown(9);
    clock.wait(seconds);
    held = false;
    controls.panSteps().MouseUp();
    const double wall = clock.now() - wall0;
    const double cpu = cpuSeconds() - cpu0;
    // Let the simulator's log of the last lines come in.
    clock.wait(0.3);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(ticks[i] - ticks[i - 1]);
    const double mean =
        intervals.empty() ? 0 : std::accumulate(intervals.begin(), intervals.end(), 0.0) / double(intervals.size());
    const double worst = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    const double best = intervals.empty() ? 0 : *std::min_element(intervals.begin(), intervals.end());
    const double share = 100.0 * cpu / wall;
    const bool intervalOk = std::abs(mean - 0.2) <= 0.02;
    const bool cpuOk = share < 2.0;
    const bool lineKeptUp = received == int(ticks.size()) + 1 && rig.peers.errors == 0 && dialogs.boxes == 0;

    out << QStringLiteral("held %1 s: %2 ticks, pan bar at %3, %4 pan lines received by the simulator%5\n")
               .arg(wall, 0, 'f', 3)
               .arg(ticks.size())
               .arg(geometry.HScroll2().Value())
               .arg(received)
               .arg(simulatorArgs.isEmpty() ? QString() : QStringLiteral(" (paced line)"));
    out << QStringLiteral("tick interval: mean %1 ms, worst %2 ms, best %3 ms (target mean within 10 % of 200 ms): %4\n")
               .arg(mean * 1000, 0, 'f', 3)
               .arg(worst * 1000, 0, 'f', 3)
               .arg(best * 1000, 0, 'f', 3)
               .arg(intervalOk ? "PASS" : "FAIL");
    out << QStringLiteral("cpu %1 ms over the hold, %2 % (target < 2 %): %3\n")
               .arg(cpu * 1000, 0, 'f', 3)
               .arg(share, 0, 'f', 3)
               .arg(cpuOk ? "PASS" : "FAIL");
    out << QStringLiteral("every step reached the line (press + ticks): %1\n").arg(lineKeptUp ? "yes" : "NO");

    rig.port.setPortOpen(false);
    simulator.terminate();
    simulator.waitForFinished(5000);
    return intervalOk && cpuOk && lineKeptUp ? 0 : 1;
}
