// The real serial port over a pseudo-terminal against the converter simulator.

#include "LinkRig.h"

#include "common/Clock.h"
#include "link/CommPort.h"
#include "link/CommandLink.h"
#include "link/StatusPoll.h"
#include "link/StatusTimer.h"
#include "support/Pty.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// One simulator process serves both test functions: initTestCase starts it and cleanupTestCase
// stops it.
class TestEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void exchangesOverARealLine();
    void replyWithoutItsLineEndCostsTheNextExchangeNothing();

private:
    QProcess simulator_;
    QString device_;
};

// The simulator prints its device path as its first line on standard output; that line is consumed
// here, so later reads of the output see only logged commands.
void TestEndToEnd::initTestCase()
{
    const QString buildDir = qEnvironmentVariable("JVANE_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "JVANE_BUILD_DIR is not set");
    simulator_.setProgram(buildDir + "/tools/convsim/convsim");
    simulator_.start();
    QVERIFY2(simulator_.waitForStarted(5000), qPrintable(simulator_.errorString()));
    QVERIFY(simulator_.waitForReadyRead(5000));
    // A ready-read can deliver part of a line, so up to 50 further waits of 100 ms give it time to
    // finish.
    for (int i = 0; i < 50 && !simulator_.canReadLine(); ++i)
        simulator_.waitForReadyRead(100);
    device_ = QString::fromLocal8Bit(simulator_.readLine()).trimmed();
    QVERIFY2(device_.startsWith("/dev/"), qPrintable(device_));
    // JVANE_COM1 points port 1 at the simulator's device, which cmdComPort_Click(1) then opens.
    qputenv("JVANE_COM1", device_.toLocal8Bit());
}

void TestEndToEnd::cleanupTestCase()
{
    if (simulator_.state() != QProcess::NotRunning) {
        simulator_.terminate();
        simulator_.waitForFinished(5000);
    }
}

void TestEndToEnd::exchangesOverARealLine()
{
    LineLinkRig rig;
    auto &[state, port, clock, peers, link] = rig;
    RecordingErrors &errors = peers.errors;

    link.cmdComPort_Click(1);
    // The message is built only when the list is non-empty, so at(0) is never called on an empty
    // list.
    QVERIFY2(errors.errors.isEmpty(), errors.errors.isEmpty() ? "" : qPrintable(errors.errors.at(0).description()));
    QVERIFY(port.portOpen());
    QCOMPARE(port.settings(), "38400, n,8,1");

    // Each exchange asks for no delay and uses the panel's await setting; `check` is 1 for queries
    // and 0 for the block.
    const auto send = [&](const QString &command, int check) {
        return link.line().exchange(command, 0.0, state.AwaitReplies, check);
    };

    const ExchangeResult format = send("in.format?", 1);
    QVERIFY(format);
    QCOMPARE(format->message, "201;in.format=0;");
    QCOMPARE(format->value.toString(), "0");

    const ExchangeResult setting = send("out.format=12;", 1);
    QVERIFY(setting);
    QCOMPARE(setting->code, "200");
    const ExchangeResult block = send("Do/{in.aspect=1.5;out.aspect=1.77778;}!", 0);
    QVERIFY(block);
    QCOMPARE(block->code, "200");
    const ExchangeResult output = send("out.format?", 1);
    QVERIFY(output);
    QCOMPARE(output->value.toString(), "12");
    const ExchangeResult aspect = send("in.aspect?", 1);
    QVERIFY(aspect);
    QCOMPARE(aspect->value.toString(), "1.5");
    QVERIFY(send("in.toth?", 1));
    // The simulator's default horizontal total of 0 is expected in the mirror after the query.
    QCOMPARE(state.mirror.InTotalHInt, 0);

    // A status check: one plain query, one checked; the default input state needs no action.
    link.statusPoll().Timer7_Timer();
    QVERIFY(peers.dialogs.boxes().isEmpty());
    QVERIFY(errors.errors.isEmpty());
    QVERIFY(link.statusTimer().isActive());

    // The simulator saw each command as one line, in order: the frame is the text and CR LF.
    const QStringList expected{"in.format?", "out.format=12;", "Do/{in.aspect=1.5;out.aspect=1.77778;}!",
                               "out.format?", "in.aspect?", "in.toth?", "in.status?", "in.status?"};
    QByteArray log;
    QStringList lines;
    // The simulator logs each line as it hears it, so the output is gathered for up to 5 s until
    // all eight lines have come.
    clock.waitUntil(5.0, [&] {
        log += simulator_.readAllStandardOutput();
        lines = QString::fromLatin1(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.size() >= expected.size();
    });
    QCOMPARE(lines, expected);
    port.setPortOpen(false);
}

void TestEndToEnd::replyWithoutItsLineEndCostsTheNextExchangeNothing()
{
    // A converter of our own on a line: it answers each query at once, and once it lost the line
    // end of a status answer.
    Pty pty;
    QVERIFY(pty.isValid());
    qputenv("JVANE_COM2", pty.slavePath().toLocal8Bit());
    QByteArray heard;
    QSocketNotifier peer(pty.masterFd(), QSocketNotifier::Read);
    // The peer splits what it hears at CR LF and answers only "in.status?", always with status 6.
    connect(&peer, &QSocketNotifier::activated, this, [&] {
        heard += pty.read(0);
        while (heard.contains("\r\n")) {
            const QByteArray line = heard.left(heard.indexOf("\r\n"));
            heard.remove(0, line.size() + 2);
            if (line == "in.status?")
                pty.write("201;in.status=6;\r\n");
        }
    });

    LineLinkRig rig;
    auto &[state, port, clock, peers, link] = rig;
    link.cmdComPort_Click(2);
    QVERIFY(port.portOpen());

    // The stale status fragment without its line end goes out before anything is asked. The wait
    // gives it time to sit at the port, and the exchange must still return the fresh 6 reply
    // without any box or error.
    QVERIFY(pty.write("201;in.status=3;"));
    clock.wait(0.1);
    const ExchangeResult status = link.line().exchange(QStringLiteral("in.status?"), 0.1, state.AwaitReplies, 1);
    QVERIFY(status);
    QCOMPARE(status->message, "201;in.status=6;");
    QVERIFY(peers.dialogs.boxes().isEmpty());
    QVERIFY(peers.errors.errors.isEmpty());
    port.setPortOpen(false);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_link_endtoend.moc"
