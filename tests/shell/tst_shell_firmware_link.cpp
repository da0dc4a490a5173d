/*
 * Tests a firmware download wired through a real command link over a fake converter and port.
 * `Rig` builds the panel state, the link, a `FirmwareLinkHost` whose push may run one exchange of
 * its own, and the `FirmwareDownload` on top. The first test clicks Flash Upgrade, checks that
 * polling and the window stay locked while the records go out, then saves through the box and
 * checks that everything is released. The second test makes the converter refuse `update!` and
 * checks the boxes shown, that no records were written, and that the link and window are freed.
 */
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "common/WindowBusy.h"
#include "link/DeviceLink.h"
#include "link/StatusTimer.h"
#include "shell/FirmwareDownload.h"
#include "shell/FirmwareLinkHost.h"
#include "shell/frmCustomMsgBox.h"
#include "support/SRecordText.h"
#include "support/PanelFakes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace jvane;
using namespace jvane::test;
using Answer = Dialogs::Answer;

namespace {

// The busy lock's callback is the only writer of `enabled`, so tests read `enabled` to see whether
// the window is locked.
struct Window {
    bool enabled = true;
    WindowBusy busy{WindowBusy::Window{[this](bool locked) { enabled = !locked; }, {}, {}, {}}};
};
// Collects each reported error's description instead of showing it, so a test can inspect what
// went wrong.
struct Errors : ErrorReporter {
    void HandleError(const AppError &e) override { errors += e.description(); }
    QStringList errors;
};

// The download wired to a real command link over the fake converter, as the main window
// wires it: the push runs an exchange of its own.
struct Rig : PanelFakes {
    Rig()
    {
        state.ExeName = QStringLiteral("WJVane");
        // The push lambda passes this value to its own exchange, so it controls how many replies
        // that exchange awaits.
        state.AwaitReplies = 1;
        // The port starts open, so the link can write without the test opening it.
        port.setPortOpen(true);
        // A reset the status poll asks for, and the window's own parts, do nothing here.
        link.calls().cmdReset_Click = [](int) {};
        link.calls().setFlashUpgradeEnabled = [](bool) {};
        link.calls().liftNetworkLockOut = [] {};
        link.calls().Save_Screen = [] {};
    }
    PanelState state;
    Errors errors;
    Window window;
    // Members are built in declaration order, so `state`, `errors` and `window` exist before the
    // link uses them, and the link exists before `host` and `download`.
    DeviceLink link{LinkServices{state, port, clock, dialogs, terminator, errors, window.busy}};
    int pushes = 0;
    bool pushSends = true;
    // Each push is counted; unless `pushSends` is false, it sends `in.format?` over the line,
    // which then shows up after `update!` in the converter's received list.
    FirmwareLinkHost host{link, window.busy, [this] {
                              ++pushes;
                              if (!pushSends)
                                  return;
                              link.line().exchange(QStringLiteral("in.format?"), 0.1, state.AwaitReplies, 1);
                          }};
    FirmwareDownload download{port, clock, dialogs, host};
    QTemporaryDir dir;

    QString firmwareFile(const QByteArray &contents)
    {
        return writeFirmwareFile(dir.path(), contents);
    }
};

// Three records that `fileOf` joins into a file; the port is expected to carry them back to back
// with no line ends.
const QByteArray Records[] = {"S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
                              "S9030000FC"};

// Appends `"\r\n"` after each of the first `count` records; `count` 3 gives a three-line file.
QByteArray fileOf(const QByteArray *records, int count)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += records[i] + "\r\n";
    return all;
}

} // namespace

class TestFirmwareLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void downloadThroughTheCommandLink_data();
    void downloadThroughTheCommandLink();
    void updateNotAccepted_data();
    void updateNotAccepted();
};

void TestFirmwareLink::downloadThroughTheCommandLink_data()
{
    QTest::addColumn<bool>("pushSends");
    QTest::newRow("push with exchanges") << true;
    QTest::newRow("push with nothing to send") << false;
}

