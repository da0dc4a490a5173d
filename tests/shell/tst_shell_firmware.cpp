/*
 * Tests the firmware download from start to finish. A file is picked through scripted dialogs and
 * checked as S-record text. The converter is then asked with "update!", and the records are
 * written to a fake port while a message box shows address, percent and elapsed time. The download
 * ends with Save, Cancel or an abort. init builds a fresh fake converter, port, virtual clock,
 * dialogs and TestHost for every test, and cleanup destroys them in reverse, so no test sees
 * another's state. ClockTimer callbacks act as the operator or a pulled cable inside the virtual
 * time the download advances, so they act while cmdFlashUpgrade_Click is still in progress.
 */
#include "common/WindowBusy.h"
#include "common/AppError.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareHost.h"
#include "shell/FirmwareUpgradeFrame.h"
#include "shell/frmCustomMsgBox.h"
#include "support/DirectLineHost.h"
#include "support/FakeCommPort.h"
#include "support/FakeConverter.h"
#include "support/ScriptedDialogs.h"
#include "support/VirtualClock.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include "support/SRecordText.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace jvane;
using test::FakeConverter;
using Answer = Dialogs::Answer;

namespace {

// A firmware image of `dataRecords` S1 records of 16 bytes between a header and an end record.
QList<QByteArray> firmware(int dataRecords)
{
    // The header is an S0 record at address 0 carrying "fw"; it counts as no data record.
    QList<QByteArray> lines{test::sRecord('0', 0, "fw")};
    // Record i carries the bytes i*16 to i*16+15, masked to one byte, so record 2 at 0x1020 holds
    // 0x20 to 0x2F and the pattern repeats every 16 records.
    for (int i = 0; i < dataRecords; ++i) {
        QByteArray data;
        for (int b = 0; b < 16; ++b)
            data += char((i * 16 + b) & 0xff);
        // Addresses step by 16 from 0x1000, so the records are contiguous: record 3 starts at
        // 0x1030.
        lines += test::sRecord('1', quint32(0x1000 + i * 16), data);
    }
    // The S9 termination record closes the S1 data records; the bad-file cases show that a missing
    // or different termination is refused.
    lines += test::sRecord('9', 0x1000, {});
    return lines;
}

// What the rest of the panel does for the download, as far as a test can see it.
class TestHost : public FirmwareHost {
public:
    // Only references are kept, so the port and the clock must outlive the host; init creates both
    // before it.
    TestHost(test::FakeCommPort &port, Clock &clock) : port_(port), clock_(clock) {}

    QString exeBaseName() const override { return QStringLiteral("WJVane"); }
    // Not an override: the lock's callback calls this, and it sets both the flag the tests read
    // and the real widget, so a test can check that the box stays enabled above the disabled main
    // window.
    void setWindowEnabled(bool enabled)
    {
        windowEnabled = enabled;
        window.setEnabled(enabled);
    }
    WindowBusy &windowBusy() override { return lock; }
    bool statusPollingOn() const override { return statusOn; }
    // Each toggle is counted, so a test can see that the download switched polling off exactly
    // once and never back on.
    void toggleStatusPolling() override
    {
        statusOn = !statusOn;
        ++statusClicks;
    }
    // The update request runs over the same fake port and virtual clock as the records, which is
    // why the port's written text starts with the update line.
    std::optional<QString> sendUpdate() override { return test::DirectLineHost::updateExchange(port_, clock_); }
    void holdLink(bool held) override { linkHeld = held; }
    void enableStatusTimer() override { ++statusTimerEnables; }
    // The state at the moment of the push is recorded so a test can check that settings went out
    // after the link was released and the window re-enabled, and how long after the operator's
    // click they went out.
    void pushSettings() override
    {
        ++pushes;
        pushedAt = clock_.now();
        pushedWithLinkHeld = linkHeld;
        windowEnabledAtPush = windowEnabled;
    }

