/*
 * Runs a download against a simulator process on a pseudo-terminal and checks the exact bytes it
 * received. The test builds a firmware file of about 5 KB, points port 1 at the simulator's device
 * through the environment, and drives `FirmwareDownload` over a real serial port with a direct
 * line host. It then saves through the box, reads the simulator's log and its raw output file, and
 * finally stops the simulator with `SIGTERM` and expects a clean exit.
 */
#include "common/Clock.h"
#include "link/CommPort.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareHost.h"
#include "shell/frmCustomMsgBox.h"
#include "support/DirectLineHost.h"
#include "support/SRecordText.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace jvane;

namespace {

// Real time, except that the box's long waits for the converter (10 s, 15 s) pass quickly:
// what matters here is what crosses the line, not how long the box stays up.
class ShortWaitClock : public RealClock {
public:
    // Caps every wait at 0.3 s, so a 10 s wait becomes 0.3 s; a shorter wait is unchanged, and
    // `done` can still end it sooner.
    bool waitUntil(double seconds, const std::function<bool()> &done) override
    {
        return RealClock::waitUntil(std::min(seconds, 0.3), done);
    }
};

} // namespace

class TestFirmwarePty : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convsimReceivesExactlyTheRecords();
};

void TestFirmwarePty::convsimReceivesExactlyTheRecords()
{
    QTemporaryDir dir;
    const QString rawPath = dir.filePath(QStringLiteral("received.bin"));
    // The file at `rawPath` is later compared byte for byte with the records.
    test::SimulatorProcess sim({QStringLiteral("--paced"), QStringLiteral("--raw-out"), rawPath});
    const QString device = sim.device();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));

    // A firmware file of about 5 KB, as a linker writes it.
    QList<QByteArray> lines{"S00600004844521B"};
    // Writes 120 data records of 16 bytes each, at addresses from 0x4000 in steps of 16; byte b of
    // record i is (i*7 + b*13) & 0xff, so i=1, b=2 gives 33.
    for (int i = 0; i < 120; ++i) {
        QByteArray data;
        for (int b = 0; b < 16; ++b)
            data += char((i * 7 + b * 13) & 0xff);
        lines += test::sRecord('1', quint32(0x4000 + 16 * i), data);
    }
    lines += QByteArray("S9030000FC");
    QByteArray file;
    QByteArray records;
    // The file keeps CRLF line ends, while `records` joins the same 122 lines with nothing between
    // them, as the line is expected to carry them.
    for (const QByteArray &l : lines) {
        file += l + "\r\n";
        records += l;
    }
    QVERIFY(file.size() > 4000);
    const QString path = test::writeFirmwareFile(dir.path(), file, QStringLiteral("control.s19"));
    QVERIFY(!path.isEmpty());

    // The variable is set before port 1 is opened, so that port can name the simulator's device.
    qputenv("JVANE_COM1", device.toLocal8Bit());
    SerialCommPort port;
    port.setCommPort(1);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    ShortWaitClock clock;
    test::ScriptedDialogs dialogs;
    test::DirectLineHost host(port, clock, QStringLiteral("JVane"));
    FirmwareDownload download(port, clock, dialogs, host);
    dialogs.chooseFile(path);

    download.cmdFlashUpgrade_Click();
    QVERIFY(download.box().isVisible());
    // Save ends the transfer and runs the host's single push.
    download.box().cmdCancel_Click(1); // Save
    QCOMPARE(host.pushes, 1);

    // Waits up to 15000 ms for the simulator's summary line; it must report all 122 lines as
    // records, with `records.size()` bytes in all.
    const QString log = sim.takeLines("[transfer saved", 15000).join(QLatin1Char('\n'));
    QVERIFY2(log.contains(QStringLiteral("[transfer saved, %1 records, %2 bytes in all]")
                              .arg(lines.size())
                              .arg(records.size())),
             qPrintable(log));
    QVERIFY(log.startsWith(QLatin1String("update!\n")));
    QFile raw(rawPath);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QCOMPARE(raw.readAll(), records);
    QCOMPARE(dialogs.boxes().size(), 0);

    // The port is closed before the signal, and the simulator is expected to end with code 0.
    port.setPortOpen(false);
    sim.signal(SIGTERM);
    QVERIFY(sim.waitForEnd(5000));
    QCOMPARE(sim.exitCode(), 0);
}

QTEST_MAIN(TestFirmwarePty)
#include "tst_shell_firmware_pty.moc"
