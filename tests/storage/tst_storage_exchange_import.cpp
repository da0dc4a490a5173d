/*
 * Tests the import path. ExchangeRig provides the program's own database, a connection to an
 * exchange file and scripted dialogs, and ImportRun::ImportPresets copies the chosen entries of an
 * exchange file into the own database. Each entry names a row and gives its row number in the
 * file, counted from 1. Tests queue box answers and typed passwords first, then compare the box
 * texts, the own rows written as name|protect|genlock specs, CurrentFileName and any unused
 * answers. Other tests check that the exchange file is never written, that rows are stored in
 * batches with no transaction held while a box waits, that hostile rows are refused, and that a
 * killed importer leaves whole rows.
 */
#include "ExchangeRig.h"

#include "storage/FilePassword.h"
#include "storage/RecordCopy.h"
#include "storage/SettingsRecord.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

using namespace jvane;
using namespace jvane::test;

namespace {

using Answers = QList<int>;  // 1 OK, 2 Cancel

// "name|protect|genlock[|password]": protect "-" is empty; genlock marks which file a row came from;
// a password "#secret" is stored hashed, any other as it stands (as older databases hold them).
QVariantMap row(const QString &fields)
{
    // Fields are split on |, so a name here cannot contain one. Every row gets Input_Format 2 and
    // Output_Format 0, which import cleanly; the hostile test changes them to 99 and 9.5.
    const QStringList p = fields.split(QLatin1Char('|'));
    QVariantMap r{{QStringLiteral("Name"), p.at(0)},
                  {QStringLiteral("password_protect"), p.at(1) == QLatin1String("-") ? QVariant() : QVariant(p.at(1).toInt())},
                  {QStringLiteral("Genlock"), p.at(2).toInt()},
                  {QStringLiteral("Input_Format"), 2},
                  {QStringLiteral("Output_Format"), 0}};
    // A fourth field sets Password; a row without one has no Password at all.
    if (p.size() > 3) {
        // Hashing is slow on purpose: each password is hashed once for the whole test.
        static QHash<QString, QString> hashed;
        const QString password = p.at(3);
        if (password.startsWith(QLatin1Char('#')) && !hashed.contains(password))
            hashed.insert(password, SettingsRecord::hashPassword(password.mid(1)));
        // The lookup defaults to the password itself, so a # password gets its cached hash and any
        // other is stored as typed.
        r.insert(QStringLiteral("Password"), hashed.value(password, password));
    }
    return r;
}

// Reverses the first three fields of row. A null flag prints as -, and a missing Genlock prints as
// nothing, as in Other|0|.
QString spec(const QVariantMap &r)
{
    const QVariant protect = r.value(QStringLiteral("password_protect"));
    return r.value(QStringLiteral("Name")).toString() + QLatin1Char('|')
           + (protect.isNull() ? QStringLiteral("-") : protect.toString()) + QLatin1Char('|')
           + r.value(QStringLiteral("Genlock")).toString();
}

QStringList specs(const QList<QVariantMap> &rows)
{
    QStringList s;
    for (const QVariantMap &r : rows)
        s += spec(r);
    return s;
}

// An exchange file of the program's layout holding these rows, in this order.
QString exchangeFile(ExchangeRig &rig, const QStringList &rows, const QString &name = QStringLiteral("in.db"))
{
    const QString path = rig.data.filePath(name);
    SqlFile file(path);
    file.createSaved();
    for (const QString &r : rows)
        file.insert(row(r));
    return path;
}

const QString kExists = QStringLiteral("Name exists! Press OK to write over.");
const QString kProtectedWords = QStringLiteral("This file is password protected. \r\n\r\nYou must enter the password to write over this file.");
// Shown for a protected file that has no stored password; the box offers OK alone.
const QString kNoPasswordWords =
    QStringLiteral("This file is password protected, but it has no stored password: it cannot be written over.");
// The import's boxes about a protected file name it, above the save's own words.
QString naming(const QString &name, const QString &words)
{
    return QStringLiteral("Setting file \"") + name + QStringLiteral("\"\r\n\r\n") + words;
}
QString protectedBox(const QString &name)
{
    return naming(name, kProtectedWords);
}
// P is the protected name used by most rows of the clash table.
const QString kProtected = protectedBox(QStringLiteral("P"));
const QString kNoPassword = naming(QStringLiteral("P"), kNoPasswordWords);
const QString kNoMatch = QStringLiteral("Password does not match!");
// Kept null, unlike "", which types an empty password; the test tells the two apart with isNull.
const QString kCancel;  // Cancel in a password box

// Builds the closing box text. For {P, N3} of 3 it gives 2 of 3 setting files could not be copied:
// "P", "N3".
QString notCopied(const QStringList &names, int chosen)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted += QLatin1Char('"') + n + QLatin1Char('"');
    return QStringLiteral("%1 of %2 setting files could not be copied: ").arg(names.size()).arg(chosen)
           + quoted.join(QStringLiteral(", "));
}

} // namespace

class TestExchangeImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importsTheChosenFilesWithTheClashRules_data();
    void importsTheChosenFilesWithTheClashRules();
    void copiedRowKeepsFlagPasswordAndCarriedColumns();
    void passwordsComeInAsStored_data();
    void passwordsComeInAsStored();
    void hostileRowsAreSkippedAndNamed_data();
    void hostileRowsAreSkippedAndNamed();
    void namesWithQuotesAndSqlTextComeInAsTheyAre();
    void importFileIsNeverWritten();
    void refusedStoreKeepsTheRowsBefore();
    void fileChangedSinceListing();
    void tenThousandClashesAnsweredOkAndCancel();
    void killedImportKeepsTheRowsStoredBeforeTheStop();
    void noTransactionIsOpenWhileABoxIsUp();
    void windowIsServedDuringALongImport();
};

// Each row gives the own rows and the file rows as specs, the file rows chosen in order, the
// queued OK and Cancel answers, the typed passwords, the expected boxes, the own rows afterwards
// and the expected CurrentFileName. In these rows that name follows the last chosen name handled,
// including one stopped at by Cancel, but not a name the save refuses.
void TestExchangeImport::importsTheChosenFilesWithTheClashRules_data()
{
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QList<int>>("chosen");  // rows of the file, in the order chosen
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("typed");  // into the password boxes, in order; kCancel cancels
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("current");

    const QStringList none;
    // The indices pick file rows, so {1, 0} chooses A and then B.
    QTest::newRow("new A, B") << none << QStringList{"B|0|2", "A|0|2"} << QList<int>{1, 0} << Answers{} << none
                              << none << QStringList{"A|0|2", "B|0|2"} << "B";
    // Writing over keeps A in its place ahead of Z instead of adding a new row at the end.
    QTest::newRow("clash OK writes over in place")
        << QStringList{"A|0|1", "Z|0|1"} << QStringList{"A|0|2"} << QList<int>{0} << Answers{1} << none
        << QStringList{kExists} << QStringList{"A|0|2", "Z|0|1"} << "A";
    QTest::newRow("clash Cancel keeps it, the next still comes in")
        << QStringList{"A|0|1"} << QStringList{"A|0|2", "C|0|2"} << QList<int>{0, 1} << Answers{2} << none
        << QStringList{kExists} << QStringList{"A|0|1", "C|0|2"} << "C";
    // The second D meets the first D, which was just stored, so a single OK leaves one D with
    // Genlock 3.
    QTest::newRow("same name twice: the second meets the first")
        << none << QStringList{"D|0|2", "D|0|3"} << QList<int>{0, 1} << Answers{1} << none
        << QStringList{kExists} << QStringList{"D|0|3"} << "D";
    // Names are compared with their letter case, so a and A both remain.
    QTest::newRow("other letter case is no clash")
        << QStringList{"a|0|1"} << QStringList{"A|0|2"} << QList<int>{0} << Answers{} << none
        << none << QStringList{"a|0|1", "A|0|2"} << "A";
    // A protected file: its password writes over it; Cancel ends the import there, and the end
    // box names that name and every one after it.
    QTest::newRow("protected, right password writes over")
        << QStringList{"P|1|1|#secret"} << QStringList{"N1|0|2", "P|0|2", "N3|0|2"} << QList<int>{0, 1, 2}
        << Answers{} << QStringList{"secret"} << QStringList{kProtected} << QStringList{"P|0|2", "N1|0|2", "N3|0|2"}
        << "N3";
    // old is stored unhashed in the own database, and typing it still matches.
    QTest::newRow("protected, legacy plain password writes over")
        << QStringList{"P|1|1|old"} << QStringList{"P|0|2"} << QList<int>{0} << Answers{} << QStringList{"old"}
        << QStringList{kProtected} << QStringList{"P|0|2"} << "P";
    // Secret with a capital S fails: the no-match box appears, answered by the queued OK, and then
    // the password box comes again.
    QTest::newRow("protected, wrong then right password")
        << QStringList{"P|1|1|#secret"} << QStringList{"P|0|2", "N|0|2"} << QList<int>{0, 1} << Answers{1}
        << QStringList{"Secret", "secret"} << QStringList{kProtected, kNoMatch, kProtected}
        << QStringList{"P|0|2", "N|0|2"} << "N";
    // An empty typed password does not match. The Cancel that follows leaves P as it was, N3 is
    // never reached, and both are named.
    QTest::newRow("protected, wrong password then Cancel")
        << QStringList{"P|1|1|#secret"} << QStringList{"N1|0|2", "P|0|2", "N3|0|2"} << QList<int>{0, 1, 2}
        << Answers{1, 1} << QStringList{"", kCancel} << QStringList{kProtected, kNoMatch, kProtected, notCopied({"P", "N3"}, 3)}
        << QStringList{"P|1|1", "N1|0|2"} << "P";
    QTest::newRow("two protected files: each box names its own")
        << QStringList{"P|1|1|#secret", "R|1|1|#other"} << QStringList{"P|0|2", "R|0|2"} << QList<int>{0, 1}
        << Answers{} << QStringList{"secret", "other"} << QStringList{kProtected, protectedBox("R")}
        << QStringList{"P|0|2", "R|0|2"} << "R";
    // Cancel at P ends the import even at the first name: P, N2 and N3 are all named and nothing
    // comes in.
    QTest::newRow("protected at the first name, Cancel")
        << QStringList{"P|1|1|#secret"} << QStringList{"P|0|2", "N2|0|2", "N3|0|2"} << QList<int>{0, 1, 2}
        << Answers{1} << QStringList{kCancel} << QStringList{kProtected, notCopied({"P", "N2", "N3"}, 3)}
        << QStringList{"P|1|1"} << "P";
    // At the last name, Cancel costs only P, because N1 and N2 are already stored.
    QTest::newRow("protected at the last name, Cancel")
        << QStringList{"P|1|1|#secret"} << QStringList{"N1|0|2", "N2|0|2", "P|0|2"} << QList<int>{0, 1, 2}
        << Answers{1} << QStringList{kCancel} << QStringList{kProtected, notCopied({"P"}, 3)}
        << QStringList{"P|1|1", "N1|0|2", "N2|0|2"} << "P";
    // A protected row with no stored password gets an OK-only box and is skipped, and the import
    // goes on to N.
    QTest::newRow("protected without a password says why and goes on")
        << QStringList{"P|1|1"} << QStringList{"P|0|2", "N|0|2"} << QList<int>{0, 1} << Answers{1, 1} << none
        << QStringList{kNoPassword, notCopied({"P"}, 2)} << QStringList{"P|1|1", "N|0|2"} << "N";
    QTest::newRow("two protected without a password: each box names its own")
        << QStringList{"P|1|1", "R|1|1"} << QStringList{"R|0|2", "N|0|2", "P|0|2"} << QList<int>{0, 1, 2}
        << Answers{1, 1, 1} << none
        << QStringList{naming("R", kNoPasswordWords), kNoPassword, notCopied({"R", "P"}, 3)}
        << QStringList{"P|1|1", "R|1|1", "N|0|2"} << "P";
    // Only the flags 0 and 1 take part in the clash check: own rows with a null flag and with 5
    // are left alone, and a third Q is added.
    QTest::newRow("flag neither 0 nor 1 is no clash")
        << QStringList{"Q|-|1", "Q|5|1"} << QStringList{"Q|0|2"} << QList<int>{0} << Answers{} << none
        << none << QStringList{"Q|-|1", "Q|5|1", "Q|0|2"} << "Q";
    // The blank name, the name with the refused character and the name with a tab are named at the
    // end, with the tab shown as a space; one OK answers the closing box.
    QTest::newRow("names the save refuses are named at the end")
        << none << QStringList{"  |0|2", QStringLiteral("x\u2021y|0|2"), "ok|0|2", "tab\tname|0|2"}
        << QList<int>{0, 1, 2, 3} << Answers{1} << none
        << QStringList{QStringLiteral("3 of 4 setting files could not be copied: \"  \", \"x\u2021y\", \"tab name\"")}
        << QStringList{"ok|0|2"} << "ok";
}

