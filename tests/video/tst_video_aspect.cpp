/*
 * Checks the aspect-ratio controls of the video panel through a VideoRig, which records each
 * command sent to the converter together with the busy and window state at that moment. Slider
 * values are whole units of 0.00001, so 133333 becomes the text 1.33333 in the readout, in the
 * settings mirror and in the command line. The slots cover direct value changes, scroll drags that
 * send only on release, presets, and the step buttons with their cascade of smaller steps near the
 * limits. They also cover the repeat codes, batch mode that stores without sending, and bringing
 * the slider to a given aspect, where values outside 0 to 3 are replaced by 1.333.
 */
#include "VideoRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

// QTest runs these private slots in declaration order, and each *_data slot feeds the slot of the
// same name one row at a time; every slot that needs a rig builds its own, so no state passes
// between them.
class TestAspect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sliderChangeSends_data();
    void sliderChangeSends();
    void scrollShowsAndStoresOnly();
    void presets_data();
    void presets();
    void cascade_data();
    void cascade();
    void stepButtonsOnTheWire_data();
    void stepButtonsOnTheWire();
    void repeatCodes();
    void batchStoresWithoutSending();
    void bringingToAnAspect_data();
    void bringingToAnAspect();
};

// Values are slider units of 0.00001: 235000 is shown and sent as 2.35 with its trailing zeros
// dropped, and 300000, the slider's top, as a bare 3.
void TestAspect::sliderChangeSends_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("aspect");

    QTest::newRow("in 1.33333") << true << 133333 << "in.aspect=1.33333;" << "1.33333" << 1.33333;
    QTest::newRow("in 2.35") << true << 235000 << "in.aspect=2.35;" << "2.35" << 2.35;
    QTest::newRow("out max") << false << 300000 << "out.aspect=3;" << "3" << 3.0;
    QTest::newRow("out 1") << false << 100000 << "out.aspect=1;" << "1" << 1.0;
    // Below 1E-04 the number text takes the converter's exponent form.
    QTest::newRow("in 5 units") << true << 5 << "in.aspect=5E-05;" << "5E-05" << 0.00005;
}

void TestAspect::sliderChangeSends()
{
    QFETCH(bool, input);
    QFETCH(int, value);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(double, aspect);

    VideoRig rig;
    // The same checks run against either control, chosen by the row's input flag.
    AspectControl &a = input ? rig.video.inAspect() : rig.video.outAspect();
    a.setValue(value);
    // One change gives exactly one send, and its command text is also what the converter received.
    QCOMPARE(rig.sent, (QList<Sent>{{line, 0.1, 1, 0}}));
    QCOMPARE(rig.converter.received(), QStringList{line});
    // busyAtSend records the busy state at the moment of sending: busy is raised around the send
    // and cleared afterwards, and the window is enabled again.
    QCOMPARE(rig.busyAtSend, QList<bool>{true});
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    QCOMPARE(a.readout(), shown);
    // The mirror holds the value as a double, so 133333 units become 1.33333.
    QCOMPARE(input ? rig.state.mirror.InAspect : rig.state.mirror.OutAspect, aspect);
    // The same value again is no change.
    a.setValue(value);
    QCOMPARE(rig.sent.size(), 1);
}

void TestAspect::scrollShowsAndStoresOnly()
{
    VideoRig rig;
    AspectControl &a = rig.video.inAspect();
    // Only the last scroll position, 177778, is left in the readout and the mirror, and neither
    // scroll step sends.
    a.scrollTo(150000);
    a.scrollTo(177778);
    QVERIFY(rig.sent.isEmpty());
    QCOMPARE(a.readout(), "1.77778");
    QCOMPARE(rig.state.mirror.InAspect, 1.77778);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    // Letting go tells the converter once.
    a.endScroll();
    QCOMPARE(rig.sent, (QList<Sent>{{"in.aspect=1.77778;", 0.1, 1, 0}}));
    // A drag that ends where it began tells it nothing.
    a.scrollTo(100000);
    a.scrollTo(177778);
    a.endScroll();
    QCOMPARE(rig.sent.size(), 1);
}

// index picks an entry of AspectControl::PresetValues; the caption shows two decimals while the
// command carries up to five, so preset 1, captioned 1.33, sends 1.33333.
void TestAspect::presets_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");

    QTest::newRow("in 1.00") << true << 0 << "1.00" << "in.aspect=1;";
    QTest::newRow("in 1.33") << true << 1 << "1.33" << "in.aspect=1.33333;";
    QTest::newRow("out 1.78") << false << 2 << "1.78" << "out.aspect=1.77778;";
    QTest::newRow("out 2.35") << false << 3 << "2.35" << "out.aspect=2.35;";
}

