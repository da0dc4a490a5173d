// The converter simulator's options, as an operator uses them to reach the panel's boxes by
// hand: each started on its own pseudo-terminal and asked over it.

#include "support/SimulatorProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The simulator started with some options, and our end of its line.
class Simulator {
public:
    // The line is opened only when the process reports a device; otherwise fd_ stays -1 and
    // isOpen() fails the test. O_NOCTTY keeps the terminal from becoming this process's
    // controlling terminal, and O_NONBLOCK lets ask() read whatever has arrived without stalling.
    explicit Simulator(const QStringList &options) : process_(options)
    {
        if (!process_.device().isEmpty())
            fd_ = ::open(process_.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    // The descriptor is closed in the body, so the line shuts before the process_ member is
    // destroyed.
    ~Simulator()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copies would share fd_ and close it twice.
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    jvane::test::SimulatorProcess &process() { return process_; }

    // Sends one command line and returns the reply line without its line end (empty: none
    // within half a second).
    QByteArray ask(const QByteArray &command)
    {
        // A command reaches the simulator as one line only with its CR LF frame.
        const QByteArray line = command + "\r\n";
        // A short or failed write gives a reply text no test row expects, so the comparison fails
        // and shows it.
        if (::write(fd_, line.constData(), size_t(line.size())) != line.size())
            return "(write failed)";
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        // It polls in 50 ms slices until a full line or 500 ms. A silent simulator lets about ten
        // polls time out, which gives an empty reply; a poll error also just retries until the
        // deadline.
        while (!reply.endsWith("\r\n") && timer.elapsed() < 500) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[256];
            // A reply can come in pieces, so each read is appended until the line end shows.
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                reply.append(buf, n);
        }
        // A partial reply without its line end is returned as it came rather than as empty, so a
        // failing comparison shows what did arrive.
        return reply.endsWith("\r\n") ? reply.chopped(2) : reply;
    }

private:
    jvane::test::SimulatorProcess process_;
    // -1 marks a line never opened; the destructor and isOpen() both test for it.
    int fd_ = -1;
};

} // namespace

class TestConverterSimulator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersAsItsOptionsSay_data();
    void answersAsItsOptionsSay();
    void aSignalTogglesSilence();
    void refusesAnOptionItDoesNotKnow();
    void aStateFileKeepsSettingsAcrossRuns();
};

// Each row gives the options, one command, and the reply expected without its line end. A "=" form
// and a separate value are both used, so that both spellings of an option are covered.
void TestConverterSimulator::answersAsItsOptionsSay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply"); // empty: no answer

    QTest::newRow("plain status") << QStringList{} << QByteArray("in.status?") << QByteArray("201;in.status=2;");
    QTest::newRow("sync lost") << QStringList{"--status", "0"} << QByteArray("in.status?")
                               << QByteArray("201;in.status=0;");
    QTest::newRow("status =form") << QStringList{"--status=63"} << QByteArray("in.status?")
                                  << QByteArray("201;in.status=63;");
    QTest::newRow("RGB total H") << QStringList{"--totals", "2200,1125"} << QByteArray("in.toth?")
                                 << QByteArray("201;in.toth=2200;");
    QTest::newRow("RGB total V") << QStringList{"--totals=2200,1125"} << QByteArray("in.totv?")
                                 << QByteArray("201;in.totv=1125;");
    QTest::newRow("unknown taken by default") << QStringList{} << QByteArray("make.coffee=1;") << QByteArray("200");
    QTest::newRow("unknown setting refused") << QStringList{"--refuse-unknown"} << QByteArray("make.coffee=1;")
                                             << QByteArray("420");
    QTest::newRow("unknown query refused") << QStringList{"--refuse-unknown=421"} << QByteArray("in.colour?")
                                           << QByteArray("421");
    QTest::newRow("unknown action refused") << QStringList{"--refuse-unknown"} << QByteArray("explode!")
                                            << QByteArray("420");
    QTest::newRow("text refused") << QStringList{"--refuse-unknown"} << QByteArray("hello") << QByteArray("420");
    QTest::newRow("block with one unknown name refused")
        << QStringList{"--refuse-unknown"} << QByteArray("Do/{in.format=1;in.colour=2;}!") << QByteArray("420");
    QTest::newRow("known block taken") << QStringList{"--refuse-unknown"}
                                       << QByteArray("DO/{pat.a=1;pat.pattern=0;}!") << QByteArray("200");
    QTest::newRow("known query, other case") << QStringList{"--refuse-unknown"} << QByteArray("In.totV?")
                                             << QByteArray("201;In.totV=0;");
    QTest::newRow("preset save taken") << QStringList{"--refuse-unknown"} << QByteArray("save/3!") << QByteArray("200");
    QTest::newRow("silent") << QStringList{"--silent"} << QByteArray("in.format?") << QByteArray();
}

