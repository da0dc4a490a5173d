// The real program, started under each of its names against the converter simulator on a
// pseudo-terminal: the splash first, then the main window captioned for the model. And Exit over
// a real serial line to the simulator.

#include "support/LinePanel.h"
#include "support/SimulatorProcess.h"

#include <QApplication>
#include <QStyleFactory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startsAsTheModelOfItsName_data();
    void startsAsTheModelOfItsName();
    void exitOverTheSerialLine();
    void startupPushOverTheSerialLine();
    void screenshotsWithAMissingPortEndByThemselves();

private:
    // The lines the simulator logged, read until one of them holds `until`.
    QStringList simulatorLines(const QByteArray &until);
    QString buildDir() const { return qEnvironmentVariable("JVANE_BUILD_DIR"); }

    std::unique_ptr<jvane::test::SimulatorProcess> sim_;
    QString device_;
    QTemporaryDir links_;
};

void TestEndToEnd::initTestCase()
{
    QVERIFY2(!buildDir().isEmpty(), "JVANE_BUILD_DIR is set by the test runner");
    // A source on the RGB input, which the Kiv2 starts on: the converter measures its lines.
    sim_ = std::make_unique<jvane::test::SimulatorProcess>(QStringList{QStringLiteral("--totals"), QStringLiteral("1344,806")});
    device_ = sim_->device();
    QVERIFY(device_.startsWith(QLatin1String("/dev/")));

    // The deliverable and links to it under other names, each in a folder of its own.
    const QString program = buildDir() + QStringLiteral("/app/WJVane");
    QVERIFY(QFileInfo::exists(program));
    QVERIFY(QFile::link(program, links_.filePath(QStringLiteral("WJVane"))));
    for (const char *name : {"MVane", "Kiv2", "Panel"})
        QVERIFY(QFile::link(links_.filePath(QStringLiteral("WJVane")), links_.filePath(QLatin1String(name))));
}

void TestEndToEnd::cleanupTestCase()
{
    sim_.reset();
}

void TestEndToEnd::startsAsTheModelOfItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("WJVane") << "WJVane" << "J Vane Control";
    QTest::newRow("MVane link") << "MVane" << "MVane Control";
    QTest::newRow("Kiv2 link") << "Kiv2" << "Kiv2 Control";
    QTest::newRow("other name") << "Panel" << "  J Vane Control";
}

void TestEndToEnd::startsAsTheModelOfItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QTemporaryDir data;
    const QString shots = data.filePath(QStringLiteral("shots"));

    QProcess panel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JVANE_COM1"), device_);
    env.insert(QStringLiteral("JVANE_DATA_DIR"), data.path());
    env.insert(QStringLiteral("JVANE_SCREENSHOT_DIR"), shots);
    // On a real X server where the machine has one to offer (Xvfb), as an operator starts it.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (!xvfb.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    panel.setProcessEnvironment(env);
    panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (xvfb.isEmpty())
        panel.start(links_.filePath(name), {});
    else
        panel.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                           links_.filePath(name)});
    QVERIFY(panel.waitForStarted(5000));
    QVERIFY2(panel.waitForFinished(60000), "the panel did not close after its pictures");
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);

    QFile title(QDir(shots).filePath(QStringLiteral("window.txt")));
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(title.readAll()).chopped(1), caption);
    const QFileInfo splash(QDir(shots).filePath(QStringLiteral("splash.png")));
    const QFileInfo main(QDir(shots).filePath(QStringLiteral("page_00_Main.png")));
    QVERIFY(splash.exists() && splash.size() > 0);
    QVERIFY(main.exists() && main.size() > 0);
    QVERIFY(splash.lastModified() <= main.lastModified());
    // No box came: the list is there, empty.
    const QFileInfo boxes(QDir(shots).filePath(QStringLiteral("boxes.txt")));
    QVERIFY(boxes.exists());
    QCOMPARE(boxes.size(), 0);
    // The panel made its database in the data folder.
    QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("Preset3.db"))));
    // The start-up push went out, and it closed as Esc closes it: after the push nothing but the
    // status checks of a panel that runs on while its pictures are taken (no Exit).
    const QStringList lines = simulatorLines(QByteArrayLiteral("out.genlock="));
    QVERIFY2(!lines.isEmpty() && lines.first() == QLatin1String("system.config?"), qPrintable(lines.join('\n')));
    qsizetype after = lines.size();
    while (after > 0 && lines.at(after - 1) == QLatin1String("in.status?"))
        --after;
    QVERIFY2(after > 0 && lines.at(after - 1).startsWith(QLatin1String("out.genlock=")), qPrintable(lines.join('\n')));
}

QStringList TestEndToEnd::simulatorLines(const QByteArray &until)
{
    return sim_->takeLines(until, 5000, 300);
}

