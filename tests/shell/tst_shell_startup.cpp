/*
 * Checks the shell's start-up in three layers: pure functions that read the model from the
 * executable name and the windowed switch from the arguments, the version, comments and
 * service-code texts, and whole starts through Application::Main. The whole-start tests build a
 * ShellRig with a virtual clock and a simulated converter, run Main, then find widgets by object
 * name and compare what they show. The rig's clock is advanced by hand, so the splash timings are
 * checked exactly and without real waiting. The last test also reads the lines the converter
 * received to see what a first start pushes.
 */
#include "ShellRig.h"

#include "shell/Application.h"
#include "shell/StartupOptions.h"
#include "shell/frmInitial.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useFusion(); }
    void modelFromExecutableName_data();
    void modelFromExecutableName();
    void windowedSwitch_data();
    void windowedSwitch();
    void versionTexts();
    void serviceCodeSetting();
    void splashBlinksEvery700ms();
    void splashShowsFirstForOneSecond_data();
    void splashShowsFirstForOneSecond();
    void brandingOfTheMainWindow_data();
    void brandingOfTheMainWindow();
    void firstStartPushesStandardsThePagesOffer_data();
    void firstStartPushesStandardsThePagesOffer();
};

// The rows pin down the name rule as the shell applies it: letters in any case, an optional
// leading W, an optional blank or underscore, any directory and an extension. Anything else gives
// model 0, such as "Kiv 2" with a blank, or "wjvane.v2.exe", where a second dot is left in the
// name.
void TestStartup::modelFromExecutableName_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<int>("model");
    const struct {
        const char *path;
        int model;
    } rows[] = {
        {"J Vane", 1},  {"jvane", 1},  {"J_Vane.exe", 1}, {"wj vane.EXE", 1}, {"WJVane", 1},
        {"/opt/panel/Wj_vane", 1},     {"M VANE.exe", 2}, {"./mvane", 2},     {"m_Vane", 2},
        {"WM Vane", 2}, {"wmvane.exe", 2}, {"WM_VANE", 2}, {"Kiv2", 3},        {"kiv_2.exe", 3},
        {"/usr/bin/WKiv2", 3},         {"wkiv_2", 3},     {"Kiv 2", 0},        {"WKiv 2.exe", 0},
        {"JVane2", 0},  {"convsim", 0}, {"", 0},          {"wjvane.v2.exe", 0}, {"wjvane.sh", 1},
    };
    for (const auto &r : rows)
        QTest::newRow(r.path[0] ? r.path : "(empty)") << QString::fromLatin1(r.path) << r.model;
}

void TestStartup::modelFromExecutableName()
{
    QFETCH(QString, argv0);
    QFETCH(int, model);
    // executableName runs first, so directories and extensions are gone before deviceModelFromName
    // sees the name.
    QCOMPARE(deviceModelFromName(executableName(argv0)), model);
}

void TestStartup::windowedSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("windowed");
    // Only a lowercase w counts, bare or after "-" or "/", and only as a whole blank-separated
    // token. It is found inside one argument too ("a -w"), but "-wide" and "-W" give 0.
    QTest::newRow("empty command line") << QStringList{} << 0;
    QTest::newRow("-w") << QStringList{"-w"} << 1;
    QTest::newRow("-W alone: case counts") << QStringList{"-W"} << 0;
    QTest::newRow("/w as second token") << QStringList{"x", "/w"} << 1;
    QTest::newRow("bare w") << QStringList{"w"} << 1;
    QTest::newRow("/W") << QStringList{"/W"} << 0;
    QTest::newRow("part of a token") << QStringList{"-wide"} << 0;
    QTest::newRow("inside one argument") << QStringList{"a -w"} << 1;
    QTest::newRow("after two blanks") << QStringList{" ", "-w"} << 1;
}

void TestStartup::windowedSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, windowed);
    QCOMPARE(windowedSwitchFrom(arguments), windowed);
}

void TestStartup::versionTexts()
{
    QCOMPARE(versionText(), QStringLiteral("%1.%2.%3").arg(JVANE_VERSION_MAJOR).arg(JVANE_VERSION_MINOR)
                                .arg(JVANE_VERSION_PATCH));
    // commentsText puts five blanks before its argument; the main window's CommentsText is checked
    // against the same rule below.
    QCOMPARE(commentsText(QStringLiteral("abc")), QStringLiteral("     abc"));
}

void TestStartup::serviceCodeSetting()
{
    // The variable is cleared first so the built-in default shows, and cleared again at the end so
    // later tests start from that default.
    qunsetenv("JVANE_SERVICE_CODE");
    QCOMPARE(defaultServiceCode(), QStringLiteral("47305816"));
    qputenv("JVANE_SERVICE_CODE", "12345678");
    QCOMPARE(defaultServiceCode(), QStringLiteral("12345678"));
    qunsetenv("JVANE_SERVICE_CODE");
}