// Each row starts its own simulator, so no option or setting carries over between rows.
void TestConverterSimulator::answersAsItsOptionsSay()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    Simulator sim(options);
    QVERIFY(sim.isOpen());
    QCOMPARE(sim.ask(command), reply);
    // The command is also checked in the simulator's log as one line, even in the silent row,
    // where it is heard but not answered.
    QVERIFY(sim.process().logs(command + '\n'));
}

// Each SIGUSR1 flips the simulator between silent and answering.
void TestConverterSimulator::aSignalTogglesSilence()
{
    Simulator sim({});
    QVERIFY(sim.isOpen());
    QCOMPARE(sim.ask("in.format?"), QByteArray("201;in.format=0;"));
    sim.process().signal(SIGUSR1);
    // The log line is awaited before asking, so the next ask cannot race the signal's handling.
    QVERIFY(sim.process().logs("[silent]\n"));
    QCOMPARE(sim.ask("in.format?"), QByteArray());
    sim.process().signal(SIGUSR1);
    QVERIFY(sim.process().logs("[answering]\n"));
    QCOMPARE(sim.ask("out.format=12;"), QByteArray("200"));
    // Silence lost nothing: what it was told while silent it still keeps.
    QCOMPARE(sim.ask("out.format?"), QByteArray("201;out.format=12;"));
}

// The binary is run directly, because a refused option must end the program before any line is
// opened.
void TestConverterSimulator::refusesAnOptionItDoesNotKnow()
{
    QProcess sim;
    sim.start(qEnvironmentVariable("JVANE_BUILD_DIR") + QStringLiteral("/tools/convsim/convsim"),
              {QStringLiteral("--slient")});
    QVERIFY(sim.waitForFinished(5000));
    // It exits with code 2 and names the option on standard error. Standard output stays empty, so
    // no device path is printed.
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardError().contains("unknown option --slient"));
    QCOMPARE(sim.readAllStandardOutput(), QByteArray());
}

// Each braced block ends one run: its Simulator is destroyed before the next one starts on the
// same state file.
void TestConverterSimulator::aStateFileKeepsSettingsAcrossRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath(QStringLiteral("convsim.state"));
    {
        Simulator sim({"--state", state});  // no file yet: a fresh converter
        QVERIFY(sim.isOpen());
        // A fresh converter answers 10, which makes the later 12 and 11 show what was kept.
        QCOMPARE(sim.ask("out.format?"), QByteArray("201;out.format=10;"));
        QCOMPARE(sim.ask("out.format=12;"), QByteArray("200"));
        QCOMPARE(sim.ask("Do/{conv.zoom=3;in.x=-6;}!"), QByteArray("200"));
    }
    {
        // Started again, it still has what it was set to; an option still wins over the file.
        Simulator sim({"--state=" + state, "--status", "0"});
        QVERIFY(sim.isOpen());
        // The settings made one at a time and inside a block both survive the restart.
        QCOMPARE(sim.ask("out.format?"), QByteArray("201;out.format=12;"));
        QCOMPARE(sim.ask("conv.zoom?"), QByteArray("201;conv.zoom=3;"));
        QCOMPARE(sim.ask("in.x?"), QByteArray("201;in.x=-6;"));
        QCOMPARE(sim.ask("in.status?"), QByteArray("201;in.status=0;"));
        QCOMPARE(sim.ask("out.format=11;"), QByteArray("200"));
    }
    {
        // The option was not kept; the last setting was.
        Simulator sim({"--state", state});
        QVERIFY(sim.isOpen());
        // The status is back to its default of 2, because the "--status 0" option given to the
        // previous run was not written to the file.
        QCOMPARE(sim.ask("in.status?"), QByteArray("201;in.status=2;"));
        QCOMPARE(sim.ask("out.format?"), QByteArray("201;out.format=11;"));
    }
    // Without the option nothing is kept.
    Simulator fresh({});
    QVERIFY(fresh.isOpen());
    QCOMPARE(fresh.ask("out.format?"), QByteArray("201;out.format=10;"));
}

// The tests need no widgets, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestConverterSimulator)
#include "tst_link_convsim.moc"
