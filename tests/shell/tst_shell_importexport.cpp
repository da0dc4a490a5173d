/*
 * Drives the Import/Export page on page 2 through its wizard, with file dialogs and boxes answered
 * by the rig. The first test checks the page's captions and list modes. The second moves chosen
 * names from the full list into the selection list, leaves and comes back, and finishes an export
 * into a chosen file. The third imports a name picked by double-click from a file written beside
 * the data folder. insertSaved writes rows from a connection of its own; the import file is new,
 * so it is called with createTable, while the program's own database already has the table.
 */
#include "ShellRig.h"

#include "data/DataFolder.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/ButtonArray.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Writes rows straight into a database file, as another program would.
void insertSaved(const QString &path, const QStringList &names, bool createTable = false)
{
    const QString connection = QStringLiteral("insert-") + QFileInfo(path).fileName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Only a new file needs the table; the program's own database already has one.
        if (createTable)
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE saved (Name TEXT, password_protect INTEGER, Password TEXT, ID INTEGER, "
                "Jvane_version INTEGER, Input_Format INTEGER, Output_Format INTEGER, Add_2 INTEGER, "
                "Input_Hor_Pos INTEGER, Input_Ver_Pos INTEGER, Genlock INTEGER, Input_Aspect REAL, "
                "Output_Aspect REAL, Input_Framing INTEGER, Frame_Update INTEGER, Pulse_Phase INTEGER, "
                "Zoom_Val REAL, Zoom_x REAL, Zoom_y REAL, Pani REAL, Scani REAL, Pano REAL, Scano REAL, "
                "VF_Type INTEGER, Vertical_Filter INTEGER, HF_Type INTEGER, Horizontal_Filter INTEGER, "
                "Mat_OnOff REAL, Mat_xo REAL, Mat_wo REAL, Mat_yo REAL, Mat_ho REAL, Add_1 INTEGER)")));
        for (const QString &n : names) {
            q.prepare(QStringLiteral("INSERT INTO saved (Name, password_protect, Input_Format, Output_Format) "
                                     "VALUES (?, 0, 2, 0)"));
            q.addBindValue(n);
            QVERIFY(q.exec());
        }
    }
    // Removed only after the QSqlDatabase and QSqlQuery have left the scope above, so Qt does not
    // warn that the connection is still in use.
    QSqlDatabase::removeDatabase(connection);
}

QStringList texts(const QListWidget *list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t += list->item(i)->text();
    return t;
}

// Every row given must be below list->count(), since QListWidget::item returns null past the end.
void select(QListWidget *list, const QList<int> &rows)
{
    list->clearSelection();
    for (int r : rows)
        list->item(r)->setSelected(true);
}

} // namespace

class TestShellImportExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void tabShowsItsControls();
    void exportThroughTheWizard();
    void importThroughTheWizard();
};

void TestShellImportExport::tabShowsItsControls()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->cmdMain_Click(2);
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabOptions"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Database"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Comm. Setup"));
    ImportExportPage *page = w->importExportPage();
    QVERIFY(page->isVisible());
    QCOMPARE(page->cmdDatabase()[0]->text(), QStringLiteral("Import"));
    QCOMPARE(page->cmdDatabase()[1]->text(), QStringLiteral("Export"));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label5"))->text(), QStringLiteral("Import/Export Database "));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label6"))->text(),
             QStringLiteral("Select            Sellect All          Deselect       Deselect  All"));
    QStringList captions;
    for (QPushButton *b : page->cmdSelPreset().buttons())
        captions += b->text();
    // Indexes 0 to 5 of the button array, in this order; the tests use 0 (">"), 1 (">>") and 2
    // ("Finish").
    QCOMPARE(captions, (QStringList{">", ">>", "Finish", "<", "Cancel", "<<"}));
    QVERIFY(page->Frame33()->isHidden());
    QCOMPARE(page->ListFullPreset()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(page->ListSelPreset()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TestShellImportExport::exportThroughTheWizard()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    insertSaved(databasePath(), {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("C")});
    w->cmdMain_Click(2);
    ImportExportPage *page = w->importExportPage();
    QTest::mouseClick(page->cmdDatabase()[1], Qt::LeftButton);
    QVERIFY(page->Frame33()->isVisible());
    // Inserted as b, A, C, the names are listed ignoring case: A, b, C.
    QCOMPARE(texts(page->ListFullPreset()), (QStringList{"A", "b", "C"}));

    // C (row 2) moves first; the full list is then {A, b}, so row 0 is A. The selection list keeps
    // the order of the moves, C then A, and only b is left.
    select(page->ListFullPreset(), {2});
    QTest::mouseClick(page->cmdSelPreset()[0], Qt::LeftButton);
    select(page->ListFullPreset(), {0});
    QTest::mouseClick(page->cmdSelPreset()[0], Qt::LeftButton);
    QCOMPARE(texts(page->ListFullPreset()), QStringList{"b"});
    QCOMPARE(texts(page->ListSelPreset()), (QStringList{"C", "A"}));
    QVERIFY(page->ListSelPreset()->item(0)->isSelected());

    // A page switch hides the wizard and keeps the lists.
    w->cmdMain_Click(0);
    w->cmdMain_Click(2);
    QVERIFY(page->Frame33()->isHidden());
    QCOMPARE(texts(page->ListSelPreset()), (QStringList{"C", "A"}));

    QTest::mouseClick(page->cmdDatabase()[1], Qt::LeftButton);
    // ">>" moves what is left, so the export takes all three names.
    QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
    const QString target = rig.data.filePath(QStringLiteral("carry.db"));
    // Queued before Finish, which asks for the export file's path.
    rig.dialogs.chooseFile(target);
    QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
    QCOMPARE(rig.dialogs.fileRequests().constLast().title, QStringLiteral("WJVane Database Export"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(page->Frame33()->isHidden());
    QCOMPARE(w->CurrentPage(), 2);
    QVERIFY(w->isWindowEnabled());
}

void TestShellImportExport::importThroughTheWizard()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    const QString file = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    insertSaved(file, {QStringLiteral("Studio"), QStringLiteral("O'Brien")}, true);
    w->cmdMain_Click(2);
    ImportExportPage *page = w->importExportPage();
    rig.dialogs.chooseFile(file);
    QTest::mouseClick(page->cmdDatabase()[0], Qt::LeftButton);
    QCOMPARE(rig.dialogs.fileRequests().constLast().title, QStringLiteral("WJVane Database Import"));
    // Inserted as Studio, O'Brien, the names are listed sorted: O'Brien, Studio.
    QCOMPARE(texts(page->ListFullPreset()), (QStringList{"O'Brien", "Studio"}));

    // The double-click moves the name and hands the focus to the chosen list.
    QCoreApplication::processEvents();  // the shown wizard laid out
    select(page->ListFullPreset(), {1});
    const QRect where = page->ListFullPreset()->visualItemRect(page->ListFullPreset()->item(1));
    // An item view takes a double-click only after the press that began it.
    QTest::mousePress(page->ListFullPreset()->viewport(), Qt::LeftButton, {}, where.center());
    QTest::mouseDClick(page->ListFullPreset()->viewport(), Qt::LeftButton, {}, where.center());
    QCOMPARE(texts(page->ListSelPreset()), QStringList{"Studio"});
    QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    // After the import, the imported name becomes the current file name.
    QCOMPARE(w->state().CurrentFileName, QStringLiteral("Studio"));
    QVERIFY(page->Frame33()->isHidden());
    QVERIFY(w->isWindowEnabled());
}

QTEST_MAIN(TestShellImportExport)
#include "tst_shell_importexport.moc"