void TestExchangeImport::importsTheChosenFilesWithTheClashRules()
{
    QFETCH(QStringList, own);
    QFETCH(QStringList, file);
    QFETCH(QList<int>, chosen);
    QFETCH(Answers, answers);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    QFETCH(QString, current);

    ExchangeRig rig;
    for (const QString &r : own)
        rig.addOwn(row(r));
    // Typed passwords are queued before the run, and a null entry queues a Cancel instead.
    for (const QString &t : typed) {
        if (t.isNull())
            rig.dialogs.cancelPassword();
        else
            rig.dialogs.typePassword(t);
    }
    const QString path = exchangeFile(rig, file);
    QList<FileEntry> entries;
    for (int i : chosen)
        entries += FileEntry{file.at(i).section(QLatin1Char('|'), 0, 0), i + 1};
    for (int a : answers)
        rig.dialogs.answer(a == 1 ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);

    rig.importRun.ImportPresets(path, entries);

    QCOMPARE(rig.dialogs.texts(), boxes);
    for (const Dialogs::Box &b : rig.dialogs.boxes()) {
        QCOMPARE(b.title, QStringLiteral("WJVANE"));
        // Questions offer OK and Cancel; what is only told, OK alone.
        const bool question = b.text == kExists || b.text.endsWith(kProtectedWords);
        QCOMPARE(b.buttons, question ? Dialogs::Buttons::OkCancel : Dialogs::Buttons::Ok);
    }
    QCOMPARE(specs(rig.ownRows()), after);
    QCOMPARE(rig.state.CurrentFileName, current);
    // Every queued answer was used, so the boxes match the script exactly.
    QCOMPARE(rig.dialogs.pendingAnswers(), 0);
}

