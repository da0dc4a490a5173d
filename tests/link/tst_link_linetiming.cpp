// When the converter gets each line: the delay a command asks for is the converter's time, so it
// counts from the moment the command's bytes reach the line, even while the window repaints.

#include "LinkRig.h"

#include "common/Clock.h"
#include "common/WindowBusy.h"
#include "link/CommPort.h"
#include "link/StatusPoll.h"
#include "support/Pty.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

using namespace jvane;
using namespace jvane::test;

namespace {

using Steady = std::chrono::steady_clock;

// The converter on its own thread, so that it notes when each line arrives whatever the
// panel's thread is doing: it answers queries with a value and everything else with "200".
class TimedPeer {
public:
    explicit TimedPeer(Pty &pty) : pty_(pty), thread_([this] { run(); })
    {
        // A busy machine can let a plain thread wake milliseconds late, which would make a line
        // look later than it came. Where the system allows it, the peer wakes at once.
        sched_param priority{};
        priority.sched_priority = 1;
        pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &priority);
    }
    ~TimedPeer()
    {
        stop_ = true;
        thread_.join();
    }

    struct Heard {
        QByteArray line;
        Steady::time_point at;
    };
    QList<Heard> heard()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        heard_.clear();
    }
    // Waits, without serving the panel's events, until `count` lines have come.
    bool waitHeard(qsizetype count, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return cond_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return heard_.size() >= count; });
    }

private:
    void run()
    {
        QByteArray pending;
        while (!stop_) {
            pollfd p{pty_.masterFd(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
            const Steady::time_point now = Steady::now();
            if (n <= 0)
                continue;
            pending.append(buf, n);
            qsizetype end;
            while ((end = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    heard_.append({line, now});
                }
                cond_.notify_all();
                const QByteArray answer = line.endsWith('?') ? "201;" + line.chopped(1) + "=3;\r\n" : "200\r\n";
                [[maybe_unused]] const ssize_t w = ::write(pty_.masterFd(), answer.constData(), size_t(answer.size()));
            }
        }
    }

    Pty &pty_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable cond_;
    QList<Heard> heard_;
    std::thread thread_;
};

// The real port, checking that each command is on the line when its write returns: only what
// the event loop would write later is held back, and the panel's thread does not serve events
// here. Waiting for the peer to have it also keeps the peer's own wake-up out of the timing.
class WriteThroughPort : public SerialCommPort {
public:
    void setOutput(const QString &text) override
    {
        SerialCommPort::setOutput(text);
        if (peer && !peer->waitHeard(++sent, 500))
            late += text.trimmed();
    }
    TimedPeer *peer = nullptr;
    qsizetype sent = 0;
    QStringList late;
};

// A window whose repaint takes its time, as a full main window's can.
class SlowWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

// The link's window: disabling it repaints it.
struct RepaintingWindow {
    SlowWindow widget;
    void setWindowEnabled(bool enabled) { widget.setEnabled(enabled); }
    WindowBusy busy{WindowBusy::Window{[this](bool locked) { setWindowEnabled(!locked); }, {}, {}, {}}};
};

double seconds(Steady::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

class TestLineTiming : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void delayCountsFromTheLine();
};

void TestLineTiming::delayCountsFromTheLine()
{
    Pty pty;
    QVERIFY(pty.isValid());
    qputenv("JVANE_COM3", pty.slavePath().toLocal8Bit());
    TimedPeer peer(pty);

    PanelState state;
    state.ExeName = "WJVane";
    state.AwaitReplies = 1;
    WriteThroughPort port;
    RealClock clock;
    RecordingPeers peers;
    RepaintingWindow window;
    window.widget.resize(400, 300);
    window.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    DeviceLink link{LinkServices{state, port, clock, peers.dialogs, peers.terminator, peers.errors, window.busy}};
    link.calls() = peers.calls();
    link.cmdComPort_Click(3);
    QVERIFY(port.portOpen());
    clock.wait(0.1);
    peer.clear();
    port.peer = &peer;
    const int paintsBefore = window.widget.paints;

    // A status check: its two queries, the first sent with a delay of 0.1 s.
    link.statusPoll().Timer7_Timer();
    // A push's commands as the pages send them: each one with the window disabled (and repainted)
    // first, then its own delay.
    const QList<QPair<QString, double>> push{{"out.format=12;", 0.1},
                                             {"Do/{in.aspect=1.5;out.aspect=1.77778;}!", 0.8},
                                             {"in.framing=2;", 0.1},
                                             {"zoom.h=1.5;", 0.01},
                                             {"out.framing=2;", 0.1}};
    for (const auto &[command, delay] : push) {
        window.setWindowEnabled(false);
        QVERIFY(link.line().exchange(command, delay, 1, 0));
        window.setWindowEnabled(true);
    }
    QVERIFY(window.widget.paints > paintsBefore);
    QCOMPARE(port.late, QStringList());
    QVERIFY(peers.dialogs.boxes().isEmpty());
    QVERIFY(peers.errors.errors.isEmpty());

    QTRY_COMPARE(peer.heard().size(), 2 + push.size());
    const QList<TimedPeer::Heard> heard = peer.heard();
    QList<double> delays{0.1, 0.1};
    for (const auto &[command, delay] : push)
        delays += delay;
    QCOMPARE(heard.at(0).line, QByteArray("in.status?"));
    QCOMPARE(heard.at(1).line, QByteArray("in.status?"));
    for (qsizetype i = 0; i + 1 < heard.size(); ++i) {
        const double gap = seconds(heard.at(i + 1).at - heard.at(i).at);
        QVERIFY2(gap >= delays.at(i) - 0.002,
                 qPrintable(QStringLiteral("\"%1\" then \"%2\": %3 ms apart, its delay is %4 ms")
                                .arg(QString::fromLatin1(heard.at(i).line), QString::fromLatin1(heard.at(i + 1).line))
                                .arg(gap * 1000, 0, 'f', 1)
                                .arg(delays.at(i) * 1000)));
    }
    port.setPortOpen(false);
}

QTEST_MAIN(TestLineTiming)
#include "tst_link_linetiming.moc"
