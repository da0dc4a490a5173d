/*
 * Qt Test cases that drive the panel window through ShellRig's fakes and check how failures
 * surface: how many message boxes show and with what text, title and buttons, whether the program
 * ends by throwing TerminateRequested, which lines reach the fake converter, and whether the
 * window is left enabled with no busy pointer. Each test builds its own ShellRig and queues one
 * dialog answer per expected box before the action that shows it. oneCauseOneBox is table-driven:
 * each Cause picks a set-up before the window loads and a trigger after it. The clock is then
 * advanced so that a box queued behind the cause would show.
 */
#include "ShellRig.h"

#include "ui/BusyPointer.h"
#include "shell/ErrorBox.h"
#include "shell/TerminalPage.h"
#include "storage/ExchangeFiles.h"
#include "storage/ImportExportWizard.h"
#include "storage/pages/FilePage.h"
#include "video/ConverterActions.h"
#include "video/ReadBack.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// What goes wrong, once, in the one-box table.
enum class Cause {
    // Each value names one row of oneCauseOneBox_data. The first four make the fake port hang up
    // when the converter receives a chosen command. The others arrange a refused port, an
    // unreadable database file or a garbled reply.
    LineDropsDuringMatteClick,
    LineDropsWhileMatteStepHeld,
    LineDropsDuringTerminalSend,
    LineDropsDuringZoomPresetStore,
    PortDeviceWillNotOpen,
    NotADatabase,
    GarbledZoomPresetAnswer,
    GarbledReadBackAnswer,
};

// Expected box when the line drops. Its reason part is what the rows expect from the fake port's
// hangUp called without a message, and "\r\n" separates the failure from the advice.
const QString LineFailedBox = QStringLiteral("The line to the converter failed: peer hung up\r\nThe port is "
                                             "closed. Choose a port on the Tools page to connect again.");
// Confirmation shown before a zoom preset is written. The rows that store answer it Ok, so the
// store goes on to the converter.
const QString StoreQuestion = QStringLiteral("You are about to write over this preset! Press OK to write over it.");
// A click on the Mattes page's "++" of the bottom edge, as the fresh mirror has it.
const QString MatteStep = QStringLiteral("Do/{out.h=476;out.ym=0;}!");
// The one box of a garbled answer is the asker's, saying what the answer cost.
const QString GarbledStoreBox = QStringLiteral(
    "Zoom preset 1 was not stored: the converter answered \"conv.vscale?\" with \"x7!garbage\", which is no reply.");
// Expected box when the read-back meets the garbled answer: the value the panel already held is
// kept.
const QString GarbledReadBackBox = QStringLiteral(
    "The converter answered \"in.aspect?\" with \"x7!garbage\", which is no reply: the panel's 1.33333 is kept.");

} // namespace

// Registers Cause with Qt's meta-type system so that addColumn<Cause> and QFETCH can carry it
// through the data table.
Q_DECLARE_METATYPE(Cause)

class TestErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void errorBox_data();
    void errorBox();
    void databaseThatCannotBeOpened();
    void missingInitialRow();
    void loadErrorSkipsTheRestOfTheLoad();
    void escClosesWithoutStoringOrSending();
    void errorInExitStillEnds();
    void brokenLineIsReportedOnce();
    void oneCauseOneBox_data();
    void oneCauseOneBox();
    void unwritableLogIsReportedOnceAfterTheError();
};

void TestErrors::errorBox_data()
{
    // These columns build the AppError given to HandleError and say whether that error must end
    // the program.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("ends");
    QTest::newRow("run-time error") << 5 << "Invalid procedure call or argument" << "frmJVaneLux" << false;
    QTest::newRow("port missing") << 8002 << "Invalid port number" << "MSComm" << false;
    // Only this row, with the code errc::EFail, is expected to end the program.
    QTest::newRow("E_FAIL") << int(errc::EFail) << "Unspecified error" << "clsGlobalDAL.GetRecordset" << true;
    // An empty source still gives the "Source:" label, so the expected text ends in "Source:" with
    // nothing after it.
    QTest::newRow("no source") << 13 << "Type mismatch" << "" << false;
}