    QWidget window;
    bool windowEnabled = true;
    bool busy = false;
    // The main window's lock as the download takes it, recorded as the window and the pointer.
    WindowBusy lock{WindowBusy::Window{[this](bool locked) { setWindowEnabled(!locked); },
                                       [this](bool pointerBusy) { busy = pointerBusy; }, {}, {}}};
    bool statusOn = false;
    int statusClicks = 0;
    bool linkHeld = false;
    int statusTimerEnables = 0;
    int pushes = 0;
    double pushedAt = 0;
    bool pushedWithLinkHeld = false;
    bool windowEnabledAtPush = false;

private:
    test::FakeCommPort &port_;
    Clock &clock_;
};

// A 38400 8N1 line behind the fake port: what was written leaves at 3840 bytes a second.
class PacedLine {
public:
    // At 8N1 each byte costs ten bits, so 38400 baud drains 3840 bytes a second. The constructor
    // replaces the converter's observer and the port's out-buffer count, so no test should set
    // either while a PacedLine is alive.
    PacedLine(test::FakeCommPort &port, FakeConverter &converter, Clock &clock) : clock_(clock)
    {
        // Each write first drains the time that has passed and then adds its bytes, so maxQueued
        // is the queue right after a write, rounded up.
        converter.setObserver([this](const QByteArray &bytes) {
            drain();
            queued_ += double(bytes.size());
            maxQueued = std::max(maxQueued, int(std::ceil(queued_)));
        });
        // The download sees the bytes still waiting, after draining, rounded up: 0.2 bytes left
        // still report as 1.
        port.setOutBufferCount([this] {
            drain();
            return int(std::ceil(queued_));
        });
    }
    // The most that ever waited, right after a write.
    int maxQueued = 0;

private:
    void drain()
    {
        const double now = clock_.now();
        // For example, 100 bytes queued and 0.01 s later gives 100 - 38.4 = 61.6, reported as 62.
        // The floor at zero keeps an idle line from building up credit, and the first call only
        // clamps because nothing is queued yet.
        queued_ = std::max(0.0, queued_ - (now - last_) * 3840.0);
        last_ = now;
    }

    Clock &clock_;
    double queued_ = 0;
    double last_ = 0;
};

} // namespace

class TestFirmware : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answersAfterTheTransfer_data();
    void answersAfterTheTransfer();
    void cancelUpgradeAbortsTheTransfer();
    void closingTheBoxAbortsOrDiscards_data();
    void closingTheBoxAbortsOrDiscards();
    void outputQueueStaysShort();
    void progressMeasuredAgainstTheFile_data();
    void progressMeasuredAgainstTheFile();
    void recordShownWithAddressAndPercent_data();
    void recordShownWithAddressAndPercent();
    void clockCountsMinutesAndSeconds();
    void badFilesAreRefusedBeforeAnythingIsSent_data();
    void badFilesAreRefusedBeforeAnythingIsSent();
    void cancelledOrMissingFile();
    void refusedUpdateStopsTheDownload_data();
    void refusedUpdateStopsTheDownload();
    void brokenLineClosesTheBox();
    void lineBrokenBehindTheLastRecordIsNoCompletion();
    void secondClickDuringADownloadIsIgnored();

private:
    QString writeFile(const QByteArray &contents);
    QString writeFirmware(const QList<QByteArray> &lines, const QByteArray &lineEnd = "\r\n");
    QLabel *label(const char *name) const;
    QPushButton *button(int index) const;
    // Records written by the panel, back to back, as the converter must see them.
    static QString stream(const QList<QByteArray> &lines);

    // Member order matters only for destruction, which cleanup spells out: the download refers to
    // the port, the clock, the dialogs and the host's window.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeConverter> converter_;
    std::unique_ptr<test::FakeCommPort> port_;
    std::unique_ptr<test::VirtualClock> clock_;
    std::unique_ptr<test::ScriptedDialogs> dialogs_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<FirmwareDownload> download_;
};

void TestFirmware::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    converter_ = std::make_unique<FakeConverter>();
    // The port is given the converter, so whatever the download writes reaches the fake
    // converter's raw data and observer.
    port_ = std::make_unique<test::FakeCommPort>(converter_.get());
    // The port starts open; hangUp later closes it under a running transfer.
    port_->setPortOpen(true);
    clock_ = std::make_unique<test::VirtualClock>();
    dialogs_ = std::make_unique<test::ScriptedDialogs>();
    host_ = std::make_unique<TestHost>(*port_, *clock_);
    // The window is shown so that the box, parented to it, can become visible and the visibility
    // checks mean something.
    host_->window.show();
    download_ = std::make_unique<FirmwareDownload>(*port_, *clock_, *dialogs_, *host_, &host_->window);
}