void TestEndToEnd::startupPushOverTheSerialLine()
{
    using namespace jvane;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    sim_->takeNew(); // what the simulator logged before is not this test's
    test::LinePanel panel(device_);
    frmJVaneLux &w = *panel.window;
    const test::TempDataDir &data = panel.data;
    test::ScriptedDialogs &dialogs = panel.dialogs;
    panel.load();
    QVERIFY(dialogs.boxes().isEmpty());

    const QStringList lines = simulatorLines(QByteArrayLiteral("out.genlock="));
    QCOMPARE(lines.value(0), QStringLiteral("system.config?"));
    QVERIFY(lines.contains(QStringLiteral("in.format?")) && lines.contains(QStringLiteral("out.format?")));
    QCOMPARE(lines.last(), QStringLiteral("out.genlock=0;"));
    // The settings block with every item, in order.
    const QString block = lines.value(lines.size() - 2);
    QStringList items;
    for (const QString &item : block.mid(4, block.size() - 6).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        items += item.section(QLatin1Char('='), 0, 0);
    QCOMPARE(items, (QStringList{"in.aspect", "out.aspect", "conv.zoom", "conv.vscale", "in.x", "in.y", "out.x",
                                 "out.y", "out.w", "out.xm", "out.h", "out.ym", "in.w", "in.xm", "in.h", "in.ym",
                                 "conv.vchoice", "conv.vfilter", "conv.hchoice", "conv.hfilter"}));
    QVERIFY2(block.contains(QLatin1String(";out.w=720;")) && block.contains(QLatin1String(";out.h=486;")),
             qPrintable(block));

    // The Main page shows what the push applied.
    const auto shown = [&w](const char *name) {
        auto *box = w.pic(0)->findChild<QLineEdit *>(QLatin1String(name));
        return box ? box->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(shown("lblVidIn"), QStringLiteral("525-NTSC"));
    QCOMPARE(shown("lblVidOut"), QStringLiteral("525-NTSC"));
    QCOMPARE(shown("txtFrameIn"), QStringLiteral(" 3 / 2"));
    QCOMPARE(shown("txtFrameOut"), QStringLiteral(" Field"));
    QCOMPARE(shown("txtPhase"), QStringLiteral(" 0"));
    // The stored state of a fresh database: filters at 0, Roll-Off; centred pans; no zoom; the
    // full output window (no mattes).
    for (const char *name : {"lblVFilter", "lblHFilter", "lblPanHin", "lblPanVin", "lblPanHout", "lblPanVout",
                             "lblMatLeft", "lblMatRight", "lblMatTop", "lblMatBottom"})
        QVERIFY2(shown(name) == QLatin1String("0"), qPrintable(QLatin1String(name) + ": " + shown(name)));
    QCOMPARE(shown("lblVFType"), QStringLiteral("Roll-Off"));
    QCOMPARE(shown("lblHFType"), QStringLiteral("Roll-Off"));
    QCOMPARE(shown("lblHZoom"), QStringLiteral("1"));
    QCOMPARE(shown("lblVZoom"), QStringLiteral("1"));
    const QString shot = data.path() + QStringLiteral("/main_after_push.png");
    QVERIFY(w.pic(0)->grab().save(shot));
    w.Form_Unload();
}

void TestEndToEnd::exitOverTheSerialLine()
{
    using namespace jvane;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    test::LinePanel panel(device_);
    frmJVaneLux &w = *panel.window;
    test::ScriptedDialogs &dialogs = panel.dialogs;
    panel.load();
    QVERIFY(panel.port.portOpen());
    simulatorLines(QByteArrayLiteral("out.genlock="));  // the start-up push
    int code = -1;
    try {
        w.cmdMain_Click(frmJVaneLux::ExitPage);
    } catch (const test::TerminateRequested &end) {
        code = end.exitCode;
    }
    QCOMPARE(code, 0);
    QVERIFY(dialogs.boxes().isEmpty());
    // The simulator logs each line it received; it reports version 0.98.
    QCOMPARE(sim_->takeLines("save/0!", 2000), (QStringList{"version.ver?", "save/0!"}));
}

void TestEndToEnd::screenshotsWithAMissingPortEndByThemselves()
{
    QTemporaryDir data;
    const QString shots = data.filePath(QStringLiteral("shots"));
    QProcess panel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JVANE_COM1"), QStringLiteral("/dev/does-not-exist"));
    env.insert(QStringLiteral("JVANE_DATA_DIR"), data.path());
    env.insert(QStringLiteral("JVANE_SCREENSHOT_DIR"), shots);
    panel.setProcessEnvironment(env);
    panel.start(links_.filePath(QStringLiteral("WJVane")), {});
    QVERIFY(panel.waitForStarted(5000));
    QVERIFY2(panel.waitForFinished(60000), "the panel hung in screenshot mode");
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);

    // Where the pictures went, said on the way out.
    const QStringList pictures = QDir(shots).entryList({QStringLiteral("*.png")});
    const qsizetype pages = QDir(shots).entryList({QStringLiteral("page_*.png")}).size();
    QVERIFY(pages >= 15);
    QCOMPARE(pictures.size(), 1 + pages + 1);
    const QString said = QString::fromLocal8Bit(panel.readAllStandardOutput());
    QVERIFY2(said.contains(QStringLiteral("Pictures in %1: the splash, %2 of the pages, 1 of boxes").arg(shots).arg(pages)),
             qPrintable(said));
    // Every page, and every panel, tab and selection that opens on one.
    for (const char *name :
         {"splash.png", "box_01.png", "page_00_Main.png", "page_01_File-Save.png", "page_01_File-Delete.png",
          "page_01_File-Options.png", "page_01_File-Default.png", "page_02_Options-ExportSelection.png",
          "page_02_Options-CommSetup.png", "page_03_Tools-AspectRatio.png", "page_03_Tools-CommSetup.png",
          "page_06_Help-TechSupport.png", "page_08_VideoIN-RGB.png", "page_15_Zoom.png"})
        QVERIFY2(pictures.contains(QLatin1String(name)), name);
    // The missing port's box, answered OK; the panel went on without the converter.
    QFile boxes(QDir(shots).filePath(QStringLiteral("boxes.txt")));
    QVERIFY(boxes.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(boxes.readAll()),
             QStringLiteral("box_01.png \"WJVANE\", answered OK:\nError: Invalid port number: Com 1 is "
                            "/dev/does-not-exist, which does not exist (set JVANE_COM1)\nSource:MSComm\n\n"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_shell_e2e.moc"
