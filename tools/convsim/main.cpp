// convsim: a converter on a pseudo-terminal, for running the panel without the hardware.
// First line of output: the device path to open as the serial port; then each command line
// received. SIGINT or SIGTERM ends it cleanly.

#include "ConverterSimulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("convsim"));

    QTextStream out(stdout);
    jvane::sim::ConverterSimulator sim(out);
    if (!sim.isValid()) {
        QTextStream(stderr) << "convsim: cannot open a pseudo-terminal" << Qt::endl;
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    QSocketNotifier quitNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    out << sim.devicePath() << Qt::endl;
    return app.exec();
}
