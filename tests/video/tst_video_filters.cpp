/*
 * Checks the vertical and horizontal filter controls of the video panel through a VideoRig. Each
 * axis has strength buttons and type buttons. A click stores the choice in the settings mirror,
 * colours the chosen button and updates the readouts, and unless a batch update is in force it
 * sends a do/{...}! line with the axis's choice and filter value. The slots also cover repainting
 * for a new colour scheme and pushing stored values. Stored values that no button can show are
 * mended and reported in a box, or, through mendStored, returned as a list of messages.
 */
#include "VideoRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

class TestFilters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clicks_data();
    void clicks();
    void selectionColours();
    void batchShowsWithoutSending();
    void storedValuesAreMended_data();
    void storedValuesAreMended();
    void anUnsendableTypeEndsInTheErrorBox();
    void everyStoredValueMendedInOneList();
};

namespace {

// Returns the vertical axis when vertical is true and the horizontal one otherwise, both taken
// from the rig's video panel.
FilterAxis &axisOf(VideoRig &rig, bool vertical)
{
    return vertical ? rig.video.vFilter() : rig.video.hFilter();
}

} // namespace

// Strength buttons run from index 1 for -10 to 21 for 10, so the strength is the index less 11,
// and type indexes 0 to 3 show Cut-Off, Roll-Off, Peak-1 and Peak-2. The filter value sent is 90
// plus twice the strength, so -4 gives 82.
void TestFilters::clicks_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("startStrength");
    QTest::addColumn<int>("startType");
    QTest::addColumn<QString>("button");   // "s<index>" strength or "t<index>" type
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("strengthShown");
    QTest::addColumn<QString>("typeShown");

    // A strength click leaves the type readout empty.
    QTest::newRow("V -10 with Roll-Off") << true << 0 << 1 << "s1" << "do/{conv.vchoice=1;conv.vfilter=70;}!"
                                          << "-10" << "";
    QTest::newRow("V 10") << true << 0 << 1 << "s21" << "do/{conv.vchoice=1;conv.vfilter=110;}!" << "10" << "";
    QTest::newRow("V 0") << true << 5 << 2 << "s11" << "do/{conv.vchoice=2;conv.vfilter=90;}!" << "0" << "";
    // A type click keeps the stored strength, so Peak-2 at 3 sends 96.
    QTest::newRow("V Peak-2 at 3") << true << 3 << 1 << "t3" << "do/{conv.vchoice=3;conv.vfilter=96;}!" << "3"
                                   << "Peak-2";
    QTest::newRow("H -4 with Cut-Off") << false << 0 << 0 << "s7" << "do/{conv.hchoice=0;conv.hfilter=82;}!"
                                       << "-4" << "";
    QTest::newRow("H Peak-1 at -7") << false << -7 << 0 << "t2" << "do/{conv.hchoice=2;conv.hfilter=76;}!" << "-7"
                                    << "Peak-1";
}

