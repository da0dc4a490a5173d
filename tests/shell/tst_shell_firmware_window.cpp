/*
 * Tests the Flash Upgrade button in the loaded main window. The checks cover its place in
 * `Frame_24` on the Comm. Setup tab, its enabled state following the control mode and network
 * lock-out, and a full download started from the button. That download ends with the box's Save
 * button, leaves one more `system.config?` push at the converter, and returns the window to page
 * 0.
 */
#include "ShellRig.h"
#include "support/SRecordText.h"

#include "link/DeviceLink.h"
#include "shell/FirmwareDownload.h"
#include "shell/frmCustomMsgBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestFirmwareWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonSitsInItsFrameOnCommSetup();
    void buttonFollowsTheControlMode();
    void downloadFromTheWindow();
};

void TestFirmwareWindow::buttonSitsInItsFrameOnCommSetup()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    auto *frame = w->findChild<QGroupBox *>(QStringLiteral("Frame_24"));
    QVERIFY(frame);
    QCOMPARE(frame->title(), QStringLiteral("Upgrade Control Module Flash"));
    auto *button = frame->findChild<QPushButton *>(QStringLiteral("cmdFlashUpgrade"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Flash Upgrade"));
    QTabWidget *tabs = w->vsTabTools();
    // Tab index 2 is expected to be Comm. Setup and to contain the frame.
    QCOMPARE(tabs->tabText(2), QStringLiteral("Comm. Setup"));
    QVERIFY(tabs->widget(2)->isAncestorOf(frame));
}

void TestFirmwareWindow::buttonFollowsTheControlMode()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    auto *button = w->findChild<QPushButton *>(QStringLiteral("cmdFlashUpgrade"));
    QVERIFY(button->isEnabled());
    // Control mode 1 disables the button and 0 enables it again; a network lock-out also disables
    // it.
    w->link().cmdControl_Click(1);
    QVERIFY(!button->isEnabled());
    w->link().cmdControl_Click(0);
    QVERIFY(button->isEnabled());
    w->NetworkLockOut();
    QVERIFY(!button->isEnabled());
}

void TestFirmwareWindow::downloadFromTheWindow()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    // Start-up has already sent `system.config?` some number of times, so the test counts only the
    // one the download's push adds.
    const int pushesAtStart = int(rig.converter.received().count(QStringLiteral("system.config?")));
    // Page 3 is shown first, so the return to page 0 after the download can be seen.
    w->cmdMain_Click(3);
    QTemporaryDir dir;
    const QString path = writeFirmwareFile(dir.path(), SmallFirmware);
    QVERIFY(!path.isEmpty());
    rig.dialogs.chooseFile(path);
    rig.port.clearWrites();

    w->findChild<QPushButton *>(QStringLiteral("cmdFlashUpgrade"))->click();

    QCOMPARE(rig.dialogs.fileRequests().at(0).title, QStringLiteral("WJVane Flash Upgrade File"));
    frmCustomMsgBox &box = w->firmwareDownload().box();
    QVERIFY(box.isVisible());
    // The window is locked while the box itself stays usable.
    QVERIFY(!w->isWindowEnabled());
    QVERIFY(box.isEnabled());
    QCOMPARE(rig.port.written(), QStringLiteral("update!\r\nS00600004844521BS1130000285F245F2212226A000424290008237C2AS9030000FC"));

    // `cmdCancel_1` is the box's Save button.
    box.findChild<QPushButton *>(QStringLiteral("cmdCancel_1"))->click();

    QCOMPARE(rig.converter.transferEnd(), FakeConverter::TransferEnd::Saved);
    QVERIFY(!box.isVisible());
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(int(rig.converter.received().count(QStringLiteral("system.config?"))), pushesAtStart + 1);
    QCOMPARE(w->CurrentPage(), 0);
    QCOMPARE(rig.dialogs.boxes().size(), 0);
}

QTEST_MAIN(TestFirmwareWindow)
#include "tst_shell_firmware_window.moc"
