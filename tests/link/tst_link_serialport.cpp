/*
 * Tests of SerialCommPort on a pseudo-terminal whose master end plays the converter. Each test
 * maps a Com number to a device through a JVANE_COM<n> environment variable, sets the port number
 * and the settings string, then opens with setPortOpen(true). The tests cover the line settings
 * the open applies, the AppError a failed open raises, the errors a closed port gives, the single
 * lineFailed report when the peer hangs up, the bound on unread input, and a round trip through
 * the convsim simulator process. Two helpers read from either end while serving events, since the
 * port does its work from the event loop.
 */
#include "common/AppError.h"
#include "link/CommPort.h"
#include "support/Pty.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace jvane;

// The three ways the open-failure rows prepare the device before Com 2 tries to open it.
enum class Setup { Missing, HeldByAnotherOpen, NoPermission };

namespace {

// Collects what the peer sent until it holds `end` or the time is up, serving events meanwhile
// (the port writes from the event loop).
QByteArray peerReads(test::Pty &pty, const QByteArray &end, int timeoutMs = 3000)
{
    // Bytes after `end` that came in the same read are kept too. On time-out, what came so far is
    // returned and the caller's comparison fails.
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (!got.contains(end) && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        got += pty.read(10);
    }
    return got;
}

// input() hands over what arrived and clears it, so each pass appends only new text.
QString portReads(CommPort &port, const QString &end, int timeoutMs = 3000)
{
    QString got;
    QElapsedTimer timer;
    timer.start();
    while (!got.contains(end) && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        got += port.input();
    }
    return got;
}

} // namespace

class TestSerialPort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensTheLineAt38400EightNOne();
    void openFailuresNameThePortAndTheDevice_data();
    void openFailuresNameThePortAndTheDevice();
    void closedPortRaisesOnWriteAndRead();
    void peerHangUpClosesThePortWithOneReport();
    void unreadTextIsKeptBounded();
    void simulatorAnswersAQuery();
};

void TestSerialPort::opensTheLineAt38400EightNOne()
{
    test::Pty pty;
    QVERIFY(pty.isValid());
    // The open finds the device for port 3 through this variable, so it must be set before
    // setPortOpen.
    qputenv("JVANE_COM3", pty.slavePath().toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(3);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    QVERIFY(port.portOpen());

    // The settings are read through the master descriptor, and the test relies on them showing
    // what the open set on the slave side.
    termios t{};
    QCOMPARE(::tcgetattr(pty.masterFd(), &t), 0);
    QCOMPARE(::cfgetospeed(&t), speed_t(B38400));
    QCOMPARE(::cfgetispeed(&t), speed_t(B38400));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & PARENB, tcflag_t(0));
    QCOMPARE(t.c_cflag & CSTOPB, tcflag_t(0));

    port.setInputLen(0);
    port.setOutput(QStringLiteral("in.format?\r\n"));
    QCOMPARE(peerReads(pty, "\r\n"), QByteArray("in.format?\r\n"));

    QVERIFY(pty.write("201;in.format=0;\r\n"));
    QCOMPARE(portReads(port, QStringLiteral("\r\n")), QStringLiteral("201;in.format=0;\r\n"));
    QCOMPARE(port.input(), QString()); // taken once
    port.setPortOpen(false);
    QVERIFY(!port.portOpen());
}

