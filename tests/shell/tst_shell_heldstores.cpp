// What the panel says when another program holds its database beyond the wait: every store and
// every action names what it did not do and why, in a box that opens under the normal pointer;
// at start-up the splash says what the panel waits for.

#include "NetworkTestClient.h"
#include "ShellRig.h"
#include "../storage/FileHolder.h"

#include "data/DataFolder.h"
#include "data/Schema.h"
#include "shell/Application.h"
#include "shell/OnScreenKeyboard.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/ImportExportPage.h"
#include "support/BoxTexts.h"
#include "support/SettingFileRows.h"
#include "ui/BusyPointer.h"
#include "ui/ButtonArray.h"
#include "video/ConverterActions.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// Each row of the first test names one operation and the boxes it must end with. The test does
// every step before the one that needs the database while the file is free. It then holds the file
// for 1500 ms against a 300 ms busy timeout, so the wait always runs out first, and runs that
// step. BoxesSeen records, for each box, whether the busy pointer was up; contentOf reads the file
// through a connection of its own. Together they show that only the expected boxes opened, none
// under the busy pointer, and that the file, the converter and the status line stayed as they
// were. The second test runs the start-up with the file held and records the splash's wait label
// each time the lock wait is shown or ended.
enum class Operation { Delete, ZoomPresetStore, Import, Export, OpenPanelRecall, NetworkRecall, FilePage, SavePanel };

// The texts of the boxes; from the first error box on, each marked when it opened under the
// busy pointer.
struct BoxesSeen {
    // Arms at once, so the first box that opens after construction is recorded.
    explicit BoxesSeen(ScriptedDialogs &dialogs) : dialogs_(dialogs) { arm(); }
    void arm()
    {
        // The callback arms itself again, so busy gets one entry per box opened, in the order the
        // boxes opened, and entry i belongs to the i-th text.
        dialogs_.whileNextBox([this] {
            busy += BusyPointer::isBusy();
            arm();
        });
    }
    QStringList texts() const
    {
        // Boxes before the first one starting with "Error: " are never marked. In the zoom-preset
        // row, the overwrite confirmation may open under the busy pointer without failing the
        // comparison. busy.value(i) gives false for an index busy has no entry for. Example: texts
        // {"You are about…", "Error: …"} with busy {true, true} gives an unmarked first text and a
        // second ending in " [under the busy pointer]", which then differs from the row's expected
        // box.
        QStringList seen = dialogs_.texts();
        bool afterTheWait = false;
        for (int i = 0; i < seen.size(); ++i) {
            afterTheWait = afterTheWait || seen.at(i).startsWith(QLatin1String("Error: "));
            if (afterTheWait && busy.value(i))
                seen[i] += QStringLiteral(" [under the busy pointer]");
        }
        return seen;
    }

private:
    ScriptedDialogs &dialogs_;
    QList<bool> busy;
};

// Runs `sql` on a database file from a connection of its own, as another program would.
void onFile(const QString &path, const std::function<void(QSqlDatabase &)> &work)
{
    // The connection name is built from the file name. removeDatabase runs only after db has left
    // its scope, because Qt warns when a connection is removed while a QSqlDatabase still refers
    // to it.
    const QString name = QStringLiteral("other-") + QFileInfo(path).fileName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        work(db);
    }
    QSqlDatabase::removeDatabase(name);
}

// The names of table saved and preset 3's horizontal zoom, as the file holds them.
QStringList contentOf(const QString &path)
{
    // The result is the saved names in rowid order, then one last entry: "zoom preset 3: "
    // followed by the value, or "-" when Presets has no row with id 3. Comparing it before and
    // after shows that a delete, recall or zoom store changed nothing.
    QStringList content;
    onFile(path, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT Name FROM saved ORDER BY rowid"));
        while (q.next())
            content += q.value(0).toString();
        q.exec(QStringLiteral("SELECT Zoom_x FROM Presets WHERE id = 3"));
        content += QStringLiteral("zoom preset 3: ") + (q.next() ? q.value(0).toString() : QStringLiteral("-"));
    });
    return content;
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestHeldStores : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        // One private session bus serves the whole test case; only the network-recall row connects
        // to it.
        QVERIFY(bus_.start());
    }
    void eachOperationSaysWhatItDidNotDo_data();
    void eachOperationSaysWhatItDidNotDo();
    void splashSaysThePanelWaitsForTheDatabase_data();
    void splashSaysThePanelWaitsForTheDatabase();

private:
    PrivateSessionBus bus_;
};