void TestFilters::clicks()
{
    QFETCH(bool, vertical);
    QFETCH(int, startStrength);
    QFETCH(int, startType);
    QFETCH(QString, button);
    QFETCH(QString, line);
    QFETCH(QString, strengthShown);
    QFETCH(QString, typeShown);

    VideoRig rig;
    (vertical ? rig.state.mirror.VFilterValue : rig.state.mirror.HFilterValue) = startStrength;
    (vertical ? rig.state.mirror.VFilterType : rig.state.mirror.HFilterType) = startType;
    FilterAxis &axis = axisOf(rig, vertical);
    // The button text is a letter and an index, for example s21 for strength 10.
    const int index = button.mid(1).toInt();
    if (button.startsWith('s'))
        axis.cmdVfilter_Click(index);
    else
        axis.cmdVfilterType_Click(index);

    // One click gives one send, made while busy, with busy and the window restored afterwards.
    QCOMPARE(rig.sent, (QList<Sent>{{line, 0.1, 1, 0}}));
    QCOMPARE(rig.converter.received(), QStringList{line});
    QCOMPARE(rig.busyAtSend, QList<bool>{true});
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    // A click also sets RestoreStatusColor to 1.
    QCOMPARE(rig.state.RestoreStatusColor, 1);
    QCOMPARE(axis.strengthReadout(), strengthShown);
    QCOMPARE(axis.typeReadout(), typeShown);
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestFilters::selectionColours()
{
    VideoRig rig;
    const ColorValues &c = rig.state.colors;
    // The two colours must differ, or the selection checks below would prove nothing.
    QVERIFY(c.ControlSelectedColor != c.ControlColor);
    FilterAxis &v = rig.video.vFilter();
    // A scheme painted before any choice shows none selected.
    rig.video.paint();
    QCOMPARE(v.typeColor(0), c.ControlColor);
    QCOMPARE(v.strengthColor(11), c.ControlColor);
    v.cmdVfilter_Click(14); // 3
    QCOMPARE(v.strengthColor(14), c.ControlSelectedColor);
    QCOMPARE(v.strengthColor(11), c.ControlColor);
    // Strength button 14 is the value 3.
    QCOMPARE(v.selectedStrength(), 3);

    // The same button again: the same block once more, nothing else recoloured.
    rig.takeSent();
    v.cmdVfilter_Click(14);
    QCOMPARE(commandsOf(rig.sent), QStringList{"do/{conv.vchoice=1;conv.vfilter=96;}!"});
    // Only button 14 keeps the selected colour across the whole strength range.
    for (int i = FilterAxis::FirstStrengthIndex; i <= FilterAxis::LastStrengthIndex; ++i)
        QCOMPARE(v.strengthColor(i), i == 14 ? c.ControlSelectedColor : c.ControlColor);

    // Selecting type 0 and then type 2 moves the selection, and type 0 goes back to the plain
    // colour.
    v.cmdVfilterType_Click(0);
    v.cmdVfilterType_Click(2);
    QCOMPARE(v.typeColor(2), c.ControlSelectedColor);
    QCOMPARE(v.typeColor(0), c.ControlColor);
    QCOMPARE(v.selectedType(), 2);
    QCOMPARE(v.typeReadout(), "Peak-1");
    // The other axis is untouched.
    QCOMPARE(rig.video.hFilter().typeColor(2), c.ControlColor);

    // A new scheme: the remembered choices in its colours.
    rig.state.colors.ControlSelectedColor = "&H00FF00";
    rig.state.colors.ControlColor = "&H0000FF";
    // Repainting recolours both axes from the remembered choices, using the new colours rather
    // than the earlier ones.
    rig.video.paint();
    QCOMPARE(v.typeColor(2), QString("&H00FF00"));
    QCOMPARE(v.strengthColor(14), QString("&H00FF00"));
    QCOMPARE(v.strengthColor(11), QString("&H0000FF"));
    QCOMPARE(rig.video.hFilter().strengthColor(11), QString("&H0000FF"));
}

void TestFilters::batchShowsWithoutSending()
{
    VideoRig rig;
    // With BatchUpdate set, the click stores and shows its choice but sends nothing; strength
    // button 3 is the value -8.
    rig.state.BatchUpdate = 1;
    rig.state.mirror.HFilterType = 2;
    rig.video.hFilter().cmdVfilter_Click(3);
    QVERIFY(rig.sent.isEmpty());
    QVERIFY(rig.converter.received().isEmpty());
    QCOMPARE(rig.state.mirror.HFilterValue, QVariant(-8));
    QCOMPARE(rig.video.hFilter().strengthReadout(), "-8");
    QCOMPARE(rig.video.hFilter().strengthColor(3), rig.state.colors.ControlSelectedColor);
    QCOMPARE(rig.state.BatchUpdate, 1);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);

    // The push's step: both axes shown from the mirror, still nothing sent.
    rig.state.mirror.VFilterValue = 4;
    rig.state.mirror.VFilterType = 0;
    // applyFilters reads both axes back from the mirror: strength 4 selects button 15, type 0
    // shows Cut-Off, and the horizontal axis keeps the Peak-1 set above.
    rig.video.applyFilters();
    QVERIFY(rig.sent.isEmpty());
    QCOMPARE(rig.video.vFilter().strengthReadout(), "4");
    QCOMPARE(rig.video.vFilter().typeReadout(), "Cut-Off");
    QCOMPARE(rig.video.hFilter().typeReadout(), "Peak-1");
    QCOMPARE(rig.video.vFilter().strengthColor(15), rig.state.colors.ControlSelectedColor);
}