void TestExchangeImport::copiedRowKeepsFlagPasswordAndCarriedColumns()
{
    ExchangeRig rig;
    const QString path = rig.data.filePath(QStringLiteral("carry.db"));
    const QString hashed = SettingsRecord::hashPassword(QStringLiteral("kept"));
    {
        SqlFile file(path);
        file.createSaved();
        file.insert({{QStringLiteral("Name"), QStringLiteral("RGB")},
                     {QStringLiteral("password_protect"), 1},
                     {QStringLiteral("Password"), QStringLiteral("Plain Old")},
                     {QStringLiteral("ID"), 2},
                     {QStringLiteral("Jvane_version"), 3},
                     {QStringLiteral("Input_Format"), 20},
                     {QStringLiteral("Output_Format"), 12},
                     {QStringLiteral("Zoom_x"), 0.0},
                     {QStringLiteral("Frame_Update"), 0},
                     {QStringLiteral("Zoom_Type"), QStringLiteral("0")},
                     {QStringLiteral("Add_19"), 1344},
                     {QStringLiteral("Add_20"), 806}});
        file.insert({{QStringLiteral("Name"), QStringLiteral("Hashed")},
                     {QStringLiteral("password_protect"), 1},
                     {QStringLiteral("Password"), hashed}});
    }
    // Neither name exists in the own database, so both protected rows come in without any box.
    rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("RGB"), 1}, FileEntry{QStringLiteral("Hashed"), 2}});
    QCOMPARE(rig.dialogs.texts(), QStringList());
    const QVariantMap r = rig.ownRows().value(0);
    QCOMPARE(r.value(QStringLiteral("password_protect")).toInt(), 1);
    // Passwords come as they were stored, whatever their form.
    QCOMPARE(r.value(QStringLiteral("Password")).toString(), QStringLiteral("Plain Old"));
    QCOMPARE(rig.ownRows().value(1).value(QStringLiteral("Password")).toString(), hashed);
    // ID and Jvane_version become 1 and 31, as in the export test. Frame_Update 0 becomes 1 while
    // Zoom_x 0 stays 0.
    QCOMPARE(r.value(QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(r.value(QStringLiteral("Jvane_version")).toInt(), 31);
    QCOMPARE(r.value(QStringLiteral("Zoom_x")).toDouble(), 0.0);
    QCOMPARE(r.value(QStringLiteral("Frame_Update")).toInt(), 1);
    QCOMPARE(r.value(QStringLiteral("Zoom_Type")).toString(), QStringLiteral("0"));
    QCOMPARE(r.value(QStringLiteral("Add_19")).toInt(), 1344);
    QCOMPARE(r.value(QStringLiteral("Add_20")).toInt(), 806);
}

namespace {

// The Password of the one row of table saved in the file at `path`: SQLite's own type of the
// value ("null", "text") and the value, so an empty text is never taken for Null.
QPair<QString, QVariant> storedPassword(const QString &path)
{
    SqlFile file(path);
    QSqlQuery q(file.db());
    // Any failure ends the test run through qFatal, because every caller expects exactly one row.
    if (!q.exec(QStringLiteral("SELECT typeof(Password), Password FROM saved")) || !q.next())
        qFatal("%s", qPrintable(q.lastError().text()));
    return {q.value(0).toString(), q.value(1)};
}

} // namespace

void TestExchangeImport::passwordsComeInAsStored_data()
{
    QTest::addColumn<QVariant>("source");
    QTest::addColumn<QString>("right");  // typed, matches the stored value; null: nothing does
    QTest::addColumn<QString>("wrong");  // typed, does not
    // A null password matches nothing, not even an empty typed one.
    QTest::newRow("Null") << QVariant() << QString() << QStringLiteral("pw");
    // An empty stored text is matched by an empty typed one, as it always was.
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QStringLiteral("") << QStringLiteral("pw");
    // Plain passwords are compared with their letter case, so PW fails.
    QTest::newRow("plain") << QVariant(QStringLiteral("pw")) << QStringLiteral("pw") << QStringLiteral("PW");
    QTest::newRow("hashed") << QVariant(SettingsRecord::hashPassword(QStringLiteral("secret")))
                            << QStringLiteral("secret") << QStringLiteral("pw");
}

void TestExchangeImport::passwordsComeInAsStored()
{
    QFETCH(QVariant, source);
    QFETCH(QString, right);
    QFETCH(QString, wrong);
    ExchangeRig rig;
    const QString path = rig.data.filePath(QStringLiteral("passwords.db"));
    {
        SqlFile file(path);
        file.createSaved();
        QVariantMap r = row(QStringLiteral("P|1|2"));
        r.insert(QStringLiteral("Password"), source);
        file.insert(r);
    }
    const auto sourceStored = storedPassword(path);
    // Confirms that the source really holds NULL or text before the import, so that the later
    // comparison means something.
    QCOMPARE(sourceStored.first, source.isNull() ? QStringLiteral("null") : QStringLiteral("text"));

    // P is new to the own database, so it comes in with no clash and no box.
    QVERIFY(rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("P"), 1}}));
    QCOMPARE(rig.dialogs.texts(), QStringList());

    // The stored value is the source's, byte for byte: Null stays Null, an empty text empty.
    const auto imported = storedPassword(databasePath());
    QCOMPARE(imported.first, sourceStored.first);
    QCOMPARE(imported.second.isNull(), source.isNull());
    QCOMPARE(imported.second.toString(), source.toString());

    // It is matched as the source's was; a plain value is hashed on its first match.
    Recordset file = rig.own.GetRecordset(QStringLiteral("SELECT * FROM saved WHERE Name = ?"), {QStringLiteral("P")});
    // A wrong guess leaves the stored value unchanged.
    QVERIFY(!FilePassword::matches(wrong, file, rig.own));
    QCOMPARE(storedPassword(databasePath()), imported);
    // When nothing can match, the test ends after checking that an empty typed password fails too.
    if (right.isNull()) {
        QVERIFY(!FilePassword::matches(QString(), file, rig.own));
        QCOMPARE(storedPassword(databasePath()), imported);
        return;
    }
    QVERIFY(FilePassword::matches(right, file, rig.own));
    const QString after = storedPassword(databasePath()).second.toString();
    // A hashed source stays byte for byte after a match. A plain or empty one is replaced by a
    // hash that matches only the right text.
    if (SettingsRecord::isHashedPassword(source.toString())) {
        QCOMPARE(after, source.toString());
    } else {
        QVERIFY(SettingsRecord::isHashedPassword(after));
        QVERIFY(SettingsRecord::passwordMatches(right, after));
        QVERIFY(!SettingsRecord::passwordMatches(wrong, after));
    }
}

