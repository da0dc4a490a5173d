// The File page's panels on the main window, as the operator uses them.

#include "shell/ShellRig.h"
#include "storage/SettingsRecord.h"

#include "storage/pages/FilePage.h"
#include "shell/OnScreenKeyboard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// FileRig is the fixture each window test builds afresh; its helpers reach the window's widgets by
// object name, the saved table through the window's own data connection, and the on-screen
// keyboard by key caption.
struct FileRig : ShellRig {
    std::unique_ptr<frmJVaneLux> w;
    // The Fusion style is applied before the window is taken, and ModuleConfig is set to 31 on the
    // window's state before any test opens a page.
    FileRig()
    {
        useFusion();
        w = activeWindow();
        w->state().ModuleConfig = 31;
    }
    // Searches the whole widget tree under the window for a child of type T with this object name;
    // findChild returns nullptr when none matches, and the tests dereference the result directly.
    template <typename T>
    T *child(const QString &name) const
    {
        return w->findChild<T *>(name);
    }
    // Reads back only the Name column, ordered by rowid, so the result lists files in the order
    // the table keys them; it uses the connection's database as it stands and does not open or
    // close it.
    QStringList rows()
    {
        QStringList names;
        QSqlQuery q(w->dataConnection().connection().database());
        q.exec(QStringLiteral("SELECT Name FROM saved ORDER BY rowid"));
        while (q.next())
            names += q.value(0).toString();
        return names;
    }
    // Opens the connection, inserts one row and closes it again. With no password the row gets
    // protection 0 and a null string; with one it gets protection 1 and
    // SettingsRecord::hashPassword of it, never the plain text. Both formats are 12 and Pano is
    // 42, which is the OutPanX a later recall of the row shows.
    void addFile(const QString &name, const QVariant &password = QVariant())
    {
        w->dataConnection().connection().EstablishConnection();
        QSqlQuery q(w->dataConnection().connection().database());
        q.prepare(QStringLiteral("INSERT INTO saved (Name, Input_Format, Output_Format, password_protect, Password, "
                                 "Pano) VALUES (?, 12, 12, ?, ?, 42)"));
        q.addBindValue(name);
        q.addBindValue(password.isNull() ? 0 : 1);
        q.addBindValue(password.isNull() ? QVariant(QMetaType::fromType<QString>())
                                         : QVariant(SettingsRecord::hashPassword(password.toString())));
        // QVERIFY in a helper records the failure and returns from addFile only, before
        // TerminateConnection; the calling test goes on.
        QVERIFY(q.exec());
        w->dataConnection().connection().TerminateConnection();
    }
    // Captions are clicked in the given order; for each caption every key among the KeyCount alpha
    // keys whose text equals it is clicked, and a caption that no key shows is passed over without
    // error.
    void press(const QStringList &captions)
    {
        for (const QString &c : captions)
            for (int i = 0; i < OnScreenKeyboard::KeyCount; ++i)
                if (w->keyboard()->AlphaKey(i)->text() == c)
                    QTest::mouseClick(w->keyboard()->AlphaKey(i), Qt::LeftButton);
    }
    // Saves a grab of the whole window only when JVANE_SCREENSHOT_DIR is set, joined to the file
    // name with '/'; without the variable nothing is written.
    void shoot(const QString &file)
    {
        if (qEnvironmentVariableIsSet("JVANE_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("JVANE_SCREENSHOT_DIR") + QLatin1Char('/') + file);
    }
};

// Clicks the centre of the item's visual rectangle on the viewport, so selection goes through the
// list's mouse handling as an operator's tap does. The row must exist and be laid out.
void clickItem(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

class TestFileWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recallFromTheOpenPanel();
    void saveWithTheOnScreenKeyboard();
    void deleteAProtectedFile();
    void keyboardStaysOnItsPanelWhenAnotherPageTakesOver_data();
    void keyboardStaysOnItsPanelWhenAnotherPageTakesOver();
    void recallPushesTheSavedSettings();
};

// cmdMain(1) opens the File page on its Open panel (panel 0) without the keyboard and with the
// list focused; the one row added here is the only entry.
void TestFileWindow::recallFromTheOpenPanel()
{
    FileRig rig;
    rig.addFile(QStringLiteral("Arena"));
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QVERIFY(rig.w->filePage()->panel(0)->isVisible());
    QVERIFY(!rig.w->keyboard()->isVisible());
    auto *list = rig.child<QListWidget>(QStringLiteral("List201"));
    QCOMPARE(list->count(), 1);
    QVERIFY(list->hasFocus());
    clickItem(list, 0);
    auto *recall = rig.child<QPushButton>(QStringLiteral("cmdRecall"));
    QVERIFY(recall->isEnabled());
    // The push asks the converter's modules first.
    const auto pushes = [&] { return int(rig.converter.received().count(QStringLiteral("system.config?"))); };
    const int before = pushes();
    QTest::mouseClick(recall, Qt::LeftButton);
    QCOMPARE(pushes(), before + 1);
    // 42 is the Pano that addFile writes into every row.
    QCOMPARE(rig.w->state().mirror.OutPanX, 42.0);
    QCOMPARE(rig.w->Stat(2)->text(), QStringLiteral("File: Arena"));
    // After a recall the window goes back to page 0 and is enabled again.
    QCOMPARE(rig.w->CurrentPage(), 0);
    QVERIFY(rig.w->isWindowEnabled());

    // Back on the File page the recalled file is shown selected, nothing chosen.
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(rig.child<QLineEdit>(QStringLiteral("txt201"))->text().isEmpty());
    QVERIFY(!recall->isEnabled());
    // Cancel on the Open panel also leaves for page 0.
    QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdCancel_2")), Qt::LeftButton);
    QCOMPARE(rig.w->CurrentPage(), 0);
}

// cmdFile(1) opens the Save panel, which brings the keyboard up with the name box focused and the
// keyboard aimed at "UsernameSave".
void TestFileWindow::saveWithTheOnScreenKeyboard()
{
    FileRig rig;
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
    QVERIFY(rig.w->filePage()->panel(1)->isVisible());
    QVERIFY(rig.w->keyboard()->isVisible());
    auto *name = rig.child<QLineEdit>(QStringLiteral("txt202a"));
    QVERIFY(name->hasFocus());
    QCOMPARE(rig.w->state().KeyboardTarget, QStringLiteral("UsernameSave"));
    // The keys are found by their upper-case captions, yet the name box receives "show1" in lower
    // case.
    rig.press({"S", "H", "O", "W", "1"});
    QCOMPARE(name->text(), QStringLiteral("show1"));
    rig.shoot(QStringLiteral("file_save_window.png"));
    // The name is new, so Enter saves it without any box: one row, the status line, the new entry
    // selected, the name box emptied and Save disabled.
    rig.press({"Enter"});
    QCOMPARE(rig.rows(), QStringList{"show1"});
    QCOMPARE(rig.w->Stat(2)->text(), QStringLiteral("File: show1"));
    QCOMPARE(rig.child<QListWidget>(QStringLiteral("List202"))->currentRow(), 0);
    QVERIFY(name->text().isEmpty());
    QVERIFY(!rig.child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    QVERIFY(rig.w->isWindowEnabled());
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

// "Locked" is inserted first with the password "pw", "Open" without one; cmdFile(2) opens the
// Delete panel, where the keyboard stays hidden until a protected file is chosen.
void TestFileWindow::deleteAProtectedFile()
{
    FileRig rig;
    rig.addFile(QStringLiteral("Locked"), QStringLiteral("pw"));
    rig.addFile(QStringLiteral("Open"));
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QTest::mouseClick(rig.w->filePage()->cmdFile(2), Qt::LeftButton);
    QVERIFY(!rig.w->keyboard()->isVisible());
    auto *list = rig.child<QListWidget>(QStringLiteral("List203"));
    // Choosing the protected entry ticks chk203 and brings the keyboard up on the password box,
    // aimed at "PasswordDelete".
    clickItem(list, 0);
    QVERIFY(rig.child<QCheckBox>(QStringLiteral("chk203"))->isChecked());
    QVERIFY(rig.w->keyboard()->isVisible());
    auto *password = rig.child<QLineEdit>(QStringLiteral("txt203b"));
    QVERIFY(password->hasFocus());
    QCOMPARE(rig.w->state().KeyboardTarget, QStringLiteral("PasswordDelete"));
    rig.press({"P", "W"});
    QCOMPARE(password->text(), QStringLiteral("pw"));
    rig.shoot(QStringLiteral("file_delete_window.png"));
    // With the right password Enter deletes the row without a box; the list shrinks to one entry,
    // the keyboard goes and the list takes the focus back.
    rig.press({"Enter"});
    QCOMPARE(rig.rows(), QStringList{"Open"});
    QCOMPARE(list->count(), 1);
    QVERIFY(!rig.w->keyboard()->isVisible());
    QVERIFY(list->hasFocus());
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

// Both answers to the write-over question are tried; the takeover must end on the Tools page
// either way.
void TestFileWindow::keyboardStaysOnItsPanelWhenAnotherPageTakesOver_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::newRow("written over") << Dialogs::Answer::Ok;
    QTest::newRow("kept") << Dialogs::Answer::Cancel;
}

// While Save's question stands a network client takes the panel, and its lock-out shows Tools /
// Comm. Setup; the save ends there once the question is answered.
void TestFileWindow::keyboardStaysOnItsPanelWhenAnotherPageTakesOver()
{
    QFETCH(Dialogs::Answer, answer);
    FileRig rig;
    // "show" already exists, so typing SHOW into the name box makes Save ask its write-over
    // question.
    rig.addFile(QStringLiteral("show"));
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
    QVERIFY(rig.w->keyboard()->isVisible());
    rig.press({"S", "H", "O", "W"});
    QCOMPARE(rig.child<QLineEdit>(QStringLiteral("txt202a"))->text(), QStringLiteral("show"));

    rig.dialogs.answer(answer);
    // NetworkLockOut runs while the question's box is open, so the lock-out takes the window in
    // the middle of the save.
    rig.dialogs.whileNextBox([&] { rig.w->NetworkLockOut(); });
    QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(), QStringList{"Name exists! Press OK to write over."});
    // Either answer leaves one row: writing over replaces the row rather than adding one.
    QCOMPARE(rig.rows(), QStringList{"show"});
    // OK writes over and names the file on the status line; Cancel leaves the status as "File: "
    // with no name.
    QCOMPARE(rig.w->Stat(2)->text(), answer == Dialogs::Answer::Ok ? QStringLiteral("File: show") : QStringLiteral("File: "));
    QCOMPARE(rig.w->CurrentPage(), int(frmJVaneLux::ToolsPage));
    rig.shoot(QStringLiteral("file_save_lockout_tools.png"));
    QVERIFY(!rig.w->keyboard()->isVisible());

    // cmdControl_0 on the Tools page sets ControlMode to 0 and neither leaves the page nor brings
    // the keyboard back.
    QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdControl_0")), Qt::LeftButton);
    QCOMPARE(rig.w->state().ControlMode, 0);
    QCOMPARE(rig.w->CurrentPage(), int(frmJVaneLux::ToolsPage));
    QVERIFY(!rig.w->keyboard()->isVisible());

    // Back on the File page the keyboard comes with the Save panel again, and types there.
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    // The File page alone does not bring the keyboard; only opening the Save panel does.
    QVERIFY(!rig.w->keyboard()->isVisible());
    QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
    QVERIFY(rig.w->keyboard()->isVisible());
    rig.press({"A"});
    // Typing A gives "a", so the name typed before the lock-out is no longer in the box.
    QCOMPARE(rig.child<QLineEdit>(QStringLiteral("txt202a"))->text(), QStringLiteral("a"));
}

void TestFileWindow::recallPushesTheSavedSettings()
{
    FileRig rig;
    // VFilterValue 3 is set before the save, so the saved row carries it; the name is typed with
    // real key clicks rather than the on-screen keyboard.
    rig.w->state().mirror.VFilterValue = 3;
    QTest::mouseClick(rig.w->cmdMain(1), Qt::LeftButton);
    QTest::mouseClick(rig.w->filePage()->cmdFile(1), Qt::LeftButton);
    QTest::keyClicks(rig.child<QLineEdit>(QStringLiteral("txt202a")), QStringLiteral("Wide"));
    QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QCOMPARE(rig.rows(), QStringList{"Wide"});

    // The operator changes the setting; the recall brings the saved one back to the converter.
    rig.w->state().mirror.VFilterValue = -2;
    // cmdFile(0) is clicked directly, so the File page must still be showing after the save.
    QTest::mouseClick(rig.w->filePage()->cmdFile(0), Qt::LeftButton);
    clickItem(rig.child<QListWidget>(QStringLiteral("List201")), 0);
    // Writes are cleared just before the recall, so only what the recall sends is searched.
    rig.port.clearWrites();
    QTest::mouseClick(rig.child<QPushButton>(QStringLiteral("cmdRecall")), Qt::LeftButton);
    // All writes are joined into one string, so a command split over several writes is still
    // found.
    const QString wire = rig.port.writes().join(QString());
    QVERIFY2(wire.contains(QLatin1String("conv.vfilter=96;")), qPrintable(wire));  // 90 + 2 x 3
    QCOMPARE(rig.w->state().mirror.VFilterValue.toInt(), 3);
}

QTEST_MAIN(TestFileWindow)
#include "tst_storage_filewindow.moc"