void TestStartup::splashBlinksEvery700ms()
{
    VirtualClock clock;
    frmInitial splash(clock);
    splash.show();
    QVERIFY(!splash.lblWaitMsg()->isHidden());
    QCOMPARE(splash.lblWaitMsg()->text(), QStringLiteral(" Please wait while loading....."));
    // The label is still shown at 0.69 s and hidden at 0.71 s, then shown again 0.7 s later: each
    // phase of the blink lasts 0.7 s.
    clock.advance(0.69);
    QVERIFY(!splash.lblWaitMsg()->isHidden());
    clock.advance(0.02);
    QVERIFY(splash.lblWaitMsg()->isHidden());
    clock.advance(0.7);
    QVERIFY(!splash.lblWaitMsg()->isHidden());
}

void TestStartup::splashShowsFirstForOneSecond_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("bordered");
    // Only a known model gets the picture, and only a lowercase -w gives the splash a border; "-W"
    // in the last row leaves it frameless.
    QTest::newRow("WJVane") << "/opt/jv/WJVane" << QStringList{} << "J Vane Control Software" << true << false;
    QTest::newRow("MVane, windowed") << "/opt/jv/MVane" << QStringList{"-w"} << "M Vane Control Software" << true
                                     << true;
    QTest::newRow("Kiv2") << "Kiv2" << QStringList{} << "Kiv2 Control Software" << true << false;
    QTest::newRow("other name") << "panel" << QStringList{"-W"} << "J Vane Control Software" << false << false;
}

void TestStartup::splashShowsFirstForOneSecond()
{
    QFETCH(QString, argv0);
    QFETCH(QStringList, arguments);
    QFETCH(QString, product);
    QFETCH(bool, picture);
    QFETCH(bool, bordered);

    ShellRig rig;
    rig.rgbSourceOnInput();
    AppIdentity identity;
    identity.applicationTitle = QStringLiteral("WJVane");
    identity.versionComments = QStringLiteral("comments");
    Application app(rig.services(), identity, argv0, arguments);

    double shownAt = -1;
    double loadAt = -1;
    // Runs as the splash appears: it records the virtual time and checks the splash's texts,
    // picture, frame and icon at that moment.
    app.setSplashShown([&](frmInitial &splash) {
        shownAt = rig.clock.now();
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.windowTitle(), QStringLiteral("  J Vane"));
        QCOMPARE(splash.label(0)->text(), QStringLiteral("Orrery Labs"));
        QCOMPARE(splash.label(1)->text(), QStringLiteral("(c) Orrery Labs"));
        QCOMPARE(splash.label(2)->text(), product);
        QCOMPARE(splash.label(3)->text(), versionText());
        QCOMPARE(!splash.Image1()->pixmap().isNull(), picture);
        QCOMPARE(!splash.windowFlags().testFlag(Qt::FramelessWindowHint), bordered);
        QVERIFY(!splash.windowIcon().isNull());
    });
    // Runs when the main window is loaded: the splash must still be up and the window not yet
    // shown.
    app.setWiring([&](frmJVaneLux &window) {
        loadAt = rig.clock.now();
        QVERIFY(app.splash() && app.splash()->isVisible());
        QVERIFY(!window.isVisible());
    });
    app.Main();

    QVERIFY(shownAt >= 0);
    // At least one second of virtual time must pass between the splash appearing and the load; on
    // failure the message gives the gap.
    QVERIFY2(loadAt - shownAt >= 1.0, qPrintable(QString::number(loadAt - shownAt)));
    // Once Main returns, the splash has been released and the main window is the one on screen.
    QVERIFY(app.splash() == nullptr);
    QVERIFY(app.mainWindow()->isVisible());
    QCOMPARE(app.startupState().ServiceCode, QStringLiteral("47305816"));
    QCOMPARE(app.mainWindow()->state().ReplyTimeout, 5.0);
    QCOMPARE(app.mainWindow()->state().CommentsText, QStringLiteral("     comments"));
}

void TestStartup::brandingOfTheMainWindow_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("softName");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    // Model 1 shows every frame; models 2 and 3 each hide the frames for modules they lack.
    const QStringList all{"Frame_0", "Frame_1", "Frame_2", "Frame_3", "Frame_4", "Frame_5"};
    QTest::newRow("WJVane") << "WJVane" << "J Vane Control" << "J Vane Control Software" << "J-Vane"
                            << QStringList{} << all;
    QTest::newRow("MVane") << "MVane" << "MVane Control" << "M Vane Control Software" << "M Vane"
                           << QStringList{"Frame_0", "Frame_2", "Frame_4", "Frame_5"}
                           << QStringList{"Frame_1", "Frame_3"};
    QTest::newRow("Kiv2") << "Kiv2" << "Kiv2 Control" << "Kiv2 Control Software" << "Kiv2"
                          << QStringList{"Frame_0", "Frame_1"}
                          << QStringList{"Frame_2", "Frame_3", "Frame_4", "Frame_5"};
    // "Kiv 2" gives model 0, so the default branding applies, and its caption starts with two
    // blanks where model 1's does not.
    QTest::newRow("other") << "Kiv 2" << "  J Vane Control" << "J Vane Control Software" << "J-Vane"
                           << QStringList{} << all;
}