void TestErrors::errorBox()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, source);
    QFETCH(bool, ends);
    ShellRig rig;
    // The startup name "MVane" gives the expected title "MVANE", unlike the "WJVANE" of the
    // default startup state.
    auto w = rig.loadedWindow(ShellRig::startupState(QStringLiteral("MVane"), 2));
    // The window is disabled first so that the rows which go on can show HandleError enabling it
    // again.
    w->setWindowEnabled(false);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    bool ended = false;
    // HandleError ends the program by throwing TerminateRequested, which carries
    // ErrorBox::FailExitCode. Rows that go on return normally.
    try {
        w->HandleError(AppError(number, description, source));
    } catch (const TerminateRequested &end) {
        ended = true;
        QCOMPARE(end.exitCode, ErrorBox::FailExitCode);
    }
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().constFirst();
    // For the "run-time error" row this is "Error: Invalid procedure call or
    // argument\rSource:frmJVaneLux": the description and source are joined by a bare '\r'.
    QCOMPARE(box.text, QStringLiteral("Error: ") + description + QLatin1Char('\r') + QStringLiteral("Source:") + source);
    QCOMPARE(box.title, QStringLiteral("MVANE"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    QCOMPARE(ended, ends);
    // The terminator's call count must agree with the exception: one call when the program ends,
    // none otherwise.
    QCOMPARE(rig.terminator.calls, ends ? 1 : 0);
    if (!ends) {
        QVERIFY(w->isWindowEnabled());
        QVERIFY(!BusyPointer::isBusy());
    }
}

void TestErrors::databaseThatCannotBeOpened()
{
    ShellRig rig;
    // A folder where the database file should be: it cannot be opened.
    QVERIFY(QDir(rig.data.path()).mkdir(QStringLiteral("Preset3.db")));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    bool pushed = false;
    // The window is built by hand, not with loadedWindow, so its push step can be replaced before
    // Form_Load runs.
    frmJVaneLux w(rig.services(), ShellRig::startupState());
    // pushed records that the load still reached its push step after the database error.
    w.loadSteps().push = [&] { pushed = true; };
    w.Form_Load();
    w.show();
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().constFirst().text.startsWith(QLatin1String("Error: ")));
    QCOMPARE(rig.dialogs.boxes().constFirst().title, QStringLiteral("WJVANE"));
    // The panel runs on with the mirror's defaults.
    QVERIFY(pushed);
    QCOMPARE(w.state().mirror, SettingsMirror{});
    QCOMPARE(w.CurrentPage(), 0);
    QVERIFY(w.pic(0)->isVisible());
    QVERIFY(w.isWindowEnabled());
    // Exit: the screen state that could not be read is not stored (said once, at the start);
    // the program ends.
    QVERIFY_THROWS_EXCEPTION(TerminateRequested, w.cmdMain_Click(frmJVaneLux::ExitPage));
    // Exit adds no second box for the state it could not read. missingInitialRow, by contrast,
    // expects Exit to report again.
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.terminator.calls, 1);
}

void TestErrors::missingInitialRow()
{
    ShellRig rig;
    PanelState initial = ShellRig::startupState();
    // DeviceModel 9 matches no row, so reading the screen state reports a missing current record.
    initial.DeviceModel = 9;  // no row has this ID
    initial.mirror.InFormat = QStringLiteral("12");
    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow(initial);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().constFirst().text.contains(QLatin1String("requires a current record")));
    // The input standard given at start survives the failed read.
    QCOMPARE(w->state().mirror.InFormat, QStringLiteral("12"));
    QVERIFY(w->pic(0)->isVisible());
    QVERIFY(w->isWindowEnabled());
    // A second Ok is queued because Exit meets the same missing row and shows the box again before
    // ending.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    QVERIFY_THROWS_EXCEPTION(TerminateRequested, w->cmdMain_Click(frmJVaneLux::ExitPage));
    QCOMPARE(rig.dialogs.boxes().size(), 2);
    QVERIFY(rig.dialogs.boxes().at(1).text.contains(QLatin1String("requires a current record")));
}

