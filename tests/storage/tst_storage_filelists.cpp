#include "StorageRig.h"

#include "link/NetworkPresetList.h"

using namespace jvane;
using namespace jvane::test;

namespace {

// name:input:output, an empty format as "-".
QList<SavedRow> rowsOf(const QStringList &texts)
{
    QList<SavedRow> rows;
    for (const QString &text : texts) {
        const QStringList p = text.split(QLatin1Char(':'));
        const auto format = [](const QString &f) { return f == QLatin1String("-") ? QVariant() : QVariant(f); };
        rows += SavedRow{p.at(0), {{"Input_Format", format(p.at(1))}, {"Output_Format", format(p.at(2))}}};
    }
    return rows;
}

QStringList names(const QList<FileEntry> &entries)
{
    QStringList n;
    for (const FileEntry &e : entries)
        n += e.name;
    return n;
}

} // namespace

class TestFileLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threePanelsAndTheClientListAlike_data();
    void threePanelsAndTheClientListAlike();
    void currentFileShownSelectedButNotChosen();
    void noCurrentFileSelectsNoUnnamedRow();
    void twoFilesOfOneNameStayTwo();
    void oddNamesAreListedAsStored();
    void failingListingShowsThePanelEmpty();
};

void TestFileLists::threePanelsAndTheClientListAlike_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("moduleConfig");  // -1: none known yet (the converter has not answered usably)
    QTest::addColumn<QStringList>("listed");

    const QStringList abcd{"A:12:0", "B:20:12", "C:0:0", "D:0:12"};
    QTest::newRow("HDIN SDIN SDOUT") << abcd << 13 << QStringList{"A", "C"};
    QTest::newRow("configuration 0, as typed with Change Version") << abcd << 0 << QStringList{};
    QTest::newRow("HDIN SDOUT lists nothing") << abcd << 9 << QStringList{};
    // Without a configuration nothing tells which files the converter handles: every one is offered.
    QTest::newRow("no configuration known") << abcd << -1 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("no configuration known, odd formats too")
        << QStringList{"A:0:0", "B:0:20", "C:-:-", "D:wide:0"} << -1 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("all modules") << abcd << 31 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("names in order without regard to case")
        << QStringList{"b:0:0", "C:0:0", "a:0:0", "B:0:0"} << 5 << QStringList{"a", "b", "B", "C"};
    // One row the table has no cell for never hides the rows after it.
    QTest::newRow("an RGB output among good rows")
        << QStringList{"A:0:0", "B:0:20", "C:0:0", "D:12:25", "E:12:12"} << 31 << QStringList{"A", "C", "E"};
    // Nor does a row whose formats give no class: it is left out, not classed as the row before.
    QTest::newRow("unclassifiable formats among good rows")
        << QStringList{"A:0:0", "B:-:-", "C:12:12", "D:-:0", "E:wide:0", "F:0:-", "G:3:3"} << 5
        << QStringList{"A", "G"};
    QTest::newRow("module configuration beyond the table") << abcd << 45 << QStringList{};
    QTest::newRow("empty table") << QStringList{} << 31 << QStringList{};
}

void TestFileLists::threePanelsAndTheClientListAlike()
{
    QFETCH(QStringList, rows);
    QFETCH(int, moduleConfig);
    QFETCH(QStringList, listed);
    StorageRig rig;
    rig.insert(rowsOf(rows));
    rig.state.ModuleConfig = qMax(moduleConfig, 0);
    rig.state.ModuleConfigKnown = moduleConfig >= 0;
    QList<int> shown;
    connect(&rig.files, &SettingFiles::panelListed, this, [&](int i) { shown += i; });

    for (int panel = 0; panel < 3; ++panel)
        rig.files.cmdFile_Click(panel);
    QCOMPARE(shown, (QList<int>{0, 1, 2}));
    QCOMPARE(names(rig.files.openPanel().entries()), listed);
    QCOMPARE(names(rig.files.savePanel().entries()), listed);
    QCOMPARE(names(rig.files.deletePanel().entries()), listed);
    // An empty Delete list turns its name box off.
    QCOMPARE(rig.files.deletePanel().txt203aEnabled(), !listed.isEmpty());

    // The client's list: each name followed by the separator, nothing else.
    rig.state.NetworkModeActive = true;
    const QString text = presetListText(rig.files.listedPresets());
    QString expected;
    for (const QString &n : listed)
        expected += n + QChar(0x2021);
    QCOMPARE(text, expected);
    QCOMPARE(rig.dialogs.texts(), QStringList());
}