void TestFirmware::cleanup()
{
    // Torn down in reverse order of init, so the download goes first while everything it refers to
    // still exists.
    download_.reset();
    host_.reset();
    dialogs_.reset();
    clock_.reset();
    port_.reset();
    converter_.reset();
    dir_.reset();
}

QString TestFirmware::writeFile(const QByteArray &contents)
{
    // The counter runs across all tests in the process, giving fw1.s19, fw2.s19 and so on, so each
    // name is new even when one test writes several files.
    static int n = 0;
    const QString path = test::writeFirmwareFile(dir_->path(), contents, QStringLiteral("fw%1.s19").arg(++n));
    if (path.isEmpty())
        qFatal("cannot write the test file");
    return path;
}

QString TestFirmware::writeFirmware(const QList<QByteArray> &lines, const QByteArray &lineEnd)
{
    QByteArray contents;
    // Every line gets the line end, the last one included; tests that need a missing final line
    // end build the contents themselves and call writeFile.
    for (const QByteArray &l : lines)
        contents += l + lineEnd;
    return writeFile(contents);
}

QLabel *TestFirmware::label(const char *name) const
{
    // Labels are found by object name among the box's children; a missing name yields null and the
    // test crashes on it.
    return download_->box().findChild<QLabel *>(QLatin1String(name));
}

QPushButton *TestFirmware::button(int index) const
{
    // Buttons are named cmdCancel_0 to cmdCancel_2. The tests use 0 as "Cancel Upgrade" during the
    // transfer, 1 as Save and 2 as Cancel once the transfer is complete.
    return download_->box().findChild<QPushButton *>(QStringLiteral("cmdCancel_%1").arg(index));
}

QString TestFirmware::stream(const QList<QByteArray> &lines)
{
    // No line ends are added: the expected port text has the records directly behind one another
    // after the update line.
    QByteArray all;
    for (const QByteArray &l : lines)
        all += l;
    // Latin-1 maps each byte to one character, so byte counts and string lengths agree.
    return QString::fromLatin1(all);
}

void TestFirmware::answersAfterTheTransfer_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("end");
    // Save sends "Y" and pushes settings 16 virtual seconds after the click; Cancel sends "No" and
    // pushes after 10 seconds, the same delay the abort shows.
    QTest::newRow("Save") << 1 << "Y" << 16.0 << int(FakeConverter::TransferEnd::Saved);
    QTest::newRow("Cancel") << 2 << "No" << 10.0 << int(FakeConverter::TransferEnd::Discarded);
}

