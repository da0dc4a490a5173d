/*
 * Tests the Save panel from the name box to the saved table: the write-over questions and password
 * rules, Cancel, a database held by another connection, which of two rows with the same name is
 * written over, what a written row holds, writes that fail, and when Save is enabled. tableOf
 * reads the rows back in a form the data rows can spell out, and savePanelOver fills the table and
 * opens the panel with OutPanX 77, so a written row shows "|77". Answers queued on rig.dialogs are
 * taken by the boxes in order, and every Save has to leave the window enabled.
 */
#include "FileHolder.h"
#include "StorageRig.h"

#include <optional>

using namespace jvane;
using namespace jvane::test;

namespace {

using Answers = QList<Dialogs::Answer>;
// Short names for the answers queued on rig.dialogs.
constexpr auto Ok = Dialogs::Answer::Ok;
constexpr auto Cancel = Dialogs::Answer::Cancel;

const QString kExists = QStringLiteral("Name exists! Press OK to write over.");
// The text is compared exactly as it stands, with its "\r\n\r\n" break.
const QString kProtected = QStringLiteral("This file is password protected. \r\n\r\n"
                                          "You must enter the password to write over this file.");
const QString kSure = QStringLiteral("Are you sure you want to write over the existing file?");
const QString kNoMatch = QStringLiteral("Password does not match!");

// The table as the test reads it back: name|password_protect|password|Pano, a hashed password
// shown as "#" and the one of `candidates` it matches.
QStringList tableOf(StorageRig &rig, const QStringList &candidates)
{
    // Each row arrives as name|password_protect|Password|Pano joined by '|'.
    QStringList rows;
    for (const QString &row : rig.table({"Name", "password_protect", "Password", "Pano"})) {
        QStringList cells = row.split(QLatin1Char('|'));
        // Only a hashed cell is rewritten; cells that are not hashes, such as a legacy plain
        // password, stay as read. The loop keeps the last candidate that matches, or "?" if none
        // does: a hash made from "secret" read with {"secret", "pw"} becomes "#secret".
        if (SettingsRecord::isHashedPassword(cells.at(2))) {
            QString matched = QStringLiteral("?");
            for (const QString &c : candidates)
                if (SettingsRecord::passwordMatches(c, cells.at(2)))
                    matched = c;
            cells[2] = QLatin1Char('#') + matched;
        }
        rows += cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The Save panel listed over `rows`, with a mirror whose Pano (77) shows in a written row.
SavePanel &savePanelOver(StorageRig &rig, const QStringList &rows)
{
    // OutPanX is set after the rows are inserted and before the panel opens; the inserted rows
    // carry Pano 1 or 2, so 77 shows only in a row the save wrote.
    rig.insert(fileRows(rows));
    rig.state.mirror.OutPanX = 77;
    rig.files.cmdFile_Click(1);
    return rig.files.savePanel();
}

} // namespace

class TestSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveWithItsQuestions_data();
    void saveWithItsQuestions();
    void protectedFileWaitsForItsPassword();
    void cancelChangesNothingButTheCurrentFile_data();
    void cancelChangesNothingButTheCurrentFile();
    void saveWhileAnotherProgramHoldsTheDatabase_data();
    void saveWhileAnotherProgramHoldsTheDatabase();
    void overwriteActsOnTheChosenRow_data();
    void overwriteActsOnTheChosenRow();
    void savedRowHoldsTheRunAndTheMirror();
    void failedWriteLeavesTheTable();
    void enablingRules();
};

void TestSave::saveWithItsQuestions_data()
{
    // rows is the table before the save, name, tick and password are what is typed, answers are
    // queued for the boxes, boxes is the expected texts and after is the table read back through
    // tableOf.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("after");

    const QStringList plainX{"X|0|-|1"};
    // The locked row's hash is made from "secret".
    const QStringList lockedX{"X|1|#secret|1"};
    QTest::newRow("new file") << QStringList{} << "New" << false << "" << Answers{} << QStringList{}
                              << QStringList{"New|0|-|77"};
    QTest::newRow("blanks trimmed") << QStringList{} << "  New file  " << false << "" << Answers{} << QStringList{}
                                    << QStringList{"New file|0|-|77"};
    QTest::newRow("new file with a password") << QStringList{} << "New" << true << "pw" << Answers{}
                                              << QStringList{} << QStringList{"New|1|#pw|77"};
    QTest::newRow("unprotected, OK") << plainX << "X" << false << "" << Answers{Ok} << QStringList{kExists}
                                     << QStringList{"X|0|-|77"};
    QTest::newRow("unprotected, Cancel") << plainX << "X" << false << "" << Answers{Cancel} << QStringList{kExists}
                                         << plainX;
    // Writing over an unprotected file with the tick and a password makes it protected, with a
    // hash of the new password.
    QTest::newRow("unprotected becomes protected") << plainX << "X" << true << "pw" << Answers{Ok}
                                                   << QStringList{kExists} << QStringList{"X|1|#pw|77"};
    // A protected file asks kSure rather than kExists once its password matches.
    QTest::newRow("protected, right password, OK") << lockedX << "X" << true << "secret" << Answers{Ok}
                                                    << QStringList{kSure} << QStringList{"X|1|#secret|77"};
    QTest::newRow("protected, right password, Cancel") << lockedX << "X" << true << "secret" << Answers{Cancel}
                                                        << QStringList{kSure} << QStringList{"X|1|#secret|1"};
    QTest::newRow("protected, wrong password") << lockedX << "X" << true << "wrong" << Answers{Ok}
                                               << QStringList{kNoMatch} << QStringList{"X|1|#secret|1"};
    // Matching is case-sensitive: "SECRET" does not open a file locked with "secret", and the row
    // is left as it was.
    QTest::newRow("protected, password in another case") << lockedX << "X" << true << "SECRET" << Answers{Ok}
                                                         << QStringList{kNoMatch} << QStringList{"X|1|#secret|1"};
    // A protected file with the tick off asks kProtected; Cancel leaves the row.
    QTest::newRow("protected, tick off, Cancel") << lockedX << "X" << false << "" << Answers{Cancel}
                                                 << QStringList{kProtected} << QStringList{"X|1|#secret|1"};
    // An old plain password still opens the file, and is stored hashed from then on.
    QTest::newRow("legacy plain password") << QStringList{"X|1|legacy|1"} << "X" << true << "legacy" << Answers{Ok}
                                           << QStringList{kSure} << QStringList{"X|1|#legacy|77"};
    // Hashed as soon as it matches, not only when the file is written over.
    QTest::newRow("legacy plain password, Cancel") << QStringList{"X|1|legacy|1"} << "X" << true << "legacy"
                                                   << Answers{Cancel} << QStringList{kSure}
                                                   << QStringList{"X|1|#legacy|1"};
    // A wrong-case legacy password matches nothing, so the row keeps its plain text; only a match
    // rehashes it.
    QTest::newRow("legacy plain password, wrong case") << QStringList{"X|1|legacy|1"} << "X" << true << "Legacy"
                                                       << Answers{Ok} << QStringList{kNoMatch}
                                                       << QStringList{"X|1|legacy|1"};
    // A file marked protected with no stored password is refused outright, whatever password is
    // typed.
    QTest::newRow("protected without a stored password")
        << QStringList{"X|1|-|1"} << "X" << true << "any" << Answers{Ok}
        << QStringList{"This file is password protected, but it has no stored password: it cannot be written over."}
        << QStringList{"X|1|-|1"};
    // Names are compared case-sensitively: "demo" is added as a new row beside "Demo".
    QTest::newRow("demo beside Demo") << QStringList{"Demo|0|-|1"} << "demo" << false << "" << Answers{}
                                      << QStringList{} << QStringList{"Demo|0|-|1", "demo|0|-|77"};
    QTest::newRow("O'Brien found as it stands") << QStringList{"O'Brien|0|-|1"} << "O'Brien" << false << ""
                                                << Answers{Ok} << QStringList{kExists} << QStringList{"O'Brien|0|-|77"};
    // With two rows named X, the first in table order is written over.
    QTest::newRow("two files of one name: the first") << QStringList{"X|0|-|1", "X|0|-|2"} << "X" << false << ""
                                                       << Answers{Ok} << QStringList{kExists}
                                                       << QStringList{"X|0|-|77", "X|0|-|2"};
    // Rows whose protection is neither 0 nor 1 are not treated as the file of that name; no
    // question is asked and a new row is appended.
    QTest::newRow("unknown protection passed over") << QStringList{"X|-|-|1", "X|7|-|2"} << "X" << false << ""
                                                     << Answers{} << QStringList{}
                                                     << QStringList{"X|-|-|1", "X|7|-|2", "X|0|-|77"};
    // Names are bound as values: a percent sign matches nothing else, SQL text is stored as typed.
    QTest::newRow("percent sign is no wildcard") << QStringList{"100 Hz|0|-|1"} << "100%" << false << ""
                                                 << Answers{} << QStringList{}
                                                 << QStringList{"100 Hz|0|-|1", "100%|0|-|77"};
    QTest::newRow("SQL text stored as typed") << plainX << "X' OR '1'='1" << false << "" << Answers{}
                                              << QStringList{} << QStringList{"X|0|-|1", "X' OR '1'='1|0|-|77"};
    // Refused names leave the table as it was; each refusal is one OK-only box.
    const QString refusedEmpty = QStringLiteral("Please enter a name for the setting file.");
    const QString refusedChars =
        QStringLiteral("The name of a setting file cannot hold the character \u2021 or control characters.");
    QTest::newRow("blank name refused") << plainX << "   " << false << "" << Answers{Ok} << QStringList{refusedEmpty}
                                        << plainX;
    QTest::newRow("separator refused") << plainX << QString("A\u2021B") << false << "" << Answers{Ok}
                                       << QStringList{refusedChars} << plainX;
    QTest::newRow("control character refused") << plainX << "A\tB" << true << "pw" << Answers{Ok}
                                                << QStringList{refusedChars} << plainX;
    // 51 characters is one over the limit; 10,000 gives the same message.
    QTest::newRow("name too long refused") << plainX << QString(51, QLatin1Char('n')) << false << "" << Answers{Ok}
                                           << QStringList{"The name of a setting file can have at most 50 characters."}
                                           << plainX;
    QTest::newRow("10,000 characters refused") << plainX << QString(10000, QLatin1Char('n')) << false << ""
                                               << Answers{Ok}
                                               << QStringList{"The name of a setting file can have at most 50 characters."}
                                               << plainX;
}

void TestSave::saveWithItsQuestions()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, name);
    QFETCH(bool, tick);
    QFETCH(QString, password);
    QFETCH(Answers, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    StorageRig rig;
    SavePanel &save = savePanelOver(rig, rows);
    save.txt202a_Change(name);
    save.chk202_Click(tick);
    save.txt202b_Change(password);
    // All answers are queued before Save, and each box takes the next one.
    for (auto a : answers)
        rig.dialogs.answer(a);
    // The log is cleared so its first entry comes from the Save itself.
    rig.events.log.clear();

    save.cmdSave_Click();

    QCOMPARE(rig.dialogs.texts(), boxes);
    for (const Dialogs::Box &b : rig.dialogs.boxes()) {
        QCOMPARE(b.title, QStringLiteral("WJVANE"));
        // The three questions offer OK and Cancel; what is only told, OK alone.
        const bool question = b.text == kExists || b.text == kProtected || b.text == kSure;
        QCOMPARE(b.buttons, question ? Dialogs::Buttons::OkCancel : Dialogs::Buttons::Ok);
    }
    // The typed password is also a candidate, so a new hash reads back as "#" followed by it, for
    // example "#pw".
    QCOMPARE(tableOf(rig, {"secret", "pw", "legacy", password}), after);
    // Only a written row carries Pano 77, so its presence in after means the save wrote.
    const bool written = after.join(QString()).contains(QStringLiteral("|77"));
    QString trimmed = name;
    trimmed = trimmed.trimmed();
    // The status line names the trimmed name only when a row was written.
    QCOMPARE(rig.window.status, written ? QStringLiteral("File: ") + trimmed : QString());
    // The current file is the name saved under, asked about or not; a refused name changes it not.
    QCOMPARE(rig.state.CurrentFileName, boxes.value(0).startsWith(QLatin1String("The name"))
                                                || boxes.value(0).startsWith(QLatin1String("Please"))
                                            ? QString()
                                            : trimmed);
    // A password is taken back only when it did not match; the window is given back.
    const bool emptied = written || boxes.contains(kNoMatch) || boxes.contains(kProtected);
    QCOMPARE(save.txt202b(), emptied ? QString() : password);
    QCOMPARE(rig.events.log.first(), QStringLiteral("busy"));
    QVERIFY(rig.window.isWindowEnabled());
    if (written) {
        // Listed again: the name selected, the boxes empty, Save off.
        QCOMPARE(save.entries().at(save.selected()).name, trimmed);
        QCOMPARE(save.txt202a(), QString());
        QVERIFY(!save.chk202());
        QVERIFY(!save.cmdSaveEnabled());
    }
}

