// How long a 64 KiB firmware file takes to reach a converter on a 38400 8N1 line. The
// simulator takes in no more than 3840 bytes a second, so the line's own time is
// bytes / 3840 s; the download must stay within 10 % of it (the yielding loop keeps the line
// busy) while never queueing more than 255 characters plus one record.

#include "BenchSupport.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "link/CommPort.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareHost.h"
#include "shell/frmCustomMsgBox.h"
#include "support/DirectLineHost.h"
#include "support/SRecordText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <ctime>

using namespace jvane;
using namespace jvane::bench;

namespace {

// A 38400 baud 8N1 line frames each byte in 10 bits, so it carries 38400 / 10 = 3840 bytes a
// second.
constexpr double LineBytesPerSecond = 3840;


// Answers every box with OK and counts it; any box at all makes the run fail at the check after
// the transfer.
class BenchDialogs : public Dialogs {
public:
    using Dialogs::message;
    explicit BenchDialogs(QString path) : path_(std::move(path)) {}
    Answer message(const Box &box) override
    {
        QTextStream(stderr) << "box: " << box.text << Qt::endl;
        ++boxes;
        return Answer::Ok;
    }
    // Both file requests return the generated temporary file, so the download picks it up without
    // a person choosing.
    QString openFile(const FileRequest &) override { return path_; }
    QString saveFile(const FileRequest &) override { return path_; }
    std::optional<QString> password(const Box &, int) override { return std::nullopt; }
    int boxes = 0;

private:
    QString path_;
};

} // namespace

int main(int argc, char *argv[])
{
    // With neither a platform nor a display set, the offscreen platform lets QApplication start
    // headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    // A 64 KiB S-record file: 32-byte S2 records between a header and an end record.
    QByteArray file = "S00600004844521B\r\n";
    QByteArray records = "S00600004844521B";
    // Records are added until the file reaches 16 bytes short of 64 KiB, leaving room for the end
    // record; the address advances by 32 to match each record's 32 data bytes.
    for (quint32 address = 0; file.size() < 64 * 1024 - 16; address += 32) {
        QByteArray data;
        for (int b = 0; b < 32; ++b)
            data += char((address + quint32(b) * 31) & 0xff);
        const QByteArray line = test::sRecord('2', address, data);
        file += line + "\r\n";
        // `records` collects the lines without their CR LF; its size is the byte count the
        // simulator must report before the transfer counts as complete.
        records += line;
    }
    file += "S804000000FB\r\n";
    records += "S804000000FB";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.s19"));
    QFile f(path);
    // A file that cannot be written ends the run with 2, the code for a failed setup rather than a
    // failed target.
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 2;
    f.close();

    QProcess sim;
    sim.start(simulatorPath(), {QStringLiteral("--paced")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        out << "cannot start " << simulatorPath() << Qt::endl;
        return 2;
    }
    // The simulator's first output line names its pseudo-terminal.
    const QByteArray device = sim.readLine().trimmed();

    RealClock clock;
    // Set before `setCommPort(1)`, so that COM1 opens that device.
    qputenv("JVANE_COM1", device);
    SerialCommPort port;
    port.setCommPort(1);
    port.setSettings(QStringLiteral("38400, n,8,1"));
    port.setPortOpen(true);
    BenchDialogs dialogs(path);
    test::DirectLineHost host(port, clock, QStringLiteral("WJVane"));
    FirmwareDownload download(port, clock, dialogs, host);

    // The simulator logs each piece it takes in during the transfer.
    qint64 received = 0;
    double allReceived = 0;
    QByteArray pendingLog;
    const QRegularExpression piece(QStringLiteral("^\\[raw (\\d+) bytes\\]$"));
    // Output may arrive split mid-line, so the text is buffered in `pendingLog` and only whole
    // lines are matched. `allReceived` is stamped once, the first time the reported total reaches
    // the expected count.
    QObject::connect(&sim, &QProcess::readyReadStandardOutput, &sim, [&] {
        pendingLog += sim.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pendingLog.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(pendingLog.left(nl));
            pendingLog.remove(0, nl + 1);
            const auto m = piece.match(line);
            if (m.hasMatch()) {
                received += m.captured(1).toLongLong();
                if (received >= records.size() && allReceived == 0)
                    allReceived = clock.now();
            }
        }
    });

    const double cpu0 = cpuSeconds();
    download.cmdFlashUpgrade_Click();
    // Taken when the click returns, this marks when the panel had written its last record, which
    // can be earlier than when the simulator took it in.
    const double written = clock.now();
    // Events keep being served for up to 60 s, so the simulator's log keeps being read until every
    // byte is reported.
    clock.waitUntil(60.0, [&] { return allReceived > 0; });
    const double cpu = cpuSeconds() - cpu0;
    if (allReceived == 0 || dialogs.boxes > 0) {
        out << "FAIL: the simulator took in " << received << " of " << records.size() << " bytes" << Qt::endl;
        return 1;
    }

    const double lineTime = double(records.size()) / LineBytesPerSecond;
    // Measured from `host.accepted` to the last byte's arrival. For example, 64000 bytes give a
    // line time of 64000 / 3840 ≈ 16.67 s, and the run passes up to 1.10 × 16.67 ≈ 18.33 s.
    const double took = allReceived - host.accepted;
    const double ratio = took / lineTime;
    out << QStringLiteral("file %1 bytes, %2 bytes on the line\n").arg(file.size()).arg(records.size());
    out << QStringLiteral("line time %1 s; transfer took %2 s (%3 % of the line time)\n")
               .arg(lineTime, 0, 'f', 3).arg(took, 0, 'f', 3).arg(100.0 * ratio, 0, 'f', 1);
    out << QStringLiteral("panel wrote its last record after %1 s; cpu %2 s\n")
               .arg(written - host.accepted, 0, 'f', 3).arg(cpu, 0, 'f', 3);
    const bool pass = ratio <= 1.10;
    out << QStringLiteral("target: within 10 % of the line time: %1\n")
               .arg(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));

    download.box().cmdCancel_Click(2); // discard: the converter's side is a simulator anyway
    port.setPortOpen(false);
    ::kill(pid_t(sim.processId()), SIGTERM);
    sim.waitForFinished(5000);
    return pass ? 0 : 1;
}