void TestFirmware::answersAfterTheTransfer()
{
    QFETCH(int, index);
    QFETCH(QString, answer);
    QFETCH(double, seconds);
    QFETCH(int, end);
    const QList<QByteArray> lines = firmware(20);
    // Polling starts on, so the single click counted below proves the download turned it off.
    host_->statusOn = true;
    dialogs_->chooseFile(writeFirmware(lines));

    download_->cmdFlashUpgrade_Click();

    // Status polling went off for the download; the records went out behind "update!".
    QCOMPARE(host_->statusClicks, 1);
    QCOMPARE(dialogs_->fileRequests().size(), 1);
    // The dialog title is built from exeBaseName, here "WJVane".
    QCOMPARE(dialogs_->fileRequests().at(0).title, QStringLiteral("WJVane Flash Upgrade File"));
    QVERIFY(dialogs_->fileRequests().at(0).filter.startsWith(QLatin1String("Binary Files (*.s19);;All Files")));
    QCOMPARE(port_->written(), QStringLiteral("update!\r\n") + stream(lines));
    QVERIFY(host_->linkHeld);
    QVERIFY(!host_->windowEnabled);
    frmCustomMsgBox &box = download_->box();
    QVERIFY(box.isVisible());
    // The box stays usable above the disabled main window.
    QVERIFY(box.isEnabled());
    QVERIFY(button(index)->isEnabled());
    QCOMPARE(box.windowTitle(), QStringLiteral("WJVane Firmware Downloader!"));
    QCOMPARE(label("lbl1")->text(), QStringLiteral("File transfer completed!"));
    QCOMPARE(label("lbl2")->text(), QStringLiteral("Press Save button to complete download"));
    QVERIFY(!label("lbl2")->isHidden());
    for (const char *hidden : {"lbl3", "lbl4", "lbl5", "lbl6"})
        QVERIFY2(label(hidden)->isHidden(), hidden);
    QVERIFY(button(0)->isHidden());
    QVERIFY(!button(1)->isHidden());
    QVERIFY(!button(2)->isHidden());
    QCOMPARE(host_->pushes, 0);

    // The virtual time of the click is the reference for the exact push delay checked afterwards.
    const double clicked = clock_->now();
    QTest::mouseClick(button(index), Qt::LeftButton);

    // The answer follows the last record directly, with no line end.
    QCOMPARE(port_->written(), QStringLiteral("update!\r\n") + stream(lines) + answer);
    // The converter's raw data holds only the records: the update line and the answer are not part
    // of the image.
    QCOMPARE(converter_->rawData(), stream(lines).toLatin1());
    QCOMPARE(int(converter_->transferEnd()), end);
    QCOMPARE(host_->pushes, 1);
    QCOMPARE(host_->pushedAt - clicked, seconds);
    QVERIFY(!host_->pushedWithLinkHeld);
    QVERIFY(host_->windowEnabledAtPush);
    QCOMPARE(host_->statusTimerEnables, 1);
    QVERIFY(!box.isVisible());
    QVERIFY(!host_->busy);
    QVERIFY(!download_->isActive());
    // Only Save changes the second label, and the text stays after the box hides.
    if (index == 1)
        QCOMPARE(label("lbl2")->text(), QStringLiteral("Please wait while saving!"));
}

void TestFirmware::cancelUpgradeAbortsTheTransfer()
{
    // 200 records of about 42 characters each in standard S1 layout make roughly 8400 bytes, over
    // two seconds at 3840 bytes a second, so a click at 500 ms lands mid-transfer.
    const QList<QByteArray> lines = firmware(200);
    PacedLine line(*port_, *converter_, *clock_);
    dialogs_->chooseFile(writeFirmware(lines));
    // The operator presses "Cancel Upgrade" half a second into the transfer.
    ClockTimer *operatorHand = clock_->createTimer(this);
    operatorHand->setInterval(500);
    double clicked = 0;
    connect(operatorHand, &ClockTimer::timeout, this, [&] {
        operatorHand->stop();
        QVERIFY(!button(0)->isHidden());
        clicked = clock_->now();
        QTest::mouseClick(button(0), Qt::LeftButton);
    });
    operatorHand->start();

    download_->cmdFlashUpgrade_Click();

    const QString written = port_->written();
    QVERIFY(written.endsWith(QLatin1String(frmCustomMsgBox::AbortText)));
    // mid(9) drops "update!\r\n", and chopped(24) removes the abort text, which this count takes
    // to be 24 characters long; what remains is what was sent as records.
    const QString sent = written.mid(9).chopped(24);
    // Whole records only, a prefix of the file, and nothing after the abort text.
    QVERIFY(sent.size() > 0);
    QVERIFY(sent.size() < stream(lines).size());
    QVERIFY(stream(lines).startsWith(sent));
    QCOMPARE(converter_->rawData(), sent.toLatin1());
    QCOMPARE(converter_->transferEnd(), FakeConverter::TransferEnd::Aborted);
    QCOMPARE(host_->pushes, 1);
    // An abort waits the same 10 seconds before pushing settings as Cancel does.
    QCOMPARE(host_->pushedAt - clicked, 10.0);
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->linkHeld);
    QVERIFY(!download_->box().isVisible());
    // A deliberate cancel raises no message box.
    QCOMPARE(dialogs_->boxes().size(), 0);
}

void TestFirmware::closingTheBoxAbortsOrDiscards_data()
{
    QTest::addColumn<bool>("duringTransfer");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("end");
    QTest::newRow("during the transfer") << true << QString::fromLatin1(frmCustomMsgBox::AbortText)
                                         << int(FakeConverter::TransferEnd::Aborted);
    QTest::newRow("after the transfer") << false << "No" << int(FakeConverter::TransferEnd::Discarded);
}