void TestSave::protectedFileWaitsForItsPassword()
{
    StorageRig rig;
    // The file is protected, but the panel starts with the tick off.
    SavePanel &save = savePanelOver(rig, {"X|1|#secret|1"});
    QList<PanelFocus> focus;
    // Every focus request from the panel is recorded, so the last one can be checked.
    connect(&save, &FilePanel::focusRequested, this, [&](PanelFocus f) { focus += f; });
    save.List202_Click(0);
    QCOMPARE(save.txt202a(), QStringLiteral("X"));
    rig.dialogs.answer(Ok);
    // With the tick off, Save shows kProtected; OK to it prepares the panel rather than writing.
    save.cmdSave_Click();
    // The tick is put on, the password box waits with the focus, Save stays off until typed.
    QVERIFY(save.chk202());
    QVERIFY(save.txt202bEnabled());
    QVERIFY(save.Frame18Enabled());
    QVERIFY(!save.cmdSaveEnabled());
    QCOMPARE(focus.last(), PanelFocus::Password);
    save.txt202b_Change(QStringLiteral("secret"));
    QVERIFY(save.cmdSaveEnabled());
    rig.dialogs.answer(Ok);
    save.cmdSave_Click();
    // Box texts pile up over both clicks: kProtected from the first Save, kSure from the second.
    QCOMPARE(rig.dialogs.texts(), (QStringList{kProtected, kSure}));
    QCOMPARE(tableOf(rig, {"secret"}), QStringList{"X|1|#secret|77"});
}

