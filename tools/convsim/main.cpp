// convsim: a converter on a pseudo-terminal, for running the panel without the hardware.
// First line of output: the device path to open as the serial port; then each command line
// received. SIGINT or SIGTERM ends it cleanly.
//   --paced[=N]       take in no more than N bytes per second (default 3840, a 38400 8N1 line)
//   --raw-out FILE    append the bytes of every firmware transfer to FILE as they come
//   --stream=N        send status lines unasked, N bytes a second (the count sent is told at the end)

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

    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--paced")) {
            sim.setPace(3840);
        } else if (arg.startsWith(QLatin1String("--paced="))) {
            bool ok = false;
            const int rate = arg.mid(8).toInt(&ok);
            if (!ok || rate <= 0) {
                QTextStream(stderr) << "convsim: --paced needs a positive number of bytes per second" << Qt::endl;
                return 2;
            }
            sim.setPace(rate);
        } else if (arg.startsWith(QLatin1String("--stream="))) {
            bool ok = false;
            const int rate = arg.mid(9).toInt(&ok);
            if (!ok || rate <= 0) {
                QTextStream(stderr) << "convsim: --stream needs a positive number of bytes per second" << Qt::endl;
                return 2;
            }
            sim.setStream(rate);
        } else if (arg == QLatin1String("--raw-out") && i + 1 < args.size()) {
            if (!sim.setRawOutput(args.at(++i))) {
                QTextStream(stderr) << "convsim: cannot write " << args.at(i) << Qt::endl;
                return 2;
            }
        } else {
            QTextStream(stderr) << "convsim: ignoring " << arg
                                << " (options: --paced[=BYTES_PER_SECOND], --raw-out FILE, --stream=BYTES_PER_SECOND)"
                                << Qt::endl;
        }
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
    const int result = app.exec();
    if (sim.streamed() > 0)
        QTextStream(stderr) << "convsim: streamed " << sim.streamed() << " bytes" << Qt::endl;
    return result;
}