void TestFileLists::currentFileShownSelectedButNotChosen()
{
    StorageRig rig;
    rig.insert(rowsOf({"A:0:0", "B:0:0", "Cam:0:0"}));
    rig.state.CurrentFileName = QStringLiteral("B");
    QList<PanelFocus> focus;
    connect(&rig.files.savePanel(), &FilePanel::focusRequested, this, [&](PanelFocus f) { focus += f; });

    rig.files.cmdFile_Click(0);
    const OpenPanel &open = rig.files.openPanel();
    QCOMPARE(open.selected(), 1);
    QCOMPARE(open.txt201(), QString());
    QVERIFY(!open.cmdRecallEnabled());

    rig.files.cmdFile_Click(1);
    const SavePanel &save = rig.files.savePanel();
    QCOMPARE(save.selected(), 1);
    QCOMPARE(save.txt202a(), QString());
    QVERIFY(!save.cmdSaveEnabled());
    QCOMPARE(focus, QList<PanelFocus>{PanelFocus::Name});

    rig.files.cmdFile_Click(2);
    const DeletePanel &del = rig.files.deletePanel();
    QCOMPARE(del.selected(), 1);
    QCOMPARE(del.txt203a(), QString());
    QVERIFY(!del.chk203());
    QVERIFY(!del.cmdDeleteEnabled());

    // A name that differs only in case is not the current file.
    rig.state.CurrentFileName = QStringLiteral("cam");
    rig.files.cmdFile_Click(0);
    QCOMPARE(open.selected(), -1);
}

void TestFileLists::noCurrentFileSelectsNoUnnamedRow()
{
    // Rows without a name come first; with no current file ("" at start) none of the three
    // panels shows one of them chosen.
    StorageRig rig;
    rig.insert({{QVariant(), {}}, {QString(""), {}}, {"A", {}}});
    QCOMPARE(rig.state.CurrentFileName, QString());

    rig.files.cmdFile_Click(0);
    QCOMPARE(names(rig.files.openPanel().entries()), (QStringList{"", "", "A"}));
    QCOMPARE(rig.files.openPanel().selected(), -1);
    rig.files.cmdFile_Click(1);
    QCOMPARE(rig.files.savePanel().selected(), -1);
    rig.files.cmdFile_Click(2);
    QCOMPARE(rig.files.deletePanel().selected(), -1);
}

void TestFileLists::twoFilesOfOneNameStayTwo()
{
    StorageRig rig;
    rig.insert({{"X", {{"Pano", 1}}}, {"X", {{"Pano", 2}}}, {"x", {{"Pano", 3}}}});
    rig.state.CurrentFileName = QStringLiteral("X");
    rig.files.cmdFile_Click(0);
    OpenPanel &open = rig.files.openPanel();
    QCOMPARE(names(open.entries()), (QStringList{"X", "X", "x"}));
    QCOMPARE(open.selected(), 0);  // the first of that name
    // Each entry recalls its own row.
    for (int i : {1, 0, 2}) {
        open.List201_Click(i);
        open.cmdRecall_Click();
        QCOMPARE(rig.state.mirror.OutPanX, double(i + 1));
    }
}

void TestFileLists::oddNamesAreListedAsStored()
{
    StorageRig rig;
    const QString longName(10000, QLatin1Char('n'));
    const QStringList odd{"O'Brien", "50% \"wide\"", "x'); DELETE FROM saved; --", longName};
    for (const QString &n : odd)
        rig.insert({{n, {{"Input_Format", 0}, {"Output_Format", 0}}}});
    rig.insert({{QVariant(), {{"Input_Format", 0}, {"Output_Format", 0}}}});
    rig.files.cmdFile_Click(0);
    QStringList expected{"", "50% \"wide\"", longName, "O'Brien", "x'); DELETE FROM saved; --"};
    QCOMPARE(names(rig.files.openPanel().entries()), expected);
    // Every one of them recalls its own row, the unnamed one too.
    for (int i = 0; i < expected.size(); ++i) {
        rig.files.openPanel().List201_Click(i);
        if (expected.at(i).isEmpty()) {
            QVERIFY(!rig.files.openPanel().cmdRecallEnabled());
            continue;
        }
        rig.files.openPanel().cmdRecall_Click();
        QCOMPARE(rig.state.CurrentFileName, expected.at(i));
    }
    QCOMPARE(rig.table({"Name"}).size(), 5);
}

// The panel is shown as after a listing that found nothing, never with the list it had before:
// the files it named may be gone.
void TestFileLists::failingListingShowsThePanelEmpty()
{
    StorageRig rig;
    rig.insert(rowsOf({"A:0:0"}));
    rig.files.cmdFile_Click(0);
    {
        QSqlQuery q(rig.connection.database());
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE saved RENAME TO gone")));
    }
    QList<int> shown;
    connect(&rig.files, &SettingFiles::panelListed, this, [&](int i) { shown += i; });
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.files.cmdFile_Click(0);
    QCOMPARE(shown, QList<int>{0});
    QCOMPARE(rig.files.openPanel().entries(), QList<FileEntry>());
    QCOMPARE(rig.dialogs.texts().size(), 1);
    QVERIFY(rig.window.isWindowEnabled());
    // The client receives no list at all, neither an old one nor an empty one that would say
    // there are no files: the error its box named.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    try {
        rig.files.listedPresets();
        QFAIL("a list that could not be read was handed over");
    } catch (const AppError &e) {
        QCOMPARE(QStringLiteral("Error: ") + e.description() + QStringLiteral("\rSource:") + e.source(),
                 rig.dialogs.texts().last());
    }
    QCOMPARE(rig.dialogs.texts().size(), 2);
}

QTEST_MAIN(TestFileLists)
#include "tst_storage_filelists.moc"