void TestStartup::brandingOfTheMainWindow()
{
    QFETCH(QString, argv0);
    QFETCH(QString, caption);
    QFETCH(QString, product);
    QFETCH(QString, softName);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);

    ShellRig rig;
    rig.rgbSourceOnInput();
    Application app(rig.services(), AppIdentity{}, argv0, {});
    app.Main();
    frmJVaneLux &w = *app.mainWindow();
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.findChild<QLabel *>("Label40")->text(), product);
    QCOMPARE(w.findChild<QLabel *>("Label1_0")->text(), product);
    QCOMPARE(w.SoftName()->text(), softName);
    for (const char *version : {"Label_35", "Label17_1", "Label_36"})
        QCOMPARE(w.findChild<QLabel *>(version)->text(), versionText());
    // The names here are bare, so deviceModelFromName is called on argv0 directly; only a nonzero
    // model shows the picture.
    const bool branded = deviceModelFromName(argv0) != 0;
    QCOMPARE(!w.findChild<QLabel *>("Image1")->pixmap().isNull(), branded);
    for (const QString &f : hidden)
        QVERIFY2(w.findChild<QWidget *>(f)->isHidden(), qPrintable(f));
    for (const QString &f : shown)
        QVERIFY2(!w.findChild<QWidget *>(f)->isHidden(), qPrintable(f));
    // The frame left on a page takes its first place.
    if (!hidden.isEmpty()) {
        // Model 2 keeps its frames on page 9, the others on page 8. After processEvents lets the
        // layout settle, the first frame left must sit at the layout's left margin, so a hidden
        // frame leaves no gap.
        w.cmdMain_Click(argv0 == QLatin1String("MVane") ? 9 : 8);
        QWidget *first = w.findChild<QWidget *>(argv0 == QLatin1String("MVane") ? "Frame_3" : "Frame_2");
        QCoreApplication::processEvents();
        QCOMPARE(first->x(), first->parentWidget()->layout()->contentsMargins().left());
    }
}

void TestStartup::firstStartPushesStandardsThePagesOffer_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<QString>("outFormat");
    QTest::addColumn<QStringList>("formatLines");

    // A converter left on 720p in and out: each model's first push sets its own standards.
    QTest::newRow("J Vane: 525-NTSC in and out") << "WJVane" << "0" << "0"
        << QStringList{"in.format?", "out.format?", "Do/{in.format=0;out.format=0;hdout.slow=0;}!"};
    QTest::newRow("M Vane: 525-NTSC in, 1080i-60 out") << "MVane" << "0" << "10"
        << QStringList{"in.format?", "out.format?", "Do/{in.format=0;out.format=10;hdout.slow=0;}!"};
    // The Kiv2's input is its analog RGB input: its own query, no input code ever sent.
    QTest::newRow("Kiv2: RGB in, 525-NTSC out") << "Kiv2" << "20" << "0"
        << QStringList{"in.format?", "in.format?", "out.format?", "out.format=0;"};
}

void TestStartup::firstStartPushesStandardsThePagesOffer()
{
    QFETCH(QString, argv0);
    QFETCH(QString, inFormat);
    QFETCH(QString, outFormat);
    QFETCH(QStringList, formatLines);

    // With no database yet, the first-start path runs and pushes the model's own standards.
    ShellRig rig; // a fresh data folder: the database is made on this start
    rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("12"));
    rig.converter.setValue(QStringLiteral("out.format"), QStringLiteral("12"));
    rig.rgbSourceOnInput();
    Application app(rig.services(), AppIdentity{}, argv0, {});
    app.Main();
    frmJVaneLux &w = *app.mainWindow();

    QCOMPARE(w.state().mirror.InFormat, inFormat);
    QCOMPARE(w.state().mirror.OutFormat, outFormat);
    // The filter keeps only lines that contain "format", in the order they were sent, so the order
    // of queries and pushes is checked too.
    QCOMPARE(rig.converter.received().filter(QStringLiteral("format")), formatLines);
    QCOMPARE(rig.converter.value(QStringLiteral("out.format")), outFormat);
    // A clean first start opens no dialog box.
    QVERIFY(rig.dialogs.boxes().isEmpty());
    // The Video IN and OUT pages offer the standards the model starts on.
    w.cmdMain_Click(8);
    // The button name is built from the format code; model 3's input of 20, for example, gives
    // cmdVidIn_20, which must be visible on page 8.
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("cmdVidIn_") + inFormat)->isVisible());
    w.cmdMain_Click(9);
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("cmdVidOut_") + outFormat)->isVisible());
}

QTEST_MAIN(TestStartup)
#include "tst_shell_startup.moc"