// Each row puts one bad value into an otherwise valid row Bad, followed by a good row. The 10 MB
// texts check that the box stays short.
void TestExchangeImport::hostileRowsAreSkippedAndNamed_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a text where a number belongs") << "Genlock" << QVariant(QStringLiteral("abc"));
    QTest::newRow("beyond 16 bits") << "Add_1" << QVariant(70000);
    QTest::newRow("no video standard") << "Input_Format" << QVariant(99);
    QTest::newRow("a standard between codes") << "Output_Format" << QVariant(9.5);
    QTest::newRow("10 MB password") << "Password" << QVariant(QString(10 * 1024 * 1024, QLatin1Char('p')));
    QTest::newRow("10 MB zoom lock") << "Zoom_Type" << QVariant(QString(10 * 1024 * 1024, QLatin1Char('1')));
    // Here the entry itself carries the 10 MB name, so the box must show it shortened.
    QTest::newRow("10 MB name") << "Name" << QVariant(QString(10 * 1024 * 1024, QLatin1Char('n')));
}

void TestExchangeImport::hostileRowsAreSkippedAndNamed()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    ExchangeRig rig;
    rig.addOwn(row(QStringLiteral("Mine|0|1")));
    QVariantMap bad = row(QStringLiteral("Bad|0|2"));
    bad.insert(column, value);
    const QString path = rig.data.filePath(QStringLiteral("hostile.db"));
    {
        SqlFile file(path);
        file.createSaved();
        file.insert(bad);
        file.insert(row(QStringLiteral("Good|0|2")));
    }
    // One OK answers the closing box.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    const QString badName = bad.value(QStringLiteral("Name")).toString();
    rig.importRun.ImportPresets(path, {FileEntry{badName, 1}, FileEntry{QStringLiteral("Good"), 2}});

    // The box shows the name through RecordCopy::shownName and stays under 200 characters, even
    // for the 10 MB name.
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("1 of 2 setting files could not be copied: ")
                                              + RecordCopy::shownName(badName)});
    QVERIFY(rig.dialogs.texts().constFirst().size() < 200);
    // Good still comes in after Bad, and Mine is untouched.
    QCOMPARE(specs(rig.ownRows()), (QStringList{"Mine|0|1", "Good|0|2"}));
}

