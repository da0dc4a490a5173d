/*
 * Tests the import/export wizard by calling its button handlers on a rig that records what the
 * window and the operator would see, then comparing the lists, boxes, file dialogs, files and
 * pointer changes. WizardRig builds the wizard over a PanelContext whose WindowBusy reports window
 * locking into windowEnabled and pointer changes into pointer. Its NoticedDialogs pass boxes and
 * file dialogs to the rig's scripted dialogs. Each test queues file choices, answers and passwords
 * before the call that uses them, in the order they will be asked. cmdDatabase_Click opens a mode
 * (0 import, 1 export), and cmdSelPreset_Click moves names between the lists or finishes.
 */
#include "ExchangeRig.h"

#include "link/PanelContext.h"
#include "link/NetworkHost.h"
#include "storage/ImportExportWizard.h"
#include "storage/RecordCopy.h"
#include "storage/SettingsRecord.h"
#include "storage/pages/ImportExportPage.h"
#include "common/NoticedDialogs.h"
#include "common/WindowBusy.h"
#include "support/NoLine.h"

#include <utility>

#include <QFileInfo>
#include <QListWidget>

using namespace jvane;
using namespace jvane::test;

namespace {

// Records each page index the wizard asks the window to show, so tests can check that Finish or
// Cancel moves to page 2 and that a failed export moves nowhere.
class RecordedPages : public PageSwitch {
public:
    // Appends rather than overwrites, so a second switch would show up as an extra entry in shown.
    void cmdMain_Click(int index) override { shown += index; }
    QList<int> shown;
};

// The wizard on a rig, with the window's enabled state recorded.
struct WizardRig : ExchangeRig {
    // The wizard gets a callback that reads exportable when it is called, so a test may fill
    // exportable after construction but before cmdDatabase_Click(1). The wizard is declared last,
    // so every member it takes is already built when it is constructed.
    WizardRig()
        : wizard(context, [this] { return exportable; }, exchange, windowExport, windowImport)
    {
    }

    // Selects these rows of a list.
    void select(ExchangeLists::Side side, const QList<int> &rows)
    {
        // Only sets rows to selected and never clears any, so rows already selected stay selected.
        for (int r : rows)
            wizard.lists().setSelected(side, r, true);
    }
    QStringList names(ExchangeLists::Side side) const { return wizard.lists().names(side); }
    // Builds the label stored for each pointer change, for example "busy after 1 file dialog(s), 0
    // listed, 0 stored". Without a done callback, the part after the last comma is empty.
    QString pointerAt(bool isBusy) const
    {
        return QStringLiteral("%1 after %2 file dialog(s), %3")
            .arg(isBusy ? QStringLiteral("busy") : QStringLiteral("normal"))
            .arg(dialogs.fileRequests().size())
            .arg(done ? done() : QString());
    }
    // Returns the indices of the selected rows in list order. For example, if B and D of A..E are
    // selected, it returns {1, 3}.
    QList<int> selected(ExchangeLists::Side side) const
    {
        QList<int> rows;
        const auto &items = wizard.lists().items(side);
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).selected)
                rows += i;
        return rows;
    }

    RecordedPages pages;
    // One entry per lock change, true when the window is enabled again. A single hold therefore
    // shows as {false, true}.
    QList<bool> windowEnabled;
    // Each change of the pointer, with what had been done when it came (pointerAt()). A hold
    // inside another sets the pointer it already shows: the operator sees no change.
    QStringList pointer;
    // The pointer state reported last, so repeated reports of the same state from nested holds are
    // not recorded.
    bool pointerShown = false;
    // Left empty except in the pointer test, which sets it to describe how far the import or
    // export has got.
    std::function<QString()> done;
    // The lock callback stores the inverse of locked. The pointer callback uses std::exchange,
    // which stores the new state and returns the old one, so only a real change is appended:
    // reports busy, busy, normal record "busy" and "normal" once each.
    WindowBusy busy{WindowBusy::Window{[this](bool locked) { windowEnabled += !locked; },
                                       [this](bool isBusy) {
                                           if (isBusy != std::exchange(pointerShown, isBusy))
                                               pointer += pointerAt(isBusy);
                                       },
                                       {}, {}}};
    NoLine line;
    // The boxes and file dialogs as the window shows them, over this rig's window.
    NoticedDialogs boxes{dialogs, busy};
    // Both runs share the rig's state, boxes, errors, own, exchange and clock with the context, so
    // what they write is visible to the rig's checks and their boxes go through the same dialogs.
    ExportRun windowExport{state, boxes, errors, own, exchange, clock};
    ImportRun windowImport{state, boxes, errors, own, exchange, clock};
    // The wizard's holds reach windowEnabled and pointer through busy, and its page switches reach
    // pages.
    PanelContext context{state, clock, boxes, errors, busy, pages, line};
    // The files offered for export, handed over when export mode opens.
    QList<FileEntry> exportable;
    ImportExportWizard wizard;
};