// A strength must be a whole number from -10 to 10 and a type one from 0 to 3. Empty values
// quietly take the defaults 0 and 1, numeric text is read as a number, and fractions round half to
// even (3.6 to 4, 2.5 to 2). Anything else becomes 0 or 1 with a box that names the stored value.
void TestFilters::storedValuesAreMended_data()
{
    QTest::addColumn<QVariant>("strength");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("box");   // empty: no box

    QTest::newRow("empty are the defaults") << QVariant() << QVariant(QString()) << "do/{conv.vchoice=1;conv.vfilter=90;}!"
                                            << "";
    QTest::newRow("numeric text") << QVariant("-3") << QVariant("2") << "do/{conv.vchoice=2;conv.vfilter=84;}!" << "";
    QTest::newRow("fraction rounds") << QVariant(3.6) << QVariant(1) << "do/{conv.vchoice=1;conv.vfilter=98;}!"
                                     << "The vertical filter strength \"3.6\" is not a whole number from -10 to 10: 4 is used.";
    QTest::newRow("half rounds to even") << QVariant(2.5) << QVariant(1) << "do/{conv.vchoice=1;conv.vfilter=94;}!"
                                         << "The vertical filter strength \"2.5\" is not a whole number from -10 to 10: 2 is used.";
    QTest::newRow("beyond the buttons") << QVariant(12) << QVariant(3) << "do/{conv.vchoice=3;conv.vfilter=90;}!"
                                        << "The vertical filter strength \"12\" is not a whole number from -10 to 10: 0 is used.";
    QTest::newRow("text") << QVariant("soft") << QVariant(0) << "do/{conv.vchoice=0;conv.vfilter=90;}!"
                          << "The vertical filter strength \"soft\" is not a whole number from -10 to 10: 0 is used.";
    QTest::newRow("type beyond") << QVariant(-2) << QVariant(7) << "do/{conv.vchoice=1;conv.vfilter=86;}!"
                                 << "The vertical filter type \"7\" is not a whole number from 0 to 3: 1 is used.";
}

void TestFilters::storedValuesAreMended()
{
    QFETCH(QVariant, strength);
    QFETCH(QVariant, type);
    QFETCH(QString, line);
    QFETCH(QString, box);

    VideoRig rig;
    rig.state.mirror.VFilterValue = strength;
    rig.state.mirror.VFilterType = type;
    if (!box.isEmpty())
        rig.dialogs.answer(Dialogs::Answer::Ok);
    // runForPush checks and mends the stored pair, then sends it even though no button was
    // pressed.
    rig.video.vFilter().runForPush();

    QCOMPARE(commandsOf(rig.sent), QStringList{line});
    QCOMPARE(rig.dialogs.texts(), box.isEmpty() ? QStringList() : QStringList{box});
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    // Mended once: the mirror now holds a value a button shows, so the next push is quiet.
    rig.dialogs.clear();
    rig.video.vFilter().runForPush();
    QVERIFY(rig.dialogs.texts().isEmpty());
}

void TestFilters::anUnsendableTypeEndsInTheErrorBox()
{
    VideoRig rig;
    // Type index 4 lies beyond the four types; the failure ends up as SubscriptOutOfRange in the
    // error list, and busy and the window are restored all the same.
    rig.video.vFilter().cmdVfilterType_Click(4);
    QCOMPARE(rig.errors.errors.size(), 1);
    QCOMPARE(rig.errors.errors.at(0).number(), errc::SubscriptOutOfRange);
    QVERIFY(rig.sent.isEmpty());
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
}

void TestFilters::everyStoredValueMendedInOneList()
{
    VideoRig rig;
    SettingsMirror &m = rig.state.mirror;
    m.HFilterType = "x";
    m.OutAspect = 3.5;
    m.RGBHOffset = 100;
    m.RGBVOffset = 150;
    m.VFilterValue = -10;
    // mendStored checks the stored values in one pass and returns one message per mended value,
    // here in the order filter type, output aspect, RGB horizontal offset.
    const QStringList lines = rig.video.mendStored();
    QCOMPARE(lines, (QStringList{"The horizontal filter type \"x\" is not a whole number from 0 to 3: 1 is used.",
                                 "The output aspect ratio 3.5 is outside 0 to 3: 1.333 is used.",
                                 "The RGB horizontal offset 100 is outside 0 to 50: 22 is used."}));
    QCOMPARE(m.HFilterType, QVariant(1));
    QCOMPARE(m.OutAspect, 1.333);
    QCOMPARE(m.RGBHOffset, 22);
    // A vertical offset of 150 and a strength of -10 draw no message and are kept as they are.
    QCOMPARE(m.RGBVOffset, 150);
    QCOMPARE(m.VFilterValue, QVariant(-10));
    // Nothing is shown or sent by the check itself: the caller reports the list once.
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.sent.isEmpty());
    // A second run finds nothing left to mend.
    QVERIFY(rig.video.mendStored().isEmpty());
}

// Runs the slots without a GUI; the moc include belongs to the Q_OBJECT class declared in this
// file.
QTEST_GUILESS_MAIN(TestFilters)
#include "tst_video_filters.moc"