void TestAspect::presets()
{
    QFETCH(bool, input);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, line);

    VideoRig rig;
    AspectControl &a = input ? rig.video.inAspect() : rig.video.outAspect();
    // Starting at 200000 makes the first preset press a real change; takeSent then empties the
    // record so that only the presses are counted.
    a.setValue(200000);
    rig.takeSent();
    QCOMPARE(AspectControl::presetCaption(index), caption);
    a.ARIPreset_Click(index);
    QCOMPARE(a.value(), AspectControl::PresetValues[size_t(index)]);
    // A preset press sets RestoreStatusColor to 1.
    QCOMPARE(rig.state.RestoreStatusColor, 1);
    // Pressed again while the slider holds it: the command goes out once more.
    a.ARIPreset_Click(index);
    QCOMPARE(rig.sent, (QList<Sent>{{line, 0.1, 1, 0}, {line, 0.1, 1, 0}}));
}

// aspectStepValues returns the values one press moves the slider through, and each becomes one
// command; an empty list means no step fits and nothing is sent. When the full step would pass a
// limit a smaller power-of-ten step is taken instead, so five below max a +.1 press moves by 1 to
// max-4.
void TestAspect::cascade_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("values");

    const int max = AspectControl::Max;
    QTest::newRow("+.1 far from the limit") << 100000 << 10000 << true << QList<int>{110000};
    QTest::newRow("+.1 five below max") << max - 5 << 10000 << true << QList<int>{max - 4};
    // At 10010 below max the full 10000 fits and lands 10 short, and a second move reaches max
    // itself.
    QTest::newRow("+.1 10010 below max") << max - 10010 << 10000 << true << QList<int>{max - 10, max};
    // Here the 10000 step would overshoot, so 1000 is taken to max-500 and then 100 to max-400.
    QTest::newRow("+.1 1500 below max: 1000 then 100") << max - 1500 << 10000 << true
                                                         << QList<int>{max - 500, max - 400};
    QTest::newRow("+.1 at 9999 below: the largest that fits") << max - 9999 << 10000 << true
                                                               << QList<int>{max - 8999};
    QTest::newRow("+.01 at the 1.33 preset") << 133333 << 1000 << true << QList<int>{134333};
    QTest::newRow("+.0001 seven below") << max - 7 << 10 << true << QList<int>{max - 6};
    // Downwards with Min at 0: 10005 less 10000 gives 5, and a further unit gives 4.
    QTest::newRow("-.1 5 above min+10000") << 10005 << 10000 << false << QList<int>{5, 4};
    // At either limit, a step toward that limit yields an empty list.
    QTest::newRow("-.00001 at 0") << 0 << 1 << false << QList<int>{};
    QTest::newRow("+.00001 at max") << max << 1 << true << QList<int>{};
    QTest::newRow("+.1 at max") << max << 10000 << true << QList<int>{};
    // One unit above 0, a downward step of 100 still moves and lands on 0.
    QTest::newRow("-.001 at 1") << 1 << 100 << false << QList<int>{0};
}

void TestAspect::cascade()
{
    QFETCH(int, value);
    QFETCH(int, step);
    QFETCH(bool, up);
    QFETCH(QList<int>, values);
    // The function is checked on its own against the control's limits, so no rig is built.
    QCOMPARE(aspectStepValues(value, step, up, AspectControl::Min, AspectControl::Max), values);
}

// The button indexes used here: 3 steps +.001, 4 steps +.01, 5 steps +.1, 6 steps -.00001 and 10
// steps -.1.
void TestAspect::stepButtonsOnTheWire_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("lines");

    // 289990 plus 10000 is 299990, sent as 2.9999, and the second move sends 3; on the output,
    // values below 1E-04 take the exponent form.
    QTest::newRow("in +.1 10010 below max") << true << 289990 << 5 << QStringList{"in.aspect=2.9999;", "in.aspect=3;"};
    QTest::newRow("out -.1 10005") << false << 10005 << 10 << QStringList{"out.aspect=5E-05;", "out.aspect=4E-05;"};
    QTest::newRow("in +.01 at 1.33") << true << 133333 << 4 << QStringList{"in.aspect=1.34333;"};
    QTest::newRow("in -.00001 at 0") << true << 0 << 6 << QStringList{};
}

void TestAspect::stepButtonsOnTheWire()
{
    QFETCH(bool, input);
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(QStringList, lines);

    VideoRig rig;
    AspectControl &a = input ? rig.video.inAspect() : rig.video.outAspect();
    // For a start of 0 no setValue is made, so the press acts on the value the rig starts with.
    if (start != 0)
        a.setValue(start);
    rig.takeSent();
    a.ARI_MouseDown(index);
    QCOMPARE(commandsOf(rig.sent), lines);
    QCOMPARE(rig.converter.received(), lines);
    // Every command a step sends carries the same trailing arguments as a direct slider change.
    for (const Sent &s : rig.sent)
        QCOMPARE(s, (Sent{s.command, 0.1, 1, 0}));
    // The code is set even when no step fitted.
    QCOMPARE(rig.state.RepeatCode, (input ? 50 : 60) + index);
    a.ARI_MouseUp(index);
    QCOMPARE(rig.state.RepeatCode, 99);
}

