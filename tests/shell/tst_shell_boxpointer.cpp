// The pointer over the window's questions: every box and file dialog that waits for the
// operator's answer stands under the normal pointer, with the window behind it as locked as it
// was and the program's work held back; what goes on after the answer is work again, under the
// busy pointer; once all is done the window is free under the normal pointer.

#include "NetworkTestClient.h"
#include "ShellRig.h"

#include "common/Guarded.h"
#include "data/DataFolder.h"
#include "storage/SettingsRecord.h"
#include "storage/pages/FilePage.h"
#include "storage/pages/ImportExportPage.h"
#include "ui/ButtonArray.h"
#include "support/SettingFileRows.h"
#include "ui/BusyPointer.h"
#include "video/ConverterActions.h"
#include "video/Push.h"
#include "video/VideoFormat.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// One value per data row; each value picks both the set-up and the step that raises the box, in
// the two switches of the test.
enum class Scenario {
    SaveClash,
    SavePasswordMismatch,
    ImportClash,
    ImportPassword,
    ZoomPresetStore,
    SyncLoss,
    ExportError,
    PushTimeOut,
    LineDown,
    ActivateClient,
};

// A setting file protected by `password`, in the database at `path`.
void addProtectedFile(const QString &path, const QString &name, const QString &password)
{
    // The row is made plain first, then marked protected under its own named connection. The inner
    // block ends the QSqlDatabase and query before removeDatabase, since Qt warns about a
    // connection that is still in use. The password goes in as hashPassword makes it.
    addSettingFile(path, name);
    const QString connection = QStringLiteral("protected row");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE saved SET password_protect = 1, Password = ? WHERE Name = ?"));
        q.addBindValue(SettingsRecord::hashPassword(password));
        q.addBindValue(name);
        QVERIFY(q.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

// What the operator sees as each box comes, at the first line the converter gets after it
// (work going on), and at the end.
class Timeline {
public:
    // Two hooks feed seen. Each box appends its first line, the pointer, the window's input state
    // and whether work is under way, and then arms afterBox_. The converter observer appends only
    // the first line sent after a box.
    Timeline(PanelRig &rig, const frmJVaneLux &window) : rig_(rig), window_(window)
    {
        rig.dialogs.whileEachBox([this, folder = QFileInfo(databasePath()).absolutePath()](const QString &shown) {
            // Keeps the text up to the first CR or LF. For example, "Name exists! ...\r\n..."
            // gives "Name exists! ...".
            const QString firstLine = shown.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
            seen +=
                QStringLiteral("\"%1\": %2, %3, %4")
                    .arg(QString(firstLine).replace(folder, QStringLiteral("<data>")), pointer(), input(),
                         WorkDepth::current() > 0 ? QStringLiteral("program at work") : QStringLiteral("program free"));
            afterBox_ = true;
        });
        rig.converter.setObserver([this](const QByteArray &bytes) {
            // Reads the flag and clears it at once, so only the first converter line after each
            // box is noted and later lines are skipped.
            if (!std::exchange(afterBox_, false))
                return;
            seen += QStringLiteral("then %1: %2")
                        .arg(QString::fromLatin1(bytes).section(QLatin1Char('\r'), 0, 0), pointer());
        });
    }
    // The window's unload, which comes later, is not looked at.
    ~Timeline()
    {
        // Both hooks capture this, so they must be removed before the Timeline goes.
        rig_.dialogs.whileEachBox({});
        rig_.converter.setObserver({});
    }
    // Copying is barred because the installed hooks point at this object.
    Timeline(const Timeline &) = delete;
    Timeline &operator=(const Timeline &) = delete;

    // The closing entry holds the pointer and input state only, with no work state.
    void end() { seen += QStringLiteral("end: %1, %2").arg(pointer(), input()); }

    QStringList seen;

private:
    static QString pointer()
    {
        return BusyPointer::isBusy() ? QStringLiteral("busy pointer") : QStringLiteral("normal pointer");
    }
    QString input() const
    {
        // The window's enabled state stands for whether the operator's input is taken.
        return window_.isWindowEnabled() ? QStringLiteral("window takes input")
                                         : QStringLiteral("window refuses input");
    }

    PanelRig &rig_;
    const frmJVaneLux &window_;
    // Set by each box and cleared by the first converter line after it.
    bool afterBox_ = false;
};

void click(QWidget *button)
{
    // The button must be visible and enabled, as the operator would find it. mouseClick then sends
    // a real press and release.
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename T> T *child(const QWidget &window, const char *name)
{
    // Warns with the name on a miss and returns null.
    auto *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

} // namespace

// Needed so that Scenario can be a QTest data column.
Q_DECLARE_METATYPE(Scenario)

class TestBoxPointer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        useFusion();
        // One private bus for the whole run. Only the network row serves on it.
        QVERIFY(bus_.start());
    }
    void questionsStandUnderTheNormalPointer_data();
    void questionsStandUnderTheNormalPointer();

private:
    PrivateSessionBus bus_;
    // Numbers each row's connection, giving every row a distinct name.
    int connections_ = 0;
};

void TestBoxPointer::questionsStandUnderTheNormalPointer_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QStringList>("seen");
    // The state every box but the two raised outside a click must show: normal pointer, locked
    // window, work held.
    const QString refused = QStringLiteral("normal pointer, window refuses input, program at work");
    const QString end = QStringLiteral("end: normal pointer, window takes input");
    // Builds an entry in the same form Timeline writes for a box.
    const auto box = [](const QString &shown, const QString &state) {
        return QStringLiteral("\"%1\": %2").arg(shown, state);
    };

    QTest::newRow("Save onto an existing name: write over? (OK)")
        << Scenario::SaveClash << QStringList{box("Name exists! Press OK to write over.", refused), end};
    QTest::newRow("Save onto a protected file with a wrong password")
        << Scenario::SavePasswordMismatch << QStringList{box("Password does not match!", refused), end};
    QTest::newRow("import: the file dialog, then write over? (OK)")
        << Scenario::ImportClash
        << QStringList{box("WJVane Database Import", refused), box("Name exists! Press OK to write over.", refused),
                       end};
    // The queued answers below are used in this order: the wrong password, Ok on the mismatch,
    // Cancel on the second password box, and Ok on the summary.
    QTest::newRow("import onto a protected file: password box, no match, password box (Cancel)")
        << Scenario::ImportPassword
        << QStringList{box("WJVane Database Import", refused),
                       box("Setting file \"Arena\"", refused),
                       box("Password does not match!", refused),
                       box("Setting file \"Arena\"", refused),
                       box("1 of 1 setting files could not be copied: \"Arena\"", refused),
                       end};
    // The queries that store the preset follow the answer: work again.
    QTest::newRow("zoom-preset store: write over? (OK)")
        << Scenario::ZoomPresetStore
        << QStringList{box("You are about to write over this preset! Press OK to write over it.", refused),
                       "then conv.zoom?: busy pointer", end};
    // The status check holds the operator's input for its end; it never shows the busy pointer.
    QTest::newRow("the sync-loss question (Yes)")
        << Scenario::SyncLoss
        << QStringList{box("Message: Sync loss check input Video code:  0    ", refused),
                       "then in.status?: normal pointer", end};
    QTest::newRow("export: the save dialog, then the path's error box")
        << Scenario::ExportError
        << QStringList{box("WJVane Database Export", refused),
                       box("Error: Path/File access error: <data>/Preset3.db is in use", refused), end};
    // The push goes on after Yes: the command again, under the busy pointer.
    QTest::newRow("Initialize: an unanswered command's time-out box (Yes)")
        << Scenario::PushTimeOut
        << QStringList{box("Communication problem: Check Source video or Power/Remote cables!", refused),
                       "then out.genlock=0;: busy pointer", end};
    // Raised by the broken line itself, outside any work: the box is work while it stands.
    QTest::newRow("the line-down box") << Scenario::LineDown
                                       << QStringList{box("The line to the converter failed: Input/output error",
                                                          "normal pointer, window takes input, program at work"),
                                                      end};
    QTest::newRow("Network Control without a client: Activate ...")
        << Scenario::ActivateClient
        << QStringList{box("Activate the JVane Network Client to control the JVane",
                           "normal pointer, window takes input, program at work"),
                       "then system.config?: busy pointer", end};
}