// Gives every name a row id of -1, for lists where the id is not checked. Order and duplicates are
// kept.
QList<FileEntry> entries(const QStringList &names)
{
    QList<FileEntry> e;
    for (const QString &n : names)
        e += FileEntry{n, -1};
    return e;
}

// The title expected on the file dialog that import opens.
const QString kTitle = QStringLiteral("WJVane Database Import");

} // namespace

// Each test builds its own WizardRig, so lists, queued answers and recordings start empty in every
// test.
class TestExchangeWizard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movesBetweenTheLists_data();
    void movesBetweenTheLists();
    void exportListsWhatTheOpenPanelLists();
    void finishWithNothingChosenOnlyShowsOptions();
    void finishExportsTheChosenFilesInOrder();
    void cancelInTheOpenDialogLeavesTheWizardAsItWas();
    void pathNotFoundAsksAgain();
    void importListsEveryRowInNameOrder();
    void hostileFileGetsOneBox_data();
    void hostileFileGetsOneBox();
    void hundredThousandRowsAreListed();
    void wizardCancelEmptiesTheLists();
    void failedExportLeavesTheWizardShown();
    void importBoxesMarkTheNameTheyAskAbout_data();
    void importBoxesMarkTheNameTheyAskAbout();
    void fileDialogsOpenUnderTheNormalPointer_data();
    void fileDialogsOpenUnderTheNormalPointer();
};

// Button codes used here: 0 moves the selected rows into Sel and 1 moves all of them, 3 moves the
// selected rows back to Full and 5 moves all of them back.
void TestExchangeWizard::movesBetweenTheLists_data()
{
    QTest::addColumn<QStringList>("full");
    QTest::addColumn<QStringList>("sel");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("selectFull");
    QTest::addColumn<QList<int>>("selectSel");
    QTest::addColumn<QStringList>("fullAfter");
    QTest::addColumn<QStringList>("selAfter");
    // Moved names arrive unselected at the end of the receiving list. That list's first row
    // becomes selected in addition to any selection it already had, and an empty list ends with
    // none.
    QTest::addColumn<QList<int>>("selectedAfter");  // in the list that took names

    const QStringList abcde{"A", "B", "C", "D", "E"};
    // B, C and D (rows 1 to 3) follow Z in their old order. Z, the first row of Sel, is the only
    // one selected.
    QTest::newRow("> three adjacent, in order, to the end")
        << abcde << QStringList{"Z"} << 0 << QList<int>{1, 2, 3} << QList<int>{}
        << QStringList{"A", "E"} << QStringList{"Z", "B", "C", "D"} << QList<int>{0};
    QTest::newRow("> apart") << abcde << QStringList{} << 0 << QList<int>{0, 4} << QList<int>{}
                             << QStringList{"B", "C", "D"} << QStringList{"A", "E"} << QList<int>{0};
    QTest::newRow("> nothing selected selects the first chosen")
        << abcde << QStringList{"Y", "Z"} << 0 << QList<int>{} << QList<int>{}
        << abcde << QStringList{"Y", "Z"} << QList<int>{0};
    // A moves after Y and Z. Z keeps its selection and Y, now first, is added, giving {0, 1}.
    QTest::newRow("> keeps the chosen list's own selection")
        << abcde << QStringList{"Y", "Z"} << 0 << QList<int>{0} << QList<int>{1}
        << QStringList{"B", "C", "D", "E"} << QStringList{"Y", "Z", "A"} << QList<int>{0, 1};
    QTest::newRow(">> all") << abcde << QStringList{"Z"} << 1 << QList<int>{} << QList<int>{}
                            << QStringList{} << QStringList{"Z", "A", "B", "C", "D", "E"} << QList<int>{0};
    // B and D (rows 0 and 2 of Sel) go after E, not back between A and E.
    QTest::newRow("< back to the end, not the old place")
        << QStringList{"A", "E"} << QStringList{"B", "C", "D"} << 3 << QList<int>{} << QList<int>{0, 2}
        << QStringList{"A", "E", "B", "D"} << QStringList{"C"} << QList<int>{0};
    QTest::newRow("<< all") << QStringList{"A"} << QStringList{"B", "C"} << 5 << QList<int>{} << QList<int>{}
                            << QStringList{"A", "B", "C"} << QStringList{} << QList<int>{0};
    // With nothing to move the lists stay the same, and the receiving list, being empty, has no
    // selection.
    QTest::newRow(">> on an empty list changes nothing")
        << QStringList{} << QStringList{"Z"} << 1 << QList<int>{} << QList<int>{}
        << QStringList{} << QStringList{"Z"} << QList<int>{};
    QTest::newRow("<< on an empty list changes nothing")
        << QStringList{"A"} << QStringList{} << 5 << QList<int>{} << QList<int>{}
        << QStringList{"A"} << QStringList{} << QList<int>{};
}