void TestFirmware::closingTheBoxAbortsOrDiscards()
{
    QFETCH(bool, duringTransfer);
    QFETCH(QString, answer);
    QFETCH(int, end);
    const QList<QByteArray> lines = firmware(100);
    PacedLine line(*port_, *converter_, *clock_);
    dialogs_->chooseFile(writeFirmware(lines));
    if (duringTransfer) {
        ClockTimer *operatorHand = clock_->createTimer(this);
        operatorHand->setInterval(300);
        connect(operatorHand, &ClockTimer::timeout, this, [this, operatorHand] {
            operatorHand->stop();
            // Closing the box 300 ms in must act like "Cancel Upgrade".
            download_->box().close();
        });
        operatorHand->start();
    }

    download_->cmdFlashUpgrade_Click();
    if (!duringTransfer) {
        QVERIFY(download_->box().isVisible());
        // The close is refused, yet the answer still goes out. Advancing 30 seconds covers the
        // wait before the box hides, and the count check below shows the answer is sent once, not
        // again when the box goes.
        QVERIFY(!download_->box().close()); // the box stays until the converter has been told
        clock_->advance(30);
    }

    QVERIFY(port_->written().endsWith(answer));
    QCOMPARE(port_->written().count(answer), 1);
    QCOMPARE(int(converter_->transferEnd()), end);
    QCOMPARE(host_->pushes, 1);
    QVERIFY(host_->windowEnabled);
    QVERIFY(!download_->box().isVisible());
}

void TestFirmware::outputQueueStaysShort()
{
    const QList<QByteArray> lines = firmware(150);
    PacedLine line(*port_, *converter_, *clock_);
    dialogs_->chooseFile(writeFirmware(lines));
    const double start = clock_->now();

    download_->cmdFlashUpgrade_Click();

    QCOMPARE(converter_->rawData(), stream(lines).toLatin1());
    qsizetype longest = 0;
    for (const QByteArray &l : lines)
        longest = std::max(longest, l.size());
    // The download may write one more record when the queue is just below MaxQueued, so the bound
    // allows the longest record on top.
    QVERIFY2(line.maxQueued <= FirmwareDownload::MaxQueued + longest, qPrintable(QString::number(line.maxQueued)));
    // The records waited for the line: the transfer took about the line's own time.
    const double lineTime = double(stream(lines).size()) / 3840.0;
    // Had the download written everything at once, the virtual clock would barely have moved;
    // taking at least 90% of bytes/3840 shows it waited for the line.
    QVERIFY(clock_->now() - start > lineTime * 0.9);
}

void TestFirmware::progressMeasuredAgainstTheFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("lastPercent");
    const QByteArray a = test::sRecord('1', 0x0000, "0123456789");
    const QByteArray b = test::sRecord('9', 0x0000, {});
    // Progress counts each record plus two for CR LF against the file's size. Here record a is 30
    // characters and b is 10, so 44 counted of 44 in the file gives 100.
    QTest::newRow("every line with CR LF") << a + "\r\n" + b + "\r\n" << "100";
    // The file is 30+2+10 = 42 bytes, but 44 are counted: 44/42 = 104.8, shown as 105.
    QTest::newRow("last line without line end") << a + "\r\n" + b << "105";
    // A data-less S1 is 10 characters, so the file is 22 bytes and 24 are counted: 24/22 = 109.1,
    // shown as 109.
    QTest::newRow("two short records, no last line end") << test::sRecord('1', 0, {}) + "\r\n" + b << "109";
}

void TestFirmware::progressMeasuredAgainstTheFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, lastPercent);
    dialogs_->chooseFile(writeFile(contents));
    QStringList seen;
    // The line always reports as empty, so nothing waits. Each query samples the percent label and
    // keeps it only when it changed, so the last entry is the final percent.
    port_->setOutBufferCount([&] {
        if (seen.isEmpty() || seen.constLast() != label("lbl5")->text())
            seen += label("lbl5")->text();
        return 0;
    });
    download_->cmdFlashUpgrade_Click();
    QCOMPARE(seen.constLast(), lastPercent);
    // The bar stops at 100 even when the text goes above it.
    QCOMPARE(download_->box().findChild<QProgressBar *>(QStringLiteral("vsFlood"))->value(), 100);
}