void TestHeldStores::eachOperationSaysWhatItDidNotDo_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("boxes");
    const QString notRecalled = heldDatabaseBoxText(QStringLiteral("The setting file \"Arena\" was not recalled"));
    QTest::newRow("delete") << Operation::Delete
                            << QStringList{heldDatabaseBoxText(QStringLiteral("The setting file \"Arena\" was not deleted"))};
    // The overwrite confirmation comes first and is answered Ok, so the store reaches the database
    // and then reports the hold.
    QTest::newRow("zoom-preset store") << Operation::ZoomPresetStore
                                       << QStringList{
                                              "You are about to write over this preset! Press OK to write over it.",
                                              heldDatabaseBoxText(QStringLiteral("Zoom preset 3 was not stored"))};
    QTest::newRow("import") << Operation::Import
                            << QStringList{heldDatabaseBoxText(QStringLiteral("1 of 1 setting files were not imported"))};
    QTest::newRow("export") << Operation::Export
                            << QStringList{heldDatabaseBoxText(QStringLiteral("1 of 1 setting files were not exported"))};
    QTest::newRow("Open panel recall") << Operation::OpenPanelRecall << QStringList{notRecalled};
    QTest::newRow("network client's recall") << Operation::NetworkRecall << QStringList{notRecalled};
    const QString notListed = heldDatabaseBoxText(QStringLiteral("The setting files could not be listed"));
    QTest::newRow("File page shown") << Operation::FilePage << QStringList{notListed};
    QTest::newRow("Save panel shown") << Operation::SavePanel << QStringList{notListed};
}

void TestHeldStores::eachOperationSaysWhatItDidNotDo()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    auto w = rig.loadedWindow();
    w->state().ModuleConfig = 31;
    const QString db = databasePath();
    addSettingFile(db, QStringLiteral("Arena"));
    const QStringList before = contentOf(db);
    SharedConnection &connection = w->dataConnection().connection();
    // 300 ms is well under the holder's 1500 ms, so every operation gives up while the file is
    // still held.
    connection.setBusyTimeout(300);
    const QString importFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    ImportExportPage *page = w->importExportPage();
    std::unique_ptr<NetworkTestClient> client;

    // Everything up to the step that needs the file, done while nobody holds it.
    switch (operation) {
    case Operation::Delete:
        w->settingFiles().cmdFile_Click(2);
        w->settingFiles().deletePanel().List203_Click(0);
        QCOMPARE(w->settingFiles().deletePanel().txt203a(), QStringLiteral("Arena"));
        break;
    case Operation::Import:
        addSettingFile(importFile, QStringLiteral("Studio"));
        w->cmdMain_Click(2);
        rig.dialogs.chooseFile(importFile);
        QTest::mouseClick(page->cmdDatabase()[0], Qt::LeftButton);
        QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
        break;
    case Operation::Export:
        w->cmdMain_Click(2);
        QTest::mouseClick(page->cmdDatabase()[1], Qt::LeftButton);
        QTest::mouseClick(page->cmdSelPreset()[1], Qt::LeftButton);
        break;
    case Operation::OpenPanelRecall:
        w->settingFiles().cmdFile_Click(0);
        w->settingFiles().openPanel().List201_Click(0);
        QCOMPARE(w->settingFiles().openPanel().txt201(), QStringLiteral("Arena"));
        break;
    case Operation::NetworkRecall:
        QCOMPARE(w->startNetworkControl(QStringLiteral("JVane"), bus_.connect(QStringLiteral("held-panel"))),
                 JVaneNetwork::Start::Serving);
        client = std::make_unique<NetworkTestClient>(bus_, QStringLiteral("held-client"));
        break;
    case Operation::SavePanel:
        w->cmdMain_Click(1);
        break;
    // These two need no preparation: the held step is their first step.
    case Operation::ZoomPresetStore:
    case Operation::FilePage:
        break;
    }
    // Kept so the test can show the current-file label did not change.
    const QString status = w->Stat(2)->text();
    // Cleared so that only messages sent during the held step would count.
    rig.converter.clearReceived();
    // One Ok answer is queued for each expected box before any of them opens.
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    BoxesSeen seen(rig.dialogs);
    QVERIFY(!BusyPointer::isBusy());

    // Holds the file exclusively for 1500 ms, taken from another connection.
    FileHolder holder(db, 1500);
    QVERIFY(holder.isHolding());
    QDBusMessage reply;
    switch (operation) {
    case Operation::Delete:
        w->settingFiles().deletePanel().cmdDelete_Click();
        break;
    case Operation::ZoomPresetStore:
        w->actions().cmdPreset_Click(18);
        break;
    case Operation::Import:
    case Operation::Export:
        QTest::mouseClick(page->cmdSelPreset()[2], Qt::LeftButton);
        break;
    case Operation::OpenPanelRecall:
        w->settingFiles().openPanel().cmdRecall_Click();
        break;
    case Operation::NetworkRecall:
        // Blocks until the panel answers over the bus, so reply is filled before the checks below.
        reply = client->callAndWait(QStringLiteral("SendPresettoJVane"), {QStringLiteral("Arena")},
                                    QStringLiteral("com.orrerylabs.JVane"));
        break;
    case Operation::FilePage:
        QTest::mouseClick(w->cmdMain(1), Qt::LeftButton);
        break;
    case Operation::SavePanel:
        QTest::mouseClick(w->filePage()->cmdFile(1), Qt::LeftButton);
        break;
    }
    // Read before release: it shows the hold lasted through the whole operation, so the box came
    // from the timeout and not from the file being let go.
    const bool heldThroughout = holder.holdsNow();
    holder.release();
    QVERIFY(heldThroughout);

    // The box that ends the wait, and any after it, opens under the normal pointer.
    QCOMPARE(seen.texts(), boxes);
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w->isWindowEnabled());
    // Nothing changed: the file, the converter, the current file.
    QCOMPARE(contentOf(db), before);
    QCOMPARE(rig.converter.received(), QStringList());
    QCOMPARE(w->Stat(2)->text(), status);
    if (operation == Operation::NetworkRecall) {
        // The network caller also gets the failure, as a D-Bus error that carries the same phrase
        // as the box.
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QVERIFY2(reply.errorMessage().contains(
                     QLatin1String("The setting file \"Arena\" was not recalled: another program holds the database")),
                 qPrintable(reply.errorMessage()));
    }
    if (operation == Operation::Export || operation == Operation::Import)
        QVERIFY(page->Frame33()->isVisible());
    if (operation == Operation::FilePage || operation == Operation::SavePanel) {
        // The page as after an open that found nothing: its panel shown, its list empty.
        const int panel = operation == Operation::FilePage ? 0 : 1;
        QCOMPARE(w->CurrentPage(), 1);
        // Exactly one of the five panels is visible: the one chosen above.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->filePage()->panel(i)->isVisibleTo(w.get()), i == panel);
        const auto *list =
            w->findChild<QListWidget *>(panel == 0 ? QStringLiteral("List201") : QStringLiteral("List202"));
        QVERIFY(list && list->isVisibleTo(w.get()));
        QCOMPARE(list->count(), 0);
        QCOMPARE(w->keyboard()->isVisibleTo(w.get()), panel == 1);
        // A screenshot is taken only when the environment variable is set.
        if (qEnvironmentVariableIsSet("JVANE_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("JVANE_SCREENSHOT_DIR")
                           + QStringLiteral("/file_page_held_database_%1.png").arg(panel));
    }
}

