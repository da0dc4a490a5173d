// The converter reset: "reset!", the input asked for, a saved RGB file, Auto Convert or the push.

#include "ActionRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestConverterReset : public QObject {
    Q_OBJECT

private:
    // Makes the converter fake report an RGB input (format "20") with the given totals and output
    // standard. The defaults 1344, 806 and "10" are what rgbInputFindsItsFile expects to see in
    // its "recall 1344 806 10" event.
    static void rgbInput(ActionRig &rig, const QString &totH = QStringLiteral("1344"),
                         const QString &totV = QStringLiteral("806"), const QString &out = QStringLiteral("10"))
    {
        rig.converter.setValue(QStringLiteral("In.format"), QStringLiteral("20"));
        rig.converter.setValue(QStringLiteral("In.totH"), totH);
        rig.converter.setValue(QStringLiteral("In.totV"), totV);
        // The same source to the push's own queries, spelled in lower case.
        rig.converter.setValue(QStringLiteral("in.toth"), totH);
        rig.converter.setValue(QStringLiteral("in.totv"), totV);
        rig.converter.setValue(QStringLiteral("Out.format"), out);
    }

private Q_SLOTS:
    // A non-RGB input ("2") skips the file lookup and goes straight from the queries to the push.
    void digitalInputIsPushed()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("In.format"), QStringLiteral("2"));
        // Drops the lines sent during setup, so rig.sent starts with the reset's own lines.
        rig.takeSent();
        QList<QString> colors;
        // Records the reset button's colour at every display change. The first entry shows it
        // selected while the reset runs; the last shows it back to OptionColor.
        connect(&rig.actions.controls(), &ActionControls::displayChanged,
                [&] { colors += rig.actions.controls().cmdResetTools.color; });
        rig.actions.cmdReset_Click(1);
        // Each Sent is command, delay, await and check. reset! waits 5 and is not checked;
        // In.format? waits 1 and is checked.
        QCOMPARE(rig.sent.mid(0, 2), (QList<Sent>{{"reset!", 5.0, 1, 0}, {"In.format?", 1.0, 1, 1}}));
        QCOMPARE(rig.sent.value(2).command, QStringLiteral("system.config?"));  // the push
        QVERIFY(rig.sent.last().command.startsWith(QLatin1String("out.genlock=")));
        // The panel is already busy when reset! goes out, not only after it.
        QVERIFY(rig.busyAtSend.value(0));
        QVERIFY(rig.window.windowEnabled);
        QCOMPARE(colors.first(), rig.state.colors.OptionSelectedColor);
        QCOMPARE(colors.last(), rig.state.colors.OptionColor);
        // The reset leaves RestoreStatusColor at 1.
        QCOMPARE(rig.state.RestoreStatusColor, 1);
        QVERIFY(!rig.events.join(' ').contains(QLatin1String("recall")));
    }

    void rgbInputFindsItsFile()
    {
        ActionRig rig;
        rgbInput(rig);
        // The recall hook gets the two totals and the output standard. Here it changes the mirror
        // as a loaded file would and returns the file's name.
        rig.peers.onRecall = [&](double, double, int) {
            rig.state.mirror.InFormat = QStringLiteral("20");
            rig.state.mirror.RGBHOffset = 10;
            return std::optional<QString>(QStringLiteral("Studio RGB"));
        };
        rig.takeSent();
        rig.actions.cmdReset_Click(1);
        // The RGB path queries the input standard, both totals and the output standard, in that
        // order, before any lookup.
        QCOMPARE(commandsOf(rig.sent.mid(0, 5)),
                 (QStringList{"reset!", "In.format?", "In.totH?", "In.totV?", "Out.format?"}));
        QCOMPARE(rig.sent.value(4), (Sent{"Out.format?", 1.0, 1, 1}));
        // The reported totals and output standard, then the recalled file pushed.
        const qsizetype recall = rig.events.indexOf(QStringLiteral("recall 1344 806 10"));
        QVERIFY(recall >= 0);
        QCOMPARE(rig.events.value(recall + 1), QStringLiteral("system.config?"));  // the push
        // The recalled file is pushed once.
        QCOMPARE(rig.format.pushes(), 1);
        // The mark after the push, whose exchanges would take it off at once.
        QCOMPARE(rig.events.last(), QStringLiteral("File: Studio RGB"));
        // The push's first line follows straight after the four queries.
        QCOMPARE(rig.sent.value(5).command, QStringLiteral("system.config?"));
        // No Auto Convert, which would have put the default offset back.
        QCOMPARE(rig.state.mirror.RGBHOffset, 10);
        QVERIFY(rig.window.windowEnabled);
    }

    void rgbInputWithoutAFileRunsAutoConvert()
    {
        ActionRig rig;
        rgbInput(rig);
        // No file is recalled here, so Auto Convert runs in place of the push.
        rig.state.mirror.InFormat = QStringLiteral("20");
        rig.takeSent();
        rig.actions.cmdReset_Click(1);
        // Auto Convert reads the totals again itself.
        QVERIFY(rig.events.contains(QStringLiteral("in.toth?")));
        QCOMPARE(rig.format.pushes(), 0);
        // Auto Convert's own lines follow the queries; the mirror is not pushed after them.
        QVERIFY(rig.sent.size() > 5);
        QVERIFY(!commandsOf(rig.sent).contains(QStringLiteral("system.config?")));
        QCOMPARE(rig.actions.controls().cmdResetTools.color, rig.state.colors.OptionColor);
        QVERIFY(rig.window.windowEnabled);
    }

    // Each row spoils one answer the lookup needs: text, zero, negative, more than 16 bits, an
    // error code, a done-without-value, or the other total's key. None of them may reach the
    // recall or raise an error.
    void noFreshAnswerNoRecall_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::newRow("total width not a number") << "In.totH?" << "201;In.totH=abc1;";
        QTest::newRow("total width as text") << "In.totH?" << "201;In.totH=abc;";
        QTest::newRow("total height an error") << "In.totV?" << "400";
        QTest::newRow("total width of nothing") << "In.totH?" << "201;In.totH=0;";
        QTest::newRow("total height of nothing") << "In.totV?" << "201;In.totV=0;";
        QTest::newRow("total width negative") << "In.totH?" << "201;In.totH=-1344;";
        QTest::newRow("total height beyond 16 bits") << "In.totV?" << "201;In.totV=70000;";
        QTest::newRow("output standard not a value") << "Out.format?" << "200";
        QTest::newRow("width answered as the height") << "In.totH?" << "201;In.totV=806;";
        QTest::newRow("input standard not a number") << "In.format?" << "201;In.format=RGB;";
    }
    void noFreshAnswerNoRecall()
    {
        QFETCH(QString, query);
        QFETCH(QString, answer);
        ActionRig rig;
        rgbInput(rig);
        rig.converter.setAnswer(query, answer);
        rig.takeSent();
        // Queues enough Ok answers for any message boxes the bad answer brings up, so no dialog
        // waits.
        for (int i = 0; i < 3; ++i)
            rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.cmdReset_Click(1);
        QVERIFY(!rig.events.join(' ').contains(QLatin1String("recall")));
        // An unusable answer is not raised as an error; the reset still ends with the push.
        QVERIFY(rig.errors.errors.isEmpty());
        QCOMPARE(rig.format.pushes(), 1);
        QVERIFY(commandsOf(rig.sent).contains(QStringLiteral("system.config?")));
        QVERIFY(rig.window.windowEnabled);
    }

    void aFailureAfterResetStillPushes()
    {
        ActionRig rig;
        rgbInput(rig);
        // The lookup throws after reset! has gone out. The error is recorded once, and the push
        // and the button colour still follow.
        rig.peers.onRecall = [](double, double, int) -> std::optional<QString> {
            throw AppError(errc::Internal, QStringLiteral("no database"), QStringLiteral("saved"));
        };
        rig.takeSent();
        rig.actions.cmdReset_Click(1);
        QCOMPARE(rig.errors.errors.size(), 1);
        QCOMPARE(rig.format.pushes(), 1);
        QVERIFY(commandsOf(rig.sent).contains(QStringLiteral("system.config?")));
        QCOMPARE(rig.actions.controls().cmdResetTools.color, rig.state.colors.OptionColor);
        QVERIFY(rig.window.windowEnabled);
    }

    // With a network client attached, the lock-out is the first event, yet reset! is still the
    // first line sent.
    void networkClientLocksThePanel()
    {
        ActionRig rig;
        rig.state.NetworkClientAttached = true;
        rig.takeSent();
        rig.actions.cmdReset_Click(1);
        QCOMPARE(rig.events.first(), QStringLiteral("network lock-out"));
        QCOMPARE(rig.sent.value(0).command, QStringLiteral("reset!"));
    }

    // Index 0 recentres the geometry and index 2 sends nothing. Both leave RestoreStatusColor at
    // 1.
    void otherIndexes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("inPanX");
        // The geometry's centring from the input side: its bars to 0, the output side's stored
        // pans shown, its bars to 0, back to the input side; each pan sent as it is written.
        QTest::newRow("0 centres the pans")
            << 0
            << QStringList{"in.x=-6;", "in.y=0;", "out.x=294;", "out.y=20;", "out.x=-6;", "out.y=0;", "in.x=-6;",
                           "in.y=0;"}
            << 0.0;
        // InPanX stays at the 100 the test sets.
        QTest::newRow("2 does nothing") << 2 << QStringList{} << 100.0;
    }
    void otherIndexes()
    {
        QFETCH(int, index);
        QFETCH(QStringList, lines);
        QFETCH(double, inPanX);
        ActionRig rig;
        // Starts at 0 so the check at the end shows that the click itself sets it to 1.
        rig.state.RestoreStatusColor = 0;
        // The rows' lines show x sent as the pan less 6 and y as the pan: OutPanX 300 gives
        // out.x=294, and a pan of 0 gives in.x=-6.
        SettingsMirror &m = rig.state.mirror;
        m.InPanX = 100;
        m.InPanY = -40;
        m.OutPanX = 300;
        m.OutPanY = 20;
        {
            // Sends the starting geometry inside a batch; takeSent then drops those lines so only
            // the click's are compared.
            BatchScope batch(rig.state);
            rig.geometry.ReapplyZoomAndPans();
        }
        rig.takeSent();
        rig.actions.cmdReset_Click(index);
        QCOMPARE(commandsOf(rig.sent), lines);
        for (const Sent &s : rig.sent)
            QCOMPARE((QList<double>{s.delay, double(s.await), double(s.check)}), (QList<double>{0, 0, 0}));
        QCOMPARE(m.InPanX, inPanX);
        QCOMPARE(rig.state.RestoreStatusColor, 1);
    }
};

QTEST_MAIN(TestConverterReset)
#include "tst_video_reset.moc"