// Loads both lists, applies the selections and clicks once. Every row expects exactly one hold and
// no box, even when nothing moves.
void TestExchangeWizard::movesBetweenTheLists()
{
    QFETCH(QStringList, full);
    QFETCH(QStringList, sel);
    QFETCH(int, button);
    QFETCH(QList<int>, selectFull);
    QFETCH(QList<int>, selectSel);
    QFETCH(QStringList, fullAfter);
    QFETCH(QStringList, selAfter);
    QFETCH(QList<int>, selectedAfter);

    WizardRig rig;
    rig.wizard.lists().setEntries(ExchangeLists::Full, entries(full));
    rig.wizard.lists().setEntries(ExchangeLists::Sel, entries(sel));
    rig.select(ExchangeLists::Full, selectFull);
    rig.select(ExchangeLists::Sel, selectSel);
    rig.wizard.cmdSelPreset_Click(button);

    QCOMPARE(rig.names(ExchangeLists::Full), fullAfter);
    QCOMPARE(rig.names(ExchangeLists::Sel), selAfter);
    // Buttons 0 and 1 fill Sel and the others fill Full, so selectedAfter is checked in that list.
    const auto took = button == 0 || button == 1 ? ExchangeLists::Sel : ExchangeLists::Full;
    QCOMPARE(rig.selected(took), selectedAfter);
    QCOMPARE(rig.windowEnabled, (QList<bool>{false, true}));
    QCOMPARE(rig.dialogs.texts(), QStringList());
}

// Opening export lists exportable in Full with its row ids unchanged and clears what was left in
// Sel. The test expects ExchangeMode() to read 0 afterwards, and a single hold around the opening.
void TestExchangeWizard::exportListsWhatTheOpenPanelLists()
{
    WizardRig rig;
    rig.exportable = {FileEntry{QStringLiteral("a"), 7}, FileEntry{QStringLiteral("B"), 3}};
    rig.wizard.lists().setEntries(ExchangeLists::Sel, entries({QStringLiteral("left over")}));
    rig.wizard.cmdDatabase_Click(1);
    QCOMPARE(rig.wizard.lists().entries(ExchangeLists::Full), rig.exportable);
    QCOMPARE(rig.names(ExchangeLists::Sel), QStringList());
    QCOMPARE(rig.wizard.ExchangeMode(), 0);
    QVERIFY(rig.wizard.isWizardShown());
    QCOMPARE(rig.windowEnabled, (QList<bool>{false, true}));
    // A page switch hides the wizard and keeps the lists.
    rig.wizard.hideWizard();
    QVERIFY(!rig.wizard.isWizardShown());
    QCOMPARE(rig.names(ExchangeLists::Full).size(), 2);
}

