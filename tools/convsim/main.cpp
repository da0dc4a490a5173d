// convsim: a converter on a pseudo-terminal, for running the panel without the hardware.
// First line of output: the device path to open as the serial port; then each command line
// received. SIGINT or SIGTERM ends it cleanly; SIGUSR1 makes it go silent or answer again.
//   --paced[=N]           take in no more than N bytes per second (default 3840, a 38400 8N1 line)
//   --raw-out FILE        append the bytes of every firmware transfer to FILE as they come
//   --status N            report input status N ("in.status?"; 0 is a lost input sync)
//   --totals H,V          report the RGB input totals H and V ("in.toth?", "in.totv?")
//   --refuse-unknown[=C]  answer commands outside the converter's vocabulary with code C (420)
//   --silent              answer nothing (until SIGUSR1)
//   --stream=N            send status lines unasked, N bytes a second (the count sent is told at the end)
//   --state FILE          keep the settings the panel sets in FILE across runs (read at start if it exists)
//   --late=S              answer every line, status queries included, S seconds late (a slow converter)

#include "ConverterSimulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// The signal handler only passes the signal on; the event loop acts on it.
void onSignal(int signal)
{
    const char c = signal == SIGUSR1 ? 'u' : 'q';
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

const char *const Usage = "usage: convsim [--paced[=BYTES_PER_SECOND]] [--raw-out FILE] [--status N] "
                          "[--totals H,V] [--refuse-unknown[=CODE]] [--silent] [--stream=BYTES_PER_SECOND] [--state FILE] "
                          "[--late=SECONDS]";

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// Applies the command line to the simulator; returns an error text for a line it cannot take.
std::optional<QString> configure(jvane::sim::ConverterSimulator &sim, const QStringList &args)
{
    jvane::test::FakeConverter &converter = sim.converter();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg != QLatin1String("--state") && !arg.startsWith(QLatin1String("--state=")))
            continue;
        const QString file = arg.contains(QLatin1Char('=')) ? arg.section(QLatin1Char('='), 1)
                                                            : args.value(++i);
        if (file.isEmpty() || !sim.setStateFile(file))
            return QStringLiteral("--state needs a file it can read");
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // "--name value" and "--name=value" alike.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        const auto value = [&]() -> std::optional<QString> {
            if (eq >= 0)
                return arg.mid(eq + 1);
            if (i + 1 < args.size())
                return args.at(++i);
            return std::nullopt;
        };
        if (name == QLatin1String("--paced")) {
            const int rate = eq < 0 ? 3840 : arg.mid(eq + 1).toInt();
            if (rate <= 0)
                return QStringLiteral("--paced needs a positive number of bytes per second");
            sim.setPace(rate);
        } else if (name == QLatin1String("--raw-out")) {
            const std::optional<QString> file = value();
            if (!file || !sim.setRawOutput(*file))
                return QStringLiteral("--raw-out needs a file it can write");
        } else if (name == QLatin1String("--status")) {
            const std::optional<QString> status = value();
            if (!status || !isNumber(*status))
                return QStringLiteral("--status needs a number");
            converter.setValue(QStringLiteral("in.status"), *status);
        } else if (name == QLatin1String("--totals")) {
            const QStringList totals = value().value_or(QString()).split(QLatin1Char(','));
            if (totals.size() != 2 || !isNumber(totals.at(0)) || !isNumber(totals.at(1)))
                return QStringLiteral("--totals needs two numbers, H,V");
            converter.setValue(QStringLiteral("in.toth"), totals.at(0));
            converter.setValue(QStringLiteral("in.totv"), totals.at(1));
        } else if (name == QLatin1String("--refuse-unknown")) {
            const QString code = eq < 0 ? QStringLiteral("420") : arg.mid(eq + 1);
            if (code.size() != 3 || !isNumber(code))
                return QStringLiteral("--refuse-unknown needs a three-digit code");
            converter.setUnknownCode(code);
        } else if (name == QLatin1String("--stream")) {
            const int rate = value().value_or(QString()).toInt();
            if (rate <= 0)
                return QStringLiteral("--stream needs a positive number of bytes per second");
            sim.setStream(rate);
        } else if (name == QLatin1String("--late")) {
            bool ok = false;
            const double seconds = value().value_or(QString()).toDouble(&ok);
            if (!ok || seconds < 0)
                return QStringLiteral("--late needs a number of seconds, 0 or more");
            sim.setLate(int(seconds * 1000));
        } else if (name == QLatin1String("--state")) {
            // Taken before the other options (see below), so they win over what the file says.
            value();
        } else if (arg == QLatin1String("--silent")) {
            converter.setSilent(true);
        } else {
            return QStringLiteral("unknown option %1").arg(arg);
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("convsim"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << Usage << Qt::endl;
        return 0;
    }
    jvane::sim::ConverterSimulator sim(out);
    if (!sim.isValid()) {
        err << "convsim: cannot open a pseudo-terminal" << Qt::endl;
        return 1;
    }
    if (const std::optional<QString> problem = configure(sim, args)) {
        err << "convsim: " << *problem << '\n' << Usage << Qt::endl;
        return 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGUSR1, &sa, nullptr);
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char c = 0;
        if (::read(signalPipe[0], &c, 1) != 1)
            return;
        if (c == 'q') {
            QCoreApplication::quit();
            return;
        }
        jvane::test::FakeConverter &converter = sim.converter();
        converter.setSilent(!converter.silent());
        out << (converter.silent() ? "[silent]" : "[answering]") << Qt::endl;
    });

    out << sim.devicePath() << Qt::endl;
    const int result = app.exec();
    if (sim.streamed() > 0)
        err << "convsim: streamed " << sim.streamed() << " bytes" << Qt::endl;
    return result;
}