void TestErrors::loadErrorSkipsTheRestOfTheLoad()
{
    ShellRig rig;
    frmJVaneLux w(rig.services(), ShellRig::startupState());
    bool pushed = false;
    // The port-opening step throws AppError 52, so Form_Load's error handling takes over before
    // the push.
    w.loadSteps().openPort = [] { throw AppError(52, QStringLiteral("Bad file name or number"), QStringLiteral("Load")); };
    w.loadSteps().push = [&] { pushed = true; };
    rig.dialogs.answer(Dialogs::Answer::Ok);
    // The busy pointer is set beforehand so the test can see the error path clear it.
    BusyPointer::set(true);
    w.Form_Load();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Error: Bad file name or number\rSource:Load"});
    QVERIFY(!pushed);
    // RestoreStatusColor is expected to stay 0 because the load steps after the failing one are
    // skipped.
    QCOMPARE(w.state().RestoreStatusColor, 0);
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w.isWindowEnabled());
}

void TestErrors::escClosesWithoutStoringOrSending()
{
    ShellRig rig;
    // The port is marked open, so any write would be recorded in writes().
    rig.port.setPortOpen(true);
    auto w = rig.loadedWindow();
    int timersStopped = 0;
    // The added unload step counts how often unloading runs; Escape must run it exactly once.
    w->addUnloadStep([&] { ++timersStopped; });
    bool stored = false;
    ExitSequence::Steps steps;
    steps.saveScreen = [&] { stored = true; };
    w->setExitSteps(steps);
    // Page 5 is the terminal page, whose txt1 field receives the Escape key.
    w->cmdMain_Click(5);
    QTest::keyClick(w->terminal()->txt1(), Qt::Key_Escape);
    // Escape hides the window but skips the exit sequence: no saveScreen, no port write and no
    // terminator call.
    QVERIFY(!w->isVisible());
    QCOMPARE(timersStopped, 1);
    QVERIFY(!stored);
    QVERIFY(rig.port.writes().isEmpty());
    QCOMPARE(rig.terminator.calls, 0);
}

void TestErrors::errorInExitStillEnds()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    ExitSequence::Steps steps;
    QStringList order;
    steps.saveScreen = [&] { order += "save"; };
    // The query step records the command it was given and then throws. This lets the test see that
    // the screen was saved before the version query was tried.
    steps.queryValue = [&](const QString &command) -> std::optional<QString> {
        order += command;
        throw AppError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("Exit"));
    };
    w->setExitSteps(steps);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    try {
        w->cmdMain_Click(frmJVaneLux::ExitPage);
        QFAIL("Exit returned");
    } catch (const TerminateRequested &end) {
        // An error inside exit still ends the program, and with exit code 0 rather than a failure
        // code.
        QCOMPARE(end.exitCode, 0);
    }
    QCOMPARE(order, (QStringList{"save", "version.ver?"}));
    QCOMPARE(rig.dialogs.texts(),
             QStringList{"Error: Object variable or With block variable not set\rSource:Exit"});
}

void TestErrors::brokenLineIsReportedOnce()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    // Boxes from the load are dropped so that only the hang-up's box is counted.
    rig.dialogs.clear();
    QVERIFY(rig.port.portOpen());

    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.port.hangUp(QStringLiteral("Input/output error"));
    // Twelve seconds over three status periods makes each period four seconds. Once the port has
    // closed, none of those periods may raise a further box.
    rig.clock.advance(12.0); // three status periods: the closed port stays quiet
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().constFirst();
    // The communication box has its own title, distinct from the plain error box's.
    QCOMPARE(box.title, QStringLiteral("WJVANE Communication problem!"));
    QVERIFY(box.text.startsWith(QLatin1String("The line to the converter failed: Input/output error\r\n")));
    QVERIFY(!rig.port.portOpen());
    QVERIFY(w->isWindowEnabled());
}

