/*
 * Tests the export path end to end. ExchangeRig seeds the program's own database with setting rows
 * and queues save-dialog choices and box answers. ExportRun::run then copies the chosen names into
 * the export file beside the databases and puts a file at the chosen target through a rename step
 * that a test can replace. Each test reads the result back through SqlFile and checks row order,
 * filled-in columns, the boxes shown, leftover files and file modes. Choices and answers must be
 * queued before run is called, because run takes them as it asks.
 */
#include "ExchangeRig.h"

#include "storage/RecordCopy.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace jvane;
using namespace jvane::test;

namespace {

// A fixed value in the form of a stored hash. The tests only check that it travels unchanged, so
// it is never matched against a typed password.
const QString kStoredHash = QStringLiteral("$pbkdf2-sha256$100000$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA");

// A protected file. Its zero Zoom_Val, its zero Input_Framing and its missing Frame_Update are
// filled by the copy (100, 3 and 1). Its zero Zoom_x and its other columns pass through unchanged,
// while ID and Jvane_version are replaced.
QVariantMap fileA()
{
    return {{QStringLiteral("Name"), QStringLiteral("A")},
            {QStringLiteral("password_protect"), 1},
            {QStringLiteral("Password"), kStoredHash},
            {QStringLiteral("ID"), 3},
            {QStringLiteral("Jvane_version"), 4},
            {QStringLiteral("Input_Format"), 20},
            {QStringLiteral("Output_Format"), 12},
            {QStringLiteral("Zoom_x"), 0.0},
            {QStringLiteral("Input_Framing"), 0},
            {QStringLiteral("Zoom_Val"), 0.0},
            {QStringLiteral("Zoom_Type"), QStringLiteral("0")},
            {QStringLiteral("Add_19"), 1344},
            {QStringLiteral("Add_20"), 806},
            {QStringLiteral("Genlock"), 2}};
}

// An unprotected file with no Password and with non-default values, which the copy must keep
// exactly: Zoom_x 1.5, Input_Framing 2, Frame_Update 2 and Zoom_Val 250.
QVariantMap fileB()
{
    return {{QStringLiteral("Name"), QStringLiteral("B")},
            {QStringLiteral("password_protect"), 0},
            {QStringLiteral("Input_Format"), 2},
            {QStringLiteral("Output_Format"), 0},
            {QStringLiteral("Zoom_x"), 1.5},
            {QStringLiteral("Input_Framing"), 2},
            {QStringLiteral("Frame_Update"), 2},
            {QStringLiteral("Zoom_Val"), 250.0}};
}

// Keeps the given order, since the export must write the rows in the order they were chosen. Every
// entry gets -1 as its second field.
QList<FileEntry> chosen(const QStringList &names)
{
    QList<FileEntry> entries;
    for (const QString &n : names)
        entries += FileEntry{n, -1};
    return entries;
}

// Returns the names in the order read, so comparing the lists checks order as well as content.
QStringList names(const QList<QVariantMap> &rows)
{
    QStringList result;
    for (const QVariantMap &r : rows)
        result += r.value(QStringLiteral("Name")).toString();
    return result;
}

// Hidden files are included, so a leftover temporary file or dot file from the export would show
// up in the comparisons.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs each private slot as one test; a slot with a _data twin runs once for each row that
// twin adds.
class TestExchangeExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chosenFilesLandInTheTargetInTheirOrder();
    void copyFillsEmptyValuesWithItsDefaults_data();
    void copyFillsEmptyValuesWithItsDefaults();
    void existingTargetIsReplacedOnlyAfterYes();
    void cancelInTheSaveDialogWritesNoFile();
    void refusedRenameKeepsTheOldTarget();
    void unwritableTargetNamesTheFileAndWhy_data();
    void unwritableTargetNamesTheFileAndWhy();
    void missingNameIsNamedAtTheEnd();
    void programsOwnDatabaseIsNoTarget();
    void windowIsServedDuringALongExport();
    void exportFileMode_data();
    void exportFileMode();
    void offeredFileName_data();
    void offeredFileName();
};