// With nothing chosen, Finish only moves to page 2 and hides the wizard. It opens no file dialog,
// shows no box, creates no file at exchangeDatabasePath() and leaves Full as it was.
void TestExchangeWizard::finishWithNothingChosenOnlyShowsOptions()
{
    WizardRig rig;
    rig.addOwn({{QStringLiteral("Name"), QStringLiteral("A")}});
    rig.exportable = entries({QStringLiteral("A")});
    rig.wizard.cmdDatabase_Click(1);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    QCOMPARE(rig.pages.shown, QList<int>{2});
    QVERIFY(!rig.wizard.isWizardShown());
    QCOMPARE(rig.dialogs.fileRequests().size(), 0);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QVERIFY(!QFileInfo::exists(exchangeDatabasePath()));
    QCOMPARE(rig.names(ExchangeLists::Full), QStringList{QStringLiteral("A")});
}

void TestExchangeWizard::finishExportsTheChosenFilesInOrder()
{
    WizardRig rig;
    for (const char *n : {"A", "B", "C"})
        rig.addOwn({{QStringLiteral("Name"), QLatin1String(n)}, {QStringLiteral("password_protect"), 0}});
    rig.exportable = {FileEntry{QStringLiteral("A"), 1}, FileEntry{QStringLiteral("B"), 2},
                      FileEntry{QStringLiteral("C"), 3}};
    // C is moved first by double-click and A second by Select, so Sel reads C, A, which is the
    // reverse of row id order.
    rig.wizard.cmdDatabase_Click(1);
    rig.select(ExchangeLists::Full, {2});
    // A double-click on Full moves its selected row like Select does.
    rig.wizard.ListFullPreset_DblClick();
    rig.select(ExchangeLists::Full, {0});
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Select);
    QCOMPARE(rig.names(ExchangeLists::Sel), (QStringList{"C", "A"}));

    const QString target = rig.data.filePath(QStringLiteral("two.db"));
    // Queued before Finish because exporting asks for the target file.
    rig.dialogs.chooseFile(target);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    SqlFile out(target);
    QStringList exported;
    for (const QVariantMap &r : out.rows())
        exported += r.value(QStringLiteral("Name")).toString();
    // The rows land in the target in chosen-list order, C before A.
    QCOMPARE(exported, (QStringList{"C", "A"}));
    QCOMPARE(rig.pages.shown, QList<int>{2});
    QVERIFY(!rig.wizard.isWizardShown());
    QCOMPARE(rig.windowEnabled.last(), true);
}

