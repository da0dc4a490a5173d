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
            expected += Sent{q, 0.1, 1, ConverterLine::CheckedByCaller};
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

    void badAnswersKeepThePanelsValue_data()
    {
        using Kept = QList<QPair<QString, QVariant>>;
        QTest::addColumn<QStringList>("answers");  // "query|reply line"
        QTest::addColumn<Kept>("kept");             // member -> what it holds after the read-back
        QTest::addColumn<QStringList>("box");       // the one box's lines

        QTest::newRow("a phase of 12")
            << QStringList{"framea.offset?|201;framea.offset=12;"} << Kept{{"PulsePhase", 5}}
            << QStringList{R"(The converter answered "framea.offset?" with "12", which is not a whole number from 0 to 9: the panel's 5 is kept.)"};
        QTest::newRow("a format without a button")
            << QStringList{"out.format?|201;out.format=7;"} << Kept{{"OutFormat", "10"}}
            << QStringList{R"(The converter answered "out.format?" with "7", which names no video standard: the panel's 1080i-60 is kept.)"};
        QTest::newRow("half a filter step")
            << QStringList{"conv.vfilter?|201;conv.vfilter=91;"} << Kept{{"VFilterValue", 3}}
            << QStringList{R"(The converter answered "conv.vfilter?" with "91", which gives no filter strength from -10 to 10: the panel's 3 is kept.)"};
        QTest::newRow("filter type 4")
            << QStringList{"conv.hchoice?|201;conv.hchoice=4;"} << Kept{{"HFilterType", 2}}
            << QStringList{R"(The converter answered "conv.hchoice?" with "4", which is not a whole number from 0 to 3: the panel's 2 is kept.)"};
        QTest::newRow("a zoom of 0")
            << QStringList{"conv.vscale?|201;conv.vscale=0;"} << Kept{{"VZoom", 0.5}}
            << QStringList{R"(The converter answered "conv.vscale?" with "0", which is a zoom factor of 0: the panel's 0.5 is kept.)"};
        QTest::newRow("garbage") << QStringList{"out.ym?|201;out.ym=x2;"} << Kept{{"OutWinTop", 10.0}}
                                 << QStringList{R"(The converter answered "out.ym?" with "x2", which is not a number: the panel's 10 is kept.)"};
        QTest::newRow("a value that cannot be cut out")
            << QStringList{"in.y?|201;in.y=1x;"} << Kept{{"InPanY", 8.0}}
            << QStringList{R"(The converter answered "in.y?" with "201;in.y=1x;", which cannot be read: the panel's 8 is kept.)"};
        // Only this exchange's own answer counts.
        QTest::newRow("an answer under another name")
            << QStringList{"out.y?|201;out.x=3;"} << Kept{{"OutPanY", -4.0}}
            << QStringList{R"(The converter answered "out.y?" with "201;out.x=3;", the value of another setting: the panel's -4 is kept.)"};
        QTest::newRow("done, without a value")
            << QStringList{"out.h?|200"} << Kept{{"OutWinHeight", 1080.0}}
            << QStringList{R"(The converter answered "out.h?" with "200", which holds no value: the panel's 1080 is kept.)"};
        QTest::newRow("a zoom the arrows never reach")
            << QStringList{"conv.zoom?|201;conv.zoom=10;"} << Kept{{"HZoom", 1.0}, {"VZoom", 1.0}}
            << QStringList{"The converter's horizontal zoom factor 10 lies outside 0.1 to 8: 1 is used.",
                           "The converter's vertical zoom factor 10 lies outside 0.25 to 8: 1 is used."};
        // Named in the one box, not in the link's own "not valid" box as well.
        QTest::newRow("refused") << QStringList{"in.aspect?|420"} << Kept{{"InAspect", 1.33333}}
                                 << QStringList{R"(The converter refused "in.aspect?" (reply "420"): the panel's 1.33333 is kept.)"};
        QTest::newRow("a megabyte")
            << QStringList{"out.aspect?|201;out.aspect=" + QString(1 << 20, QLatin1Char('9')) + ";"}
            << Kept{{"OutAspect", 1.77778}}
            << QStringList{R"(The converter answered "out.aspect?" with a line of more than 4096 characters: the panel's 1.77778 is kept.)"};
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
        rig.state.ConvVScale = 0.5;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);

        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        QCOMPARE(rig.dialogs.texts(), QStringList{box.join(QLatin1Char('\n'))});
        QCOMPARE(rig.dialogs.boxes().last().title, QStringLiteral("WJVANE"));
        QVERIFY(rig.errors.errors.isEmpty());
        // Every query asked, then the whole mirror pushed.
        QCOMPARE(commandsOf(rig.sent).mid(0, 21), ReadBack::queries());
        QCOMPARE(commandsOf(rig.sent).value(21), QStringLiteral("system.config?"));
        QCOMPARE(rig.pages.shown, QList<int>{0});  // Initialize: the push, then the Main page
        // The mirror as the push found it: the push itself brings some values to its standards.
        const PanelState &read = rig.stateAtPush;
        for (const auto &[member, value] : kept)
            QCOMPARE(memberOf(read, member), value);
        QCOMPARE(read.mirror.InFormat, QStringLiteral("2"));
        QCOMPARE(read.mirror.OutPanX, 20.0);
        QCOMPARE(read.mirror.VFilterType, QVariant(3));
        QVERIFY(rig.state.mended.isEmpty());
    }

    // A refused input format keeps the panel's standard: the push never switches the converter
    // to a standard it did not report.
    void refusedFormatKeepsThePanelsStandard()
    {
        ActionRig rig;
        rig.state.mirror.InFormat = QStringLiteral("2");
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setAnswer(QStringLiteral("in.format?"), QStringLiteral("420"));
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.dialogs.answer(Dialogs::Answer::Ok);

        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Applied);
        QCOMPARE(rig.stateAtPush.mirror.InFormat, QStringLiteral("2"));
        // The read-back's one box; then the push's own query, refused again, in the link's box.
        QCOMPARE(rig.dialogs.texts(),
                 (QStringList{R"(The converter refused "in.format?" (reply "420"): the panel's 625-PAL is kept.)",
                              "Received value from the unit is not valid!\r\n\r\nMessage: 420\r\nCode: 420"}));
        for (const QString &command : commandsOf(rig.sent))
            QVERIFY2(!command.contains(QLatin1String("in.format=0;")), qPrintable(command));
        QCOMPARE(rig.converter.value(QStringLiteral("in.format")), QStringLiteral("2"));
    }

    void givingUpTheConverterOnTheWayLeavesTheMirror_data()
    {
        QTest::addColumn<bool>("lineBreaks");
        QTest::newRow("No in the time-out box") << false;
        // The broken line's own box is the main window's; no answer can come any more.
        QTest::newRow("the line breaks") << true;
    }
    void givingUpTheConverterOnTheWayLeavesTheMirror()
    {
        QFETCH(bool, lineBreaks);
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        if (lineBreaks) {
            rig.converter.setObserver([&rig, seen = false](const QByteArray &bytes) mutable {
                if (!seen && bytes.contains("out.x?")) {
                    seen = true;
                    rig.port.hangUp();
                }
            });
        } else {
            rig.converter.setAnswer(QStringLiteral("out.x?"), QString());  // silence from here on
            rig.dialogs.answer(Dialogs::Answer::No);  // go on without the converter
        }
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Skipped);
        QCOMPARE(rig.dialogs.texts(), lineBreaks ? QStringList{} : QStringList{TimeoutBoxText});
        QCOMPARE(rig.state.ControlMode, lineBreaks ? 0 : 1);
        QCOMPARE(rig.state.mirror, before);
        QCOMPARE(commandsOf(rig.sent).last(), QStringLiteral("out.x?"));
        QVERIFY(rig.pages.shown.isEmpty());  // no Initialize
        QVERIFY(rig.state.mended.isEmpty());
    }
};

QTEST_MAIN(TestReadBack)
#include "tst_video_readback.moc"