void TestExchangeExport::chosenFilesLandInTheTargetInTheirOrder()
{
    ExchangeRig rig;
    rig.addOwn(fileA());
    rig.addOwn(fileB());
    // What the last export left beside the databases goes.
    {
        // A stale row named Old is written first, to prove that run rebuilds the file beside the
        // databases instead of appending to it.
        SqlFile beside(exchangeDatabasePath());
        beside.createSaved();
        beside.insert({{QStringLiteral("Name"), QStringLiteral("Old")}});
    }
    const QString target = rig.data.filePath(QStringLiteral("out/carry.db"));
    // The out folder is created first, because a target whose folder is missing is a failure case
    // tested separately.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Queued before run; the save dialog hands back this path when run asks for a file.
    rig.dialogs.chooseFile(target);

    // B then A is the reverse of the own database's order, so the output order can only come from
    // the order chosen.
    QVERIFY(rig.exportRun.run(chosen({QStringLiteral("B"), QStringLiteral("A")})));

    // No box at all: a new target raises no replace question, and every chosen name was found.
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.dialogs.fileRequests().size(), 1);
    const Dialogs::FileRequest request = rig.dialogs.fileRequests().constFirst();
    QCOMPARE(request.title, QStringLiteral("WJVane Database Export"));
    QCOMPARE(request.filter, QStringLiteral("Binary Files (*.db);;All Files (*)"));
    // The offered file name is that of the first chosen file, B, not of the first stored one.
    QCOMPARE(request.fileName, QStringLiteral("B"));
    QCOMPARE(rig.exportRun.ExportFilePath(), target);

    SqlFile out(target);
    const QList<QVariantMap> rows = out.rows();
    QCOMPARE(names(rows), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    const QVariantMap b = rows.at(0);
    const QVariantMap a = rows.at(1);
    for (const QVariantMap &r : rows) {
        QCOMPARE(r.value(QStringLiteral("ID")).toInt(), 1);              // the running model
        QCOMPARE(r.value(QStringLiteral("Jvane_version")).toInt(), 31);  // the running modules
    }
    QCOMPARE(a.value(QStringLiteral("password_protect")).toInt(), 1);
    QCOMPARE(a.value(QStringLiteral("Password")).toString(), kStoredHash);
    QCOMPARE(b.value(QStringLiteral("password_protect")).toInt(), 0);
    QVERIFY(b.value(QStringLiteral("Password")).isNull());
    QCOMPARE(a.value(QStringLiteral("Zoom_x")).toDouble(), 0.0);
    // A's zero Input_Framing becomes 3, its zero Zoom_Val becomes 100 and its missing Frame_Update
    // becomes 1. Genlock 2 and the format, Zoom_Type and Add columns stay as stored.
    QCOMPARE(a.value(QStringLiteral("Input_Framing")).toInt(), 3);
    QCOMPARE(a.value(QStringLiteral("Zoom_Val")).toDouble(), 100.0);
    QCOMPARE(a.value(QStringLiteral("Frame_Update")).toInt(), 1);
    QCOMPARE(a.value(QStringLiteral("Genlock")).toInt(), 2);
    QCOMPARE(a.value(QStringLiteral("Input_Format")).toInt(), 20);
    QCOMPARE(a.value(QStringLiteral("Zoom_Type")).toString(), QStringLiteral("0"));
    QCOMPARE(a.value(QStringLiteral("Add_19")).toInt(), 1344);
    QCOMPARE(a.value(QStringLiteral("Add_20")).toInt(), 806);
    // B already holds non-default values, so every one of them must arrive unchanged.
    QCOMPARE(b.value(QStringLiteral("Zoom_x")).toDouble(), 1.5);
    QCOMPARE(b.value(QStringLiteral("Input_Framing")).toInt(), 2);
    QCOMPARE(b.value(QStringLiteral("Frame_Update")).toInt(), 2);
    QCOMPARE(b.value(QStringLiteral("Zoom_Val")).toDouble(), 250.0);

    // The export file beside the databases holds the same files, and nothing of the last export.
    SqlFile beside(exchangeDatabasePath());
    QCOMPARE(names(beside.rows()), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    // The program's own files are as they were.
    QCOMPARE(names(rig.ownRows()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// Each row stores one column of a file X and gives the value the export must write; a null
// expected value means the column must stay null. Zero counts as empty for Zoom_Val, Input_Framing
// and Frame_Update, but not for Zoom_x or Input_Hor_Pos.
void TestExchangeExport::copyFillsEmptyValuesWithItsDefaults_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("copied");
    const QVariant null;
    QTest::newRow("Zoom_x 0 stays 0") << "Zoom_x" << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("Zoom_x empty") << "Zoom_x" << null << QVariant(1.0);
    QTest::newRow("Zoom_y empty") << "Zoom_y" << null << QVariant(1.0);
    QTest::newRow("Zoom_Val 0") << "Zoom_Val" << QVariant(0.0) << QVariant(100.0);
    QTest::newRow("Zoom_Val empty") << "Zoom_Val" << null << QVariant(100.0);
    QTest::newRow("Input_Framing 0") << "Input_Framing" << QVariant(0) << QVariant(3);
    QTest::newRow("Input_Framing empty") << "Input_Framing" << null << QVariant(3);
    QTest::newRow("Frame_Update 0") << "Frame_Update" << QVariant(0) << QVariant(1);
    QTest::newRow("Frame_Update empty") << "Frame_Update" << null << QVariant(1);
    QTest::newRow("Input_Hor_Pos empty") << "Input_Hor_Pos" << null << QVariant(22);
    QTest::newRow("Input_Hor_Pos 0 stays") << "Input_Hor_Pos" << QVariant(0) << QVariant(0);
    QTest::newRow("Input_Ver_Pos empty") << "Input_Ver_Pos" << null << QVariant(20);
    QTest::newRow("Input_Aspect empty") << "Input_Aspect" << null << QVariant(1.333);
    QTest::newRow("VF_Type empty") << "VF_Type" << null << QVariant(1);
    QTest::newRow("HF_Type empty") << "HF_Type" << null << QVariant(1);
    QTest::newRow("Add_1 empty") << "Add_1" << null << QVariant(1);
    QTest::newRow("Mat_wo empty") << "Mat_wo" << null << QVariant(0.0);
    QTest::newRow("Output_Format empty") << "Output_Format" << null << QVariant(0);
    // Zoom_Type has no default, so an empty value stays null.
    QTest::newRow("Zoom_Type empty stays empty") << "Zoom_Type" << null << QVariant();
    // A set value in a column with no fill rule passes through as it is.
    QTest::newRow("Pulse_Phase 7") << "Pulse_Phase" << QVariant(7) << QVariant(7);
}

void TestExchangeExport::copyFillsEmptyValuesWithItsDefaults()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, copied);
    ExchangeRig rig;
    // The own row holds only Name and the column under test, so every other column is left to the
    // copy's own handling.
    rig.addOwn({{QStringLiteral("Name"), QStringLiteral("X")}, {column, stored}});
    const QString target = rig.data.filePath(QStringLiteral("x.db"));
    rig.dialogs.chooseFile(target);
    QVERIFY(rig.exportRun.run(chosen({QStringLiteral("X")})));
    SqlFile out(target);
    const QVariant value = out.rows().value(0).value(column);
    // Compared as doubles, so an int 3 and a double 3.0 match, and 1.333 passes QCOMPARE's fuzzy
    // double comparison.
    if (copied.isNull())
        QVERIFY(value.isNull());
    else
        QCOMPARE(value.toDouble(), copied.toDouble());
}

void TestExchangeExport::existingTargetIsReplacedOnlyAfterYes()
{
    ExchangeRig rig;
    rig.addOwn(fileB());
    const QString target = rig.data.filePath(QStringLiteral("carry.db"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the operator's older file");
    old.close();
    // The digest is taken before run, so the check made during the No answer can prove that the
    // file was not touched.
    const QByteArray before = fileDigest(target);

    // No: the dialog comes back on the path last chosen, and the old file is untouched.
    rig.dialogs.chooseFile(target);
    rig.dialogs.answer(Dialogs::Answer::No);
    // Runs while the first replace box is up and checks that the old file is still intact at that
    // moment.
    rig.dialogs.whileNextBox([&] { QCOMPARE(fileDigest(target), before); });
    // A second choice for the save dialog that reopens after No; the Yes queued next lets the
    // replace go ahead.
    rig.dialogs.chooseFile(target);
    rig.dialogs.answer(Dialogs::Answer::Yes);
    QVERIFY(rig.exportRun.run(chosen({QStringLiteral("B")})));

    // The path is followed directly by Exists with no space between them, and both boxes show this
    // same text.
    const QString question = target + QStringLiteral("Exists \r\n\r\nClick Yes to Replace the File.");
    QCOMPARE(rig.dialogs.texts(), (QStringList{question, question}));
    for (const Dialogs::Box &box : rig.dialogs.boxes()) {
        QCOMPARE(box.title, QStringLiteral("WJVANE"));
        QVERIFY(box.buttons == Dialogs::Buttons::YesNo);
    }
    // Two save requests were made; the second offers the path chosen the first time as its file
    // name.
    QCOMPARE(rig.dialogs.fileRequests().size(), 2);
    QCOMPARE(rig.dialogs.fileRequests().at(1).fileName, target);

    SqlFile out(target);
    QCOMPARE(names(out.rows()), QStringList{QStringLiteral("B")});
    // After the replace, no file with export in its name is left in the data folder.
    QCOMPARE(filesIn(rig.data.path()).filter(QStringLiteral("export")), QStringList());
}

void TestExchangeExport::cancelInTheSaveDialogWritesNoFile()
{
    ExchangeRig rig;
    rig.addOwn(fileB());
    // This folder must stay empty, showing that Cancel writes no file anywhere.
    QDir().mkpath(rig.data.filePath(QStringLiteral("empty")));
    rig.dialogs.chooseFile(QString());  // Cancel
    // Cancel still counts as success: run returns true and shows no box.
    QVERIFY(rig.exportRun.run(chosen({QStringLiteral("B")})));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(filesIn(rig.data.filePath(QStringLiteral("empty"))), QStringList());
    // No target path is recorded after Cancel.
    QVERIFY(rig.exportRun.ExportFilePath().isEmpty());
    // The export file beside the databases already holds the chosen files.
    SqlFile beside(exchangeDatabasePath());
    QCOMPARE(names(beside.rows()), QStringList{QStringLiteral("B")});
}

void TestExchangeExport::refusedRenameKeepsTheOldTarget()
{
    ExchangeRig rig;
    rig.addOwn(fileB());
    const QString folder = rig.data.filePath(QStringLiteral("refusing"));
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/carry.db");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    const QByteArray before = fileDigest(target);

    // Every rename throws an AppError naming its destination. The step that puts the file at the
    // target therefore fails after the replace has already been agreed to.
    rig.exportRun.setRename([](const QString &, const QString &to) {
        throw AppError(75, QStringLiteral("Path/File access error: ") + to, QStringLiteral("ExportPresetFile"));
    });
    rig.dialogs.chooseFile(target);
    rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.dialogs.answer(Dialogs::Answer::Ok);  // the error box
    // run returns false when the rename fails.
    QVERIFY(!rig.exportRun.run(chosen({QStringLiteral("B")})));

    QCOMPARE(rig.dialogs.texts().size(), 2);
    // The error box shows Error:, the message, a bare carriage return, and then Source: followed
    // by the AppError's source.
    QCOMPARE(rig.dialogs.texts().at(1), QStringLiteral("Error: Path/File access error: ") + target
                                            + QStringLiteral("\rSource:ExportPresetFile"));
    // The old file keeps its bytes, and nothing else is left in its folder.
    QCOMPARE(fileDigest(target), before);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("carry.db")});
}

void TestExchangeExport::unwritableTargetNamesTheFileAndWhy_data()
{
    // Each fixture refuses the write also to root, whom a folder's mode does not stop.
    QTest::addColumn<QString>("place");  // where the target goes, under the data folder
    QTest::addColumn<bool>("replaces");  // a Yes to the replace question comes first
    QTest::addColumn<QString>("cause");
    // The test creates plain file as an empty ordinary file, so carry.db would have to go inside a
    // file.
    QTest::newRow("its folder is a plain file") << "plain file/carry.db" << false << "Not a directory";
    // Nothing named gone is ever created, so the target's folder does not exist.
    QTest::newRow("its folder is gone") << "gone/carry.db" << false << "No such file or directory";
    // The folder takes the new file; the rename over the old place is refused.
    QTest::newRow("a folder stands at its place") << "folder/carry.db" << true << "Is a directory";
}

// Every row makes the same fixtures, and only the path in place decides which fixture the target
// meets.
void TestExchangeExport::unwritableTargetNamesTheFileAndWhy()
{
    QFETCH(QString, place);
    QFETCH(bool, replaces);
    QFETCH(QString, cause);
    ExchangeRig rig;
    rig.addOwn(fileB());
    QFile plain(rig.data.filePath(QStringLiteral("plain file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Creates folder/carry.db as a directory with content inside, so only the third row finds
    // something already standing at its target.
    QVERIFY(QDir().mkpath(rig.data.filePath(QStringLiteral("folder/carry.db/inside"))));
    const QString target = rig.data.filePath(place);
    rig.dialogs.chooseFile(target);
    // Only the folder case is asked the replace question, because only there does something
    // already exist at the target.
    if (replaces)
        rig.dialogs.answer(Dialogs::Answer::Yes);
    rig.dialogs.answer(Dialogs::Answer::Ok);  // the error box

    QVERIFY(!rig.exportRun.run(chosen({QStringLiteral("B")})));
    // The message names the target and gives the system's reason in parentheses, in the standard
    // strerror wording.
    QCOMPARE(rig.dialogs.texts().constLast(), QStringLiteral("Error: Path/File access error: ") + target
                                                  + QStringLiteral(" could not be written (") + cause
                                                  + QStringLiteral(")\rSource:ExportPresetFile"));
    QCOMPARE(rig.dialogs.texts().size(), replaces ? 2 : 1);
    // Every queued answer was used, so no box was skipped and none was added.
    QCOMPARE(rig.dialogs.pendingAnswers(), 0);
    QVERIFY(!QFileInfo(target).isFile());
    // The file written into folder before the refused rename must have been removed; only the
    // carry.db directory remains there.
    QCOMPARE(filesIn(rig.data.filePath(QStringLiteral("folder"))), QStringList());
}

void TestExchangeExport::missingNameIsNamedAtTheEnd()
{
    ExchangeRig rig;
    rig.addOwn(fileB());
    const QString target = rig.data.filePath(QStringLiteral("two.db"));
    rig.dialogs.chooseFile(target);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // Gone is not in the own database. run still returns true and copies B.
    QVERIFY(rig.exportRun.run(chosen({QStringLiteral("Gone"), QStringLiteral("B")})));
    // The closing box counts the missing names against all the names chosen and quotes each one: 1
    // of 2 here.
    QCOMPARE(rig.dialogs.texts(),
             QStringList{QStringLiteral("1 of 2 setting files could not be copied: \"Gone\"")});
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE"));
    SqlFile out(target);
    QCOMPARE(names(out.rows()), QStringList{QStringLiteral("B")});
}

void TestExchangeExport::programsOwnDatabaseIsNoTarget()
{
    ExchangeRig rig;
    rig.addOwn(fileB());
    const QByteArray before = fileDigest(databasePath());
    // The save dialog hands back the program's own database path.
    rig.dialogs.chooseFile(databasePath());
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // The export is refused with false, one OK box, and no replace question.
    QVERIFY(!rig.exportRun.run(chosen({QStringLiteral("B")})));
    // Refused before any question about replacing it.
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Error: Path/File access error: ") + databasePath()
                                              + QStringLiteral(" is in use\rSource:ExportPresetFile")});
    QCOMPARE(fileDigest(databasePath()), before);
}

void TestExchangeExport::windowIsServedDuringALongExport()
{
    ExchangeRig rig;
    QList<FileEntry> all;
    {
        SqlFile own(databasePath());
        // The 400 inserts are wrapped in one transaction so the setup is a single write.
        own.db().transaction();
        for (int i = 0; i < 400; ++i) {
            const QString name = QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'));
            own.insert({{QStringLiteral("Name"), name}, {QStringLiteral("Genlock"), 1}});
            all += FileEntry{name, -1};
        }
        own.db().commit();
    }
    // Copying each file takes 10 ms; a repaint asked for before the export is served while the
    // files are copied, before the save dialog comes.
    rig.clock.setTimePerReading(0.01);
    // Stays -1 unless the event loop runs the queued call while run is working.
    int dialogsWhenServed = -1;
    // A queued call runs only when events are processed. When it fires during run, the count of 0
    // save requests shows it ran before the save dialog was opened.
    QMetaObject::invokeMethod(this, [&] { dialogsWhenServed = int(rig.dialogs.fileRequests().size()); },
                              Qt::QueuedConnection);
    const QString target = rig.data.filePath(QStringLiteral("all.db"));
    rig.dialogs.chooseFile(target);
    QVERIFY(rig.exportRun.run(all));
    QCOMPARE(dialogsWhenServed, 0);
    SqlFile out(target);
    // All 400 rows are written even though the event loop is served in between.
    QCOMPARE(out.rows().size(), 400);
}

void TestExchangeExport::exportFileMode_data()
{
    QTest::addColumn<int>("existingMode");  // -1: a new file
    QTest::addColumn<int>("mode");
    // It carries the setting files' password hashes.
    QTest::newRow("a new export file") << -1 << 0600;
    // A replaced file takes the mode of the file it replaces, whatever the umask allows.
    QTest::newRow("a replaced file keeps its mode") << 0644 << 0644;
    QTest::newRow("one shared with the group") << 0660 << 0660;
}

void TestExchangeExport::exportFileMode()
{
    QFETCH(int, existingMode);
    QFETCH(int, mode);
    ExchangeRig rig;
    rig.addOwn(fileA());
    const QString target = rig.data.filePath(QStringLiteral("carry.db"));
    if (existingMode >= 0) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the operator's older file");
        old.close();
        // chmod sets the exact mode, which the umask does not affect, before the export replaces
        // the file.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(existingMode)) == 0);
        // A Yes is queued only when there is an existing file to replace.
        rig.dialogs.answer(Dialogs::Answer::Yes);
    }
    rig.dialogs.chooseFile(target);
    // The mode a plain file gets by default here.
    const mode_t umaskBefore = ::umask(022);
    const bool ran = rig.exportRun.run(chosen({QStringLiteral("A")}));
    ::umask(umaskBefore);
    QVERIFY(ran);

    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
    // Only the permission bits are compared, not the file type bits.
    QCOMPARE(int(info.st_mode & 0777), mode);
    SqlFile out(target);
    QCOMPARE(names(out.rows()), QStringList{QStringLiteral("A")});
}

// Every separator, reserved character and control character becomes one underscore, so lengths are
// kept: x:y*z?"<>| has ten characters and gives x_y_z_____, also ten. A name made only of dots is
// replaced as well, while spaces and apostrophes are kept.
void TestExchangeExport::offeredFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("offered");
    QTest::newRow("plain") << "Studio 1" << "Studio 1";
    QTest::newRow("separators") << "a/b\\c" << "a_b_c";
    QTest::newRow("reserved") << "x:y*z?\"<>|" << "x_y_z_____";
    QTest::newRow("control") << QStringLiteral("tab\there") << "tab_here";
    QTest::newRow("dots alone") << ".." << "__";
    QTest::newRow("apostrophe stays") << "O'Brien" << "O'Brien";
}

// offeredFileName is static, so this test needs no rig.
void TestExchangeExport::offeredFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, offered);
    QCOMPARE(ExportRun::offeredFileName(name), offered);
}

// Runs the tests under a QCoreApplication with no GUI; the queued calls above rely on its event
// loop.
QTEST_GUILESS_MAIN(TestExchangeExport)
#include "tst_storage_exchange_export.moc"
