/*
 * Tests the delete panel of the setting files on a StorageRig. The tests cover which file goes
 * under its password rule, what choosing a row shows, that a delete with nothing chosen or with a
 * vanished file removes nothing, and that a deletion the database refuses keeps the row. Each test
 * writes rows straight into saved with fileRows, opens the delete panel through cmdFile_Click(2)
 * and chooses a file with List203_Click. It then types with txt203b_Change, queues one Ok per
 * expected box, clicks cmdDelete_Click, and compares the boxes shown with the table left.
 */
#include "StorageRig.h"

using namespace jvane;
using namespace jvane::test;

namespace {

constexpr auto Ok = Dialogs::Answer::Ok;
// The box expected whenever a typed password fails against the stored one.
const QString kNoMatch = QStringLiteral("Password does not match! Please retry.");

} // namespace

class TestDelete : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deleteUnderItsPasswordRule_data();
    void deleteUnderItsPasswordRule();
    void choosingShowsTheProtection();
    void nothingChosenDeletesNothing();
    void refusedDeletionKeepsTheFile_data();
    void refusedDeletionKeepsTheFile();
};

// rows are fileRows texts, "name|password_protect|password|Pano" with "#" storing the hashed form;
// chosen is the index among the listed entries; boxes are the texts expected in order.
void TestDelete::deleteUnderItsPasswordRule_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("after");  // Name|Pano in the order added

    QTest::newRow("unprotected at once") << QStringList{"A|0|-|1", "B|0|-|2"} << 0 << "" << QStringList{}
                                         << QStringList{"B|2"};
    QTest::newRow("protected, right password") << QStringList{"A|1|#secret|1", "B|0|-|2"} << 0 << "secret"
                                               << QStringList{} << QStringList{"B|2"};
    // The match is case sensitive: "Secret" against a stored hash of "secret" shows the box and A
    // stays.
    QTest::newRow("protected, other case") << QStringList{"A|1|#secret|1"} << 0 << "Secret" << QStringList{kNoMatch}
                                           << QStringList{"A|1"};
    QTest::newRow("protected, empty box") << QStringList{"A|1|#secret|1"} << 0 << "" << QStringList{kNoMatch}
                                          << QStringList{"A|1"};
    // A stored password without the hashed form still matches the same text typed, and A goes with
    // no box.
    QTest::newRow("protected, legacy plain password") << QStringList{"A|1|old|1"} << 0 << "old" << QStringList{}
                                                      << QStringList{};
    QTest::newRow("protected without a stored password")
        << QStringList{"A|1|-|1"} << 0 << "x"
        << QStringList{"This file is password protected, but it has no stored password: it cannot be deleted."}
        << QStringList{"A|1"};
    // Two files of one name: the entry chosen goes, the other stays.
    QTest::newRow("second of two X") << QStringList{"X|0|-|1", "X|0|-|2"} << 1 << "" << QStringList{}
                                     << QStringList{"X|1"};
    QTest::newRow("first of two X") << QStringList{"X|0|-|1", "X|0|-|2"} << 0 << "" << QStringList{}
                                    << QStringList{"X|2"};
    // The apostrophe in the name deletes only that file, not the similar OBrien.
    QTest::newRow("O'Brien") << QStringList{"O'Brien|0|-|1", "OBrien|0|-|2"} << 0 << "" << QStringList{}
                             << QStringList{"OBrien|2"};
    // A password_protect value other than 0 or 1 asks for no password.
    QTest::newRow("unknown protection deletes like none") << QStringList{"A|5|-|1"} << 0 << "" << QStringList{}
                                                          << QStringList{};
}

// Trace of "second of two X": rows X with Pano 1 and X with Pano 2, entry 1 chosen, no box, table
// left "X|1"; the chosen entry, not the name, decides which row goes.
void TestDelete::deleteUnderItsPasswordRule()
{
    QFETCH(QStringList, rows);
    QFETCH(int, chosen);
    QFETCH(QString, password);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    StorageRig rig;
    rig.insert(fileRows(rows));
    rig.state.CurrentFileName = QStringLiteral("A");
    rig.files.cmdFile_Click(2);
    DeletePanel &del = rig.files.deletePanel();
    del.List203_Click(chosen);
    del.txt203b_Change(password);
    // One Ok queued per expected box, so every box the delete shows has an answer.
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Ok);

    del.cmdDelete_Click();

    QCOMPARE(rig.dialogs.texts(), boxes);
    // Every box carries the title WJVANE and only an Ok button.
    for (const Dialogs::Box &b : rig.dialogs.boxes()) {
        QCOMPARE(b.title, QStringLiteral("WJVANE"));
        QCOMPARE(b.buttons, Dialogs::Buttons::Ok);
    }
    QCOMPARE(rig.table({"Name", "Pano"}), after);
    // The password box is emptied after each attempt, whether the file went or not.
    QCOMPARE(del.txt203b(), QString());
    QVERIFY(rig.window.isWindowEnabled());
    // The current file and the status are the delete's concern neither way.
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("A"));
    QCOMPARE(rig.window.status, QString());
    if (after.size() < rows.size()) {
        // Listed again without the file; nothing chosen.
        QCOMPARE(del.entries().size(), after.size());
        QCOMPARE(del.txt203a(), QString());
        QVERIFY(!del.cmdDeleteEnabled());
    } else {
        // When nothing went, the chosen file's name, the first field of its row text, is still
        // shown to try again.
        QCOMPARE(del.txt203a(), rows.at(chosen).section(QLatin1Char('|'), 0, 0));
    }
}