void TestExchangeImport::namesWithQuotesAndSqlTextComeInAsTheyAre()
{
    ExchangeRig rig;
    const QStringList names{QStringLiteral("O'Brien"), QStringLiteral("x'); DROP TABLE saved; --"),
                            QStringLiteral("\"quoted\""), QStringLiteral("a\" OR 1=1 --")};
    QStringList rows;
    for (const QString &n : names)
        rows += n + QStringLiteral("|0|2");
    const QString path = exchangeFile(rig, rows);
    // The names are listed through the exchange connection, so the entries are the ones the
    // program itself would offer.
    rig.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, path);
    const QList<FileEntry> listed = rig.exchange.listSettingFiles();
    QCOMPARE(listed.size(), 4);
    rig.importRun.ImportPresets(path, listed);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QStringList stored;
    for (const QVariantMap &r : rig.ownRows())
        stored += r.value(QStringLiteral("Name")).toString();
    QStringList listedNames;
    for (const FileEntry &e : listed)
        listedNames += e.name;
    // The stored names equal the listed ones in listed order and, as a set, the names written. No
    // quote or SQL text changed a name or dropped a row.
    QCOMPARE(stored, listedNames);
    QCOMPARE(QSet<QString>(stored.begin(), stored.end()), QSet<QString>(names.begin(), names.end()));
}

void TestExchangeImport::importFileIsNeverWritten()
{
    ExchangeRig rig;
    rig.addOwn(row(QStringLiteral("A|0|1")));
    const QString path = exchangeFile(rig, {QStringLiteral("A|0|2"), QStringLiteral("B|0|2")});
    const QByteArray before = fileDigest(path);
    // Both the content digest and the modification time are recorded, so even a write that
    // restored the same bytes would show.
    const QDateTime modified = QFileInfo(path).lastModified();
    // One OK answers the clash on A.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("A"), 1}, FileEntry{QStringLiteral("B"), 2}});
    QCOMPARE(specs(rig.ownRows()), (QStringList{"A|0|2", "B|0|2"}));
    // A second run through the same connection, then another import file, then the first again.
    const QString other = exchangeFile(rig, {QStringLiteral("C|0|3")}, QStringLiteral("other.db"));
    rig.importRun.ImportPresets(other, {FileEntry{QStringLiteral("C"), 1}});
    // Importing other.db moves the exchange connection to that file.
    QCOMPARE(rig.exchange.openFile(), other);
    QCOMPARE(fileDigest(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    // The connection is read-only: the database itself refuses a write.
    rig.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, path);
    // QVERIFY_THROWS_EXCEPTION passes only if the lambda throws AppError, here from saving a
    // deleted recordset.
    QVERIFY_THROWS_EXCEPTION(AppError, [&] {
        Recordset rs = rig.exchange.data().GetRecordset(QStringLiteral("SELECT * FROM saved"));
        rs.Delete();
        rig.exchange.data().SaveRecordset(rs);
    }());
    QCOMPARE(fileDigest(path), before);
}

void TestExchangeImport::refusedStoreKeepsTheRowsBefore()
{
    ExchangeRig rig;
    {
        SqlFile own(databasePath());
        // An SQLite trigger aborts any insert of Boom with the message disk refused, so the own
        // database itself refuses that row.
        own.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON saved WHEN NEW.Name = 'Boom' "
                                "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    }
    // The blank name is refused before it is stored, Boom is refused by the database, and C comes
    // after Boom.
    const QString path = exchangeFile(
        rig, {QStringLiteral("A|0|2"), QStringLiteral("  |0|2"), QStringLiteral("Boom|0|2"), QStringLiteral("C|0|2")});
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // ImportPresets returns false when storing fails.
    QVERIFY(!rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("A"), 1}, FileEntry{QStringLiteral("  "), 2},
                                                FileEntry{QStringLiteral("Boom"), 3}, FileEntry{QStringLiteral("C"), 4}}));
    // One box says what the refusal cost and why, then the name that could not be copied before it.
    QCOMPARE(rig.dialogs.texts(),
             QStringList{QStringLiteral("Error: 2 of 4 setting files were not imported (\"Boom\", \"C\"): disk refused. ")
                         + notCopied({"  "}, 4) + QStringLiteral("\rSource:SQLite")});
    // Only A is kept, because it reached the file before the refused batch; C was lost together
    // with Boom.
    QCOMPARE(specs(rig.ownRows()), QStringList{"A|0|2"});
    // Rows reach the file a batch at a time: C was handled before Boom's row was refused.
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("C"));
    // The program's connection is free for the next store.
    QVERIFY(rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("C"), 4}}));
    QCOMPARE(specs(rig.ownRows()), (QStringList{"A|0|2", "C|0|2"}));
}

