// Reading the converter's settings back into the mirror: all answers or none.

#include "ActionRig.h"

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
        const SettingsMirror &m = rig.state.mirror;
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
        QTest::newRow("Remote") << 1;
        QTest::newRow("Network") << 2;
    }
    void outsideLocalControlNothingIsSent()
    {
        QFETCH(int, mode);
        ActionRig rig;
        rig.state.ControlMode = mode;
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Skipped);
        QCOMPARE(rig.sent, QList<Sent>{});
        QVERIFY(rig.converter.received().isEmpty());
    }

    void oneBadAnswerLeavesTheMirror_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a format without a button")
            << "out.format" << "7" << "The answer \"7\" to \"out.format?\" names no video standard.";
        QTest::newRow("a framing of 4") << "in.framing" << "4"
                                         << "The answer \"4\" to \"in.framing?\" is not a whole number from 1 to 3.";
        QTest::newRow("half a filter step")
            << "conv.vfilter" << "91" << "The answer \"91\" to \"conv.vfilter?\" gives no filter strength from -10 to 10.";
        QTest::newRow("filter type 4") << "conv.hchoice" << "4"
                                        << "The answer \"4\" to \"conv.hchoice?\" is not a whole number from 0 to 3.";
        QTest::newRow("a zoom of 0") << "conv.vscale" << "0" << "The answer \"0\" to \"conv.vscale?\" is a zoom factor of 0.";
        QTest::newRow("garbage") << "out.ym" << "x2" << "The answer \"x2\" to \"out.ym?\" is not a number.";
    }
    void oneBadAnswerLeavesTheMirror()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, text);
        ActionRig rig;
        rig.converter.setValue(name, value);
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        const SettingsMirror before = rig.state.mirror;
        const double convZoom = rig.state.ConvZoom;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Failed);
        QCOMPARE(rig.dialogs.texts(), QStringList{text + QStringLiteral("\r\nThe settings were not read back.")});
        QCOMPARE(rig.state.mirror, before);
        QCOMPARE(rig.state.ConvZoom, convZoom);
        QCOMPARE(commandsOf(rig.sent).last(), name + QLatin1Char('?'));  // no later query, no push
        QVERIFY(!rig.events.contains(QStringLiteral("cmdInitialize_Click")));
    }

    void anUnreadableReplyLeavesTheMirror()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("in.y"), QStringLiteral("1x"));  // no value can be cut out
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Failed);
        QCOMPARE(rig.errors.errors.size(), 1);
        QCOMPARE(rig.state.mirror, before);
        QCOMPARE(commandsOf(rig.sent).last(), QStringLiteral("in.y?"));
    }

    void anAnswerUnderAnotherNameDoesNotCount()
    {
        ActionRig rig;
        rig.converter.setAnswer(QStringLiteral("out.y?"), QStringLiteral("201;out.x=3;"));
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Failed);
        QCOMPARE(rig.dialogs.texts(), QStringList{"The converter's answer to \"out.y?\" brought no value.\r\n"
                                                  "The settings were not read back."});
        QCOMPARE(rig.state.mirror, before);
    }

    void aSilentConverterLeavesTheMirror()
    {
        ActionRig rig;
        rig.state.AwaitReplies = 0;
        const SettingsMirror before = rig.state.mirror;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        QCOMPARE(rig.actions.readBack().run(), ReadBack::Outcome::Failed);
        QCOMPARE(rig.dialogs.texts(), QStringList{"The converter's answer to \"in.format?\" brought no value.\r\n"
                                                  "The settings were not read back."});
        QCOMPARE(rig.state.mirror, before);
        QCOMPARE(rig.sent.size(), 1);
    }
};

QTEST_MAIN(TestReadBack)
#include "tst_video_readback.moc"