void TestFirmware::recordShownWithAddressAndPercent_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("bar");
    // The address is up to eight characters starting at the fifth: "S113" is skipped and
    // "0000285F" shown.
    QTest::newRow("S1 record") << QByteArray("S1130000285F245F2212226A000424290008237C2A") << 33.4
                               << "Address: 0000285F" << "33" << 33;
    // Percent text rounds half to even: 12.5 gives 12 and 13.5 gives 14, as does a short address
    // field that shows what is there.
    QTest::newRow("half rounds down to even") << QByteArray("S2081234567") << 12.5 << "Address: 1234567" << "12" << 12;
    QTest::newRow("half rounds up to even") << QByteArray("S5030003F9") << 13.5 << "Address: 0003F9" << "14" << 14;
    // A line of under five characters shows an empty address, and 99.5 rounds to the even 100.
    QTest::newRow("shorter than 5") << QByteArray("S9") << 99.5 << "Address: " << "100" << 100;
    QTest::newRow("empty line") << QByteArray() << 0.4 << "Address: " << "0" << 0;
    // 104.6 shows as 105 while the bar is held at 100.
    QTest::newRow("above 100") << QByteArray("S9030000FC") << 104.6 << "Address: 0000FC" << "105" << 100;
}

void TestFirmware::recordShownWithAddressAndPercent()
{
    QFETCH(QByteArray, line);
    QFETCH(double, percent);
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(int, bar);
    frmCustomMsgBox &box = download_->box();
    // showForTransfer prepares the labels that showRecord fills, so it comes first.
    box.showForTransfer();
    box.showRecord(line, percent);
    QCOMPARE(label("lbl1")->text(), address);
    QCOMPARE(label("lbl5")->text(), shown);
    QCOMPARE(box.findChild<QProgressBar *>(QStringLiteral("vsFlood"))->value(), bar);
}

void TestFirmware::clockCountsMinutesAndSeconds()
{
    frmCustomMsgBox &box = download_->box();
    box.showForTransfer();
    QCOMPARE(label("lbl3")->text(), QStringLiteral("00:00"));
    QCOMPARE(label("lbl4")->text(), QStringLiteral("Elapsed Time"));
    QCOMPARE(label("lbl6")->text(), QStringLiteral("% Completed"));
    // The clock counts only after startClock: five seconds before it leave 00:00.
    clock_->advance(5); // the clock runs only once started
    QCOMPARE(label("lbl3")->text(), QStringLiteral("00:00"));
    box.startClock();
    clock_->advance(59);
    QCOMPARE(label("lbl3")->text(), QStringLiteral("00:59"));
    clock_->advance(1);
    QCOMPARE(label("lbl3")->text(), QStringLiteral("01:00"));
    clock_->advance(100 * 60);
    // Minutes do not wrap at 60: 6060 more seconds after 01:00 gives 101:00.
    QCOMPARE(label("lbl3")->text(), QStringLiteral("101:00"));
    // A new transfer starts from zero.
    box.showForTransfer();
    QCOMPARE(label("lbl3")->text(), QStringLiteral("00:00"));
    clock_->advance(3);
    QCOMPARE(label("lbl3")->text(), QStringLiteral("00:00"));
}