void TestFirmwareLink::downloadThroughTheCommandLink()
{
    QFETCH(bool, pushSends);
    Rig rig;
    rig.pushSends = pushSends;
    // The exchange starts polling as start-up would; the writes and the converter's record are
    // cleared afterwards, so only download traffic is compared.
    QVERIFY(rig.link.line().exchange(QStringLiteral("in.format?"), 0.1, 1, 1)); // polling runs, as after start-up
    QVERIFY(rig.link.statusTimer().isActive());
    rig.port.clearWrites();
    rig.converter.clearReceived();
    rig.dialogs.chooseFile(rig.firmwareFile(fileOf(Records, 3)));

    rig.download.cmdFlashUpgrade_Click();

    // Polling went off for the download and stays blocked while the records go out.
    QCOMPARE(rig.link.statusTimer().caption(), StatusTimer::StatusOffCaption);
    QVERIFY(!rig.link.statusTimer().isActive());
    QCOMPARE(rig.state.StatusCheckBlocked, 1);
    QVERIFY(!rig.window.enabled);
    // Thirty seconds pass with the box up and no poll is written: the port holds only `update!`
    // plus the bare records.
    rig.clock.advance(30); // the box waits for the operator; nothing else reaches the line
    QCOMPARE(rig.port.written(), QStringLiteral("update!\r\n") + QString::fromLatin1(Records[0] + Records[1] + Records[2]));

    // Choice 1 is the box's Save, which ends the transfer as saved and runs the push.
    rig.download.box().cmdCancel_Click(1);

    QCOMPARE(rig.converter.transferEnd(), FakeConverter::TransferEnd::Saved);
    // The push's own exchange reaches the converter only in the row where it sends.
    const QStringList expected = pushSends ? QStringList{"update!", "in.format?"} : QStringList{"update!"};
    QCOMPARE(rig.converter.received(), expected);
    QCOMPARE(rig.pushes, 1);
    QVERIFY(rig.window.enabled);
    QCOMPARE(rig.state.StatusCheckBlocked, 0);
    // The button reads "Status Off": polling stays off after the push, whatever it sent.
    QVERIFY(!rig.link.statusTimer().isActive());
    // No error box appeared on the successful path.
    QCOMPARE(rig.dialogs.boxes().size(), 0);
}

void TestFirmwareLink::updateNotAccepted_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<Answer>>("answers");
    const QString refused = QStringLiteral("The converter did not accept the firmware download.");
    // The converter answers `update!` with a numeric code, which gives an invalid-value box and
    // then the refusal, both answered Ok.
    QTest::newRow("error code") << "420"
                                << QStringList{"Received value from the unit is not valid!", refused}
                                << QList<Answer>{Answer::Ok, Answer::Ok};
    // With no answer at all, the communication box is answered No, which goes on without the
    // converter and then shows the refusal.
    QTest::newRow("silence, go on without the converter")
        << "" << QStringList{"Communication problem", refused} << QList<Answer>{Answer::No, Answer::Ok};
}

void TestFirmwareLink::updateNotAccepted()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QList<Answer>, answers);
    Rig rig;
    rig.converter.setAnswer(QStringLiteral("update!"), answer);
    rig.dialogs.chooseFile(rig.firmwareFile(fileOf(Records, 3)));
    // The answers are queued in order, one for each box expected.
    for (Answer a : answers)
        rig.dialogs.answer(a);

    rig.download.cmdFlashUpgrade_Click();

    const QStringList texts = rig.dialogs.texts();
    QCOMPARE(texts.size(), boxes.size());
    // Only the start of each text is compared; on failure, the full text is printed.
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(texts.at(i).startsWith(boxes.at(i)), qPrintable(texts.at(i)));
    // The refusal comes before any data record goes out.
    QVERIFY(!rig.port.written().contains(QLatin1String(Records[1])));
    QVERIFY(!rig.download.box().isVisible());
    QVERIFY(rig.window.enabled);
    // The link is released and the push never ran.
    QVERIFY(!rig.host.linkHeld());
    QCOMPARE(rig.pushes, 0);
}

QTEST_MAIN(TestFirmwareLink)
#include "tst_shell_firmware_link.moc"
