// Reading the converter's settings back into the mirror: answer by answer, each bad one costing only
// its own setting.

#include "ActionRig.h"
#include "support/BoxTexts.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Qt Test cases that drive the read-back through an ActionRig, a fresh one per case. Each case
// scripts the converter's answers and the panel's state. It then checks what was sent, the boxes
// shown and the mirror as the read-back handed it to the push.
class TestReadBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives one converter answer and the mirror member it should set, with the value that
    // member must hold when the push receives it.
    void conversions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("edge");  // "query|value" of the window's other answer, if any
        // Two answer units make one filter step here: 70 gives -10 and 110 gives 10, so an odd
        // answer such as 91 or 93 falls between steps, which the bad-answer rows reject.
        QTest::newRow("filter 70 is -10") << "conv.hfilter?" << "70" << "HFilterValue" << -10.0 << "";
        QTest::newRow("filter 110 is 10") << "conv.vfilter?" << "110" << "VFilterValue" << 10.0 << "";
        // The mirror's horizontal pan sits 6 above the wire's: -6 reads as 0 and 4 as 10, just as
        // 14 reads as 20 in the bad-answer test.
        QTest::newRow("in.x -6 is centred") << "in.x?" << "-6" << "InPanX" << 0.0 << "";
        QTest::newRow("out.x 4 is 10") << "out.x?" << "4" << "OutPanX" << 10.0 << "";
        // The narrowest windows the mattes can show on 1920 x 1080: both mattes at their limit.
        QTest::newRow("out.w 3 is 4") << "out.w?" << "3" << "OutWinWidth" << 4.0 << "out.xm?|958";
        // Likewise 1080 - 2 x 538 = 4, so a height of 0 reads as 4.
        QTest::newRow("out.h 0 is 4") << "out.h?" << "0" << "OutWinHeight" << 4.0 << "out.ym?|538";
        // An answer already at the 4-wide limit passes through unchanged.
        QTest::newRow("out.w 4 stays") << "out.w?" << "4" << "OutWinWidth" << 4.0 << "out.xm?|958";
        // 9 is the top of the phase range 0 to 9; 12 is rejected in the bad-answer rows.
        QTest::newRow("phase 9") << "framea.offset?" << "9" << "PulsePhase" << 9.0 << "";
    }
    // Sets the row's answer, and any window partner, on the converter. Then it runs the read-back
    // and reads the named member from the state captured at the push.
    void conversions()
    {
        QFETCH(QString, query);
        QFETCH(QString, answer);
        QFETCH(QString, member);
        QFETCH(double, expected);
        QFETCH(QString, edge);
        ActionRig rig;
        // setValue takes the setting's name, so the trailing '?' of the query is cut off.
        rig.converter.setValue(query.chopped(1), answer);
        // Only the window rows carry a second answer; an empty edge leaves the converter's other
        // settings as they are.
        if (!edge.isEmpty())
            rig.converter.setValue(edge.section(QLatin1Char('|'), 0, 0).chopped(1), edge.section(QLatin1Char('|'), 1));
        // Empties the send record, so rig.sent later holds only what the read-back itself sends.
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        // The mirror as the read-back hands it to the push (which then fits the window anew).
        const SettingsMirror &m = rig.stateAtPush.mirror;
        // The filter values are held as variants and converted here; PulsePhase is widened to
        // double so every entry compares as a double.
        const QHash<QString, double> got{{"HFilterValue", m.HFilterValue.toDouble()},
                                         {"VFilterValue", m.VFilterValue.toDouble()},
                                         {"InPanX", m.InPanX},
                                         {"OutPanX", m.OutPanX},
                                         {"OutWinWidth", m.OutWinWidth},
                                         {"OutWinHeight", m.OutWinHeight},
                                         {"PulsePhase", double(m.PulsePhase)}};
        QCOMPARE(got.value(member), expected);
    }

    // With conv.zoom 2 and conv.vscale 0.5 on the converter, the read-back should ask every query
    // in order, start the push and derive the zooms.
    void queriesInOrderThenThePush()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("conv.zoom"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("conv.vscale"), QStringLiteral("0.5"));
        rig.takeSent();
        rig.actions.readBack().cmdReadRemote_Click();
        QList<Sent> expected;
        for (const QString &q : ReadBack::queries())
            expected += Sent{q, 0.1, 1, ConverterLine::CheckedByCaller};
        // The first 21 sends are the queries; the 22nd, system.config?, is the first send of the
        // push.
        QCOMPARE(rig.sent.mid(0, 21), expected);
        QCOMPARE(rig.sent.value(21).command, QStringLiteral("system.config?"));
        // conv.zoom alone gives the horizontal factor, 2.
        QCOMPARE(rig.state.mirror.HZoom, 2.0);
        // The vertical factor is conv.zoom times conv.vscale: 2 x 0.5 = 1.
        QCOMPARE(rig.state.mirror.VZoom, 1.0);
        QCOMPARE(rig.pages.shown, QList<int>{0});
    }

    // Control modes 1 (Remote) and 2 (Network) skip the read-back, and so does Local control when
    // replies are not awaited.
    void outsideLocalControlNothingIsSent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("awaitReplies");
        QTest::newRow("Remote") << 1 << 1;
        QTest::newRow("Network") << 2 << 1;
        // No answer could come: nothing is read rather than every setting mended to its default.
        QTest::newRow("Local, replies not awaited") << 0 << 0;
    }
    // A skipped read-back must leave both the rig's send record and the converter's received bytes
    // empty.
    void outsideLocalControlNothingIsSent()
    {
        QFETCH(int, mode);
        QFETCH(int, awaitReplies);
        ActionRig rig;
        rig.state.ControlMode = mode;
        rig.state.AwaitReplies = awaitReplies;
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Skipped);
        QCOMPARE(rig.sent, QList<Sent>{});
        // Checks the converter's side too, not only the rig's record of sends.
        QVERIFY(rig.converter.received().isEmpty());
    }

    // Mirror members the read-back writes, by name.
    static QVariant memberOf(const PanelState &s, const QString &name)
    {
        const SettingsMirror &m = s.mirror;
        // Only the members the bad-answer rows name appear here; any other name yields an invalid
        // QVariant from value(), which would not compare equal to a valid expectation.
        const QHash<QString, QVariant> members{
            {"InFormat", m.InFormat},         {"OutFormat", m.OutFormat},       {"InAspect", m.InAspect},
            {"OutAspect", m.OutAspect},       {"HFilterType", m.HFilterType},   {"HFilterValue", m.HFilterValue},
            {"VFilterType", m.VFilterType},   {"VFilterValue", m.VFilterValue}, {"InFraming", m.InFraming},
            {"PulsePhase", m.PulsePhase},     {"HZoom", m.HZoom},               {"VZoom", m.VZoom},
            {"InPanY", m.InPanY},             {"OutPanX", m.OutPanX},           {"OutPanY", m.OutPanY},
            {"OutWinLeft", m.OutWinLeft},     {"OutWinHeight", m.OutWinHeight}, {"OutWinTop", m.OutWinTop},
        };
        return members.value(name);
    }

    // Each row scripts whole reply lines for some queries and names the members those replies must
    // leave untouched. It also gives the lines of the one box that reports them.
    void badAnswersKeepThePanelsValue_data()
    {
        using Kept = QList<QPair<QString, QVariant>>;
        QTest::addColumn<QStringList>("answers");  // "query|reply line"
        QTest::addColumn<Kept>("kept");             // member -> what it holds after the read-back
        QTest::addColumn<QStringList>("box");       // the one box's lines

        // The phase range is 0 to 9, so 12 is refused and the panel's 5 stays.
        QTest::newRow("a phase of 12")
            << QStringList{"framea.offset?|201;framea.offset=12;"} << Kept{{"PulsePhase", 5}}
            << QStringList{R"(The converter answered "framea.offset?" with "12", which is not a whole number from 0 to 9: the panel's 5 is kept.)"};
        // The member keeps its code "10" while the box names the standard as 1080i-60.
        QTest::newRow("a format without a button")
            << QStringList{"out.format?|201;out.format=7;"} << Kept{{"OutFormat", "10"}}
            << QStringList{R"(The converter answered "out.format?" with "7", which names no video standard: the panel's 1080i-60 is kept.)"};
        QTest::newRow("half a filter step")
            << QStringList{"conv.vfilter?|201;conv.vfilter=91;"} << Kept{{"VFilterValue", 3}}
            << QStringList{R"(The converter answered "conv.vfilter?" with "91", which gives no filter strength from -10 to 10: the panel's 3 is kept.)"};
        // Filter types run 0 to 3.
        QTest::newRow("filter type 4")
            << QStringList{"conv.hchoice?|201;conv.hchoice=4;"} << Kept{{"HFilterType", 2}}
            << QStringList{R"(The converter answered "conv.hchoice?" with "4", which is not a whole number from 0 to 3: the panel's 2 is kept.)"};
        // The panel's 0.5 comes from ConvVScale, which the test sets outside the mirror.
        QTest::newRow("a zoom of 0")
            << QStringList{"conv.vscale?|201;conv.vscale=0;"} << Kept{{"VZoom", 0.5}}
            << QStringList{R"(The converter answered "conv.vscale?" with "0", which is a zoom factor of 0: the panel's 0.5 is kept.)"};
        QTest::newRow("garbage") << QStringList{"out.ym?|201;out.ym=x2;"} << Kept{{"OutWinTop", 10.0}}
                                 << QStringList{R"(The converter answered "out.ym?" with "x2", which is not a number: the panel's 10 is kept.)"};
        // Unlike the garbage row, no value can be cut out of this reply, so the box quotes the
        // whole reply line.
        QTest::newRow("a value that cannot be cut out")
            << QStringList{"in.y?|201;in.y=1x;"} << Kept{{"InPanY", 8.0}}
            << QStringList{R"(The converter answered "in.y?" with "201;in.y=1x;", which cannot be read: the panel's 8 is kept.)"};
        // Only this exchange's own answer counts.
        QTest::newRow("an answer under another name")
            << QStringList{"out.y?|201;out.x=3;"} << Kept{{"OutPanY", -4.0}}
            << QStringList{R"(The converter answered "out.y?" with "201;out.x=3;", the value of another setting: the panel's -4 is kept.)"};
        // A plain 200 is accepted as done but carries nothing to read.
        QTest::newRow("done, without a value")
            << QStringList{"out.h?|200"} << Kept{{"OutWinHeight", 1080.0}}
            << QStringList{R"(The converter answered "out.h?" with "200", which holds no value: the panel's 1080 is kept.)"};
        // Named in the one box, not in the link's own "not valid" box as well.
        QTest::newRow("refused") << QStringList{"in.aspect?|420"} << Kept{{"InAspect", 1.33333}}
                                 << QStringList{R"(The converter refused "in.aspect?" (reply "420"): the panel's 1.33333 is kept.)"};
        // 1 << 20 is 1048576 nines; the box gives the line's length class instead of quoting it.
        QTest::newRow("a megabyte")
            << QStringList{"out.aspect?|201;out.aspect=" + QString(1 << 20, QLatin1Char('9')) + ";"}
            << Kept{{"OutAspect", 1.77778}}
            << QStringList{R"(The converter answered "out.aspect?" with a line of more than 4096 characters: the panel's 1.77778 is kept.)"};
        // setAnswer keys replies only by query, so the box's lines come in the read-back's own
        // order, not the order listed here.
        QTest::newRow("several at once")
            << QStringList{"in.aspect?|420", "framea.offset?|201;framea.offset=12;", "in.framing?|201;in.framing=4;",
                           "out.xm?|201;out.xm=w2;", "conv.hfilter?|201;conv.hfilter=93;"}
            << Kept{{"InAspect", 1.33333}, {"PulsePhase", 5}, {"InFraming", 2}, {"OutWinLeft", 16.0}, {"HFilterValue", -2}}
            << QStringList{R"(The converter refused "in.aspect?" (reply "420"): the panel's 1.33333 is kept.)",
                           R"(The converter answered "conv.hfilter?" with "93", which gives no filter strength from -10 to 10: the panel's -2 is kept.)",
                           R"(The converter answered "in.framing?" with "4", which is not a whole number from 1 to 3: the panel's 2 is kept.)",
                           R"(The converter answered "framea.offset?" with "12", which is not a whole number from 0 to 9: the panel's 5 is kept.)",
                           R"(The converter answered "out.xm?" with "w2", which is not a number: the panel's 16 is kept.)"};
    }
    // Mixes good answers with the row's bad ones on panel values that differ from every default.
    // It then checks that each bad answer costs only its own setting, with all of them reported in
    // one box.
    void badAnswersKeepThePanelsValue()
    {
        using Kept = QList<QPair<QString, QVariant>>;
        QFETCH(QStringList, answers);
        QFETCH(Kept, kept);
        QFETCH(QStringList, box);
        ActionRig rig;
        // Good answers beside the bad ones, none of them the mirror's own or a default.
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("out.x"), QStringLiteral("14"));
        rig.converter.setValue(QStringLiteral("conv.vchoice"), QStringLiteral("3"));
        // setAnswer scripts the raw reply line for a query, '?' included, unlike setValue, which
        // takes the bare setting name.
        for (const QString &a : answers)
            rig.converter.setAnswer(a.section(QLatin1Char('|'), 0, 0), a.section(QLatin1Char('|'), 1));
        // The panel's values, none of them a default of its setting.
        SettingsMirror &m = rig.state.mirror;
        m.PulsePhase = 5;
        m.InFraming = 2;
        m.HFilterType = 2;
        m.HFilterValue = -2;
        m.VFilterValue = 3;
        m.InPanY = 8;
        m.OutPanY = -4;
        m.OutWinLeft = 16;
        m.OutWinTop = 10;
        // The zoom-of-0 row expects this 0.5 to be kept as VZoom.
        rig.state.ConvVScale = 0.5;
        rig.takeSent();
        // One Ok is queued because exactly one box is expected.
        rig.dialogs.answer(Dialogs::Answer::Ok);

        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        // All bad answers share a single box, its lines joined by newlines.
        QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
        QCOMPARE(rig.dialogs.boxes().last().title, QStringLiteral("WJVANE"));
        // Bad answers go only to the box, never to the error record.
        QVERIFY(rig.errors.errors.isEmpty());
        // Every query asked, then the whole mirror pushed.
        QCOMPARE(commandsOf(rig.sent).mid(0, 21), ReadBack::queries());
        QCOMPARE(commandsOf(rig.sent).value(21), QStringLiteral("system.config?"));
        QCOMPARE(rig.pages.shown, QList<int>{0});  // Initialize: the push, then the Main page
        // The mirror as the push found it: the push itself brings some values to its standards.
        const PanelState &read = rig.stateAtPush;
        for (const auto &[member, value] : kept)
            QCOMPARE(memberOf(read, member), value);
        // The good answers still land beside the bad ones: in.format 2 is read as is.
        QCOMPARE(read.mirror.InFormat, QStringLiteral("2"));
        // out.x 14 plus the pan offset of 6 gives 20.
        QCOMPARE(read.mirror.OutPanX, 20.0);
        // conv.vchoice 3 becomes the vertical filter type.
        QCOMPARE(read.mirror.VFilterType, QVariant(3));
        // No setting is replaced by a default.
        QVERIFY(rig.state.mended.isEmpty());
    }

    // Pans, windows and zoom factors the converter reports out of the panel's reach: the panel's
    // pans and zoom go out again in the push, a window axis as the full frame, each named, on the
    // read-back and on a hardware preset's load alike, which then stores them as the screen state.
    void outOfReachAnswersKeepThePanelsValue_data()
    {
        // True runs the same answers through a hardware preset's load instead of a plain
        // read-back.
        QTest::addColumn<bool>("hardwarePreset");
        QTest::addColumn<QStringList>("answers");  // "query|value"
        QTest::addColumn<QStringList>("box");
        QTest::addColumn<QStringList>("block");    // items of the push's settings block
        QTest::addColumn<QList<double>>("window"); // out.w, out.xm, out.h, out.ym the push leaves
        // The panel's window in the window column's order: width 600 from left 60, height 400 from
        // top 40.
        const QList<double> panelWindow{600, 60, 400, 40};

        // The panel: 525-NTSC in and out (720 x 486), in.x 14 on the wire, the window 600 wide
        // from 60 and 400 high from 40, zoom 1.5 across and 2 down.
        // The box's sentence for one answer out of reach.
        const auto named = [](const char *query, const char *answer, const char *lies, int panel) {
            // The three strings fill %1 to %3 in one call; the panel's int then fills %4, the
            // lowest marker left.
            return QStringLiteral(R"(The converter answered "%1" with "%2", which lies %3: the panel's %4 is kept.)")
                .arg(QLatin1String(query), QLatin1String(answer), QLatin1String(lies))
                .arg(panel);
        };
        // The box's sentence for a window answer out of reach: that axis becomes the full frame.
        const auto fullFrame = [](const char *query, const char *answer, const char *lies, const char *extent,
                                  int frame) {
            // As above, with the extent name as %4 and the frame size as %5.
            return QStringLiteral(R"(The converter answered "%1" with "%2", which lies %3: the panel uses the full frame's %4, %5 from 0.)")
                .arg(QLatin1String(query), QLatin1String(answer), QLatin1String(lies), QLatin1String(extent))
                .arg(frame);
        };
        // The input pan range is the 720-wide frame's -720 to 720 shifted down by the same 6 that
        // separates in.x 14 from the panel's 20.
        QTest::newRow("in.x 99999") << false << QStringList{"in.x?|99999"}
            << QStringList{named("in.x?", "99999", "outside the input pan range -726 to 714", 20)}
            << QStringList{"in.x=14;"} << panelWindow;
        QTest::newRow("in.x 1000") << false << QStringList{"in.x?|1000"}
            << QStringList{named("in.x?", "1000", "outside the input pan range -726 to 714", 20)}
            << QStringList{"in.x=14;"} << panelWindow;
        QTest::newRow("in.x -1000, hardware preset") << true << QStringList{"in.x?|-1000"}
            << QStringList{named("in.x?", "-1000", "outside the input pan range -726 to 714", 20)}
            << QStringList{"in.x=14;"} << panelWindow;
        // in.y carries no offset, so its range is 486 lines either way; 487 is one past.
        QTest::newRow("in.y 487") << false << QStringList{"in.y?|487"}
            << QStringList{named("in.y?", "487", "outside the input pan range -486 to 486", 8)}
            << QStringList{"in.y=8;"} << panelWindow;
        // out.x shares the shifted range, and its panel value 30 goes out again as 24.
        QTest::newRow("out.x 721") << false << QStringList{"out.x?|721"}
            << QStringList{named("out.x?", "721", "outside the output pan range -726 to 714", 30)}
            << QStringList{"out.x=24;"} << panelWindow;
        // 480p's 480 lines, but the push's pan range of 486 like 525-NTSC's.
        QTest::newRow("480p out.y 487") << false << QStringList{"out.format?|3", "out.y?|487"}
            << QStringList{named("out.y?", "487", "outside the output pan range -486 to 486", -12)}
            << QStringList{"out.y=-12;"} << panelWindow;
        // A bad width resets only the horizontal axis to the full 720 from 0; the height and top
        // stay 400 and 40.
        QTest::newRow("out.w 5000") << false << QStringList{"out.w?|5000"}
            << QStringList{fullFrame("out.w?", "5000", "outside the output frame's width 0 to 720", "width", 720)}
            << QStringList{"out.w=720;out.xm=0;"} << QList<double>{720, 0, 400, 40};
        QTest::newRow("out.w 5000, hardware preset") << true << QStringList{"out.w?|5000"}
            << QStringList{fullFrame("out.w?", "5000", "outside the output frame's width 0 to 720", "width", 720)}
            << QStringList{"out.w=720;out.xm=0;"} << QList<double>{720, 0, 400, 40};
        // The vertical axis becomes the full 486 from 0.
        QTest::newRow("out.h 1000") << false << QStringList{"out.h?|1000"}
            << QStringList{fullFrame("out.h?", "1000", "outside the output frame's height 0 to 486", "height", 486)}
            << QStringList{"out.h=486;out.ym=0;"} << QList<double>{600, 60, 486, 0};
        // (720 - 4) / 2 = 358 is the widest left matte that still leaves a 4-wide window, so 359
        // is out.
        QTest::newRow("out.xm 359") << false << QStringList{"out.xm?|359"}
            << QStringList{fullFrame("out.xm?", "359", "outside the left matte's range 0 to 358", "width", 720)}
            << QStringList{"out.w=720;out.xm=0;"} << QList<double>{720, 0, 400, 40};
        // (486 - 4) / 2 = 241 for the top matte; -1 lies below 0.
        QTest::newRow("out.ym -1") << false << QStringList{"out.ym?|-1"}
            << QStringList{fullFrame("out.ym?", "-1", "outside the top matte's range 0 to 241", "height", 486)}
            << QStringList{"out.h=486;out.ym=0;"} << QList<double>{600, 60, 486, 0};
        // Each answer is in range alone, but 60 + 700 = 760 passes 720, so one sentence names both
        // and the width axis becomes full frame.
        QTest::newRow("a window past the frame's edge") << false << QStringList{"out.w?|700", "out.xm?|60"}
            << QStringList{R"(The converter answered "out.w?" with "700" and "out.xm?" with "60", which give a window reaching past the output frame's width of 720: the panel uses the full frame's width, 720 from 0.)"}
            << QStringList{"out.w=720;out.xm=0;"} << QList<double>{720, 0, 400, 40};
        // Three independent failures give three box lines and three block items; only the height
        // axis is reset.
        QTest::newRow("several at once") << false << QStringList{"in.x?|99999", "out.y?|-500", "out.h?|5000"}
            << QStringList{named("in.x?", "99999", "outside the input pan range -726 to 714", 20),
                           named("out.y?", "-500", "outside the output pan range -486 to 486", -12),
                           fullFrame("out.h?", "5000", "outside the output frame's height 0 to 486", "height", 486)}
            << QStringList{"in.x=14;", "out.y=-12;", "out.h=486;out.ym=0;"} << QList<double>{600, 60, 486, 0};
        // Only what the converter said: conv.zoom alone gives the horizontal factor.
        QTest::newRow("conv.zoom -5") << false << QStringList{"conv.zoom?|-5", "conv.vscale?|1"}
            << QStringList{R"(The converter answered "conv.zoom?" with "-5", which gives a horizontal zoom factor outside 0.1 to 8: the panel's zoom factors 1.5 (horizontal) and 2 (vertical) are kept.)"}
            << QStringList{"conv.zoom=1.5;conv.vscale=1.33333333333333;"} << panelWindow;
        // Both answers are in range alone, but the vertical factor is 4 x 4 = 16, past 8, so both
        // panel factors are kept.
        QTest::newRow("conv.zoom 4 by conv.vscale 4, hardware preset") << true << QStringList{"conv.zoom?|4", "conv.vscale?|4"}
            << QStringList{R"(The converter answered "conv.zoom?" with "4" and "conv.vscale?" with "4", which give a vertical zoom factor outside 0.25 to 8: the panel's zoom factors 1.5 (horizontal) and 2 (vertical) are kept.)"}
            << QStringList{"conv.zoom=1.5;conv.vscale=1.33333333333333;"} << panelWindow;
    }
    // Builds a panel on 525-NTSC and a converter that agrees with it except for the row's answers.
    // After the read-back or preset load, it checks the box, the settings block the push sent and
    // the mirror left behind.
    void outOfReachAnswersKeepThePanelsValue()
    {
        QFETCH(bool, hardwarePreset);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, box);
        QFETCH(QStringList, block);
        QFETCH(QList<double>, window);
        ActionRig rig;
        SettingsMirror &m = rig.state.mirror;
        // Code "0" is the 525-NTSC standard the row comments assume, 720 x 486.
        m.OutFormat = QStringLiteral("0");
        m.InPanX = 20;
        m.InPanY = 8;
        m.OutPanX = 30;
        m.OutPanY = -12;
        m.OutWinWidth = 600;
        m.OutWinLeft = 60;
        m.OutWinHeight = 400;
        m.OutWinTop = 40;
        m.HZoom = 1.5;
        m.VZoom = 2;
        rig.state.ConvZoom = 1.5;
        // Chosen so that ConvZoom times ConvVScale gives the panel's vertical factor 2.
        rig.state.ConvVScale = 2 / 1.5;
        // A converter that agrees with the panel but for the row's answers.
        const QList<QPair<QString, QString>> agreeing{
            {"out.format", "0"}, {"in.x", "14"},    {"in.y", "8"},      {"out.x", "24"},
            {"out.y", "-12"},    {"out.w", "600"},  {"out.xm", "60"},   {"out.h", "400"},
            {"out.ym", "40"},    {"conv.zoom", "1.5"}, {"conv.vscale", "1.33333333333333"}};
        for (const auto &[name, value] : agreeing)
            rig.converter.setValue(name, value);
        // The row's answers are set after the agreeing values, so they override them.
        for (const QString &a : answers)
            rig.converter.setValue(a.section(QLatin1Char('|'), 0, 0).chopped(1), a.section(QLatin1Char('|'), 1));
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);

        if (hardwarePreset)
            rig.actions.cmdPreset_Click(5);
        else
            QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);

        QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
        QVERIFY(rig.errors.errors.isEmpty());
        QString settings;
        // Keeps the last send that opens the settings block, in case several are sent.
        for (const QString &command : commandsOf(rig.sent))
            if (command.startsWith(QLatin1String("Do/{in.aspect=")))
                settings = command;
        // On failure, the whole block is printed.
        for (const QString &item : block)
            QVERIFY2(settings.contains(item), qPrintable(settings));
        // What the push left is what the screen state holds after a hardware preset.
        QCOMPARE(m.InPanX, 20.0);
        QCOMPARE(m.InPanY, 8.0);
        QCOMPARE(m.OutPanX, 30.0);
        QCOMPARE(m.OutPanY, -12.0);
        // The window's four values, in the same order as the row's window column.
        QCOMPARE((QList<double>{m.OutWinWidth, m.OutWinLeft, m.OutWinHeight, m.OutWinTop}), window);
        QCOMPARE(m.HZoom, 1.5);
        QCOMPARE(m.VZoom, 2.0);
        if (hardwarePreset) {
            // The preset path opens with the load command before any query.
            QCOMPARE(rig.sent.value(0).command, QStringLiteral("load/1!"));
            // After the push, the preset load ends by storing the screen state.
            QCOMPARE(rig.events.last(), QStringLiteral("Save_Screen"));
        }
    }

    // A refused input format keeps the panel's standard: the push never switches the converter
    // to a standard it did not report.
    void refusedFormatKeepsThePanelsStandard()
    {
        ActionRig rig;
        // The panel holds code "2", which the box names 625-PAL.
        rig.state.mirror.InFormat = QStringLiteral("2");
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        // The converter does hold 2, but the query itself is refused.
        rig.converter.setAnswer(QStringLiteral("in.format?"), QStringLiteral("420"));
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        // Two Oks: one for the read-back's box and one for the link's box when the push's own
        // query is refused.
        rig.dialogs.answer(Dialogs::Answer::Ok);

        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        QCOMPARE(rig.stateAtPush.mirror.InFormat, QStringLiteral("2"));
        // The read-back's one box; then the push's own query, refused again, in the link's box.
        QCOMPARE(rig.dialogs.texts(),
                 (QStringList{R"(The converter refused "in.format?" (reply "420"): the panel's 625-PAL is kept.)",
                              "Received value from the unit is not valid!\r\n\r\nMessage: 420\r\nCode: 420"}));
        // The push must never send an input format switch to 0.
        for (const QString &command : commandsOf(rig.sent))
            QVERIFY2(!command.contains(QLatin1String("in.format=0;")), qPrintable(command));
        // The converter's input format is still the 2 it started with.
        QCOMPARE(rig.converter.value(QStringLiteral("in.format")), QStringLiteral("2"));
    }

    // The two ways the converter can be lost in the middle of the read-back.
    void givingUpTheConverterOnTheWayLeavesTheMirror_data()
    {
        QTest::addColumn<bool>("lineBreaks");
        QTest::newRow("No in the time-out box") << false;
        // The broken line's own box is the main window's; no answer can come any more.
        QTest::newRow("the line breaks") << true;
    }
    // Loses the converter at the out.x? query, by time-out or by a broken line. Then it checks
    // that the mirror is untouched and nothing follows.
    void givingUpTheConverterOnTheWayLeavesTheMirror()
    {
        QFETCH(bool, lineBreaks);
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        if (lineBreaks) {
            // The seen flag makes the hang-up happen once, on the first send containing out.x?;
            // mutable lets the lambda change its captured copy.
            rig.converter.setObserver([&rig, seen = false](const QByteArray &bytes) mutable {
                if (!seen && bytes.contains("out.x?")) {
                    seen = true;
                    rig.port.hangUp();
                }
            });
        } else {
            // An empty answer scripts silence, so the time-out box appears.
            rig.converter.setAnswer(QStringLiteral("out.x?"), QString());  // silence from here on
            rig.dialogs.answer(Dialogs::Answer::No);  // go on without the converter
        }
        // A copy taken before the run, compared whole afterwards.
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Skipped);
        QCOMPARE(rig.dialogs.texts(), lineBreaks ? QStringList{} : QStringList{TimeoutBoxText});
        // Answering No leaves the panel in mode 1, Remote; a broken line leaves it at 0.
        QCOMPARE(rig.state.ControlMode, lineBreaks ? 0 : 1);
        QCOMPARE(rig.state.mirror, before);
        // Nothing is sent after the query that failed.
        QCOMPARE(commandsOf(rig.sent).last(), QStringLiteral("out.x?"));
        QVERIFY(rig.pages.shown.isEmpty());  // no Initialize
        // Nothing was mended to a default either.
        QVERIFY(rig.state.mended.isEmpty());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestReadBack)
#include "tst_video_readback.moc"