void TestFirmware::badFilesAreRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("named");
    const QByteArray good = test::sRecord('1', 0x0100, "abcd");
    QByteArray wrongSum = good;
    // The last checksum digit is flipped between F and E, so it differs whatever it was.
    wrongSum[wrongSum.size() - 1] = wrongSum.at(wrongSum.size() - 1) == 'F' ? 'E' : 'F';
    QByteArray nonHex = good;
    // The seventh character is replaced, and the message counts characters from 1.
    nonHex[6] = 'Z';
    const QByteArray tail = "\r\n" + test::sRecord('9', 0, {}) + "\r\n";
    QTest::newRow("wrong checksum") << good + "\r\n" + wrongSum + tail << "Line 2: checksum";
    QTest::newRow("odd digit count") << good + "\r\n" + good.chopped(1) + tail << "Line 2: odd number";
    QTest::newRow("non-hex character") << nonHex + tail << "Line 1: character 7";
    // Replacing the type digit turns S1 into S4.
    QTest::newRow("unknown record type") << good + "\r\n" + QByteArray(good).replace(1, 1, "4") + tail
                                         << "Line 2: unknown record type S4";
    QTest::newRow("binary file") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0", 20) << "Line 1:";
    QTest::newRow("Intel hex") << QByteArray(":10010000214601360121470136007EFE09D2190140\r\n") << "Line 1:";
    // Well-formed lines that do not make a whole image: the loader would be left waiting.
    QTest::newRow("empty file") << QByteArray() << "holds no data record (S1, S2 or S3).";
    QTest::newRow("header only") << test::sRecord('0', 0, "fw") + "\r\n" << "holds no data record";
    QByteArray cut;
    const QList<QByteArray> whole = firmware(64);
    // The header plus 29 data lines of a 66-line image end cleanly at a line end but lack the S9.
    for (int i = 0; i < 30; ++i)
        cut += whole.at(i) + "\r\n";
    QTest::newRow("cut at a line end") << cut << "ends without its termination record S9: it is incomplete.";
    // S7 is the termination for S3 data, so it cannot close S1 records.
    QTest::newRow("other termination") << good + "\r\n" + test::sRecord('7', 0, {}) + "\r\n"
                                       << "Line 2: termination record S7 does not close S1";
    // The S5 record claims 2 data records where only 1 precedes it.
    QTest::newRow("count does not match") << good + "\r\n" + test::sRecord('5', 2, {}) + tail
                                          << "Line 2: count record says 2 data records, 1 come before it";
    QTest::newRow("records after the end") << good + tail + good + "\r\n" << "Line 3: record after the termination";
}

void TestFirmware::badFilesAreRefusedBeforeAnythingIsSent()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, named);
    const QString path = writeFile(contents);
    dialogs_->chooseFile(path);
    // The warning box is answered with Ok.
    dialogs_->answer(Answer::Ok);
    download_->cmdFlashUpgrade_Click();
    QCOMPARE(port_->written(), QString());
    QCOMPARE(dialogs_->boxes().size(), 1);
    const Dialogs::Box &shown = dialogs_->boxes().at(0);
    QVERIFY2(shown.text.contains(named), qPrintable(shown.text));
    // The message names the file in native separators.
    QVERIFY(shown.text.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(shown.icon, Dialogs::Icon::Warning);
    QVERIFY(shown.title.isEmpty());
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->linkHeld);
    QVERIFY(!download_->box().isVisible());
    QCOMPARE(host_->pushes, 0);
}

void TestFirmware::cancelledOrMissingFile()
{
    host_->statusOn = true;
    // A name that does not exist: " not found!", then the dialog again, which is cancelled.
    const QString missing = dir_->filePath(QStringLiteral("gone.s19"));
    // The dialogs hand out the missing path first and an empty name, meaning cancel, on the second
    // request.
    dialogs_->chooseFile(missing);
    dialogs_->answer(Answer::Ok);
    dialogs_->chooseFile(QString());
    download_->cmdFlashUpgrade_Click();
    QCOMPARE(dialogs_->texts(), QStringList{QDir::toNativeSeparators(missing) + QStringLiteral(" not found!")});
    QCOMPARE(dialogs_->fileRequests().size(), 2);
    QCOMPARE(port_->written(), QString());
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->statusOn); // switched off for the download, and left off
    QVERIFY(!download_->box().isVisible());
}

void TestFirmware::refusedUpdateStopsTheDownload_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("error code") << "420" << "Message: 420";
    QTest::newRow("silence") << "" << "No reply came.";
}