// An empty path from the file dialog counts as a cancel. It shows no box, keeps the wizard hidden
// with ExchangeMode() at -1, leaves both lists empty and still makes one hold.
void TestExchangeWizard::cancelInTheOpenDialogLeavesTheWizardAsItWas()
{
    WizardRig rig;
    rig.dialogs.chooseFile(QString());
    rig.wizard.cmdDatabase_Click(0);
    const Dialogs::FileRequest request = rig.dialogs.fileRequests().constFirst();
    QCOMPARE(request.title, kTitle);
    QCOMPARE(request.filter, QStringLiteral("Binary Files (*.db);;All Files (*)"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QVERIFY(!rig.wizard.isWizardShown());
    QCOMPARE(rig.wizard.ExchangeMode(), -1);
    QCOMPARE(rig.wizard.lists().count(ExchangeLists::Full) + rig.wizard.lists().count(ExchangeLists::Sel), 0);
    QCOMPARE(rig.windowEnabled, (QList<bool>{false, true}));
}

// Each path that is not a file, first a missing one and then a folder, gets a warning box "<path>
// not found!" with no title. Each box is answered OK, after which the dialog opens again. The
// third choice exists, so three file requests are made and that path is kept as ImportFilePath().
void TestExchangeWizard::pathNotFoundAsksAgain()
{
    WizardRig rig;
    SqlFile(rig.data.filePath(QStringLiteral("in.db"))).createSaved();
    const QString missing = rig.data.filePath(QStringLiteral("nowhere.db"));
    rig.dialogs.chooseFile(missing);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.chooseFile(rig.data.path());  // a folder is no file either
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.chooseFile(rig.data.filePath(QStringLiteral("in.db")));
    rig.wizard.cmdDatabase_Click(0);
    QCOMPARE(rig.dialogs.texts(), (QStringList{missing + QStringLiteral(" not found!"),
                                               rig.data.path() + QStringLiteral(" not found!")}));
    const Dialogs::Box box = rig.dialogs.boxes().constFirst();
    QVERIFY(box.title.isEmpty());
    QVERIFY(box.icon == Dialogs::Icon::Warning);
    QCOMPARE(rig.dialogs.fileRequests().size(), 3);
    // The dialog itself lets such a path through to the box above.
    QVERIFY(!rig.dialogs.fileRequests().constFirst().mustExist);
    QVERIFY(rig.wizard.isWizardShown());
    QCOMPARE(rig.wizard.ImportFilePath(), rig.data.filePath(QStringLiteral("in.db")));
}

// Rows inserted: b(1), A(2), C(3), a(4), A(5) and one with no Name(6). The listing sorts by name
// without regard to case and keeps equal names in row order.
void TestExchangeWizard::importListsEveryRowInNameOrder()
{
    WizardRig rig;
    const QString path = rig.data.filePath(QStringLiteral("in.db"));
    {
        SqlFile file(path);
        file.createSaved();
        for (const char *n : {"b", "A", "C", "a", "A"})
            file.insert({{QStringLiteral("Name"), QLatin1String(n)}});
        file.insert({{QStringLiteral("Password"), QStringLiteral("no name")}});
    }
    rig.dialogs.chooseFile(path);
    rig.wizard.cmdDatabase_Click(0);
    // The nameless row shows as an empty name and sorts first. A, a and A are rows 2, 4 and 5, as
    // the rowid checks below confirm.
    QCOMPARE(rig.names(ExchangeLists::Full), (QStringList{"", "A", "a", "A", "b", "C"}));
    QCOMPARE(rig.wizard.lists().entries(ExchangeLists::Full).at(1).rowid, 2);
    QCOMPARE(rig.wizard.lists().entries(ExchangeLists::Full).at(3).rowid, 5);
    QVERIFY(rig.wizard.isWizardShown());
    QCOMPARE(rig.dialogs.texts(), QStringList());
}

// kind chooses how the chosen file is built, and reason is the text expected after "cannot be
// imported: ".
void TestExchangeWizard::hostileFileGetsOneBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "it is not a database file";
    QTest::newRow("Access file") << "access" << "it is not a database file";
    QTest::newRow("empty file") << "empty" << "the file is empty";
    QTest::newRow("no table saved") << "notable" << "it holds no table saved";
    QTest::newRow("missing columns") << "columns" << "its table saved lacks the columns Genlock, Zoom_Val";
    QTest::newRow("a view in its place") << "view" << "it holds no table saved";
    // A database header over garbage is no file without a table: the database says why.
    QTest::newRow("damaged database") << "damaged" << "it cannot be read (file is not a database)";
}

// Digests of the program's own database and of the chosen file are taken before the import, then
// compared after SelectAll and Finish. The rejected file must cause one box, one answer and no
// write to either file.
void TestExchangeWizard::hostileFileGetsOneBox()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WizardRig rig;
    rig.addOwn({{QStringLiteral("Name"), QStringLiteral("Mine")}});
    const QByteArray ownBefore = fileDigest(databasePath());
    const QString path = rig.data.filePath(QStringLiteral("chosen.mdb"));
    // These kinds are written as raw bytes. For "empty", opening with WriteOnly leaves a
    // zero-length file, since nothing is written.
    if (kind == QLatin1String("text") || kind == QLatin1String("access") || kind == QLatin1String("empty")
        || kind == QLatin1String("damaged")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("Name;Genlock\nA;1\n");
        else if (kind == QLatin1String("access"))
            f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x11'));
        else if (kind == QLatin1String("damaged"))
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\x5a'));
    } else {
        // The other kinds are built as real databases through SqlFile.
        SqlFile file(path);
        if (kind == QLatin1String("notable")) {
            // A table under another name, so there is no saved table at all.
            file.exec(QStringLiteral("CREATE TABLE presets (Name TEXT)"));
        } else if (kind == QLatin1String("view")) {
            file.exec(QStringLiteral("CREATE TABLE other (Name TEXT)"));
            // saved exists only as a view, which the test expects to be reported like a missing
            // table.
            file.exec(QStringLiteral("CREATE VIEW saved AS SELECT Name FROM other"));
        } else {
            // Starts from Name, password_protect and Password, then adds every required column
            // except Genlock and Zoom_Val. The table then lacks exactly the two columns that the
            // reason names.
            QStringList columns{QStringLiteral("Name"), QStringLiteral("password_protect"), QStringLiteral("Password")};
            for (const QString &c : RecordCopy::requiredColumns())
                if (!columns.contains(c) && c != QLatin1String("Genlock") && c != QLatin1String("Zoom_Val"))
                    columns += c;
            file.createSaved(columns);
            file.insert({{QStringLiteral("Name"), QStringLiteral("A")}});
        }
    }
    const QByteArray fileBefore = fileDigest(path);
    rig.dialogs.chooseFile(path);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.wizard.cmdDatabase_Click(0);

    QCOMPARE(rig.dialogs.texts(), QStringList{path + QStringLiteral(" cannot be imported: ") + reason + QLatin1Char('.')});
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE"));
    QCOMPARE(rig.wizard.lists().count(ExchangeLists::Full), 0);
    // Finish has nothing to bring in.
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::SelectAll);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    QCOMPARE(fileDigest(databasePath()), ownBefore);
    QCOMPARE(fileDigest(path), fileBefore);
}

