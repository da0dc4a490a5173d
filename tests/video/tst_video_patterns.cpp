// Test patterns with their lock-out, freeze, bump and the version box, on the wire and on screen.

#include "ActionRig.h"

#include <QSignalSpy>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Each slot builds its own ActionRig, so nothing carries over between slots. takeSent drains what
// the rig has sent so far, so later checks on rig.sent see only the exchanges made by the handler
// being clicked.
class TestPatternsAndTools : public QObject {
    Q_OBJECT

private:
    // The lock the page buttons and the other subsystems' frames follow, and the actions' own
    // buttons; `told` is what the lock last told its watchers.
    static void expectLocked(ActionRig &rig, const QSignalSpy &told, bool locked)
    {
        QCOMPARE(rig.actions.controls().patternLock.isLocked(), locked);
        // The spy must have fired, and its last emission must carry the same state. This shows the
        // watchers were told, not only that the lock holds the value.
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last().value(0).toBool(), locked);
        // Freeze and reset-tools are enabled exactly when the lock is off, so a locked panel
        // cannot freeze or reset while patterns run.
        QCOMPARE(rig.actions.controls().cmdFreeze.enabled, !locked);
        QCOMPARE(rig.actions.controls().cmdResetTools.enabled, !locked);
    }

private Q_SLOTS:
    // One click switches patterns on and a second switches them off. Every item checked on the way
    // in is checked again on the way out, to show it was given back: TestPatternOn,
    // StatusCheckBusy, polling, the list, the button colour and the lock.
    void patternsOnAndOff()
    {
        ActionRig rig;
        QSignalSpy told(&rig.actions.controls().patternLock, &PatternLock::lockChanged);
        rig.takeSent();
        rig.actions.patterns().cmdPattern_Click();

        // Switching on is a single command with a 5 s delay and 0 in both trailing fields.
        // Switching off uses 0.1 s and 1, 1.
        QCOMPARE(rig.takeSent(), (QList<Sent>{{"pat.enable=1;", 5.0, 0, 0}}));
        QCOMPARE(rig.state.TestPatternOn, 1);
        // The busy flag is raised and status polling is paused for as long as patterns run.
        QVERIFY(rig.state.StatusCheckBusy);
        QVERIFY(!rig.statusOn());
        QCOMPARE(rig.format.controls().lblVidIn, QStringLiteral("Internal Patterns"));
        const ActionControls &c = rig.actions.controls();
        QVERIFY(c.patternListEnabled);
        QCOMPARE(c.patternText, QStringLiteral("100% Color Bars"));
        QCOMPARE(c.cmdPattern.color, rig.state.colors.ControlSelectedColor);
        expectLocked(rig, told, true);
        QVERIFY(rig.window.windowEnabled);

        rig.actions.patterns().cmdPattern_Click();
        // A copy rather than takeSent, because the switch-off is followed by a whole push and all
        // of it is inspected.
        const QList<Sent> off = rig.sent;
        // More than two commands because leaving patterns runs a full push after the off command.
        QVERIFY(off.size() > 2);
        QCOMPARE(off[0], (Sent{"pat.enable=0;", 0.1, 1, 1}));
        QCOMPARE(off[1].command, QStringLiteral("system.config?"));  // the push follows
        QCOMPARE(rig.pages.shown, QList<int>{0});  // Initialize: the push, then the Main page
        QCOMPARE(rig.state.TestPatternOn, 0);
        QVERIFY(!rig.state.StatusCheckBusy);
        QVERIFY(rig.statusOn());
        QVERIFY(!c.patternListEnabled);
        QCOMPARE(c.patternText, QString());
        QCOMPARE(c.cmdPattern.color, rig.state.colors.ControlColor);
        expectLocked(rig, told, false);
        QVERIFY(rig.window.windowEnabled);
        QVERIFY(rig.errors.errors.isEmpty());
    }

    // togglesOn counts status-button clicks made on switching on, and togglesOff counts those made
    // on switching off. The second is checked on top of the first.
    void pollingAroundPatterns_data()
    {
        QTest::addColumn<int>("controlMode");
        QTest::addColumn<bool>("statusBefore");
        QTest::addColumn<int>("togglesOn");
        QTest::addColumn<int>("togglesOff");
        QTest::newRow("local, polling on: paused and resumed") << 0 << true << 1 << 1;
        QTest::newRow("local, switched off by hand: started on leaving") << 0 << false << 0 << 1;
        // ControlMode 1 gets no toggles either way. Only StatusCheckBusy keeps polling quiet.
        QTest::newRow("remote: left alone, held by the busy flag") << 1 << true << 0 << 0;
    }
    void pollingAroundPatterns()
    {
        QFETCH(int, controlMode);
        QFETCH(bool, statusBefore);
        QFETCH(int, togglesOn);
        QFETCH(int, togglesOff);
        ActionRig rig;
        rig.state.ControlMode = controlMode;
        rig.setStatusOn(statusBefore);
        rig.takeSent();
        rig.actions.patterns().cmdPattern_Click();
        QCOMPARE(rig.statusClicks, togglesOn);
        QVERIFY(rig.state.StatusCheckBusy);
        rig.takeSent();
        rig.actions.patterns().cmdPattern_Click();
        // The count is cumulative: for example, row one expects 1 after the first click and 1 + 1
        // = 2 after the second.
        QCOMPARE(rig.statusClicks, togglesOn + togglesOff);
        QVERIFY(!rig.state.StatusCheckBusy);
    }

    void aFailedSwitchOnLeavesPatternsOff()
    {
        ActionRig rig;
        QSignalSpy told(&rig.actions.controls().patternLock, &PatternLock::lockChanged);
        rig.format.controls().lblVidIn = QStringLiteral("525");
        // With the port closed the pat.enable=1; write fails before anything changes.
        rig.port.setPortOpen(false);  // the write fails
        rig.takeSent();
        rig.actions.patterns().cmdPattern_Click();
        // Exactly one error is reported, and every piece of state stays as if the click never
        // happened.
        QCOMPARE(rig.errors.errors.size(), 1);
        // Nothing on the Main page says patterns are on.
        QCOMPARE(rig.format.controls().lblVidIn, QStringLiteral("525"));
        QCOMPARE(rig.state.TestPatternOn, 0);
        QVERIFY(!rig.state.StatusCheckBusy);
        QVERIFY(!rig.actions.controls().patternListEnabled);
        // The lock still tells its watchers "unlocked", so the panel is freed even on failure.
        expectLocked(rig, told, false);
        QVERIFY(rig.statusOn());
        QVERIFY(rig.window.windowEnabled);
    }

    void aFailedSwitchOffFreesThePanel_data()
    {
        QTest::addColumn<bool>("portClosed");
        QTest::newRow("the converter answers with an error") << false;
        QTest::newRow("the port has closed") << true;
    }
    // The switch-off fails in one of two ways, and either way the panel must end fully unlocked
    // and polling again.
    void aFailedSwitchOffFreesThePanel()
    {
        QFETCH(bool, portClosed);
        ActionRig rig;
        QSignalSpy told(&rig.actions.controls().patternLock, &PatternLock::lockChanged);
        rig.format.controls().lblVidIn = QStringLiteral("525");
        rig.actions.patterns().cmdPattern_Click();
        QCOMPARE(rig.format.controls().lblVidIn, QStringLiteral("Internal Patterns"));
        QVERIFY(!rig.statusOn());
        if (portClosed)
            rig.port.setPortOpen(false);
        else
            rig.converter.setAnswer(QStringLiteral("pat.enable=0;"), QStringLiteral("420"));
        rig.takeSent();
        // Ok is queued for the box that the "420" reply raises. In the closed-port row this answer
        // is never used.
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.patterns().cmdPattern_Click();
        // Exactly one report: a closed port goes to errors, and a refused off command shows a
        // dialog box.
        QCOMPARE(rig.errors.errors.size() + rig.dialogs.boxes().size(), 1);
        QCOMPARE(rig.state.TestPatternOn, 0);
        QVERIFY(!rig.state.StatusCheckBusy);
        QVERIFY(!rig.actions.controls().patternListEnabled);
        // The push's read-out, or without a push the one from before the patterns.
        QCOMPARE(rig.format.controls().lblVidIn, portClosed ? QStringLiteral("525") : QStringLiteral("525-NTSC"));
        expectLocked(rig, told, false);
        QVERIFY(rig.statusOn());
        QVERIFY(rig.window.windowEnabled);
    }

    // The eight named choices wait 10 s and "Test Pattern" waits 20 s. The name lookup is
    // case-sensitive, so "gray bars" sends nothing.
    void patternChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("delay");
        const char *rows[][2] = {
            {"100% Color Bars", "DO/{pat.a=0;pat.pattern=0;}!"}, {"75% Color Bars", "Do/{pat.a=1;pat.pattern=0;}!"},
            {"Gray Bars", "DO/{pat.a=2;pat.pattern=0;}!"},       {"Black", "Do/{pat.a=3;pat.pattern=0;}!"},
            {"Cross hairs", "pat.pattern=2;"},                   {"Color ramp", "pat.pattern=3;"},
            {"H+V sweeps", "pat.pattern=4;"},                    {"3/2 color flash", "pat.pattern=5;"},
            {"Slow V scroll", "pat.pattern=6;"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << 10.0;
        QTest::newRow("Test Pattern waits longest") << "Test Pattern" << "pat.pattern=1;" << 20.0;
        QTest::newRow("another case names nothing") << "gray bars" << QString() << 0.0;
    }
    void patternChoice()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(double, delay);
        ActionRig rig;
        // Patterns are switched on first, and takeSent drops that exchange, so only the choice's
        // command remains.
        rig.actions.patterns().cmdPattern_Click();
        rig.takeSent();
        const double before = rig.clock.now();
        rig.actions.patterns().cmbPattern_Click(name);
        if (command.isEmpty()) {
            QCOMPARE(rig.sent, QList<Sent>{});
            return;
        }
        QCOMPARE(rig.sent, (QList<Sent>{{command, delay, 0, 0}}));
        // The clock must advance by at least the command's delay, so the handler waits the delay
        // out instead of only recording it.
        QVERIFY(rig.clock.now() - before >= delay);
        // The window was held busy when the command went out and was given back afterwards.
        QVERIFY(rig.busyAtSend.value(0));
        QVERIFY(rig.window.windowEnabled);
    }

    // The button's caption alone picks the command. A caption that is neither "Freeze" nor
    // "Unfreeze" sends nothing and stays as it is.
    void freezeAndThaw_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("captionAfter");
        QTest::newRow("freeze") << "Freeze" << "freeze!" << "Unfreeze";
        QTest::newRow("thaw") << "Unfreeze" << "thaw!" << "Freeze";
        QTest::newRow("no state") << "Frozen?" << QString() << "Frozen?";
    }
    void freezeAndThaw()
    {
        QFETCH(QString, caption);
        QFETCH(QString, command);
        QFETCH(QString, captionAfter);
        ActionRig rig;
        rig.actions.controls().cmdFreeze.caption = caption;
        rig.takeSent();
        rig.actions.tools().cmdFreeze_Click();
        const ActionControls &c = rig.actions.controls();
        QCOMPARE(c.cmdFreeze.caption, captionAfter);
        if (command.isEmpty()) {
            QCOMPARE(rig.sent, QList<Sent>{});
            return;
        }
        QCOMPARE(rig.sent, (QList<Sent>{{command, 0.1, 1, 1}}));
        // After a freeze the caption reads "Unfreeze" and the button shows the selected option
        // colour. After a thaw it returns to the plain option colour.
        QCOMPARE(c.cmdFreeze.color, captionAfter == QLatin1String("Unfreeze") ? rig.state.colors.OptionSelectedColor
                                                                                : rig.state.colors.OptionColor);
        // The converter received exactly this one command.
        QCOMPARE(rig.converter.received(), QStringList{command});
    }

    void bump()
    {
        ActionRig rig;
        rig.takeSent();
        rig.actions.tools().cmdBump_Click();
        // Bump goes out with no delay, its third field 1 and its check field 0.
        QCOMPARE(rig.sent, (QList<Sent>{{"bump!", 0, 1, 0}}));
        QVERIFY(rig.busyAtSend.value(0));
        QVERIFY(rig.window.windowEnabled);
    }

    // In the silent row AwaitReplies is 0, so the query is not awaited (third field 0) and the box
    // reports "unknown".
    void versionBox_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("hardware");
        QTest::newRow("answered") << true << "201;version.id=3.7;";
        QTest::newRow("silent: unknown, no earlier reply") << false << "unknown";
    }
    void versionBox()
    {
        QFETCH(bool, answers);
        QFETCH(QString, hardware);
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("version.id"), QStringLiteral("3.7"));
        if (!answers)
            rig.state.AwaitReplies = 0;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.tools().cmdVersion_Click();
        // The query's third field follows AwaitReplies, while its delay stays 0.1 s either way.
        QCOMPARE(rig.sent, (QList<Sent>{{"version.id?", 0.1, answers ? 1 : 0, 0}}));
        QCOMPARE(rig.dialogs.boxes().size(), 1);
        const Dialogs::Box box = rig.dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("WJVANE J-Vane Version!"));
        // The run of spaces and the "\r\n" are part of the expected text, and the software version
        // is a fixed string.
        QCOMPARE(box.text, QStringLiteral("J-Vane Hardware version: ") + hardware + QStringLiteral("             \r\n")
                               + QStringLiteral("J-Vane Software version: 2.0.1"));
        QCOMPARE(box.icon, Dialogs::Icon::Information);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    }
};

QTEST_MAIN(TestPatternsAndTools)
#include "tst_video_patterns.moc"
