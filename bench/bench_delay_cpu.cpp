// How much CPU a one-second Delay costs. The wait serves events in a nested loop and must idle:
// target under 2 % of the wall time.

#include "BenchSupport.h"
#include "common/Clock.h"

#include <QCoreApplication>
#include <QTextStream>

using jvane::bench::cpuSeconds;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    jvane::RealClock clock;
    QTextStream out(stdout);
    const int runs = 5;
    double worst = 0;
    for (int i = 0; i < runs; ++i) {
        const double wall0 = clock.now();
        const double cpu0 = cpuSeconds();
        jvane::Delay(clock, 1.0);
        const double wall = clock.now() - wall0;
        const double cpu = cpuSeconds() - cpu0;
        const double share = 100.0 * cpu / wall;
        worst = std::max(worst, share);
        out << QStringLiteral("Delay(1.0): wall %1 s, cpu %2 ms, %3 %\n")
                   .arg(wall, 0, 'f', 3).arg(cpu * 1000, 0, 'f', 3).arg(share, 0, 'f', 3);
    }
    out << QStringLiteral("worst share %1 % (target < 2 %): %2\n")
               .arg(worst, 0, 'f', 3).arg(worst < 2.0 ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    return worst < 2.0 ? 0 : 1;
}
