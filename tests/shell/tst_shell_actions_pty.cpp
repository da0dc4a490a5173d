// The converter actions over a real serial line: the panel against the converter simulator on a
// pseudo-terminal, "Reset!" from the Tools page and a hardware preset recall from the File page.

#include "support/LinePanel.h"
#include "support/SimulatorProcess.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace jvane;

class TestActionsOverTheLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("JVANE_BUILD_DIR"), "JVANE_BUILD_DIR is set by the test runner");
        sim_ = std::make_unique<test::SimulatorProcess>();
        QVERIFY(sim_->device().startsWith(QLatin1String("/dev/")));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void cleanupTestCase() { sim_.reset(); }

    void resetAndHardwarePresetRecall()
    {
        test::LinePanel panel(sim_->device());
        frmJVaneLux &w = *panel.window;
        test::ScriptedDialogs &dialogs = panel.dialogs;
        panel.load();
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
    QStringList simulatorLines(const char *until) { return sim_->takeLines(until, 20000); }

    std::unique_ptr<test::SimulatorProcess> sim_;
};

QTEST_MAIN(TestActionsOverTheLine)
#include "tst_shell_actions_pty.moc"
