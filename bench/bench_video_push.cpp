// The whole push as the panel runs it at start-up, against the converter simulator on a
// pseudo-terminal paced like a 38400 baud line (3840 bytes a second), on real time. Its floor is
// what the push itself asks for: the delays of its exchanges plus its bytes on the line. Target:
// within 5 % of the floor.
//
//   bench_video_push [path of convsim]   (default: ../tools/convsim/convsim beside this program)

#include "common/Clock.h"
#include "link/CommPort.h"
#include "shell/frmJVaneLux.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStyleFactory>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace jvane;
using namespace jvane::test;

namespace {

constexpr double LineBytesPerSecond = 3840;

// The delay the push gives each of its exchanges.
double delayOf(const QString &line)
{
    if (line == QLatin1String("system.config?"))
        return 0.5;
    if (line.startsWith(QLatin1String("Do/{in.aspect=")) || line.startsWith(QLatin1String("Do/{in.nh=")))
        return 0.8;
    if (line.startsWith(QLatin1String("Do/{in.format=")) || line.startsWith(QLatin1String("in.format="))
        || line.startsWith(QLatin1String("out.format=")))
        return 5.0;
    return 0.1;
}

QStringList readLines(QProcess &sim, const QString &last)
{
    QStringList lines;
    QByteArray pending;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        sim.waitForReadyRead(50);
        pending += sim.readAllStandardOutput();
        lines = QString::fromLocal8Bit(pending).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty() && lines.last().startsWith(last) && pending.endsWith('\n'))
            break;
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTextStream out(stdout);

    const QString simPath = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/convsim/convsim");
    QProcess sim;
    sim.start(simPath, {QStringLiteral("--paced")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        out << "cannot start " << simPath << "\n";
        return 2;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    qputenv("JVANE_COM1", device.toLocal8Bit());

    TempDataDir data;
    RealClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    SerialCommPort port;
    PanelState initial;
    initial.ExeName = QStringLiteral("WJVane");
    initial.DeviceModel = 1;
    frmJVaneLux w(ShellServices{clock, dialogs, terminator, port}, initial);
    w.Form_Load();  // the start-up push
    w.show();
    readLines(sim, QStringLiteral("out.genlock="));

    // Each run as the first start-up finds the simulator: an output standard other than the
    // stored one, so the push sends its format command too.
    const int runs = 3;
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        w.link().line().exchange(QStringLiteral("out.format=10;"), 0.1, 1, 0);
        readLines(sim, QStringLiteral("out.format=10;"));
        QElapsedTimer timer;
        timer.start();
        w.video().SetJvane();
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        const QStringList lines = readLines(sim, QStringLiteral("out.genlock="));
        double delays = 0;
        double bytes = 0;
        for (const QString &line : lines) {
            delays += delayOf(line);
            bytes += line.toLocal8Bit().size() + 2;  // CR LF
        }
        const double floor = delays + bytes / LineBytesPerSecond;
        ratios.push_back(wall / floor);
        out << QStringLiteral("push %1: %2 exchanges, %3 bytes, wall %4 s, floor %5 s (delays %6 s), %7 % of the floor\n")
                   .arg(i + 1)
                   .arg(lines.size())
                   .arg(bytes)
                   .arg(wall, 0, 'f', 3)
                   .arg(floor, 0, 'f', 3)
                   .arg(delays, 0, 'f', 3)
                   .arg(100 * wall / floor, 0, 'f', 1);
        out.flush();
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    out << QStringLiteral("median %1 % of the floor (target <= 105 %): %2\n")
               .arg(100 * median, 0, 'f', 1)
               .arg(median <= 1.05 ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    w.Form_Unload();
    sim.terminate();
    sim.waitForFinished(5000);
    return median <= 1.05 ? 0 : 1;
}