void TestExchangeImport::fileChangedSinceListing()
{
    // Another program changes the file between the listing and Finish: B is gone, C renamed and
    // a new C added. No other file's settings come in under a listed name; what did not come
    // in is named.
    ExchangeRig rig;
    rig.addOwn(row(QStringLiteral("Mine|0|1")));
    const QString path = exchangeFile(rig, {QStringLiteral("A|0|2"), QStringLiteral("B|0|2"), QStringLiteral("C|0|2")});
    rig.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, path);
    const QList<FileEntry> listed = rig.exchange.listSettingFiles();
    {
        SqlFile file(path);
        file.exec(QStringLiteral("DELETE FROM saved WHERE Name = 'B'"));
        file.exec(QStringLiteral("UPDATE saved SET Name = 'Z' WHERE Name = 'C'"));
        // The new C has Genlock 0, so it would show up if it came in under the listed entry for C.
        file.insert(row(QStringLiteral("C|0|0")));
    }
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.importRun.ImportPresets(path, listed);
    // B and C are named, and neither the renamed row nor the new C is taken in their place.
    QCOMPARE(rig.dialogs.texts(), QStringList{notCopied({"B", "C"}, 3)});
    QCOMPARE(specs(rig.ownRows()), (QStringList{"Mine|0|1", "A|0|2"}));
}

