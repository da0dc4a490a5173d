// How quickly the command link returns once the converter's reply line is in, and what its
// reply wait costs in CPU while the converter stays silent.
//
// 1. Against the converter simulator (convsim) on a pseudo-terminal, answering at once: each round
//    makes one plain exchange on a raw descriptor of the same line (write, block in poll() until
//    the line end is in) and one exchange of the link. The raw exchange stops the clock the
//    moment the line end can be read, so the difference of the two is what the link adds from
//    the line end's arrival to its return. Target: median under 1 ms (the old poll step alone was 20 ms).
// 2. Against a silent peer: the CPU time used while the link waits out its 5 s time-out.
//    Target: under 2 % of the wait.
//
// Usage: bench_link_reply [rounds]   (convsim is looked for under JVANE_BUILD_DIR, else beside
// this program's build folder)

#include "BenchSupport.h"
#include "support/Pty.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

using namespace jvane;
using namespace jvane::bench;

namespace {

// Answers the time-out box with No, noting when it came and the CPU used up to then.
class TimingDialogs : public Dialogs {
public:
    using Dialogs::message;
    Answer message(const Box &) override
    {
        at = clock.now();
        cpuAt = cpuSeconds();
        ++boxes;
        return Answer::No;
    }
    QString openFile(const FileRequest &) override { throw AppError::cancelled(); }
    QString saveFile(const FileRequest &) override { throw AppError::cancelled(); }
    std::optional<QString> password(const Box &, int) override { return std::nullopt; }

    RealClock clock;
    double at = 0;
    double cpuAt = 0;
    int boxes = 0;
};

// One exchange on a raw descriptor: seconds from the write to the moment the line end is readable.
double rawExchange(int fd, const QByteArray &line)
{
    RealClock clock;
    const double start = clock.now();
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        return -1;
    QByteArray got;
    while (!got.contains('\n')) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            return -1;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return -1;
        got.append(buf, n);
    }
    return clock.now() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 300;

    QProcess simulator;
    const std::optional<QString> device = startSimulator(simulator, QStringList(), out);
    if (!device)
        return 2;
    discardLog(simulator);

    test::Pty silent; // a line nobody answers
    qputenv("JVANE_COM2", silent.slavePath().toLocal8Bit());

    // The raw descriptor first: the serial port takes the line exclusively once it is open.
    const int raw = ::open(device->toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (raw < 0) {
        out << "cannot open " << *device << Qt::endl;
        return 2;
    }

    TimingDialogs dialogs;
    LinkRig rig(dialogs);
    RealClock &clock = rig.clock;
    DeviceLink &link = rig.link;
    if (!rig.openCom1(out, *device))
        return 2;

    std::vector<double> rawTimes, linkTimes, added;
    for (int i = 0; i < rounds; ++i) {
        const double r = rawExchange(raw, "in.format?\r\n");
        const double start = clock.now();
        const bool replied = link.line().exchange("in.format?", 0.0, 1, 0).has_value();
        const double l = clock.now() - start;
        if (r < 0 || !replied) {
            out << "round " << i << ": no reply" << Qt::endl;
            return 2;
        }
        rawTimes.push_back(r);
        linkTimes.push_back(l);
        added.push_back(l - r);
    }
    ::close(raw);
    const double addedMedian = median(added);
    out << QStringLiteral("reply latency over %1 rounds: raw line %2 ms, link %3 ms (medians)\n")
               .arg(rounds)
               .arg(median(rawTimes) * 1000, 0, 'f', 3)
               .arg(median(linkTimes) * 1000, 0, 'f', 3);
    out << QStringLiteral("added by the link after the line end: median %1 ms (target < 1 ms): %2\n")
               .arg(addedMedian * 1000, 0, 'f', 3)
               .arg(addedMedian < 0.001 ? "PASS" : "FAIL");

    // The silent peer.
    link.cmdComPort_Click(2);
    const double wall0 = clock.now();
    const double cpu0 = cpuSeconds();
    const bool replied = link.line().exchange("in.format?", 0.0, 1, 0).has_value();
    if (replied || dialogs.boxes != 1) {
        out << "the silent peer answered?" << Qt::endl;
        return 2;
    }
    const double wall = dialogs.at - wall0;
    const double cpu = dialogs.cpuAt - cpu0;
    const double share = 100.0 * cpu / wall;
    out << QStringLiteral("time-out wait: wall %1 s, cpu %2 ms, %3 % (target < 2 %): %4\n")
               .arg(wall, 0, 'f', 3)
               .arg(cpu * 1000, 0, 'f', 3)
               .arg(share, 0, 'f', 3)
               .arg(share < 2.0 ? "PASS" : "FAIL");

    rig.port.setPortOpen(false);
    simulator.terminate();
    simulator.waitForFinished(5000);
    return addedMedian < 0.001 && share < 2.0 ? 0 : 1;
}