void TestSave::cancelChangesNothingButTheCurrentFile_data()
{
    // Three write-over cases, each answered Cancel first and then OK.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("question");
    QTest::newRow("unprotected file") << QStringList{"X|0|-|1"} << false << "" << kExists;
    QTest::newRow("unprotected file, a password typed") << QStringList{"X|0|-|1"} << true << "pw" << kExists;
    QTest::newRow("protected file, its password") << QStringList{"X|1|#secret|1"} << true << "secret" << kSure;
}

void TestSave::cancelChangesNothingButTheCurrentFile()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, tick);
    QFETCH(QString, password);
    QFETCH(QString, question);
    StorageRig rig;
    // "Earlier" shows that Cancel still changes the current file, to the trimmed "X".
    rig.state.CurrentFileName = QStringLiteral("Earlier");
    SavePanel &save = savePanelOver(rig, rows);
    save.txt202a_Change(QStringLiteral(" X "));
    save.chk202_Click(tick);
    save.txt202b_Change(password);
    // A snapshot of every field of the panel, so Cancel can be shown to change none of them.
    const auto panel = [&save] {
        return QVariantList{save.txt202a(), save.chk202(), save.txt202b(), save.Frame18Enabled(),
                            save.txt202bEnabled(), save.cmdSaveEnabled(), save.selected()};
    };
    const QVariantList before = panel();
    QVERIFY(save.cmdSaveEnabled());

    rig.dialogs.answer(Cancel);
    save.cmdSave_Click();
    QCOMPARE(rig.dialogs.texts(), QStringList{question});
    QCOMPARE(panel(), before);
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("X"));
    QCOMPARE(rig.window.status, QString());
    QCOMPARE(tableOf(rig, {"secret"}), rows);

    // Saved again as it stands, without typing anything anew.
    rig.dialogs.answer(Ok);
    save.cmdSave_Click();
    QCOMPARE(rig.dialogs.texts(), (QStringList{question, question}));
    // The second Save writes with the tick and password of the first: a typed "pw" reads back as
    // "#pw", and no password as "-".
    QCOMPARE(tableOf(rig, {"secret", "pw"}),
             QStringList{QStringLiteral("X|%1|%2|77").arg(tick ? "1" : "0", password.isEmpty() ? "-" : "#" + password)});
}