// Row i is named with 99999 - i padded to five digits, so the first row inserted is n99999 and the
// last is n00000. Listing by name must therefore put n00000 first.
void TestExchangeWizard::hundredThousandRowsAreListed()
{
    WizardRig rig;
    const QString path = rig.data.filePath(QStringLiteral("big.db"));
    {
        SqlFile file(path);
        file.createSaved();
        file.fill(QStringLiteral("INSERT INTO saved (Name, Genlock) VALUES (?, 0)"), 100000, [](int i) {
            return QVariantList{QStringLiteral("n%1").arg(99999 - i, 5, 10, QLatin1Char('0'))};
        });
    }
    rig.dialogs.chooseFile(path);
    rig.wizard.cmdDatabase_Click(0);
    QCOMPARE(rig.wizard.lists().count(ExchangeLists::Full), 100000);
    QCOMPARE(rig.names(ExchangeLists::Full).constFirst(), QStringLiteral("n00000"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    // Choosing two of them brings in those two alone.
    rig.select(ExchangeLists::Full, {0, 99999});
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Select);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    QCOMPARE(rig.ownRows().size(), 2);
    QCOMPARE(rig.state.CurrentFileName, QStringLiteral("n99999"));
}

// Cancel after SelectAll empties both lists, hides the wizard and moves to page 2 just as Finish
// does.
void TestExchangeWizard::wizardCancelEmptiesTheLists()
{
    WizardRig rig;
    rig.exportable = entries({QStringLiteral("A"), QStringLiteral("B")});
    rig.wizard.cmdDatabase_Click(1);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::SelectAll);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Cancel);
    QCOMPARE(rig.wizard.lists().count(ExchangeLists::Full) + rig.wizard.lists().count(ExchangeLists::Sel), 0);
    QVERIFY(!rig.wizard.isWizardShown());
    QCOMPARE(rig.pages.shown, QList<int>{2});
}

// A file of 4096 'x' bytes at the export path makes Finish fail with one "Error: " box, answered
// OK. The failure comes before the save dialog, so no file request is made. The wizard stays shown
// with A still chosen, no page is shown and the window ends unlocked.
void TestExchangeWizard::failedExportLeavesTheWizardShown()
{
    WizardRig rig;
    rig.addOwn({{QStringLiteral("Name"), QStringLiteral("A")}});
    // Something that is no database stands where the export file belongs.
    QFile blocker(exchangeDatabasePath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write(QByteArray(4096, 'x'));
    blocker.close();
    rig.exportable = entries({QStringLiteral("A")});
    rig.wizard.cmdDatabase_Click(1);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::SelectAll);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    QCOMPARE(rig.dialogs.texts().size(), 1);
    QVERIFY(rig.dialogs.texts().constFirst().startsWith(QStringLiteral("Error: ")));
    QCOMPARE(rig.dialogs.fileRequests().size(), 0);
    QVERIFY(rig.wizard.isWizardShown());
    QCOMPARE(rig.names(ExchangeLists::Sel), QStringList{QStringLiteral("A")});
    QCOMPARE(rig.pages.shown, QList<int>{});
    QCOMPARE(rig.windowEnabled.last(), true);
}