void TestExchangeImport::tenThousandClashesAnsweredOkAndCancel()
{
    constexpr int kFiles = 10000;
    ExchangeRig rig;
    const auto name = [](int i) { return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')); };
    {
        SqlFile own(databasePath());
        // The own Pano is i and the file's Pano is -i, so each row shows afterwards which side
        // wrote it.
        own.fill(QStringLiteral("INSERT INTO saved (Name, password_protect, Genlock, Pano) VALUES (?, 0, 1, ?)"),
                 kFiles, [&](int i) { return QVariantList{name(i), double(i)}; });
    }
    const QString path = rig.data.filePath(QStringLiteral("clashes.db"));
    {
        SqlFile file(path);
        file.createSaved();
        file.fill(QStringLiteral("INSERT INTO saved (Name, password_protect, Genlock, Pano, Input_Format, "
                                 "Output_Format) VALUES (?, 0, 2, ?, 2, 0)"),
                  kFiles, [&](int i) { return QVariantList{name(i), double(-i)}; });
    }
    rig.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, path);
    const QList<FileEntry> chosen = rig.exchange.listSettingFiles();
    // Even names answered OK, odd ones Cancel; the rows reach the file in many batches.
    for (int i = 0; i < kFiles; ++i)
        rig.dialogs.answer(i % 2 == 0 ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
    // Every clock reading moves the clock on by 1 ms, so time passes as the 10,000 rows are
    // handled.
    rig.clock.setTimePerReading(0.001);
    rig.importRun.ImportPresets(path, chosen);

    // One clash box was shown for each of the 10,000 files.
    QCOMPARE(rig.dialogs.texts().size(), kFiles);
    QCOMPARE(rig.dialogs.pendingAnswers(), 0);
    const QList<QVariantMap> rows = rig.ownRows();
    QCOMPARE(rows.size(), kFiles);
    // Rows keep their order. S00002 carries the file's Genlock 2 and Pano -2, while S00003 keeps
    // its own Genlock 1 and Pano 3.
    for (int i = 0; i < kFiles; ++i) {
        const QVariantMap &r = rows.at(i);
        QCOMPARE(r.value(QStringLiteral("Name")).toString(), name(i));
        const bool written = i % 2 == 0;
        QCOMPARE(r.value(QStringLiteral("Genlock")).toInt(), written ? 2 : 1);
        QCOMPARE(r.value(QStringLiteral("Pano")).toDouble(), written ? double(-i) : double(i));
    }
}

void TestExchangeImport::killedImportKeepsTheRowsStoredBeforeTheStop()
{
    // 3,000 setting files, each row taking 10 ms of the child's clock; the child is killed
    // once it has stored 2,000 of them.
    constexpr int kFiles = 3000;
    constexpr int kStop = 2000;
    constexpr double kSecondsARow = 0.01;
    ExchangeRig rig;
    const QString path = rig.data.filePath(QStringLiteral("large.db"));
    {
        SqlFile file(path);
        file.createSaved();
        file.fill(QStringLiteral("INSERT INTO saved (Name, password_protect, Genlock, Input_Format, Output_Format, "
                                 "Pano, Zoom_x) VALUES (?, 0, ?, 2, 0, ?, 1.5)"),
                  kFiles, [](int i) {
                      return QVariantList{QStringLiteral("File %1").arg(i, 4, 10, QLatin1Char('0')), i % 3,
                                          double(i)};
                  });
    }
    // The child program sits next to this test; its arguments are the file, the row to stop at and
    // the seconds per row.
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/storage_import_child");
    QVERIFY(QFile::exists(child));
    QProcess importer;
    importer.start(child, {path, QString::number(kStop), QString::number(kSecondsARow)});
    QVERIFY(importer.waitForFinished(120000));
    // The child must end in a crash, which the kill produces; if it exited normally, its stderr is
    // shown.
    QVERIFY2(importer.exitStatus() == QProcess::CrashExit, importer.readAllStandardError().constData());

    // The next run finds a sound database holding whole rows, in the order chosen, and every
    // row stored more than half a second before the stop.
    SqlFile own(databasePath());
    QSqlQuery check(own.db());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    const QList<QVariantMap> rows = own.rows();
    const int kept = int(rows.size());
    // At most 0.5 s of rows may be lost: 0.5 / 0.01 gives 50 rows, so between 1950 and 2000 rows
    // must be kept.
    QVERIFY2(kept >= kStop - int(0.5 / kSecondsARow) && kept <= kStop, qPrintable(QString::number(kept)));
    for (int i = 0; i < kept; ++i) {
        const QVariantMap &r = rows.at(i);
        // Each kept row is whole and in file order, starting with File 0000.
        QCOMPARE(r.value(QStringLiteral("Name")).toString(), QStringLiteral("File %1").arg(i, 4, 10, QLatin1Char('0')));
        QCOMPARE(r.value(QStringLiteral("Genlock")).toInt(), i % 3);
        QCOMPARE(r.value(QStringLiteral("Pano")).toDouble(), double(i));
        QCOMPARE(r.value(QStringLiteral("Zoom_x")).toDouble(), 1.5);
        // The copy's own columns, first and last written, are there too.
        QCOMPARE(r.value(QStringLiteral("Jvane_version")).toInt(), 31);
        QCOMPARE(r.value(QStringLiteral("Add_1")).toInt(), 1);
    }
    // Logs the count, which can differ from run to run within the allowed range.
    qInfo("%d of %d rows kept after a stop at row %d", kept, kFiles, kStop);
}

void TestExchangeImport::noTransactionIsOpenWhileABoxIsUp()
{
    ExchangeRig rig;
    rig.addOwn(row(QStringLiteral("X|0|1")));
    const QString path = exchangeFile(rig, {QStringLiteral("A|0|2"), QStringLiteral("X|0|2"), QStringLiteral("C|0|2")});
    QStringList whileAsked;
    bool otherWrite = false;
    // Runs while the clash box for X is up, the only box in this import.
    rig.dialogs.whileNextBox([&] {
        // Another program writes to the database meanwhile: nothing of the import holds it.
        SqlFile other(databasePath());
        QSqlQuery q(other.db());
        // The insert succeeding shows that the import holds no write lock while the box waits.
        otherWrite = q.exec(QStringLiteral("INSERT INTO saved (Name, password_protect) VALUES ('Other', 0)"));
        // The operator takes a second to answer: A, handled before the box, reaches the file.
        rig.clock.advance(1.0);
        // Read through the other connection, the table shows X as before, then Other, then A.
        whileAsked = specs(other.rows());
    });
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.importRun.ImportPresets(path, {FileEntry{QStringLiteral("A"), 1}, FileEntry{QStringLiteral("X"), 2},
                                       FileEntry{QStringLiteral("C"), 3}});
    QVERIFY(otherWrite);
    // Other has no Genlock, so its spec ends in an empty field.
    QCOMPARE(whileAsked, (QStringList{"X|0|1", "Other|0|", "A|0|2"}));
    // X is written over in its place, and C comes after Other.
    QCOMPARE(specs(rig.ownRows()), (QStringList{"X|0|2", "Other|0|", "A|0|2", "C|0|2"}));
}

void TestExchangeImport::windowIsServedDuringALongImport()
{
    constexpr int kFiles = 400;
    ExchangeRig rig;
    QStringList names;
    for (int i = 0; i < kFiles; ++i)
        names += QStringLiteral("F%1|0|1").arg(i, 3, 10, QLatin1Char('0'));
    const QString path = exchangeFile(rig, names);
    rig.exchange.OpenExchangeConnection(ExchangeDatabase::ImportMode, path);
    const QList<FileEntry> chosen = rig.exchange.listSettingFiles();
    // Each row takes 10 ms; a repaint asked for before the import is served while it runs.
    int stored = 0;
    // The hook runs for each stored row and charges it 10 ms of clock time.
    rig.importRun.setRowStored([&](const QString &) {
        rig.clock.elapse(0.01);
        ++stored;
    });
    int storedWhenServed = -1;
    // Queued for the next pass of the event loop; storedWhenServed records how far the import had
    // got by then.
    QMetaObject::invokeMethod(this, [&] { storedWhenServed = stored; }, Qt::QueuedConnection);
    rig.importRun.ImportPresets(path, chosen);
    QCOMPARE(stored, kFiles);
    // The call must be served after at least one row and by the 50th, which is within 0.5 s of
    // clock time at 10 ms a row.
    QVERIFY2(storedWhenServed > 0 && storedWhenServed <= 50, qPrintable(QString::number(storedWhenServed)));
    QCOMPARE(rig.ownRows().size(), kFiles);
}

QTEST_GUILESS_MAIN(TestExchangeImport)
#include "tst_storage_exchange_import.moc"
