// Start-up to the main window shown, the splash's second excluded: the model from the name, the
// splash, the main window built, its Load (tables, stored screen state, colours, port, Main page,
// push) and the branding. Waits for the converter run on virtual time, so what is measured is the
// panel's own work. Target: under 300 ms.

#include "common/Clock.h"
#include "shell/Application.h"
#include "support/FakeCommPort.h"
#include "support/FakeConverter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace jvane;
using namespace jvane::test;

namespace {

// Milliseconds from the start of Main to the main window shown, less the virtual waits.
// A fresh data folder makes the database anew; otherwise the one of the folder in force is used.
double startOnce(bool freshDatabase)
{
    std::unique_ptr<TempDataDir> own;
    if (freshDatabase)
        own = std::make_unique<TempDataDir>();
    VirtualClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port(&converter);
    AppIdentity identity;
    identity.applicationTitle = QStringLiteral("WJVane");
    Application app(ShellServices{clock, dialogs, terminator, port}, identity, QStringLiteral("WJVane"), {});
    QElapsedTimer timer;
    timer.start();
    app.Main();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTextStream out(stdout);

    TempDataDir existing;  // a database that is already there after the first run
    std::vector<double> fresh;
    std::vector<double> again;
    const int runs = 10;
    for (int i = 0; i < runs; ++i) {
        fresh.push_back(startOnce(true));
        again.push_back(startOnce(false));
    }
    auto report = [&out](const char *what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        out << QStringLiteral("%1: median %2 ms, worst %3 ms\n")
                   .arg(QLatin1String(what))
                   .arg(v[v.size() / 2], 0, 'f', 1)
                   .arg(v.back(), 0, 'f', 1);
        return v[v.size() / 2];
    };
    const double medianFresh = report("start-up, new database     ", fresh);
    const double medianAgain = report("start-up, existing database", again);
    const double worst = std::max(medianFresh, medianAgain);
    out << QStringLiteral("median start-up %1 ms (target < 300 ms): %2\n")
               .arg(worst, 0, 'f', 1)
               .arg(worst < 300 ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    return worst < 300 ? 0 : 1;
}