// Restores the effective user on every path out (the permission row opens as another user).
class EffectiveUser {
public:
    // The switch happens only when the requested user differs from the current one and seteuid
    // succeeds. changed_ records this, so the destructor restores only a switch that actually took
    // place. If seteuid fails, the open runs as the current user.
    explicit EffectiveUser(uid_t uid) : saved_(::geteuid()) { changed_ = uid != saved_ && ::seteuid(uid) == 0; }
    ~EffectiveUser()
    {
        if (changed_)
            [[maybe_unused]] const int rc = ::seteuid(saved_);
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;

private:
    // The effective user at construction, restored by the destructor.
    uid_t saved_;
    bool changed_ = false;
};

void TestSerialPort::openFailuresNameThePortAndTheDevice_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description"); // %1: the device, %2: its group
    // %1 and %2 are replaced after the setup with the real device path and its group, since the
    // pty path differs from run to run.
    QTest::newRow("missing device") << Setup::Missing << 8002
                                    << "Invalid port number: Com 2 is %1, which does not exist (set JVANE_COM2)";
    QTest::newRow("in use") << Setup::HeldByAnotherOpen << 8005
                            << "Port already open: Com 2 is %1, which another program is using";
    QTest::newRow("no permission")
        << Setup::NoPermission << 8005
        << "Port not available: Com 2 is %1, which this user may not open (no permission; the device belongs to "
           "group %2)";
}

