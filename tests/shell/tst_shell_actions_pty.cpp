// The converter actions over a real serial line: the panel against the converter simulator on a
// pseudo-terminal, "Reset!" from the Tools page and a hardware preset recall from the File page.

#include "common/Clock.h"
#include "link/CommPort.h"
#include "shell/frmJVaneLux.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

using namespace jvane;

class TestActionsOverTheLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("JVANE_BUILD_DIR");
        QVERIFY2(!build.isEmpty(), "JVANE_BUILD_DIR is set by the test runner");
        sim_.start(build + QStringLiteral("/tools/convsim/convsim"), {});
        QVERIFY(sim_.waitForStarted(5000));
        QVERIFY(sim_.waitForReadyRead(5000));
        device_ = QString::fromLocal8Bit(sim_.readLine()).trimmed();
        QVERIFY(device_.startsWith(QLatin1String("/dev/")));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void cleanupTestCase()
    {
        sim_.terminate();
        sim_.waitForFinished(5000);
    }

    void resetAndHardwarePresetRecall()
    {
        test::TempDataDir data;
        qputenv("JVANE_COM1", device_.toLocal8Bit());
        RealClock clock;
        test::ScriptedDialogs dialogs;
        test::TestTerminator terminator;
        SerialCommPort port;
        PanelState initial;
        initial.ExeName = QStringLiteral("WJVane");
        initial.DeviceModel = 1;
        frmJVaneLux w(ShellServices{clock, dialogs, terminator, port}, initial);
        w.Form_Load();
        w.show();
        simulatorLines("out.genlock=");  // the start-up push

        w.cmdMain_Click(3);
        w.findChild<QPushButton *>(QStringLiteral("cmdReset_1"))->click();
        QStringList lines = simulatorLines("out.genlock=");
        QCOMPARE(lines.mid(0, 3), (QStringList{"reset!", "In.format?", "system.config?"}));
        QVERIFY2(lines.last().startsWith(QLatin1String("out.genlock=")), qPrintable(lines.join('\n')));
        QVERIFY(w.isWindowEnabled());

        w.cmdMain_Click(1);
        w.findChild<QPushButton *>(QStringLiteral("cmdPreset_5"))->click();
        lines = simulatorLines("out.genlock=");
        QCOMPARE(lines.value(0), QStringLiteral("load/1!"));
        QCOMPARE(lines.value(1), QStringLiteral("in.format?"));
        QCOMPARE(lines.value(21), QStringLiteral("out.ym?"));
        QCOMPARE(lines.value(22), QStringLiteral("system.config?"));
        QVERIFY2(lines.last().startsWith(QLatin1String("out.genlock=")), qPrintable(lines.join('\n')));
        QVERIFY2(dialogs.boxes().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QCOMPARE(w.CurrentPage(), 0);
        w.Form_Unload();
    }

private:
    // The lines the simulator logged, read until one of them holds `until`.
    QStringList simulatorLines(const char *until)
    {
        QByteArray log;
        for (int i = 0; i < 200 && !log.contains(until); ++i) {
            sim_.waitForReadyRead(100);
            log += sim_.readAllStandardOutput();
        }
        return QString::fromLocal8Bit(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QProcess sim_;
    QString device_;
};

QTEST_MAIN(TestActionsOverTheLine)
#include "tst_shell_actions_pty.moc"