void TestSave::saveWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("holdMs");  // 0: nobody holds it; below 0: held for writing only
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("after");
    const QString notSaved = QStringLiteral("Error: The setting file \"Lk40\" was not saved: another program holds "
                                            "the database (database is locked).\rSource:SQLite");
    // Nobody holds the database: the row is written at once.
    QTest::newRow("nobody holds it") << QStringList{} << 0 << 5000 << Answers{} << QStringList{}
                                     << QStringList{"Lk40|0|-|77"};
    // A 300 ms hold ends within the 5000 ms wait, so the save goes through.
    QTest::newRow("let go within the wait") << QStringList{} << 300 << 5000 << Answers{} << QStringList{}
                                            << QStringList{"Lk40|0|-|77"};
    // A 1500 ms hold outlasts the 300 ms wait: "Lk40" is new, so no question is asked, the error
    // box comes and the table is unchanged.
    QTest::newRow("held beyond the wait") << QStringList{"A|0|-|1"} << 1500 << 300 << Answers{Ok}
                                          << QStringList{notSaved} << QStringList{"A|0|-|1"};
    // Held for writing only: the name is found, the question asked, and the writing waits.
    QTest::newRow("held for writing beyond the wait, writing over")
        << QStringList{"Lk40|0|-|1"} << -1500 << 300 << Answers{Ok, Ok} << QStringList{kExists, notSaved}
        << QStringList{"Lk40|0|-|1"};
}