void TestSerialPort::openFailuresNameThePortAndTheDevice()
{
    QFETCH(Setup, setup);
    QFETCH(int, number);
    QFETCH(QString, description);

    test::Pty pty;
    QVERIFY(pty.isValid());
    QString device = pty.slavePath();
    SerialCommPort holder;
    // Root may open anything: the permission row opens as an ordinary user.
    const uid_t opener = setup == Setup::NoPermission && ::geteuid() == 0 ? uid_t(65534) : ::geteuid();
    switch (setup) {
    case Setup::Missing:
        // Com 2 is then pointed at a path that does not exist, while the pty stays unused.
        device = QStringLiteral("/dev/jvane-no-such-device");
        break;
    case Setup::HeldByAnotherOpen:
        // Another panel has the line (its lock is what a second open runs into).
        qputenv("JVANE_COM4", device.toLocal8Bit());
        // The holder opens the same slave through Com 4 and stays open until the test returns, so
        // the second open meets it.
        holder.setCommPort(4);
        holder.setSettings(QStringLiteral("38400, n,8,1"));
        holder.setPortOpen(true);
        QVERIFY(holder.portOpen());
        break;
    case Setup::NoPermission:
        // Mode 0 takes every permission bit from the device, so an open by a non-root user is
        // refused.
        QCOMPARE(::chmod(QFile::encodeName(device).constData(), 0), 0);
        break;
    }
    qputenv("JVANE_COM2", device.toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(2);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    // The error is copied out of the catch block, so the checks below run after the effective user
    // is restored.
    std::optional<AppError> raised;
    {
        // The user switch covers only the open and is undone at the end of the block on every way
        // out.
        EffectiveUser as(opener);
        try {
            port.setPortOpen(true);
        } catch (const AppError &e) {
            raised = e;
        }
    }
    QVERIFY2(raised, "the open did not fail");
    QCOMPARE(raised->number(), number);
    QCOMPARE(raised->description(),
             description.replace(QLatin1String("%1"), device).replace(QLatin1String("%2"), QFileInfo(device).group()));
    QCOMPARE(raised->source(), QStringLiteral("MSComm"));
    // A failed open leaves the port closed.
    QVERIFY(!port.portOpen());
}

void TestSerialPort::closedPortRaisesOnWriteAndRead()
{
    SerialCommPort port;
    QVERIFY_THROWS_EXCEPTION(AppError, port.setOutput(QStringLiteral("in.format?\r\n")));
    QVERIFY_THROWS_EXCEPTION(AppError, port.input());
    // The failed write queued nothing.
    QCOMPARE(port.outBufferCount(), 0);
}

void TestSerialPort::peerHangUpClosesThePortWithOneReport()
{
    test::Pty pty;
    QVERIFY(pty.isValid());
    qputenv("JVANE_COM4", pty.slavePath().toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(4);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    QSignalSpy failed(&port, &CommPort::lineFailed);

    // The slave end the pty still held and the master end are both closed, so the port's read side
    // sees a hang-up.
    pty.releaseSlave();
    pty.closeMaster();
    // Waits up to 3 s for the first report, which must be the only one.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 3000);
    QVERIFY(!port.portOpen());
    // The cause in words the operator can act on, not the system's "No such file or directory".
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("the serial device went away (unplugged, switched off, or its other end hung up)"));
    // The broken line stays quiet afterwards: no flood of reports.
    QTest::qWait(300);
    QCOMPARE(failed.count(), 1);
    // After the hang-up the port counts as closed, so a write raises the same error as on a port
    // never opened.
    QVERIFY_THROWS_EXCEPTION(AppError, port.setOutput(QStringLiteral("x\r\n")));
}

void TestSerialPort::unreadTextIsKeptBounded()
{
    test::Pty pty;
    QVERIFY(pty.isValid());
    qputenv("JVANE_COM4", pty.slavePath().toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(4);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    QSignalSpy arrived(&port, &CommPort::dataArrived);

    // The converter chatters 1 MB while nothing reads the port; the line is served as it comes.
    QByteArray stream;
    // The stream is the same 18-byte line repeated until it reaches at least 1 MiB, then one
    // different last line so the kept tail can be recognised.
    while (stream.size() < 1024 * 1024)
        stream += "201;in.status=3;\r\n";
    stream += "201;in.status=7;\r\n";
    qsizetype sent = 0;
    QElapsedTimer timer;
    timer.start();
    // Writes as much as the master takes at a time and serves events between writes, so the port
    // drains the line as it fills. The loop gives up after 20 s.
    while (sent < stream.size() && timer.elapsed() < 20000) {
        const ssize_t n = ::write(pty.masterFd(), stream.constData() + sent, size_t(stream.size() - sent));
        if (n > 0)
            sent += n;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCOMPARE(sent, stream.size());
    int quiet = 0;
    // Stops once ten passes in a row bring no dataArrived, meaning the port has taken all the
    // text.
    while (quiet < 10) {
        const qsizetype before = arrived.size();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
        quiet = arrived.size() == before ? quiet + 1 : 0;
    }
    // More than one dataArrived shows that the text arrived in pieces while nothing called
    // input().
    QVERIFY(arrived.size() > 1);

    // What is kept is the newest text, no more than the bound.
    const QString kept = port.input();
    QVERIFY2(kept.size() <= SerialCommPort::MaxUnreadBytes, qPrintable(QString::number(kept.size())));
    // Over 1000 characters kept shows that the bound drops the oldest text rather than all of it.
    QVERIFY(kept.size() > 1000);
    QVERIFY(kept.endsWith(QLatin1String("201;in.status=3;\r\n201;in.status=7;\r\n")));
    QCOMPARE(port.input(), QString());
    port.setPortOpen(false);
}

void TestSerialPort::simulatorAnswersAQuery()
{
    // The simulator's first line on stdout is the device path it serves.
    const QString convsim = qEnvironmentVariable("JVANE_BUILD_DIR") + QStringLiteral("/tools/convsim/convsim");
    QProcess sim;
    sim.start(convsim, {});
    QVERIFY2(sim.waitForStarted(5000), qPrintable(convsim));
    QVERIFY(sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));

    qputenv("JVANE_COM1", device.toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(1);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    port.setOutput(QStringLiteral("in.format?\r\n"));
    QCOMPARE(portReads(port, QStringLiteral("\r\n")), QStringLiteral("201;in.format=0;\r\n"));
    // A setting followed by a query of the same name shows that the simulator keeps state between
    // commands.
    port.setOutput(QStringLiteral("out.format=12;\r\n"));
    QCOMPARE(portReads(port, QStringLiteral("\r\n")), QStringLiteral("200\r\n"));
    port.setOutput(QStringLiteral("out.format?\r\n"));
    QCOMPARE(portReads(port, QStringLiteral("\r\n")), QStringLiteral("201;out.format=12;\r\n"));
    port.setPortOpen(false);

    ::kill(pid_t(sim.processId()), SIGTERM);
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    const QString log = QString::fromLocal8Bit(sim.readAll());
    QVERIFY2(log.contains(QLatin1String("in.format?\n")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("out.format=12;\n")));
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_link_serialport.moc"