void TestFirmware::refusedUpdateStopsTheDownload()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    // The converter answers "update!" with an error code, or with nothing at all.
    converter_->setAnswer(QStringLiteral("update!"), answer);
    dialogs_->chooseFile(writeFirmware(firmware(3)));
    dialogs_->answer(Answer::Ok);
    download_->cmdFlashUpgrade_Click();
    // Only the update line was written: no record goes out once the converter refuses.
    QCOMPARE(port_->written(), QStringLiteral("update!\r\n"));
    QCOMPARE(dialogs_->boxes().size(), 1);
    QVERIFY2(dialogs_->texts().at(0).contains(QLatin1String("did not accept")), qPrintable(dialogs_->texts().at(0)));
    QVERIFY(dialogs_->texts().at(0).contains(shown));
    QVERIFY(!download_->box().isVisible());
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->linkHeld);
    QCOMPARE(host_->pushes, 0);
}

void TestFirmware::brokenLineClosesTheBox()
{
    const QList<QByteArray> lines = firmware(100);
    PacedLine line(*port_, *converter_, *clock_);
    dialogs_->chooseFile(writeFirmware(lines));
    dialogs_->answer(Answer::Ok);
    ClockTimer *unplug = clock_->createTimer(this);
    // The cable is pulled 200 ms into a paced transfer of 100 records.
    unplug->setInterval(200);
    connect(unplug, &ClockTimer::timeout, this, [&] {
        unplug->stop();
        port_->hangUp();
    });
    unplug->start();

    download_->cmdFlashUpgrade_Click();

    // One box with the write's error; no completion, no "Save"; the box closed as aborted.
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("Operation valid only when the port is open")});
    // No abort text follows the break, since the line is already gone.
    QVERIFY(!port_->written().contains(QLatin1String(frmCustomMsgBox::AbortText)));
    QVERIFY(!download_->box().isVisible());
    // The first label still shows a record's address, so the break came mid-transfer, before any
    // completion text.
    QVERIFY(label("lbl1")->text().startsWith(QLatin1String("Address: ")));
    // Settings are still pushed once after the failed transfer.
    QCOMPARE(host_->pushes, 1);
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->linkHeld);
    QVERIFY(!host_->busy);
}

void TestFirmware::lineBrokenBehindTheLastRecordIsNoCompletion()
{
    // Every record has been written, but the line breaks while the last ones still wait in the
    // port's output: they never reach the converter, so the box must not offer "Save".
    const QList<QByteArray> lines = firmware(40);
    dialogs_->chooseFile(writeFirmware(lines));
    dialogs_->answer(Answer::Ok);
    // Each write carries one record, so the hang-up happens exactly when the termination record is
    // handed over.
    converter_->setObserver([&](const QByteArray &bytes) {
        if (bytes == lines.constLast())
            port_->hangUp();
    });

    download_->cmdFlashUpgrade_Click();

    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("The line to the converter closed before the whole file had been sent.")});
    QVERIFY(label("lbl1")->text() != QLatin1String("File transfer completed!"));
    QVERIFY(!download_->box().isVisible());
    QVERIFY(!download_->isActive());
    QCOMPARE(host_->pushes, 1);
    QVERIFY(host_->windowEnabled);
    QVERIFY(!host_->linkHeld);
    QVERIFY(!host_->busy);
}

void TestFirmware::secondClickDuringADownloadIsIgnored()
{
    const QList<QByteArray> lines = firmware(60);
    PacedLine line(*port_, *converter_, *clock_);
    const QString path = writeFirmware(lines);
    dialogs_->chooseFile(path);
    QGroupBox frame(QStringLiteral("Upgrade Control Module Flash"));
    // fillUpgradeFrame wires the frame's button to the same download, so the click goes through
    // the real button.
    QPushButton *flash = fillUpgradeFrame(&frame, *download_);
    QCOMPARE(flash->text(), QStringLiteral("Flash Upgrade"));
    QCOMPARE(flash->objectName(), QStringLiteral("cmdFlashUpgrade"));
    ClockTimer *again = clock_->createTimer(this);
    again->setInterval(100);
    connect(again, &ClockTimer::timeout, this, [&] {
        again->stop();
        // The second click, 100 ms into the transfer, must neither ask for a file again nor write
        // anything more.
        flash->click();
    });
    again->start();
    flash->click();
    QCOMPARE(dialogs_->fileRequests().size(), 1);
    QCOMPARE(port_->written(), QStringLiteral("update!\r\n") + stream(lines));
}

QTEST_MAIN(TestFirmware)
#include "tst_shell_firmware.moc"