void TestSave::saveWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(QStringList, rows);
    QFETCH(int, holdMs);
    QFETCH(int, waitMs);
    QFETCH(Answers, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    StorageRig rig;
    SavePanel &save = savePanelOver(rig, rows);
    save.txt202a_Change(QStringLiteral("Lk40"));
    // The connection's busy timeout is the time the save waits for the holder.
    rig.connection.setBusyTimeout(waitMs);
    std::optional<FileHolder> holder;
    // waits records what is shown while the save waits; with a holder two entries are expected,
    // and the second one's flag is true only when nothing was stored.
    LockWaits waits(rig.connection, holder);
    for (auto a : answers)
        rig.dialogs.answer(a);
    if (holdMs != 0) {
        // The holder opens its own connection to the same database for |holdMs| ms, with BEGIN
        // EXCLUSIVE when holdMs is positive and BEGIN IMMEDIATE when it is negative.
        holder.emplace(rig.connection.BuildConnectionString(), std::abs(holdMs),
                       holdMs > 0 ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY(holder->isHolding());
    }

    save.cmdSave_Click();
    // The hold is released only after Save has returned, so in the held cases Save has to give up
    // within its wait.
    if (holder)
        holder->release();

    const bool stored = boxes.isEmpty();
    const LockWaits::Shown expected = holdMs != 0 ? LockWaits::Shown{{true, true}, {false, !stored}} : LockWaits::Shown{};
    QCOMPARE(waits.shown, expected);
    QCOMPARE(rig.dialogs.texts(), boxes);
    QCOMPARE(tableOf(rig, {}), after);
    QCOMPARE(rig.window.status, stored ? QStringLiteral("File: Lk40") : QString());
    QVERIFY(rig.window.isWindowEnabled());
    // Not saved: the panel waits as it was filled, to be saved again.
    if (!stored) {
        QCOMPARE(save.txt202a(), QStringLiteral("Lk40"));
        QVERIFY(save.cmdSaveEnabled());
    }
}

void TestSave::overwriteActsOnTheChosenRow_data()
{
    QTest::addColumn<QStringList>("rows");
    // clicked picks the n-th entry named "X"; -1 types the name instead.
    QTest::addColumn<int>("clicked");  // which entry "X" is clicked; -1: the name typed
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("after");
    const QStringList twoX{"X|0|-|1", "X|0|-|2"};
    QTest::newRow("second entry clicked") << twoX << 1 << "" << QStringList{kExists}
                                          << QStringList{"X|0|-|1", "X|0|-|77"};
    QTest::newRow("first entry clicked") << twoX << 0 << "" << QStringList{kExists}
                                         << QStringList{"X|0|-|77", "X|0|-|2"};
    QTest::newRow("name typed: the first") << twoX << -1 << "" << QStringList{kExists}
                                           << QStringList{"X|0|-|77", "X|0|-|2"};
    // The chosen row's own protection decides, not that of the other file of its name.
    QTest::newRow("protected second entry clicked") << QStringList{"X|0|-|1", "X|1|#secret|2"} << 1 << "secret"
                                                    << QStringList{kSure}
                                                    << QStringList{"X|0|-|1", "X|1|#secret|77"};
}

void TestSave::overwriteActsOnTheChosenRow()
{
    QFETCH(QStringList, rows);
    QFETCH(int, clicked);
    QFETCH(QString, password);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    StorageRig rig;
    SavePanel &save = savePanelOver(rig, rows);
    // indexOf finds the clicked-th entry named "X" in the panel's list.
    if (clicked >= 0)
        save.List202_Click(rig.indexOf(save.entries(), QStringLiteral("X"), clicked));
    else
        save.txt202a_Change(QStringLiteral("X"));
    // A password is typed only for the protected row case.
    if (!password.isEmpty()) {
        save.chk202_Click(true);
        save.txt202b_Change(password);
    }
    rig.dialogs.answer(Ok);
    save.cmdSave_Click();
    QCOMPARE(rig.dialogs.texts(), boxes);
    QCOMPARE(tableOf(rig, {"secret"}), after);
}

// Overwriting "X", which holds ID 1 and Jvane_version 31, stores DeviceModel 3 in ID and
// ModuleConfig 13 in Jvane_version next to the mirror's values. InFraming 0 is written as 0, not
// changed to a default, and an empty VFilterType is written empty, shown as "-".
void TestSave::savedRowHoldsTheRunAndTheMirror()
{
    StorageRig rig;
    rig.state.DeviceModel = 3;
    rig.state.ModuleConfig = 13;
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.state.mirror.InTotalHInt = 1344;
    rig.state.mirror.InFraming = 0;
    rig.state.mirror.VFilterType = QVariant();
    rig.insert({{"X", {{"ID", 1}, {"Jvane_version", 31}, {"password_protect", 0}}}});
    rig.files.cmdFile_Click(1);
    rig.files.savePanel().txt202a_Change(QStringLiteral("X"));
    rig.dialogs.answer(Ok);
    rig.files.savePanel().cmdSave_Click();
    QCOMPARE(rig.table({"Name", "ID", "Jvane_version", "Input_Format", "Add_19", "Input_Framing", "VF_Type"}),
             QStringList{"X|3|13|20|1344|0|-"});
}

void TestSave::failedWriteLeavesTheTable()
{
    StorageRig rig;
    rig.insert(fileRows({"X|0|-|1"}));
    rig.state.ModuleConfig = 70000;  // typed into Change Version: no 16-bit value
    rig.files.cmdFile_Click(1);
    rig.files.savePanel().txt202a_Change(QStringLiteral("X"));
    rig.dialogs.answer(Ok);
    // Two answers: OK to kExists, then OK to the error box that names Jvane_version; the row keeps
    // its Pano of 1.
    rig.dialogs.answer(Ok);
    rig.files.savePanel().cmdSave_Click();
    QCOMPARE(rig.dialogs.texts().size(), 2);
    QVERIFY(rig.dialogs.texts().at(1).contains(QStringLiteral("Jvane_version")));
    QCOMPARE(rig.table({"Name", "Pano"}), QStringList{"X|1"});
    QCOMPARE(rig.window.status, QString());

    // The database refuses the write: the row stays as it was, whole.
    rig.state.ModuleConfig = 31;
    {
        // The trigger aborts only an update of Pano, so the write fails inside the database rather
        // than in the panel.
        QSqlQuery q(rig.connection.database());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER no_save BEFORE UPDATE OF Pano ON saved "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    rig.state.mirror.OutPanX = 77;
    rig.dialogs.answer(Ok);
    rig.dialogs.answer(Ok);
    rig.files.savePanel().cmdSave_Click();
    QVERIFY(rig.dialogs.texts().last().contains(QStringLiteral("disk full")));
    // After the abort Pano is still 1 and Jvane_version still empty: nothing from the failed write
    // is kept.
    QCOMPARE(rig.table({"Name", "Pano", "Jvane_version"}), QStringList{"X|1|-"});
}

void TestSave::enablingRules()
{
    StorageRig rig;
    rig.files.cmdFile_Click(1);
    SavePanel &save = rig.files.savePanel();
    // With an empty name, Save and Frame18 are both disabled.
    QVERIFY(!save.cmdSaveEnabled());
    QVERIFY(!save.Frame18Enabled());
    // One character of name enables both.
    save.txt202a_Change(QStringLiteral("n"));
    QVERIFY(save.cmdSaveEnabled() && save.Frame18Enabled());
    save.chk202_Click(true);
    QVERIFY(save.txt202bEnabled());
    QVERIFY(!save.cmdSaveEnabled());  // ticked: Save waits for a password
    save.txt202b_Change(QStringLiteral("p"));
    QVERIFY(save.cmdSaveEnabled());
    save.chk202_Click(false);  // unticked: the password goes, Save follows the name
    QCOMPARE(save.txt202b(), QString());
    QVERIFY(!save.txt202bEnabled());
    QVERIFY(save.cmdSaveEnabled());
    // Clearing the name disables Save and Frame18 again.
    save.txt202a_Change(QString());
    QVERIFY(!save.cmdSaveEnabled() && !save.Frame18Enabled());
}

QTEST_MAIN(TestSave)
#include "tst_storage_save.moc"