void TestExchangeWizard::importBoxesMarkTheNameTheyAskAbout_data()
{
    // The program's own files, as "name|protect" (a protected one's password is "pw").
    QTest::addColumn<QStringList>("own");
    // Each box in turn: OK or Cancel for a question, the password typed (empty: Cancel).
    QTest::addColumn<QStringList>("answers");
    // What the chosen list shows selected, and the box's first line, while each box is up.
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QStringList>("firstLines");
    // The chosen list is always A, B, C, D, E (">>" leaves A marked).
    QTest::newRow("protected clash at the fourth name")
        << QStringList{"D|1"} << QStringList{""} << QStringList{"D"} << QStringList{"Setting file \"D\""};
    QTest::newRow("unprotected clash at the third name")
        << QStringList{"C|0"} << QStringList{"Cancel"} << QStringList{"C"}
        << QStringList{"Name exists! Press OK to write over."};
    // B is answered OK on the write-over question and E is opened with "pw", so the mark moves
    // from B to E.
    QTest::newRow("the mark moves from clash to clash")
        << QStringList{"B|0", "E|1"} << QStringList{"OK", "pw"} << QStringList{"B", "E"}
        << QStringList{"Name exists! Press OK to write over.", "Setting file \"E\""};
}

// While a box of the import asks about a name, the chosen list marks that name (and only it),
// so the operator sees which file the box means.
void TestExchangeWizard::importBoxesMarkTheNameTheyAskAbout()
{
    QFETCH(QStringList, own);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, firstLines);
    WizardRig rig;
    // Stored through the same hashPassword the program uses, so typing "pw" matches the protected
    // rows.
    const QString password = SettingsRecord::hashPassword(QStringLiteral("pw"));
    for (const QString &o : own) {
        const bool isProtected = o.endsWith(QLatin1String("|1"));
        QVariantMap row{{QStringLiteral("Name"), o.section(QLatin1Char('|'), 0, 0)},
                        {QStringLiteral("password_protect"), isProtected ? 1 : 0}};
        if (isProtected)
            row.insert(QStringLiteral("Password"), password);
        rig.addOwn(row);
    }
    const QString path = rig.data.filePath(QStringLiteral("in.db"));
    {
        SqlFile file(path);
        file.createSaved();
        for (const char *n : {"A", "B", "C", "D", "E"})
            file.insert({{QStringLiteral("Name"), QLatin1String(n)}, {QStringLiteral("password_protect"), 0},
                         {QStringLiteral("Input_Format"), 2}, {QStringLiteral("Output_Format"), 0}});
    }
    // A page built over the wizard, which gives the QListWidget the chosen list is shown in.
    ImportExportPage page(rig.wizard, rig.errors);
    rig.dialogs.chooseFile(path);
    rig.wizard.cmdDatabase_Click(0);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::SelectAll);
    QListWidget *chosen = page.ListSelPreset();
    QCOMPARE(chosen->count(), 5);
    // After ">>" all five names are chosen, but only one row is selected.
    QCOMPARE(chosen->selectedItems().size(), 1);

    // Every answer is queued before Finish, in the order the boxes will ask.
    for (const QString &a : answers) {
        if (a == QLatin1String("OK"))
            rig.dialogs.answer(Dialogs::Answer::Ok);
        else if (a == QLatin1String("Cancel"))
            rig.dialogs.answer(Dialogs::Answer::Cancel);
        else if (a.isEmpty())
            rig.dialogs.cancelPassword();
        else
            rig.dialogs.typePassword(a);
    }
    // A protected clash cancelled ends the import: the names not brought in are named at the end.
    if (answers.contains(QString()))
        rig.dialogs.answer(Dialogs::Answer::Ok);
    // One entry per box: the names selected in the chosen list while that box is up, joined with
    // commas.
    QStringList seen;
    // Registers itself again with whileNextBox, so it runs for every box and not only the first.
    // It also checks that the current item is the first marked name.
    std::function<void()> look = [&] {
        QStringList names;
        for (const QListWidgetItem *item : chosen->selectedItems())
            names += item->text();
        seen += names.join(QLatin1Char(','));
        if (chosen->currentItem())
            QCOMPARE(chosen->currentItem()->text(), names.value(0));
        rig.dialogs.whileNextBox(look);
    };
    rig.dialogs.whileNextBox(look);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);

    // Only the first marked.size() boxes are compared. Later boxes, such as the one naming what
    // was not brought in, are not checked.
    QCOMPARE(seen.mid(0, marked.size()), marked);
    QStringList shownFirstLines;
    for (const QString &text : rig.dialogs.texts().mid(0, firstLines.size()))
        shownFirstLines += text.section(QStringLiteral("\r\n"), 0, 0);
    QCOMPARE(shownFirstLines, firstLines);
    // Every queued answer must have been used by some box.
    QCOMPARE(rig.dialogs.pendingAnswers(), 0);
}