void TestErrors::oneCauseOneBox_data()
{
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QStringList>("boxes");
    // What the converter received after the window had loaded, its status checks aside.
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("line drops during a matte click")
        << Cause::LineDropsDuringMatteClick << QStringList{LineFailedBox} << QStringList{MatteStep};
    // Holding the step sends it a second time, with the edge moved one step further. The hang-up
    // comes on that second "out.h=" and nothing follows it.
    QTest::newRow("line drops while a matte step is held")
        << Cause::LineDropsWhileMatteStepHeld << QStringList{LineFailedBox}
        << QStringList{MatteStep, "Do/{out.h=466;out.ym=0;}!"};
    QTest::newRow("line drops during a terminal send")
        << Cause::LineDropsDuringTerminalSend << QStringList{LineFailedBox} << QStringList{"in.format?"};
    // The store asks its question first and then queries the converter. The line drops at "in.x?",
    // the third query.
    QTest::newRow("line drops during a zoom-preset store")
        << Cause::LineDropsDuringZoomPresetStore << QStringList{StoreQuestion, LineFailedBox}
        << QStringList{"conv.zoom?", "conv.vscale?", "in.x?"};
    // With the port refused, nothing at all reaches the converter after load.
    QTest::newRow("port device exists but will not open")
        << Cause::PortDeviceWillNotOpen << QStringList{"Error: Port already open\rSource:MSComm"} << QStringList{};
    // The panel runs on with the mirror's defaults.
    QTest::newRow("settings database is not a database")
        << Cause::NotADatabase
        << QStringList{"Error: The stored screen state could not be read (file is not a database). The panel starts "
                       "on its defaults and leaves the stored state as it is.\rSource:SQLite"}
        << QStringList{MatteStep};
    // The store stops at the garbled reply to "conv.vscale?", so "in.x?" is never sent.
    QTest::newRow("garbled answer to a zoom-preset store")
        << Cause::GarbledZoomPresetAnswer << QStringList{StoreQuestion, GarbledStoreBox}
        << QStringList{"conv.zoom?", "conv.vscale?"};
    // Every read-back query is expected. The test compares only this prefix, because the read-back
    // goes on to push what it read.
    QTest::newRow("garbled answer to the read-back")
        << Cause::GarbledReadBackAnswer << QStringList{GarbledReadBackBox} << ReadBack::queries();
}

