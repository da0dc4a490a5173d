/*
 * Drives the Open, Save and Delete file panels through their real widgets, with mouse clicks and
 * typed keys on a shown, active window, and checks the widgets together with what the rig's table,
 * event log and dialog texts record. Each test builds a StorageRig, wraps its three panel models
 * in views laid side by side, and calls cmdFile_Click with 0, 1 or 2 so the files object lists
 * that panel before any clicks. A dialog answer is queued on the rig before the click that raises
 * the box. With JVANE_SCREENSHOT_DIR set, images of the panels are also saved.
 */
#include "StorageRig.h"

#include "storage/pages/FilePanelViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>

using namespace jvane;
using namespace jvane::test;

namespace {

// The three panels side by side, as the File page stacks them.
struct Panels {
    // Members are built in declaration order, so top exists before the areas take it as parent,
    // and each area exists before its view is placed in it; the Delete view's callback appends
    // every shown flag to keyboard, which the tests read with keyboard.last().
    explicit Panels(StorageRig &rig)
        : openArea(&top), saveArea(&top), deleteArea(&top), open(rig.files.openPanel(), rig.errors, &openArea),
          save(rig.files.savePanel(), rig.errors, &saveArea),
          remove(rig.files.deletePanel(), rig.errors, [this](bool shown) { keyboard += shown; }, &deleteArea)
    {
        // Each area gets at least 520 by 260 pixels, so the list rows have visible rectangles for
        // clickItem to hit.
        auto *row = new QHBoxLayout(&top);
        for (QWidget *w : {&openArea, &saveArea, &deleteArea}) {
            w->setMinimumSize(520, 260);
            row->addWidget(w);
        }
        top.show();
        // The window must be active for the hasFocus checks in the tests to hold.
        QApplication::setActiveWindow(&top);
        QVERIFY(QTest::qWaitForWindowActive(&top));
    }
    QWidget top;
    QWidget openArea;
    QWidget saveArea;
    QWidget deleteArea;
    OpenPanelView open;
    SavePanelView save;
    DeletePanelView remove;
    QList<bool> keyboard;
};

QStringList items(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names += list->item(i)->text();
    return names;
}

// Clicks the row's centre on the viewport, as the operator would, so the view's own click handling
// runs rather than the row being set directly.
void clickItem(QListWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestFilePanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One fixed style gives the same widget layout on every run, so the click at x 4 on chk202
    // lands on its box.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void openPanelRecallsTheClickedFile();
    void savePanelAsTheOperatorTypes();
    void deletePanelAsksForThePassword();
};

void TestFilePanels::openPanelRecallsTheClickedFile()
{
    StorageRig rig;
    rig.insert({{"Studio", {{"Pano", 1}}}, {"Arena", {{"Pano", 2}}}});
    rig.state.CurrentFileName = QStringLiteral("Studio");
    Panels p(rig);
    rig.files.cmdFile_Click(0);
    QCOMPARE(items(p.open.List201()), (QStringList{"Arena", "Studio"}));
    // Arena sorts before Studio, so the current file Studio is row 1: selected, yet its name box
    // stays empty and Recall stays off.
    QCOMPARE(p.open.List201()->currentRow(), 1);  // the current file, shown selected
    QCOMPARE(p.open.txt201()->text(), QString());
    QVERIFY(!p.open.cmdRecall()->isEnabled());
    QVERIFY(p.open.txt201()->isReadOnly());

    clickItem(p.open.List201(), 0);
    QCOMPARE(p.open.txt201()->text(), QStringLiteral("Arena"));
    QVERIFY(p.open.cmdRecall()->isEnabled());
    // Clearing the log leaves only the steps the Recall click produces.
    rig.events.log.clear();
    QTest::mouseClick(p.open.cmdRecall(), Qt::LeftButton);
    QCOMPARE(rig.events.log, (QStringList{"busy", "SetJvane", "File: Arena", "page 0", "idle"}));
    // Arena was stored with Pano 2, which the recall puts into OutPanX.
    QCOMPARE(rig.state.mirror.OutPanX, 2.0);
}

void TestFilePanels::savePanelAsTheOperatorTypes()
{
    StorageRig rig;
    // Save writes this pan into the Pano column, seen as the 77 in the stored row below.
    rig.state.mirror.OutPanX = 77;
    Panels p(rig);
    rig.files.cmdFile_Click(1);
    QVERIFY(!p.save.cmdSave()->isEnabled());
    QVERIFY(!p.save.txt202b()->isEnabled());
    QVERIFY(p.save.txt202a()->hasFocus());

    // The name is typed with spaces around it; the stored name is "Show 1", so they are trimmed
    // before saving.
    QTest::keyClicks(p.save.txt202a(), QStringLiteral(" Show 1 "));
    QVERIFY(p.save.cmdSave()->isEnabled());
    QTest::mouseClick(p.save.chk202(), Qt::LeftButton, {}, QPoint(4, p.save.chk202()->height() / 2));
    QVERIFY(p.save.chk202()->isChecked());
    QVERIFY(p.save.txt202b()->isEnabled());
    QVERIFY(p.save.txt202b()->hasFocus());
    // Ticking the password box turns Save off again until a password is typed.
    QVERIFY(!p.save.cmdSave()->isEnabled());
    QTest::keyClicks(p.save.txt202b(), QStringLiteral("pw"));
    QCOMPARE(p.save.txt202b()->echoMode(), QLineEdit::Password);
    QVERIFY(p.save.cmdSave()->isEnabled());
    QTest::mouseClick(p.save.cmdSave(), Qt::LeftButton);

    // Columns are joined with "|": name, protection flag 1 from the ticked box, and the pan 77.
    QCOMPARE(rig.table({"Name", "password_protect", "Pano"}), QStringList{"Show 1|1|77"});
    QCOMPARE(items(p.save.List202()), QStringList{"Show 1"});
    QCOMPARE(p.save.List202()->currentRow(), 0);
    QCOMPARE(p.save.txt202a()->text(), QString());
    QCOMPARE(p.save.txt202b()->text(), QString());
    QVERIFY(!p.save.chk202()->isChecked());
    QVERIFY(!p.save.cmdSave()->isEnabled());
    QVERIFY(p.save.txt202a()->hasFocus());
    QCOMPARE(p.save.txt202a()->maxLength(), 50);
    QCOMPARE(p.save.txt202b()->maxLength(), 30);

    // Clicking the saved file offers its name again: Save asks before writing over it.
    clickItem(p.save.List202(), 0);
    QCOMPARE(p.save.txt202a()->text(), QStringLiteral("Show 1"));
    // The file was saved protected, so the box raised names the password; answering Cancel writes
    // nothing and clears the name box.
    rig.dialogs.answer(Dialogs::Answer::Cancel);
    QTest::mouseClick(p.save.cmdSave(), Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(), (QStringList{"This file is password protected. \r\n\r\n"
                                               "You must enter the password to write over this file."}));
    QCOMPARE(p.save.txt202a()->text(), QString());

    if (qEnvironmentVariableIsSet("JVANE_SCREENSHOT_DIR")) {
        const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
        p.openArea.grab().save(dir + QStringLiteral("/file_open.png"));
        QTest::keyClicks(p.save.txt202a(), QStringLiteral("Show 2"));
        p.saveArea.grab().save(dir + QStringLiteral("/file_save.png"));
    }
}

void TestFilePanels::deletePanelAsksForThePassword()
{
    StorageRig rig;
    // The stored password is the hashPassword form of "pw", as the panel compares it.
    rig.insert({{"Open file", {{"password_protect", 0}}},
                {"Locked", {{"password_protect", 1}, {"Password", SettingsRecord::hashPassword("pw")}}}});
    Panels p(rig);
    rig.files.cmdFile_Click(2);
    QCOMPARE(items(p.remove.List203()), (QStringList{"Locked", "Open file"}));
    QVERIFY(!p.remove.cmdDelete()->isEnabled());
    QVERIFY(!p.remove.txt203b()->isEnabled());
    // The tick box is disabled through its parent, while it shows the chosen file's protection.
    QVERIFY(!p.remove.chk203()->parentWidget()->isEnabled());  // the tick box follows the file alone

    clickItem(p.remove.List203(), 0);
    QCOMPARE(p.remove.txt203a()->text(), QStringLiteral("Locked"));
    QVERIFY(p.remove.chk203()->isChecked());
    QVERIFY(p.remove.txt203b()->isEnabled());
    QVERIFY(p.remove.txt203b()->hasFocus());
    QVERIFY(p.remove.cmdDelete()->isEnabled());
    QCOMPARE(p.keyboard.last(), true);

    // "PW" differs from "pw" only in case and is refused, so the comparison is case-sensitive.
    QTest::keyClicks(p.remove.txt203b(), QStringLiteral("PW"));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    QTest::mouseClick(p.remove.cmdDelete(), Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(), QStringList{"Password does not match! Please retry."});
    QCOMPARE(p.remove.txt203b()->text(), QString());
    QVERIFY(p.remove.txt203b()->hasFocus());
    QVERIFY(!p.remove.cmdDelete()->isEnabled());

    QTest::keyClicks(p.remove.txt203b(), QStringLiteral("pw"));
    if (qEnvironmentVariableIsSet("JVANE_SCREENSHOT_DIR"))
        p.deleteArea.grab().save(qEnvironmentVariable("JVANE_SCREENSHOT_DIR") + QStringLiteral("/file_delete.png"));
    QTest::mouseClick(p.remove.cmdDelete(), Qt::LeftButton);
    QCOMPARE(rig.table({"Name"}), QStringList{"Open file"});
    QCOMPARE(items(p.remove.List203()), QStringList{"Open file"});
    QCOMPARE(p.remove.txt203a()->text(), QString());
    QVERIFY(!p.remove.chk203()->isChecked());
    // After the delete the name box and tick clear, the keyboard callback last receives false and
    // focus goes back to the list.
    QCOMPARE(p.keyboard.last(), false);
    QVERIFY(p.remove.List203()->hasFocus());
}

QTEST_MAIN(TestFilePanels)
#include "tst_storage_filepanels.moc"