void TestHeldStores::splashSaysThePanelWaitsForTheDatabase_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QStringList>("boxes");
    // Held 300 ms against a 5000 ms wait, the start-up goes on without a box. Held 1500 ms against
    // 300 ms, it reports the locked read once and starts on defaults.
    QTest::newRow("let go within the wait") << 300 << 5000 << QStringList{};
    QTest::newRow("held beyond the wait")
        << 1500 << 300
        << QStringList{"Error: The stored screen state could not be read (database is locked). The panel starts on "
                       "its defaults and leaves the stored state as it is.\rSource:SQLite"};
}

void TestHeldStores::splashSaysThePanelWaitsForTheDatabase()
{
    QFETCH(int, holdMs);
    QFETCH(int, waitMs);
    QFETCH(QStringList, boxes);
    ShellRig rig;
    // The rig's own window is dropped so that the Application builds and wires its own.
    rig.loadedWindow().reset();
    Application app(rig.services(), AppIdentity{}, QStringLiteral("WJVane"), {});
    // What the splash said each time the wait began and ended, and whether it stood on screen.
    QStringList said;
    app.setWiring([&](frmJVaneLux &window) {
        SharedConnection &connection = window.dataConnection().connection();
        connection.setBusyTimeout(waitMs);
        // The existing handler is captured and called first, so the splash has already changed its
        // label when the label is read.
        connection.setLockWaitShown([&, shown = connection.lockWaitShown()](bool waiting) {
            shown(waiting);
            const frmInitial *splash = app.splash();
            // Records "(nothing shown)" when there is no splash, the splash is hidden or its wait
            // label is hidden.
            said += splash && splash->isVisible() && !splash->lblWaitMsg()->isHidden()
                        ? splash->lblWaitMsg()->text()
                        : QStringLiteral("(nothing shown)");
        });
    });
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    BoxesSeen seen(rig.dialogs);

    FileHolder holder(databasePath(), holdMs);
    QVERIFY(holder.isHolding());
    app.Main();
    holder.release();

    // Seconds are rounded up: 5000 ms gives 5, and 300 ms gives 0 + 1 = 1.
    const QString waiting = QStringLiteral(" Another program holds the database.\n Waiting for it, at most %1 s.....")
                                .arg(waitMs / 1000 + (waitMs % 1000 ? 1 : 0));
    // Only the first two entries are checked: the waiting text when the wait begins, and the
    // loading text put back when it ends.
    QCOMPARE(said.mid(0, 2), (QStringList{waiting, QStringLiteral(" Please wait while loading.....")}));
    QCOMPARE(seen.texts(), boxes);
    // The main window opens in both rows, even when the stored state could not be read.
    QVERIFY(app.mainWindow()->isVisible());
}

QTEST_MAIN(TestHeldStores)
#include "tst_shell_heldstores.moc"
