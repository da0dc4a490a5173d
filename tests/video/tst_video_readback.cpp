// Reading the converter's settings back into the mirror: answer by answer, each bad one costing only
// its own setting.

#include "ActionRig.h"
#include "support/BoxTexts.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestReadBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("expected");
        QTest::newRow("filter 70 is -10") << "conv.hfilter?" << "70" << "HFilterValue" << -10.0;
        QTest::newRow("filter 110 is 10") << "conv.vfilter?" << "110" << "VFilterValue" << 10.0;
        QTest::newRow("in.x -6 is centred") << "in.x?" << "-6" << "InPanX" << 0.0;
        QTest::newRow("out.x 4 is 10") << "out.x?" << "4" << "OutPanX" << 10.0;
        QTest::newRow("out.w 3 is 4") << "out.w?" << "3" << "OutWinWidth" << 4.0;
        QTest::newRow("out.h 0 is 4") << "out.h?" << "0" << "OutWinHeight" << 4.0;
        QTest::newRow("out.w 4 stays") << "out.w?" << "4" << "OutWinWidth" << 4.0;
        QTest::newRow("phase 9") << "framea.offset?" << "9" << "PulsePhase" << 9.0;
    }
    void conversions()
    {
        QFETCH(QString, query);
        QFETCH(QString, answer);
        QFETCH(QString, member);
        QFETCH(double, expected);
        ActionRig rig;
        rig.converter.setValue(query.chopped(1), answer);
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        // The mirror as the read-back hands it to the push (which then fits the window anew).
        const SettingsMirror &m = rig.stateAtPush.mirror;
        const QHash<QString, double> got{{"HFilterValue", m.HFilterValue.toDouble()},
                                         {"VFilterValue", m.VFilterValue.toDouble()},
                                         {"InPanX", m.InPanX},
                                         {"OutPanX", m.OutPanX},
                                         {"OutWinWidth", m.OutWinWidth},
                                         {"OutWinHeight", m.OutWinHeight},
                                         {"PulsePhase", double(m.PulsePhase)}};
        QCOMPARE(got.value(member), expected);
    }

    void queriesInOrderThenThePush()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("conv.zoom"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("conv.vscale"), QStringLiteral("0.5"));
        rig.takeSent();
        rig.actions.readBack().cmdReadRemote_Click();
        QList<Sent> expected;
        for (const QString &q : ReadBack::queries())
            expected += Sent{q, 0.1, 1, 1};
        QCOMPARE(rig.sent.mid(0, 21), expected);
        QCOMPARE(rig.sent.value(21).command, QStringLiteral("system.config?"));
        QCOMPARE(rig.state.mirror.HZoom, 2.0);
        QCOMPARE(rig.state.mirror.VZoom, 1.0);
        QCOMPARE(rig.pages.shown, QList<int>{0});
    }

    void outsideLocalControlNothingIsSent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("awaitReplies");
        QTest::newRow("Remote") << 1 << 1;
        QTest::newRow("Network") << 2 << 1;
        // No answer could come: nothing is read rather than every setting mended to its default.
        QTest::newRow("Local, replies not awaited") << 0 << 0;
    }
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
        QVERIFY(rig.converter.received().isEmpty());
    }

    // Mirror members the read-back writes, by name.
    static QVariant memberOf(const PanelState &s, const QString &name)
    {
        const SettingsMirror &m = s.mirror;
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

    void badAnswersCostOnlyThemselves_data()
    {
        using Mended = QList<QPair<QString, QVariant>>;
        QTest::addColumn<QStringList>("answers");  // "query|reply line"
        QTest::addColumn<Mended>("mended");         // member -> what it holds after the read-back
        QTest::addColumn<QStringList>("boxes");     // every box, in order

        const QString linkBox =
            QStringLiteral("Received value from the unit is not valid!\r\n\r\nMessage: %1\r\nCode: %2");
        QTest::newRow("a phase of 12")
            << QStringList{"framea.offset?|201;framea.offset=12;"} << Mended{{"PulsePhase", 0}}
            << QStringList{R"(The answer "12" to "framea.offset?" is not a whole number from 0 to 9: 0 is used.)"};
        QTest::newRow("a format without a button")
            << QStringList{"out.format?|201;out.format=7;"} << Mended{{"OutFormat", "0"}}
            << QStringList{R"(The answer "7" to "out.format?" names no video standard: 525-NTSC is used.)"};
        QTest::newRow("half a filter step")
            << QStringList{"conv.vfilter?|201;conv.vfilter=91;"} << Mended{{"VFilterValue", 0}}
            << QStringList{R"(The answer "91" to "conv.vfilter?" gives no filter strength from -10 to 10: 0 is used.)"};
        QTest::newRow("filter type 4")
            << QStringList{"conv.hchoice?|201;conv.hchoice=4;"} << Mended{{"HFilterType", 1}}
            << QStringList{R"(The answer "4" to "conv.hchoice?" is not a whole number from 0 to 3: 1 is used.)"};
        QTest::newRow("a zoom of 0")
            << QStringList{"conv.vscale?|201;conv.vscale=0;"} << Mended{{"VZoom", 1.0}}
            << QStringList{R"(The answer "0" to "conv.vscale?" is a zoom factor of 0: 1 is used.)"};
        QTest::newRow("garbage") << QStringList{"out.ym?|201;out.ym=x2;"} << Mended{{"OutWinTop", 0.0}}
                                 << QStringList{R"(The answer "x2" to "out.ym?" is not a number: 0 is used.)"};
        QTest::newRow("a value that cannot be cut out")
            << QStringList{"in.y?|201;in.y=1x;"} << Mended{{"InPanY", 0.0}}
            << QStringList{R"(The converter's answer to "in.y?" cannot be read: the centre is used.)"};
        // Only this exchange's own answer counts.
        QTest::newRow("an answer under another name")
            << QStringList{"out.y?|201;out.x=3;"} << Mended{{"OutPanY", 0.0}}
            << QStringList{R"(The converter gave no answer to "out.y?": the centre is used.)"};
        QTest::newRow("done, without a value")
            << QStringList{"out.h?|200"} << Mended{{"OutWinHeight", 0.0}}
            << QStringList{R"(The converter gave no answer to "out.h?": the full frame is used.)"};
        QTest::newRow("a zoom the arrows never reach")
            << QStringList{"conv.zoom?|201;conv.zoom=10;"} << Mended{{"HZoom", 1.0}, {"VZoom", 1.0}}
            << QStringList{"The converter's horizontal zoom factor 10 lies outside 0.1 to 8: 1 is used.\n"
                           "The converter's vertical zoom factor 10 lies outside 0.25 to 8: 1 is used."};
        // The link has said so in its own box: not named again.
        QTest::newRow("refused") << QStringList{"in.aspect?|420"} << Mended{{"InAspect", 1.333}}
                                 << QStringList{linkBox.arg("420", "420")};
        QTest::newRow("a megabyte")
            << QStringList{"out.aspect?|201;out.aspect=" + QString(1 << 20, QLatin1Char('9')) + ";"}
            << Mended{{"OutAspect", 1.333}}
            << QStringList{linkBox.arg("201;out.aspect=" + QString(65, QLatin1Char('9')) + "...", "201")};
        QTest::newRow("several at once")
            << QStringList{"in.aspect?|420", "framea.offset?|201;framea.offset=12;", "in.framing?|201;in.framing=4;",
                           "out.xm?|201;out.xm=w2;", "conv.hfilter?|201;conv.hfilter=93;"}
            << Mended{{"InAspect", 1.333}, {"PulsePhase", 0}, {"InFraming", 3}, {"OutWinLeft", 0.0}, {"HFilterValue", 0}}
            << QStringList{linkBox.arg("420", "420"),
                           "The answer \"93\" to \"conv.hfilter?\" gives no filter strength from -10 to 10: 0 is used.\n"
                           "The answer \"4\" to \"in.framing?\" is not a whole number from 1 to 3: 3 is used.\n"
                           "The answer \"12\" to \"framea.offset?\" is not a whole number from 0 to 9: 0 is used.\n"
                           "The answer \"w2\" to \"out.xm?\" is not a number: 0 is used."};
    }
    void badAnswersCostOnlyThemselves()
    {
        using Mended = QList<QPair<QString, QVariant>>;
        QFETCH(QStringList, answers);
        QFETCH(Mended, mended);
        QFETCH(QStringList, boxes);
        ActionRig rig;
        // Good answers beside the bad ones, none of them the mirror's own or a default.
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("out.x"), QStringLiteral("14"));
        rig.converter.setValue(QStringLiteral("conv.vchoice"), QStringLiteral("3"));
        for (const QString &a : answers)
            rig.converter.setAnswer(a.section(QLatin1Char('|'), 0, 0), a.section(QLatin1Char('|'), 1));
        rig.state.mirror.PulsePhase = 5;
        rig.state.mirror.InFraming = 2;
        rig.takeSent();
        for (int i = 0; i < boxes.size(); ++i)
            rig.dialogs.answer(Dialogs::Answer::Ok);

        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        QCOMPARE(rig.dialogs.texts(), boxes);
        QCOMPARE(rig.dialogs.boxes().last().title, QStringLiteral("WJVANE"));
        QVERIFY(rig.errors.errors.isEmpty());
        // Every query asked, then the whole mirror pushed.
        QCOMPARE(commandsOf(rig.sent).mid(0, 21), ReadBack::queries());
        QCOMPARE(commandsOf(rig.sent).value(21), QStringLiteral("system.config?"));
        QCOMPARE(rig.pages.shown, QList<int>{0});  // Initialize: the push, then the Main page
        // The mirror as the push found it: the push itself brings some values to its standards.
        const PanelState &read = rig.stateAtPush;
        for (const auto &[member, value] : mended)
            QCOMPARE(memberOf(read, member), value);
        QCOMPARE(read.mirror.InFormat, QStringLiteral("2"));
        QCOMPARE(read.mirror.OutPanX, 20.0);
        QCOMPARE(read.mirror.VFilterType, QVariant(3));
        QVERIFY(rig.state.mended.isEmpty());
    }

    void givingUpTheConverterOnTheWayLeavesTheMirror()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setAnswer(QStringLiteral("out.x?"), QString());  // silence from here on
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::No);  // go on without the converter
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Skipped);
        QCOMPARE(rig.dialogs.texts(), QStringList{TimeoutBoxText});
        QCOMPARE(rig.state.ControlMode, 1);
        QCOMPARE(rig.state.mirror, before);
        QCOMPARE(commandsOf(rig.sent).last(), QStringLiteral("out.x?"));
        QVERIFY(rig.pages.shown.isEmpty());  // no Initialize
        QVERIFY(rig.state.mended.isEmpty());
    }
};

QTEST_MAIN(TestReadBack)
#include "tst_video_readback.moc"