void TestDelete::choosingShowsTheProtection()
{
    StorageRig rig;
    rig.insert(fileRows({"A|0|-|1", "P|1|#secret|2", "Q|1|#other|3"}));
    rig.files.cmdFile_Click(2);
    DeletePanel &del = rig.files.deletePanel();
    QList<PanelFocus> focus;
    // Each focus request is recorded so the test can check where the last one went.
    connect(&del, &FilePanel::focusRequested, this, [&](PanelFocus f) { focus += f; });

    // Choosing protected P ticks the protection, enables the password box, shows the keyboard and
    // moves focus to the password.
    del.List203_Click(1);
    QCOMPARE(del.txt203a(), QStringLiteral("P"));
    QVERIFY(del.chk203());
    QVERIFY(del.txt203bEnabled());
    QVERIFY(del.keyboardShown());
    QVERIFY(del.cmdDeleteEnabled());  // through the name, before any password
    QCOMPARE(focus.last(), PanelFocus::Password);

    del.txt203b_Change(QStringLiteral("typed"));
    del.List203_Click(2);  // a second protected file keeps what was typed
    QCOMPARE(del.txt203b(), QStringLiteral("typed"));
    del.txt203b_Change(QString());
    // With a protected file chosen and an empty password, the button is disabled.
    QVERIFY(!del.cmdDeleteEnabled());

    // Choosing unprotected A turns the protection, the password box and the keyboard off and moves
    // focus to the button.
    del.List203_Click(0);
    QVERIFY(!del.chk203());
    QVERIFY(!del.txt203bEnabled());
    QVERIFY(!del.keyboardShown());
    QCOMPARE(focus.last(), PanelFocus::Button);
}

void TestDelete::nothingChosenDeletesNothing()
{
    StorageRig rig;
    rig.insert(fileRows({"A|0|-|1"}));
    rig.state.CurrentFileName = QStringLiteral("A");
    rig.files.cmdFile_Click(2);
    DeletePanel &del = rig.files.deletePanel();
    QCOMPARE(del.selected(), 0);  // shown selected, not chosen
    // The keyboard's Enter runs the delete whatever the button shows.
    del.cmdDelete_Click();
    QCOMPARE(rig.table({"Name"}), QStringList{"A"});
    QCOMPARE(rig.dialogs.texts(), QStringList());

    // A file deleted behind the panel's back: said once, nothing else goes.
    del.List203_Click(0);
    {
        QSqlQuery q(rig.connection.database());
        // The rows go through the rig's own connection while the panel still lists A.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM saved")));
    }
    rig.dialogs.answer(Ok);
    del.cmdDelete_Click();
    QCOMPARE(rig.dialogs.texts().size(), 1);
    // The one box names the missing file in double quotes.
    QVERIFY(rig.dialogs.texts().first().contains(QStringLiteral("\"A\"")));
}

void TestDelete::refusedDeletionKeepsTheFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("hashed password") << "#pw";
    // A password kept as typed by an older panel is stored hashed once it has matched, even
    // though the deletion then fails.
    QTest::newRow("legacy plain password") << "pw";
}

void TestDelete::refusedDeletionKeepsTheFile()
{
    // The database refuses the deletion: one box, the row stays with the rows around it, the
    // window is given back and the file is still chosen to try again.
    QFETCH(QString, stored);
    StorageRig rig;
    // Protected B sits between A and C, so the check also shows that the neighbouring rows are
    // kept.
    rig.insert(fileRows({"A|0|-|1", QStringLiteral("B|1|%1|2").arg(stored), "C|0|-|3"}));
    {
        QSqlQuery q(rig.connection.database());
        // Every delete on saved aborts with "disk full", the text the one box must carry.
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON saved "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    rig.files.cmdFile_Click(2);
    DeletePanel &del = rig.files.deletePanel();
    del.List203_Click(1);
    del.txt203b_Change(QStringLiteral("pw"));
    rig.dialogs.answer(Ok);
    del.cmdDelete_Click();
    QCOMPARE(rig.dialogs.texts().size(), 1);
    QVERIFY(rig.dialogs.texts().first().contains(QStringLiteral("disk full")));
    QCOMPARE(rig.table({"Name", "Pano"}), (QStringList{"A|1", "B|2", "C|3"}));
    // B's stored password, second in rowid order, must be in the hashed form and still match "pw".
    const QString password = rig.table({"Password"}).at(1);
    QVERIFY(SettingsRecord::isHashedPassword(password));
    QVERIFY(SettingsRecord::passwordMatches(QStringLiteral("pw"), password));
    QCOMPARE(del.txt203b(), QString());
    // B stays chosen while its password box is emptied.
    QCOMPARE(del.txt203a(), QStringLiteral("B"));
    QVERIFY(rig.window.isWindowEnabled());
}

QTEST_MAIN(TestDelete)
#include "tst_storage_delete.moc"
