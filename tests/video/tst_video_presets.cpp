// Hardware presets in the converter and zoom presets in the database.

#include "ActionRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Within these tests, the 24 preset buttons fall into four groups. Indices 0–3 save hardware slots
// 0–3, and 4–7 load those slots. Indices 8–15 recall zoom presets 1–8 from the Presets table, and
// 16–23 store them. For example, 9 recalls row id 2, and 18 stores preset 3.
class TestPresets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captions()
    {
        ActionRig rig;
        const auto &p = rig.actions.controls().cmdPreset;
        // Each hardware group of four starts with "Default" and then "Preset &1" to "&3". Each
        // zoom group runs "Preset &1" to "&8", as index 8 and index 23 show.
        QCOMPARE(p[0].caption, QStringLiteral("Default"));
        QCOMPARE(p[3].caption, QStringLiteral("Preset &3"));
        QCOMPARE(p[4].caption, QStringLiteral("Default"));
        QCOMPARE(p[8].caption, QStringLiteral("Preset &1"));
        QCOMPARE(p[23].caption, QStringLiteral("Preset &8"));
    }

    void saveHardwarePreset_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("sent");
        QTest::newRow("Default, Yes") << 0 << int(Dialogs::Answer::Yes) << "save/0!";
        QTest::newRow("slot 3, Yes") << 3 << int(Dialogs::Answer::Yes) << "save/3!";
        QTest::newRow("Default, No") << 0 << int(Dialogs::Answer::No) << QString();
    }
    // A Yes answer sends save/<slot>!. A No answer sends nothing, though the same confirmation box
    // appears either way.
    void saveHardwarePreset()
    {
        QFETCH(int, index);
        QFETCH(int, answer);
        QFETCH(QString, sent);
        ActionRig rig;
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer(answer));
        rig.actions.cmdPreset_Click(index);
        // value(0) yields a default Box when no box was shown, so the comparisons below fail
        // instead of reading out of range.
        const Dialogs::Box box = rig.dialogs.boxes().value(0);
        QCOMPARE(box.text, QStringLiteral("Are you sure you want to write over preset %1").arg(index));
        QCOMPARE(box.title, QStringLiteral("WJVANE Save Preset "));
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        const QList<Sent> expected = sent.isEmpty() ? QList<Sent>{} : QList<Sent>{{sent, 0.1, 1, 1}};
        QCOMPARE(rig.sent, expected);
    }

    // Index 6 loads hardware slot 2. The load is followed by the ReadBack queries in their own
    // order, then a push beginning with system.config?, and finally a Save_Screen event.
    void loadHardwarePresetReadsBackAndStores()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("in.format"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("out.format"), QStringLiteral("12"));
        rig.converter.setValue(QStringLiteral("out.w"), QStringLiteral("1280"));
        rig.converter.setValue(QStringLiteral("out.h"), QStringLiteral("720"));
        rig.takeSent();
        rig.actions.cmdPreset_Click(6);
        const QStringList commands = commandsOf(rig.sent);
        QCOMPARE(rig.sent.value(0), (Sent{"load/2!", 0.1, 1, 1}));
        QCOMPARE(commands.mid(1, ReadBack::queries().size()), ReadBack::queries());
        QCOMPARE(commands.value(1 + ReadBack::queries().size()), QStringLiteral("system.config?"));  // the push
        // Values read back from the converter land in the mirror that the push then sends out.
        QCOMPARE(rig.state.mirror.InFormat, QStringLiteral("2"));
        QCOMPARE(rig.state.mirror.OutFormat, QStringLiteral("12"));
        QCOMPARE(rig.events.last(), QStringLiteral("Save_Screen"));
        QVERIFY(rig.errors.errors.isEmpty());
        QVERIFY(rig.window.windowEnabled);
    }

    // Each bad reply to in.framing? gives one box naming the reply and the value kept, and no
    // error.
    void loadWithABadAnswerKeepsThePanelsValue_data()
    {
        QTest::addColumn<QString>("reply");  // to "in.framing?"
        QTest::addColumn<QString>("box");
        QTest::newRow("out of range") << "201;in.framing=7;"
                                      << R"(The converter answered "in.framing?" with "7", which is not a whole number from 1 to 3: the panel's 1 is kept.)";
        QTest::newRow("refused") << "420" << R"(The converter refused "in.framing?" (reply "420"): the panel's 1 is kept.)";
        QTest::newRow("cannot be cut")
            << "201;in.framing=x;"
            << R"(The converter answered "in.framing?" with "201;in.framing=x;", which cannot be read: the panel's 1 is kept.)";
    }
    void loadWithABadAnswerKeepsThePanelsValue()
    {
        QFETCH(QString, reply);
        QFETCH(QString, box);
        ActionRig rig;
        rig.state.mirror.InFraming = 1;  // not the setting's default (3)
        rig.converter.setAnswer(QStringLiteral("in.framing?"), reply);
        rig.converter.setValue(QStringLiteral("out.format"), QStringLiteral("12"));
        rig.converter.setValue(QStringLiteral("out.w"), QStringLiteral("1280"));
        rig.converter.setValue(QStringLiteral("out.h"), QStringLiteral("720"));
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.cmdPreset_Click(4);
        // Index 4 is the first load button, so it loads slot 0.
        QCOMPARE(rig.sent.value(0).command, QStringLiteral("load/0!"));
        QCOMPARE(rig.dialogs.texts(), QStringList{box});
        QVERIFY(rig.errors.errors.isEmpty());
        // stateAtPush is taken when the push starts, so the kept framing 1 is already in the
        // mirror then.
        QCOMPARE(rig.stateAtPush.mirror.InFraming, 1);
        // The framing the panel had goes out again, not a default the converter never reported.
        QVERIFY(commandsOf(rig.sent).contains(QStringLiteral("in.framing=1;")));
        // The good answers reached the mirror, the push and then the stored screen state.
        QCOMPARE(rig.state.mirror.OutFormat, QStringLiteral("12"));
        QCOMPARE(rig.state.mirror.InFraming, 1);
        QCOMPARE(rig.events.last(), QStringLiteral("Save_Screen"));
    }

    // Row id 2 is recalled through index 9. Pani 100 becomes in.x=94 (the pan less 6) and Pano 0
    // becomes out.x=-6. Zoom_x 2 with Zoom_y 1 gives conv.zoom=2 and conv.vscale=1/2=0.5.
    // Everything goes out in one batch with no delay.
    void recallZoomPreset()
    {
        ActionRig rig;
        rig.execSql(QStringLiteral("UPDATE Presets SET Zoom_x=?, Zoom_y=?, Pani=?, Scani=?, Pano=?, Scano=? WHERE id=2"),
                    {2, 1, 100, -20, 0, 0});
        rig.takeSent();
        rig.actions.cmdPreset_Click(9);
        QCOMPARE(rig.sent, (QList<Sent>{
                               {"Do/{conv.zoom=2;conv.vscale=0.5;in.x=94;in.y=-20;out.x=-6;out.y=0;}!", 0, 1, 0}}));
        // The geometry ran inside the batch, sending nothing of its own: the input side, still in
        // use, shows the recalled pans on its bars.
        QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
        QCOMPARE(rig.geometry.HScroll2().Value(), 100);
        QCOMPARE(rig.geometry.VScroll2().Value(), -20);
        // The batch is closed again and RestoreStatusColor is set once the recall is over.
        QCOMPARE(rig.state.BatchUpdate, 0);
        QCOMPARE(rig.state.RestoreStatusColor, 1);
        QVERIFY(rig.window.windowEnabled);
    }

    // Index 10 recalls row id 3. Whatever the row holds, the recall ends at zoom 1 by 1 and pan 0,
    // overwriting the mirror's earlier 3 and 40. Only unreadable or out-of-range cells raise a
    // box, one for all of them.
    void recallFallbacks_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("box");
        QTest::newRow("empty row: no zoom, centred") << QString() << QString();
        QTest::newRow("zooms of 0") << "UPDATE Presets SET Zoom_x=0, Zoom_y=0 WHERE id=3" << QString();
        QTest::newRow("text in a number column")
            << "UPDATE Presets SET Zoom_x='big', Pani='left' WHERE id=3"
            << "Zoom preset 3's Zoom_x \"big\" is not a number: 1 is used.\n"
               "Zoom preset 3's Pani \"left\" is not a number: 0 is used.";
        QTest::newRow("no row at all") << "DELETE FROM Presets WHERE id=3" << QString();
        // SQLite reads the literal 9e999 as an infinity, so Zoom_y holds Inf.
        QTest::newRow("zooms the arrows never reach")
            << "UPDATE Presets SET Zoom_x=-3, Zoom_y=9e999 WHERE id=3"
            << "Zoom preset 3's Zoom_x -3 lies outside 0.1 to 8: 1 is used.\n"
               "Zoom preset 3's Zoom_y Inf is not a finite number: 1 is used.";
        // A 2-byte blob is described by its size. The 1 MiB text is cut to its first 60 characters
        // and an ellipsis in the box.
        QTest::newRow("binary data and a megabyte of text")
            << "UPDATE Presets SET Zoom_y=x'00ff', Pani=printf('%.*c', 1048576, 'p') WHERE id=3"
            << "Zoom preset 3's Zoom_y (2 bytes of binary data) is not a number: 1 is used.\n"
               "Zoom preset 3's Pani \"" + QString(60, QLatin1Char('p')) + "\u2026\" is not a number: 0 is used.";
    }
    void recallFallbacks()
    {
        QFETCH(QString, update);
        QFETCH(QString, box);
        ActionRig rig;
        if (!update.isEmpty())
            rig.execSql(update);
        rig.state.mirror.HZoom = 3;
        rig.state.mirror.InPanX = 40;
        rig.takeSent();
        if (!box.isEmpty())
            rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.cmdPreset_Click(10);
        QCOMPARE(rig.dialogs.texts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(rig.state.mirror.HZoom, 1.0);
        QCOMPARE(rig.state.mirror.VZoom, 1.0);
        QCOMPARE(rig.state.mirror.InPanX, 0.0);
        QCOMPARE(commandsOf(rig.sent),
                 QStringList{"Do/{conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;out.y=0;}!"});
        QVERIFY(rig.errors.errors.isEmpty());
    }

    // Index 18 stores preset 3. Six queries are read, and the row becomes Zoom_x, Zoom_y, Pani,
    // Scani, Pano, Scano. conv.zoom 2 gives 2, and vscale 0 gives 1. in.x 10 plus 6 gives 16, and
    // in.y -4 stays -4. out.x -6 plus 6 gives 0, and out.y 8 stays 8.
    void storeZoomPreset()
    {
        ActionRig rig;
        rig.converter.setValue(QStringLiteral("conv.zoom"), QStringLiteral("2"));
        rig.converter.setValue(QStringLiteral("conv.vscale"), QStringLiteral("0"));
        rig.converter.setValue(QStringLiteral("in.x"), QStringLiteral("10"));
        rig.converter.setValue(QStringLiteral("in.y"), QStringLiteral("-4"));
        rig.converter.setValue(QStringLiteral("out.x"), QStringLiteral("-6"));
        rig.converter.setValue(QStringLiteral("out.y"), QStringLiteral("8"));
        rig.takeSent();
        rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.cmdPreset_Click(18);  // preset 3
        const Dialogs::Box box = rig.dialogs.boxes().value(0);
        QCOMPARE(box.text, QStringLiteral("You are about to write over this preset! Press OK to write over it."));
        QCOMPARE(box.title, QStringLiteral("WJVANE"));
        QCOMPARE(box.buttons, Dialogs::Buttons::OkCancel);
        // The six queries carry CheckedByCaller: the store handler judges each reply itself.
        constexpr int check = ConverterLine::CheckedByCaller;
        QCOMPARE(rig.sent, (QList<Sent>{{"conv.zoom?", 0.1, 1, check},
                                        {"conv.vscale?", 0.1, 1, check},
                                        {"in.x?", 0.1, 1, check},
                                        {"in.y?", 0.1, 1, check},
                                        {"out.x?", 0.1, 1, check},
                                        {"out.y?", 0.1, 1, check}}));
        // A vertical zoom of 0 is written as no zoom; the pans in the mirror's units.
        QCOMPARE(rig.presetRow(3), (QVariantList{2.0, 1.0, 16.0, -4.0, 0.0, 8.0}));
        // The stored pan also reaches the mirror, in the same units as the row.
        QCOMPARE(rig.state.mirror.InPanX, 16.0);
        QCOMPARE(rig.state.BatchUpdate, 0);
        QVERIFY(rig.errors.errors.isEmpty());
    }

    // Each failing row must leave the Presets row, the mirror and ConvZoom untouched, with at most
    // one box after the confirmation.
    void storeWritesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("query");  // the query answered badly
        QTest::addColumn<QString>("reply");  // its reply line
        QTest::addColumn<QString>("box");    // the box after the confirmation
        QTest::newRow("Cancel") << int(Dialogs::Answer::Cancel) << false << QString() << QString() << QString();
        QTest::newRow("a silent converter")
            << int(Dialogs::Answer::Ok) << true << QString() << QString()
            << R"(Zoom preset 5 was not stored: the converter gave no answer to "conv.zoom?".)";
        QTest::newRow("text for in.y, after three good answers")
            << int(Dialogs::Answer::Ok) << false << "in.y?" << "201;in.y=x2;"
            << R"(Zoom preset 5 was not stored: the converter answered "in.y?" with "x2", which is not a number.)";
        // One box for one bad answer: not the link's "not valid" box and then this one.
        QTest::newRow("in.x refused")
            << int(Dialogs::Answer::Ok) << false << "in.x?" << "420"
            << R"(Zoom preset 5 was not stored: the converter refused "in.x?" (reply "420").)";
        QTest::newRow("an answer that cannot be cut")
            << int(Dialogs::Answer::Ok) << false << "out.y?" << "201;out.y=1x;"
            << R"(Zoom preset 5 was not stored: the converter answered "out.y?" with "201;out.y=1x;", which cannot be read.)";
        QTest::newRow("a line that never ends")
            << int(Dialogs::Answer::Ok) << false << "conv.vscale?" << "201;conv.vscale=" + QString(5000, QLatin1Char('1'))
            << R"(Zoom preset 5 was not stored: the converter answered "conv.vscale?" with a line of more than 4096 characters.)";
    }
    // Row 5 and conv.zoom are set to non-default values first, so an untouched row can be told
    // apart from one rewritten with defaults.
    void storeWritesNothing()
    {
        QFETCH(int, answer);
        QFETCH(bool, silent);
        QFETCH(QString, query);
        QFETCH(QString, reply);
        QFETCH(QString, box);
        ActionRig rig;
        rig.execSql(QStringLiteral("UPDATE Presets SET Zoom_x=1.5, Pani=12 WHERE id=5"));
        rig.converter.setValue(QStringLiteral("conv.zoom"), QStringLiteral("3"));
        if (!query.isEmpty())
            rig.converter.setAnswer(query, reply);
        // Snapshots taken before the click, compared after it to prove nothing was stored.
        const QVariantList before = rig.presetRow(5);
        const SettingsMirror mirror = rig.state.mirror;
        const double convZoom = rig.state.ConvZoom;
        if (silent)
            rig.state.AwaitReplies = 0;  // as after going on without the converter
        rig.takeSent();
        // Answers are used in order: first the confirmation box, then the Ok for the failure box,
        // if one is expected.
        rig.dialogs.answer(Dialogs::Answer(answer));
        if (!box.isEmpty())
            rig.dialogs.answer(Dialogs::Answer::Ok);
        rig.actions.cmdPreset_Click(20);
        QStringList boxes{QStringLiteral("You are about to write over this preset! Press OK to write over it.")};
        if (!box.isEmpty())
            boxes += box;
        QCOMPARE(rig.dialogs.texts(), boxes);
        QVERIFY(rig.errors.errors.isEmpty());
        // With no failure box (Cancel) not a single query goes out.
        if (box.isEmpty())
            QCOMPARE(rig.sent, QList<Sent>{});
        if (!query.isEmpty())
            QCOMPARE(commandsOf(rig.sent).last(), query);  // no later query
        QCOMPARE(rig.presetRow(5), before);
        QCOMPARE(rig.state.mirror, mirror);
        QCOMPARE(rig.state.ConvZoom, convZoom);
        // The batch is closed even when the store stops part-way.
        QCOMPARE(rig.state.BatchUpdate, 0);
        QVERIFY(rig.window.windowEnabled);
    }
};

QTEST_MAIN(TestPresets)
#include "tst_video_presets.moc"