void TestBoxPointer::questionsStandUnderTheNormalPointer()
{
    QFETCH(Scenario, scenario);
    QFETCH(QStringList, seen);
    ShellRig rig;
    auto w = rig.loadedWindow();
    const QString db = databasePath();
    const QString exchangeFile = rig.data.filePath(QStringLiteral("from elsewhere.db"));
    ImportExportPage *page = w->importExportPage();
    const QString connection = QStringLiteral("box_pointer_%1").arg(++connections_);
    // Cleared before the timeline starts, so the load's boxes do not reach this row's record.
    rig.dialogs.clear();
    Timeline timeline(rig, *w);
    // The command the converter is made to leave unanswered in the time-out row.
    QByteArray silent;

    // Everything up to the step that raises the box.
    switch (scenario) {
    case Scenario::SaveClash:
    case Scenario::SavePasswordMismatch:
        if (scenario == Scenario::SaveClash)
            addSettingFile(db, QStringLiteral("Arena"));
        else
            addProtectedFile(db, QStringLiteral("Arena"), QStringLiteral("right"));
        click(w->cmdMain(1));
        click(w->filePage()->cmdFile(1));
        child<QLineEdit>(*w, "txt202a")->setText(QStringLiteral("Arena"));
        if (scenario == Scenario::SavePasswordMismatch) {
            child<QCheckBox>(*w, "chk202")->setChecked(true);
            // Protection is ticked with a password that differs from the stored "right".
            child<QLineEdit>(*w, "txt202b")->setText(QStringLiteral("wrong"));
        }
        rig.dialogs.answer(Dialogs::Answer::Ok);
        break;
    case Scenario::ImportClash:
    case Scenario::ImportPassword:
        if (scenario == Scenario::ImportClash) {
            addSettingFile(db, QStringLiteral("Arena"));
            rig.dialogs.answer(Dialogs::Answer::Ok);
        } else {
            addProtectedFile(db, QStringLiteral("Arena"), QStringLiteral("right"));
            rig.dialogs.typePassword(QStringLiteral("wrong"));
            rig.dialogs.answer(Dialogs::Answer::Ok);
            rig.dialogs.cancelPassword();
            rig.dialogs.answer(Dialogs::Answer::Ok);
        }
        // The exchange file holds a file of the same name, so the import clashes with the panel's
        // own row.
        addSettingFile(exchangeFile, QStringLiteral("Arena"));
        click(w->cmdMain(2));
        // Queued before the import button, whose file dialog takes it.
        rig.dialogs.chooseFile(exchangeFile);
        click(page->cmdDatabase()[0]);
        click(page->cmdSelPreset()[1]);
        break;
    case Scenario::ExportError:
        addSettingFile(db, QStringLiteral("Arena"));
        click(w->cmdMain(2));
        click(page->cmdDatabase()[1]);
        click(page->cmdSelPreset()[1]);
        // The panel's own database, which is open: refused before anything is written.
        rig.dialogs.chooseFile(db);
        rig.dialogs.answer(Dialogs::Answer::Ok);
        break;
    case Scenario::SyncLoss:
        rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("0"));
        rig.dialogs.answer(Dialogs::Answer::Yes);
        // The input is back by the time the operator answers.
        rig.dialogs.whileNextBox([&] { rig.converter.setValue(QStringLiteral("in.status"), QStringLiteral("3")); });
        break;
    case Scenario::PushTimeOut:
        silent = "out.genlock=0;";
        // An empty answer leaves the command unanswered, so the push times out. During the box the
        // answer is set again, so the repeat after Yes is answered.
        rig.converter.setAnswer(QString::fromLatin1(silent), QString());
        rig.dialogs.answer(Dialogs::Answer::Yes);
        rig.dialogs.whileNextBox([&] { rig.converter.setAnswer(QString::fromLatin1(silent), QStringLiteral("200")); });
        break;
    case Scenario::ActivateClient:
        // The panel serves on the bus with no client attached, which makes Network Control ask for
        // one.
        QCOMPARE(w->startNetworkControl(QStringLiteral("WJVane"), bus_.connect(connection)),
                 JVaneNetwork::Start::Serving);
        w->showCommSetup();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        break;
    case Scenario::ZoomPresetStore:
    case Scenario::LineDown:
        rig.dialogs.answer(Dialogs::Answer::Ok);
        break;
    }
    // The pointer must be normal before the trigger, so any busy entry in the record comes from
    // the step itself.
    rig.converter.clearReceived();
    QVERIFY(!BusyPointer::isBusy());

    switch (scenario) {
    case Scenario::SaveClash:
    case Scenario::SavePasswordMismatch:
        click(child<QPushButton>(*w, "cmdSave"));
        break;
    case Scenario::ImportClash:
    case Scenario::ImportPassword:
    case Scenario::ExportError:
        click(page->cmdSelPreset()[2]);
        break;
    case Scenario::ZoomPresetStore:
        // Called directly with index 18, which raises the write-over question.
        w->actions().cmdPreset_Click(18);
        break;
    case Scenario::SyncLoss:
        // Enough virtual time for the status check to run and find the input missing.
        rig.clock.advance(4.5);
        break;
    case Scenario::PushTimeOut:
        w->video().push().cmdInitialize_Click();
        break;
    case Scenario::LineDown:
        // The error text given here appears in the box.
        rig.port.hangUp(QStringLiteral("Input/output error"));
        rig.clock.advance(0.1);
        break;
    case Scenario::ActivateClient:
        click(child<QPushButton>(*w, "cmdControl_2"));
        break;
    }
    // A little more virtual time lets the work queued after the answer finish before the end entry
    // is written.
    rig.clock.advance(0.1);
    timeline.end();

    QCOMPARE(timeline.seen, seen);
    // Every queued answer must have been used, so no expected box was skipped.
    QCOMPARE(rig.dialogs.pendingAnswers(), 0);
    // The window serving on this row's connection goes first, before the connection is dropped.
    if (scenario == Scenario::ActivateClient)
        w.reset();
    QDBusConnection::disconnectFromBus(connection);
}

QTEST_MAIN(TestBoxPointer)
#include "tst_shell_boxpointer.moc"