void TestAspect::repeatCodes()
{
    VideoRig rig;
    AspectControl &in = rig.video.inAspect();
    in.setValue(100000);
    rig.takeSent();

    // A press steps once and does not start the repeat: the code acts only on the ticks of a
    // repeat already running. The release stops the repeat either way.
    in.ARI_MouseDown(3);
    QCOMPARE(rig.state.RepeatCode, 53);
    QVERIFY(!rig.geometryControls.repeat().repeating());
    QCOMPARE(commandsOf(rig.sent), QStringList{"in.aspect=1.001;"});
    // The repeat is started by hand so that the release can be seen to stop it.
    rig.geometryControls.repeat().start();
    in.ARI_MouseUp(3);
    QCOMPARE(rig.state.RepeatCode, 99);
    QVERIFY(!rig.geometryControls.repeat().repeating());

    // The output's press alike.
    AspectControl &out = rig.video.outAspect();
    out.setValue(100000);
    rig.takeSent();
    out.ARI_MouseDown(3);
    // Output button 3 gives code 63, the 60 base plus the index.
    QCOMPARE(rig.state.RepeatCode, 63);
    QVERIFY(!rig.geometryControls.repeat().repeating());
    QCOMPARE(commandsOf(rig.sent), QStringList{"out.aspect=1.001;"});
    out.ARI_MouseUp(3);
    QCOMPARE(rig.state.RepeatCode, 99);
}

void TestAspect::batchStoresWithoutSending()
{
    VideoRig rig;
    // With BatchUpdate at 1 the bringing, the preset and the step button below all store and show
    // their values but send nothing.
    rig.state.BatchUpdate = 1;
    rig.video.bringInAspect(1.77778);
    rig.video.outAspect().ARIPreset_Click(3);
    // Button 1 adds one unit, taking 177778 to 177779.
    rig.video.inAspect().ARI_MouseDown(1);
    rig.video.inAspect().ARI_MouseUp(1);
    QVERIFY(rig.sent.isEmpty());
    QCOMPARE(rig.state.mirror.InAspect, 1.77779);
    QCOMPARE(rig.state.mirror.OutAspect, 2.35);
    QCOMPARE(rig.video.inAspect().readout(), "1.77779");
    // The controls leave BatchUpdate as they found it.
    QCOMPARE(rig.state.BatchUpdate, 1);
}

void TestAspect::bringingToAnAspect_data()
{
    // value is the slider position expected afterwards, and box is the message expected, empty
    // when none is shown.
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("box");

    QTest::newRow("another value") << 100000 << 1.33333 << 133333 << QStringList{"in.aspect=1.33333;"} << "";
    // Held already: the Change handler runs directly and the converter is told again.
    QTest::newRow("the value held") << 133333 << 1.33333 << 133333 << QStringList{"in.aspect=1.33333;"} << "";
    // 1.000025 is 100002.5 units and rounds half to even, to 100002.
    QTest::newRow("halves to even") << 100000 << 1.000025 << 100002 << QStringList{"in.aspect=1.00002;"} << "";
    // Anything outside 0 to 3 is replaced by 1.333, that is 133300 units, and is reported in a
    // box.
    QTest::newRow("beyond the slider") << 100000 << 4.5 << 133300 << QStringList{"in.aspect=1.333;"}
                                       << "The input aspect ratio 4.5 is outside 0 to 3: 1.333 is used.";
    QTest::newRow("negative") << 100000 << -0.5 << 133300 << QStringList{"in.aspect=1.333;"}
                              << "The input aspect ratio -0.5 is outside 0 to 3: 1.333 is used.";
    // A NaN is written as ? in the message.
    QTest::newRow("not a number") << 100000 << qQNaN() << 133300 << QStringList{"in.aspect=1.333;"}
                                  << "The input aspect ratio ? is outside 0 to 3: 1.333 is used.";
}

void TestAspect::bringingToAnAspect()
{
    QFETCH(int, start);
    QFETCH(double, aspect);
    QFETCH(int, value);
    QFETCH(QStringList, lines);
    QFETCH(QString, box);

    VideoRig rig;
    rig.video.inAspect().setValue(start);
    rig.takeSent();
    // The Ok answer is queued before the call, so the box that an out-of-range aspect raises
    // receives it.
    if (!box.isEmpty())
        rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.video.bringInAspect(aspect);
    QCOMPARE(rig.video.inAspect().value(), value);
    QCOMPARE(commandsOf(rig.sent), lines);
    QCOMPARE(rig.dialogs.texts(), box.isEmpty() ? QStringList() : QStringList{box});
    // A replaced value is reported through the box, and nothing goes to the error record.
    QVERIFY(rig.errors.errors.isEmpty());
}

// Runs the slots without a GUI; the moc include is needed because TestAspect is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestAspect)
#include "tst_video_aspect.moc"
