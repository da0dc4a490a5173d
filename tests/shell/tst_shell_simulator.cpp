// The boxes an operator reaches by hand with the converter simulator's options, in the real main
// window over a real serial line (a pseudo-terminal) and the real clock: a lost input sync and a
// converter that has gone silent.

#include "support/BoxTexts.h"
#include "support/LinePanel.h"
#include "support/SimulatorProcess.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>

#include <csignal>
#include <memory>

using namespace jvane;
using Answer = Dialogs::Answer;

using test::LinePanel;

class TestSimulatorBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void lostInputSyncBringsTheSyncLossBox();
    void silentConverterBringsTheTimeOutBox_data();
    void silentConverterBringsTheTimeOutBox();
};

void TestSimulatorBoxes::lostInputSyncBringsTheSyncLossBox()
{
    test::SimulatorProcess sim({QStringLiteral("--status"), QStringLiteral("0")});
    QVERIFY(!sim.device().isEmpty());
    LinePanel panel(sim.device());
    panel.load();
    QVERIFY(panel.port.portOpen());
    QVERIFY(panel.dialogs.boxes().isEmpty());

    // The push at start-up set the four-second status check going.
    panel.dialogs.answer(Answer::No);
    QTRY_COMPARE_WITH_TIMEOUT(panel.dialogs.boxes().size(), 1, 10000);
    const Dialogs::Box box = panel.dialogs.boxes().constFirst();
    QCOMPARE(box.title, QStringLiteral("WJVANE Input Video Problem!"));
    QCOMPARE(box.text, QStringLiteral("Message: Sync loss check input Video code:  0    \r\n\r\n Do you want to retry?"));
    QCOMPARE(box.buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(panel.window->Stat(1)->text(), QStringLiteral("Message: Sync loss check input Video"));
    // The first query unchecked, the second checked: both reached the converter.
    QVERIFY(sim.logs("in.status?\nin.status?\n"));
}

void TestSimulatorBoxes::silentConverterBringsTheTimeOutBox_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("wakeUp");  // SIGUSR1 to the simulator while the box is up
    QTest::addColumn<int>("controlMode");
    QTest::newRow("No: on without the converter") << Answer::No << false << 1;
    QTest::newRow("woken, Yes: retried and answered") << Answer::Yes << true << 0;
}

void TestSimulatorBoxes::silentConverterBringsTheTimeOutBox()
{
    QFETCH(Answer, answer);
    QFETCH(bool, wakeUp);
    QFETCH(int, controlMode);
    test::SimulatorProcess sim({QStringLiteral("--silent")});
    QVERIFY(!sim.device().isEmpty());
    LinePanel panel(sim.device());
    if (wakeUp)
        panel.dialogs.whileNextBox([&sim] {
            sim.signal(SIGUSR1);
            QVERIFY(sim.logs("[answering]\n"));
        });
    panel.dialogs.answer(answer);
    // The push at start-up waits five seconds for the first answer.
    panel.load();
    QVERIFY(panel.port.portOpen());
    QCOMPARE(panel.dialogs.boxes().size(), 1);
    const Dialogs::Box box = panel.dialogs.boxes().constFirst();
    QCOMPARE(box.title, QStringLiteral("WJVANE Communication problem!"));
    QCOMPARE(box.text, test::TimeoutBoxText);
    QCOMPARE(box.buttons, Dialogs::Buttons::YesNoCancel);
    QTRY_COMPARE_WITH_TIMEOUT(panel.window->state().ControlMode, controlMode, 3000);
    if (wakeUp) {
        // The retry got the converter's answer and the push went on to its end over the line.
        QVERIFY(panel.window->Stat(1)->text().startsWith(QLatin1String("Message: 20")));
        QCOMPARE(panel.window->state().AwaitReplies, 1);
        QVERIFY(sim.logs("}!\n"));
    } else {
        QCOMPARE(panel.window->state().AwaitReplies, 0);
    }
}

QTEST_MAIN(TestSimulatorBoxes)
#include "tst_shell_simulator.moc"