void TestExchangeWizard::fileDialogsOpenUnderTheNormalPointer_data()
{
    QTest::addColumn<int>("mode");  // cmdDatabase: 0 import, 1 export
    QTest::addColumn<QStringList>("pointer");
    // Each pair: the operation's hold (busy, then normal at its end); inside it the file dialog
    // under the normal pointer, and the busy pointer back for the rows read or written.
    QTest::newRow("import") << 0
                            << QStringList{"busy after 0 file dialog(s), 0 listed, 0 stored",
                                           "normal after 0 file dialog(s), 0 listed, 0 stored",
                                           "busy after 1 file dialog(s), 0 listed, 0 stored",
                                           "normal after 1 file dialog(s), 2 listed, 0 stored",
                                           // Finish: the rows are written under the busy pointer.
                                           "busy after 1 file dialog(s), 0 listed, 0 stored",
                                           "normal after 1 file dialog(s), 0 listed, 2 stored"};
    // Export opens no dialog until Finish. There the rows are copied under busy, the pointer turns
    // normal for the save dialog, then busy for the write, and normal once the target exists.
    QTest::newRow("export") << 1
                            << QStringList{"busy after 0 file dialog(s), 0 listed, target absent",
                                           "normal after 0 file dialog(s), 2 listed, target absent",
                                           // Finish: the rows are copied, the target is chosen,
                                           // then written.
                                           "busy after 0 file dialog(s), 0 listed, target absent",
                                           "normal after 0 file dialog(s), 0 listed, target absent",
                                           "busy after 1 file dialog(s), 0 listed, target absent",
                                           "normal after 1 file dialog(s), 0 listed, target written"};
}

// Each mode queues the one file its dialog will return, then records every pointer change through
// done while the mode opens and Finish runs.
void TestExchangeWizard::fileDialogsOpenUnderTheNormalPointer()
{
    QFETCH(int, mode);
    QFETCH(QStringList, pointer);
    WizardRig rig;
    const QString source = rig.data.filePath(QStringLiteral("in.db"));
    const QString target = rig.data.filePath(QStringLiteral("out.db"));
    if (mode == 0) {
        SqlFile file(source);
        file.createSaved();
        for (const char *n : {"A", "B"})
            file.insert({{QStringLiteral("Name"), QLatin1String(n)}, {QStringLiteral("password_protect"), 0}});
        rig.dialogs.chooseFile(source);
    } else {
        for (const char *n : {"A", "B"})
            rig.addOwn({{QStringLiteral("Name"), QLatin1String(n)}, {QStringLiteral("password_protect"), 0}});
        rig.exportable = {FileEntry{QStringLiteral("A"), 1}, FileEntry{QStringLiteral("B"), 2}};
        rig.dialogs.chooseFile(target);
    }
    // Captures by reference, so each call reports the current Full count and, for import, the own
    // rows stored so far, or for export, whether the target exists yet.
    rig.done = [&] {
        const QString last = mode == 0 ? QStringLiteral("%1 stored").arg(rig.ownRows().size())
                                       : QFileInfo::exists(target) ? QStringLiteral("target written")
                                                                   : QStringLiteral("target absent");
        return QStringLiteral("%1 listed, %2").arg(rig.names(ExchangeLists::Full).size()).arg(last);
    };

    rig.wizard.cmdDatabase_Click(mode);
    // Moves every listed name into Sel, which is why Full reads 0 listed in the entries made
    // during Finish.
    rig.wizard.lists().moveAll(ExchangeLists::Full);
    rig.wizard.cmdSelPreset_Click(ImportExportWizard::Finish);
    // Nested holds add nothing to pointer, so the list holds just the changes the operator would
    // see.
    QCOMPARE(rig.pointer, pointer);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.pages.shown, QList<int>{2});
}

// Creates the application object and runs every private slot of TestExchangeWizard.
QTEST_MAIN(TestExchangeWizard)
#include "tst_storage_exchange_wizard.moc"