// Whatever goes wrong is told in one box: nothing that follows from the same cause brings a
// second one, and nothing further goes to the converter.
void TestErrors::oneCauseOneBox()
{
    QFETCH(Cause, cause);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, sent);
    ShellRig rig;
    // One Ok is queued per expected box, so any extra box would find no answer waiting.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    // hangUpOn installs an observer that counts converter inputs containing `command` and hangs up
    // the port on the count-th one. seen lives in the mutable lambda: with count 2, the first
    // "out.h=" only sets seen to 1 and the second hangs up.
    const auto hangUpOn = [&rig](const QByteArray &command, int count = 1) {
        rig.converter.setObserver([&rig, command, count, seen = 0](const QByteArray &bytes) mutable {
            if (bytes.contains(command) && ++seen == count)
                rig.port.hangUp();
        });
    };
    // Set before loading so that the window's load meets the refused port.
    if (cause == Cause::PortDeviceWillNotOpen)
        rig.port.setRefusedPorts({1});
    if (cause == Cause::NotADatabase) {
        // 4096 bytes of 'x' are written where the database belongs: a file that exists but is not
        // a SQLite database.
        QFile garbage(QDir(rig.data.path()).filePath(QStringLiteral("Preset3.db")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    auto w = rig.loadedWindow();
    // Page 14 is the Mattes page, and "MatB_2" is the step button the matte rows press.
    w->cmdMain_Click(14);
    auto *matteStep = w->pic(14)->findChild<QPushButton *>(QStringLiteral("MatB_2"));
    QVERIFY(matteStep);

    switch (cause) {
    case Cause::LineDropsDuringMatteClick:
        hangUpOn("out.h=");
        QTest::mouseClick(matteStep, Qt::LeftButton);
        break;
    case Cause::LineDropsWhileMatteStepHeld:
        hangUpOn("out.h=", 2);
        // Press, wait one second, release: holding the button repeats the step, which gives the
        // second "out.h=" line.
        QTest::mousePress(matteStep, Qt::LeftButton);
        rig.clock.advance(1.0);
        QTest::mouseRelease(matteStep, Qt::LeftButton);
        break;
    case Cause::LineDropsDuringTerminalSend:
        hangUpOn("in.format?");
        w->cmdMain_Click(5);
        QTest::keyClicks(w->terminal()->txt1(), QStringLiteral("in.format?"));
        QTest::keyClick(w->terminal()->txt1(), Qt::Key_Return);
        // The reply field stays empty because the line dropped before any answer came.
        QVERIFY(w->terminal()->txt3()->text().isEmpty());
        break;
    case Cause::LineDropsDuringZoomPresetStore:
        hangUpOn("in.x?");
        w->actions().cmdPreset_Click(16);
        break;
    case Cause::GarbledZoomPresetAnswer:
        rig.converter.setAnswer(QStringLiteral("conv.vscale?"), QStringLiteral("x7!garbage"));
        w->actions().cmdPreset_Click(16);
        break;
    case Cause::GarbledReadBackAnswer:
        rig.converter.setAnswer(QStringLiteral("in.aspect?"), QStringLiteral("x7!garbage"));
        w->actions().readBack().cmdReadRemote_Click();
        break;
    case Cause::PortDeviceWillNotOpen:
    case Cause::NotADatabase:
        // Told while the window loaded; every road that would meet the cause again.
        QTest::mouseClick(matteStep, Qt::LeftButton);
        // The three file panels and the database wizard would reach the port or the database
        // again; none of them may add a box.
        for (int panel : {0, 1, 2})
            w->filePage()->cmdFile_Click(panel);
        w->exchangeFiles().wizard().cmdDatabase_Click(1);
        break;
    }
    // Status checks come and go; a box queued behind the cause would show by now.
    rig.clock.advance(9.0);

    QCOMPARE(rig.dialogs.texts(), boxes);
    QStringList received = rig.converter.received();
    // Status checks run on the clock throughout the test, so they are removed before comparing.
    received.removeAll(QStringLiteral("in.status?"));
    if (cause == Cause::GarbledReadBackAnswer) {
        // The read-back asks every question past the answer it has told of, then pushes
        // what it read, down to the genlock.
        QVERIFY2(received.size() > sent.size() && received.constLast().startsWith(QLatin1String("out.genlock=")),
                 qPrintable(received.join(QLatin1Char('\n'))));
        // Only the first sent.size() lines are compared. The rest are the read-back's further
        // questions and its push.
        received = received.mid(0, sent.size());
    }
    QCOMPARE(received, sent);
    QVERIFY(w->isWindowEnabled());
    QVERIFY(!BusyPointer::isBusy());
}

void TestErrors::unwritableLogIsReportedOnceAfterTheError()
{
    ShellRig rig;
    // Neither the database nor the log can be opened.
    QVERIFY(QDir(rig.data.path()).mkdir(QStringLiteral("Preset3.db")));
    // A folder named like the log file keeps the log from opening, just as the database folder
    // does for the database.
    QVERIFY(QDir(rig.data.path()).mkdir(QStringLiteral("LogFile.txt")));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    frmJVaneLux w(rig.services(), ShellRig::startupState());
    w.loadSteps().push = [] {};
    w.Form_Load();
    w.show();
    // A tenth of a second lets a box queued after the load show.
    rig.clock.advance(0.1);
    const QStringList texts = rig.dialogs.texts();
    QCOMPARE(texts.size(), 2);
    // The database error comes first and says nothing of the log. The log's failure follows in a
    // box of its own.
    QVERIFY2(!texts.at(0).contains(QLatin1String("Could Not Open Log File")), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(1).startsWith(QLatin1String("Error: Could Not Open Log File")), qPrintable(texts.at(1)));
    QVERIFY(w.isWindowEnabled());
}

QTEST_MAIN(TestErrors)
#include "tst_shell_errors.moc"
