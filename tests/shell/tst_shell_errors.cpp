#include "ShellRig.h"

#include "ui/BusyPointer.h"
#include "shell/ErrorBox.h"
#include "shell/TerminalPage.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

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
    void unwritableLogIsReportedOnceAfterTheError();
};

void TestErrors::errorBox_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("ends");
    QTest::newRow("run-time error") << 5 << "Invalid procedure call or argument" << "frmJVaneLux" << false;
    QTest::newRow("port missing") << 8002 << "Invalid port number" << "MSComm" << false;
    QTest::newRow("E_FAIL") << int(errc::EFail) << "Unspecified error" << "clsGlobalDAL.GetRecordset" << true;
    QTest::newRow("no source") << 13 << "Type mismatch" << "" << false;
}

void TestErrors::errorBox()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, source);
    QFETCH(bool, ends);
    ShellRig rig;
    auto w = rig.loadedWindow(ShellRig::startupState(QStringLiteral("MVane"), 2));
    w->setWindowEnabled(false);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    bool ended = false;
    try {
        w->HandleError(AppError(number, description, source));
    } catch (const TerminateRequested &end) {
        ended = true;
        QCOMPARE(end.exitCode, ErrorBox::FailExitCode);
    }
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().constFirst();
    QCOMPARE(box.text, QStringLiteral("Error: ") + description + QLatin1Char('\r') + QStringLiteral("Source:") + source);
    QCOMPARE(box.title, QStringLiteral("MVANE"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    QCOMPARE(ended, ends);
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
    frmJVaneLux w(rig.services(), ShellRig::startupState());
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
    // Exit: the screen state cannot be stored (reported), the program still ends.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    QVERIFY_THROWS_EXCEPTION(TerminateRequested, w.cmdMain_Click(frmJVaneLux::ExitPage));
    QCOMPARE(rig.dialogs.boxes().size(), 2);
    QCOMPARE(rig.terminator.calls, 1);
}

void TestErrors::missingInitialRow()
{
    ShellRig rig;
    PanelState initial = ShellRig::startupState();
    initial.DeviceModel = 9;  // no row has this ID
    initial.mirror.InFormat = QStringLiteral("12");
    rig.dialogs.answer(Dialogs::Answer::Ok);
    auto w = rig.loadedWindow(initial);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().constFirst().text.contains(QLatin1String("requires a current record")));
    QCOMPARE(w->state().mirror.InFormat, QStringLiteral("12"));
    QVERIFY(w->pic(0)->isVisible());
    QVERIFY(w->isWindowEnabled());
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
    w.loadSteps().openPort = [] { throw AppError(52, QStringLiteral("Bad file name or number"), QStringLiteral("Load")); };
    w.loadSteps().push = [&] { pushed = true; };
    rig.dialogs.answer(Dialogs::Answer::Ok);
    BusyPointer::set(true);
    w.Form_Load();
    QCOMPARE(rig.dialogs.texts(), QStringList{"Error: Bad file name or number\rSource:Load"});
    QVERIFY(!pushed);
    QCOMPARE(w.state().RestoreStatusColor, 0);
    QVERIFY(!BusyPointer::isBusy());
    QVERIFY(w.isWindowEnabled());
}

void TestErrors::escClosesWithoutStoringOrSending()
{
    ShellRig rig;
    rig.port.setPortOpen(true);
    auto w = rig.loadedWindow();
    int timersStopped = 0;
    w->addUnloadStep([&] { ++timersStopped; });
    bool stored = false;
    ExitSequence::Steps steps;
    steps.saveScreen = [&] { stored = true; };
    w->setExitSteps(steps);
    w->cmdMain_Click(5);
    QTest::keyClick(w->terminal()->txt1(), Qt::Key_Escape);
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
    rig.dialogs.clear();
    QVERIFY(rig.port.portOpen());

    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.port.hangUp(QStringLiteral("Input/output error"));
    rig.clock.advance(12.0); // three status periods: the closed port stays quiet
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const Dialogs::Box box = rig.dialogs.boxes().constFirst();
    QCOMPARE(box.title, QStringLiteral("WJVANE Communication problem!"));
    QVERIFY(box.text.startsWith(QLatin1String("The line to the converter failed: Input/output error\r\n")));
    QVERIFY(!rig.port.portOpen());
    QVERIFY(w->isWindowEnabled());
}

void TestErrors::unwritableLogIsReportedOnceAfterTheError()
{
    ShellRig rig;
    // Neither the database nor the log can be opened.
    QVERIFY(QDir(rig.data.path()).mkdir(QStringLiteral("Preset3.db")));
    QVERIFY(QDir(rig.data.path()).mkdir(QStringLiteral("LogFile.txt")));
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.dialogs.answer(Dialogs::Answer::Ok);
    frmJVaneLux w(rig.services(), ShellRig::startupState());
    w.loadSteps().push = [] {};
    w.Form_Load();
    w.show();
    rig.clock.advance(0.1);
    const QStringList texts = rig.dialogs.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(!texts.at(0).contains(QLatin1String("Could Not Open Log File")), qPrintable(texts.at(0)));
    QVERIFY2(texts.at(1).startsWith(QLatin1String("Error: Could Not Open Log File")), qPrintable(texts.at(1)));
    QVERIFY(w.isWindowEnabled());
}

QTEST_MAIN(TestErrors)
#include "tst_shell_errors.moc"
