/*
 * Tests the RGB input handling: Auto Convert, the input-format answer, the line totals that size
 * the input raster, the offset steppers, the mending of stored offsets, and the three conversion
 * rates. Each slot builds a VideoRig, mostly prepared by rgbTo1080, and acts through the video
 * panel or its RgbInput. It then checks the lines sent with their delay, await and check fields,
 * what the converter fake received, the mirror and raster state, and the dialog texts. It also
 * checks that batch, busy and window state come back afterwards. Query and TotalQuery build the
 * expected query lines.
 */
#include "VideoRig.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Each slot with a _data partner runs once per row added there.
class TestRgbInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void autoConvert();
    void inputFormatAnswer_data();
    void inputFormatAnswer();
    void totals_data();
    void totals();
    void silentTotalsEndCleanly();
    void totalsAnsweredUnderAnotherName();
    void failuresGiveTheWindowAndBatchBack_data();
    void failuresGiveTheWindowAndBatchBack();
    void steppers_data();
    void steppers();
    void withoutAWindowNoBlockGoesOut_data();
    void withoutAWindowNoBlockGoesOut();
    void storedOffsetsAreMended_data();
    void storedOffsetsAreMended();
    void rates_data();
    void rates();
    void resetRate();
};

namespace {

// RGB in, 1080i-60 out, converter measuring 1344 x 806, both filters Roll-Off at 0.
void rgbTo1080(VideoRig &rig)
{
    SettingsMirror &m = rig.state.mirror;
    m.InFormat = "20";
    m.OutFormat = "10";
    m.OutWinWidth = 1920;
    m.OutWinHeight = 1080;
    rig.state.raster.OutWidth = 1920;
    rig.state.raster.OutHeight = 1080;
    rig.state.raster.OutNativeAspect = 1.77778;
    // The fake converter answers the lower-case keys the RGB routines query.
    rig.converter.setValue("in.format", "20");
    rig.converter.setValue("in.toth", "1344");
    rig.converter.setValue("in.totv", "806");
}

const Sent Query(const char *name)
{
    // An ordinary query waits 0.1, awaits its reply and has it checked, with check 1.
    return Sent{QString::fromLatin1(name) + "?", 0.1, 1, 1};
}

// A total is asked with the reply checked, an answer that cannot be read coming back to be named.
const Sent TotalQuery(const char *name)
{
    return Sent{QString::fromLatin1(name) + "?", 0.1, 1, ConverterLine::CheckedByCaller};
}

} // namespace

void TestRgbInput::autoConvert()
{
    VideoRig rig;
    rgbTo1080(rig);
    rig.state.mirror.RGBHOffset = 30;
    rig.state.mirror.RGBVOffset = 41;
    rig.state.mirror.HZoom = 2;
    rig.state.mirror.VZoom = 0.5;
    // The stored offsets 30 and 41 and the zooms 2 and 0.5 must all be replaced by Auto Convert.
    rig.video.cmdAutoConvert_Click();

    // in.nh = (1 - 22/100) x (1344 - 2) = 0.78 x 1342 = 1046.76, and in.nho = 1342 - 1046.76 =
    // 295.24. Likewise in.nv = 806 - 20 = 786, with in.nvo = 20.
    const QString block = "Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=786;in.nvo=20;in.h=786;"
                          "in.aspect=1.77778;out.aspect=1.77778;conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;"
                          "out.y=0;out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.xm=0;in.ym=0;conv.vchoice=1;"
                          "conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!";
    // The three queries come first and the whole RGB block goes out as one unchecked line.
    QCOMPARE(rig.sent, (QList<Sent>{Query("in.format"), TotalQuery("in.toth"), TotalQuery("in.totv"), {block, 0.1, 1, 0}}));
    QCOMPARE(rig.converter.received(), commandsOf(rig.sent));
    // All four lines go out while the panel is busy.
    QCOMPARE(rig.busyAtSend, QList<bool>(4, true));

    // The geometry whole and centred on both sides, the input side in use again.
    const SettingsMirror &m = rig.state.mirror;
    QCOMPARE(m.HZoom, 1.0);
    QCOMPARE(m.VZoom, 1.0);
    QCOMPARE(QList<double>({m.InPanX, m.InPanY, m.OutPanX, m.OutPanY}), QList<double>({0, 0, 0, 0}));
    QCOMPARE(QList<double>({m.OutWinLeft, m.OutWinTop, m.OutWinWidth, m.OutWinHeight}),
             QList<double>({0, 0, 1920, 1080}));
    QCOMPARE(rig.state.PanSide, QStringLiteral("out"));
    // Auto Convert puts the offsets back to 22 and 20 whatever was stored.
    QCOMPARE(m.RGBHOffset, 22);
    QCOMPARE(m.RGBVOffset, 20);
    QCOMPARE(m.HZoom, 1.0);
    QCOMPARE(m.VZoom, 1.0);
    QCOMPARE(m.InAspect, 1.77778);
    QCOMPARE(m.OutAspect, 1.77778);
    // The raster takes the floor of in.nh: 1046.76 gives 1046.
    QCOMPARE(rig.state.raster.InWidth, 1046.0);
    QCOMPARE(rig.state.raster.InHeight, 786.0);
    QCOMPARE(rig.state.raster.InNativeAspect, 1.77778);
    QCOMPARE(rig.video.rgb().txtRGBH(), "22");
    QCOMPARE(rig.video.rgb().txtRGBV(), "20");
    QCOMPARE(rig.video.inAspect().readout(), "1.77778");
    // The batch count and busy flag are back to their resting values once Auto Convert ends.
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestRgbInput::inputFormatAnswer_data()
{
    QTest::addColumn<int>("model");
    // The error column is 0 in every row, so the total queries always follow.
    QTest::addColumn<QString>("answer");    // the converter's whole reply to "in.format?"
    QTest::addColumn<bool>("formatSent");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("error");          // raised to the caller's error box; 0 none

    // An answer of 20, read as a number, means the input is already RGB, so in.format=20 is not
    // sent.
    QTest::newRow("20") << 1 << "201;in.format=20;" << false << QStringList{} << 0;
    QTest::newRow("20.0 is a number") << 2 << "201;in.format=20.0;" << false << QStringList{} << 0;
    QTest::newRow("10") << 1 << "201;in.format=10;" << true << QStringList{} << 0;
    // On model 3, an answer of 10 also leaves the format alone.
    QTest::newRow("10 on model 3") << 3 << "201;in.format=10;" << false << QStringList{} << 0;
    // A 20 under another key does not count, so the format is set.
    QTest::newRow("20 for another setting") << 1 << "201;in.mode=20;" << true << QStringList{} << 0;
    QTest::newRow("done without a value") << 1 << "200" << true << QStringList{} << 0;
    // An error code shows one box but raises nothing, and the totals are still asked.
    QTest::newRow("error code") << 1 << "420" << true
                                << QStringList{"Received value from the unit is not valid!\r\n\r\nMessage: 420\r\nCode: 420"}
                                << 0;
    // A value the link cannot take apart is no number at all: another format, as silence is.
    QTest::newRow("value without digits") << 1 << "201;in.format=RGB;" << true << QStringList{} << 0;
    QTest::newRow("empty value") << 1 << "201;in.format=;" << true << QStringList{} << 0;
}

void TestRgbInput::inputFormatAnswer()
{
    QFETCH(int, model);
    QFETCH(QString, answer);
    QFETCH(bool, formatSent);
    QFETCH(QStringList, boxes);
    QFETCH(int, error);

    VideoRig rig;
    rgbTo1080(rig);
    rig.state.DeviceModel = model;
    rig.converter.setAnswer("in.format?", answer);
    for (int i = 0; i < boxes.size(); ++i)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    int raised = 0;
    try {
        rig.video.cmdRGBIn_Do();
    } catch (const AppError &e) {
        raised = e.number();
    }
    QCOMPARE(raised, error);

    QList<Sent> expected{Query("in.format")};
    if (formatSent)
        expected += Sent{"in.format=20;", 5.0, 1, 0};
    if (!error)
        expected += {TotalQuery("in.toth"), TotalQuery("in.totv")};
    QCOMPARE(rig.sent, expected);
    // Every line the routine queued reached the fake converter, in the same order.
    QCOMPARE(rig.converter.received(), commandsOf(expected));
    QCOMPARE(rig.dialogs.texts(), boxes);
}

void TestRgbInput::totals_data()
{
    QTest::addColumn<QString>("toth");
    QTest::addColumn<QString>("totv");
    QTest::addColumn<QString>("outFormat");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("nativeAspect");

    // Worked row: width floor(0.78 x 1342) = 1046 and height 806 - 20 = 786. Output "12" gives a
    // native aspect of 1.77778.
    QTest::newRow("1344 x 806 to HD") << "1344" << "806" << "12" << 1046.0 << 786.0 << 1.77778;
    // Totals of 0 fall back to a raster of 1280 x 1024.
    QTest::newRow("totals 0") << "0" << "0" << "10" << 1280.0 << 1024.0 << 1.77778;
    // 0.78 x (1688 - 2) = 1315.08, so the width is 1315 and the height is 1066 - 20 = 1046. SD
    // output gives 1.33333.
    QTest::newRow("SD output") << "1688" << "1066" << "0" << 1315.0 << 1046.0 << 1.33333;
    QTest::newRow("RGB output") << "1344" << "806" << "20" << 1046.0 << 786.0 << 1.33333;
    // An output code of -1 leaves InNativeAspect at the 0.5 the test sets.
    QTest::newRow("a code below 0 keeps the aspect") << "1344" << "806" << "-1" << 1046.0 << 786.0 << 0.5;
}

void TestRgbInput::totals()
{
    QFETCH(QString, toth);
    QFETCH(QString, totv);
    QFETCH(QString, outFormat);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, nativeAspect);

    VideoRig rig;
    rgbTo1080(rig);
    rig.state.mirror.OutFormat = outFormat;
    // Set first so that a row which leaves the aspect alone can show it.
    rig.state.raster.InNativeAspect = 0.5;
    rig.converter.setValue("in.toth", toth);
    rig.converter.setValue("in.totv", totv);
    rig.video.cmdRGBIn_Do();
    QCOMPARE(rig.state.raster.InWidth, width);
    QCOMPARE(rig.state.raster.InHeight, height);
    QCOMPARE(rig.state.raster.InNativeAspect, nativeAspect);
    // InTotalH keeps the total as reported, 0 included.
    QCOMPARE(rig.state.InTotalH, toth.toDouble());
}

void TestRgbInput::silentTotalsEndCleanly()
{
    VideoRig rig;
    rgbTo1080(rig);
    // Totals of an earlier input: no measure of this one.
    rig.state.InTotalH = 1344;
    rig.state.InTotalV = 806;
    // An empty reply to the first total raises one communication-problem box.
    rig.converter.setAnswer("in.toth?", "");
    rig.dialogs.answer(Dialogs::Answer::No); // go on without the converter
    rig.video.cmdAutoConvert_Click();

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().at(0).title, "WJVANE Communication problem!");
    // In Remote Control nothing more reaches the line; the raster is the fallback.
    QCOMPARE(rig.converter.received(), (QStringList{"in.format?", "in.toth?"}));
    QCOMPARE(rig.state.ControlMode, 1);
    // The earlier totals 1344 x 806 are not reused; the raster falls back to 1280 x 1024.
    QCOMPARE(rig.state.raster.InWidth, 1280.0);
    QCOMPARE(rig.state.raster.InHeight, 1024.0);
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
    QVERIFY(rig.errors.errors.isEmpty());
}

void TestRgbInput::totalsAnsweredUnderAnotherName()
{
    VideoRig rig;
    rgbTo1080(rig);
    // Totals of an earlier input; this converter answers each query with the other total.
    rig.state.InTotalH = 1688;
    rig.state.InTotalV = 1066;
    // Each reply carries the other total's key, so neither is taken.
    rig.converter.setAnswer("in.toth?", "201;in.totv=806;");
    rig.converter.setAnswer("in.totv?", "201;in.toth=1344;");
    rig.video.cmdRGBIn_Do();

    QCOMPARE(rig.converter.received(), (QStringList{"in.format?", "in.toth?", "in.totv?"}));
    // The earlier totals 1688 x 1066 are not reused, and no box is shown.
    QCOMPARE(rig.state.raster.InWidth, 1280.0);
    QCOMPARE(rig.state.raster.InHeight, 1024.0);
    QVERIFY(rig.dialogs.texts().isEmpty());
}

void TestRgbInput::failuresGiveTheWindowAndBatchBack_data()
{
    // Each row names which hook throws, and the lines that must have gone out before it did.
    QTest::addColumn<QString>("action");   // "auto" or the rate index
    QTest::addColumn<QString>("failing");  // the routine that fails: the geometry, or a neighbour's
    QTest::addColumn<QStringList>("sent");

    const QStringList queries{"in.format?", "in.toth?", "in.totv?"};
    QTest::newRow("Auto Convert, the geometry inside its batch") << "auto" << "geometry" << queries;
    // At rate 0 the rate block goes out; the input standard then fails before either aspect is
    // sent.
    QTest::newRow("rate, the input standard") << "0" << "cmdVidIn_Do"
                                              << QStringList{"Do/{rgbin.lrate=0; rgbin.hrate=1;}!"};
    // At rate 2 the block and both aspects go out before the geometry fails.
    QTest::newRow("rate, the geometry") << "2" << "geometry"
                                        << QStringList{"Do/{rgbin.lrate=1; rgbin.hrate=0;}!", "in.aspect=1.77778;",
                                                       "out.aspect=1.77778;"};
}

void TestRgbInput::failuresGiveTheWindowAndBatchBack()
{
    QFETCH(QString, action);
    QFETCH(QString, failing);
    QFETCH(QStringList, sent);

    VideoRig rig;
    rgbTo1080(rig);
    rig.state.mirror.InAspect = 1.77778;
    rig.state.mirror.OutAspect = 1.77778;
    // Throws AppError 5 only from the hook named by the row, with that name as its source.
    const auto fail = [&](const QString &what) {
        if (what == failing)
            throw AppError(5, QStringLiteral("Invalid procedure call or argument"), failing);
    };
    rig.geometryWindow.onWindowBusy = [&] { fail(QStringLiteral("geometry")); };
    rig.standards.onVidIn = [&] { fail(QStringLiteral("cmdVidIn_Do")); };
    RgbInput &rgb = rig.video.rgb();
    // Puts the rate at Med so that the row's index 0 or 2 is not the rate in force, which would
    // send nothing.
    rgb.ResetRGBrate();
    if (action == "auto")
        rgb.cmdAutoConvert_Click();
    else
        rgb.cmdConvRate_Click(action.toInt());

    // One error is recorded, and it comes from the failing hook.
    QCOMPARE(rig.errors.errors.size(), 1);
    QCOMPARE(rig.errors.errors.at(0).source(), failing);
    // Nothing after the failure reaches the converter: no half-built RGB block.
    QCOMPARE(commandsOf(rig.sent), sent);
    QCOMPARE(rig.converter.received(), sent);
    // After the failure the batch, busy and window state are all returned.
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
}

void TestRgbInput::steppers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("hAfter");
    QTest::addColumn<int>("vAfter");
    QTest::addColumn<QString>("blockStart");   // empty: nothing sent

    // 23 gives in.nh = 0.77 x 1342 = 1033.34 and in.nho = 1342 - 1033.34 = 308.66.
    QTest::newRow("H+ from 22") << "HP" << 22 << 20 << 23 << 20 << "Do/{in.nh=1033.34;in.nho=308.66;in.w=1033.34;in.nv=786;in.nvo=20;in.h=786;";
    // At 50, half of 1342 goes to each: 671 and 671.
    QTest::newRow("H+ to 50") << "HP" << 49 << 20 << 50 << 20 << "Do/{in.nh=671;in.nho=671;in.w=671;";
    QTest::newRow("H+ stops at 50") << "HP" << 50 << 20 << 50 << 20 << "";
    QTest::newRow("H- from 50") << "HM" << 50 << 20 << 49 << 20 << "Do/{in.nh=684.42;in.nho=657.58;";
    QTest::newRow("H- stops at 0") << "HM" << 0 << 20 << 0 << 20 << "";
    QTest::newRow("H+ from 0") << "HP" << 0 << 20 << 1 << 20 << "Do/{in.nh=1328.58;in.nho=13.42;";
    QTest::newRow("H+ beyond the range") << "HP" << 51 << 20 << 51 << 20 << "";
    QTest::newRow("H- beyond the range") << "HM" << 51 << 20 << 51 << 20 << "";
    // 149 gives in.nv = 806 - 149 = 657, with in.nvo = 149.
    QTest::newRow("V- from 150") << "VM" << 22 << 150 << 22 << 149
                                 << "Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=657;in.nvo=149;in.h=657;";
    QTest::newRow("V+ stops at 150") << "VP" << 22 << 150 << 22 << 150 << "";
    QTest::newRow("V- stops at 0") << "VM" << 22 << 0 << 22 << 0 << "";
    QTest::newRow("V+ from 0") << "VP" << 22 << 0 << 22 << 1 << "Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=805;in.nvo=1;";
}

void TestRgbInput::steppers()
{
    QFETCH(QString, button);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(int, hAfter);
    QFETCH(int, vAfter);
    QFETCH(QString, blockStart);

    VideoRig rig;
    rgbTo1080(rig);
    // The steppers work from the stored totals; they send no queries of their own.
    rig.state.InTotalH = 1344;
    rig.state.InTotalV = 806;
    // 999 matches no block, so any raster update would show in the check at the end.
    rig.state.raster.InWidth = 999;
    rig.state.mirror.RGBHOffset = h;
    rig.state.mirror.RGBVOffset = v;
    RgbInput &rgb = rig.video.rgb();
    if (button == "HP")
        rgb.cmdRGBHP_Click();
    else if (button == "HM")
        rgb.cmdRGBHM_Click();
    else if (button == "VP")
        rgb.cmdRGBVP_Click();
    else
        rgb.cmdRGBVM_Click();

    QCOMPARE(rig.state.mirror.RGBHOffset, hAfter);
    QCOMPARE(rig.state.mirror.RGBVOffset, vAfter);
    if (blockStart.isEmpty()) {
        QVERIFY(rig.sent.isEmpty());
    } else {
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY2(rig.sent.at(0).command.startsWith(blockStart), qPrintable(rig.sent.at(0).command));
        QVERIFY(rig.sent.at(0).command.endsWith("conv.hfilter=90;}!"));
        // The block waits 0.1, awaits its reply and is not checked.
        QCOMPARE(rig.sent.at(0), (Sent{rig.sent.at(0).command, 0.1, 1, 0}));
        QCOMPARE(rgb.txtRGBH(), QString::number(hAfter));
        QCOMPARE(rgb.txtRGBV(), QString::number(vAfter));
    }
    // The steppers leave the raster to the next query of the totals.
    QCOMPARE(rig.state.raster.InWidth, 999.0);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
}

void TestRgbInput::withoutAWindowNoBlockGoesOut_data()
{
    QTest::addColumn<QString>("action");
    // For Auto Convert the totals are what the fake reports; for the steppers they are what an
    // earlier query stored.
    QTest::addColumn<double>("totalH");  // what the converter reports (Auto Convert) or reported (steppers)
    QTest::addColumn<double>("totalV");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("failed");  // the queries the box names, with their answers

    const QStringList queries{"in.format?", "in.toth?", "in.totv?"};
    // A total of 0 makes in.nh negative: 0.78 x (0 - 2).
    QTest::newRow("Auto Convert, totals 0") << "AC" << 0.0 << 0.0 << queries
                                            << R"("in.toth?" answered "0", "in.totv?" answered "0")";
    // With 20 lines and offset 20, in.nv = 20 - 20 = 0.
    QTest::newRow("Auto Convert, every line offset") << "AC" << 1344.0 << 20.0 << queries
                                                     << R"("in.totv?" answered "20")";
    // Nothing stored and no answers recorded, so the notice says each query gave no answer.
    QTest::newRow("H+ before any totals") << "HP" << 0.0 << 0.0 << QStringList{}
                                          << R"("in.toth?" gave no answer, "in.totv?" gave no answer)";
    // A V step to 21 against 21 lines leaves 0 lines, so no block is sent.
    QTest::newRow("V+ to the last line") << "VP" << 1344.0 << 21.0 << QStringList{} << R"("in.totv?" answered "21")";
    // 22 - 21 leaves 1 line, so the block is sent with in.nv=1.
    QTest::newRow("V+ with a line left") << "VP" << 1344.0 << 22.0
                                         << QStringList{"Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=1;"}
                                         << QString();
}

void TestRgbInput::withoutAWindowNoBlockGoesOut()
{
    QFETCH(QString, action);
    QFETCH(double, totalH);
    QFETCH(double, totalV);
    QFETCH(QStringList, sent);
    QFETCH(QString, failed);

    // A window of zero or fewer pixels or lines is nothing the converter could show.
    VideoRig rig;
    rgbTo1080(rig);
    RgbInput &rgb = rig.video.rgb();
    // A row whose last expected line is the RGB block expects no notice; any other row queues one
    // Ok for it.
    const bool blockSent = !sent.isEmpty() && sent.last().startsWith(QLatin1String("Do/{in.nh="));
    if (!blockSent)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    if (action == "AC") {
        rig.converter.setValue("in.toth", QString::number(totalH));
        rig.converter.setValue("in.totv", QString::number(totalV));
        rgb.cmdAutoConvert_Click();
    } else {
        // As an earlier query of the totals left them.
        rig.state.InTotalH = totalH;
        rig.state.InTotalV = totalV;
        // Answer strings are recorded only when totals exist, so the row with no totals reports
        // "gave no answer".
        if (totalH > 0) {
            rig.state.InTotalHAnswer = QStringLiteral("answered \"%1\"").arg(totalH);
            rig.state.InTotalVAnswer = QStringLiteral("answered \"%1\"").arg(totalV);
        }
        action == "HP" ? rgb.cmdRGBHP_Click() : rgb.cmdRGBVP_Click();
    }

    const QStringList commands = commandsOf(rig.sent);
    QCOMPARE(commands.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i)
        QVERIFY2(commands.at(i).startsWith(sent.at(i)), qPrintable(commands.at(i)));
    // The offsets still change and show.
    QCOMPARE(rgb.txtRGBH(), QString::number(rig.state.mirror.RGBHOffset));
    QCOMPARE(rgb.txtRGBV(), QString::number(rig.state.mirror.RGBVOffset));
    // Auto Convert leaves 22 and 20. HP moves H to 23 and VP moves V to 21.
    QCOMPARE(rig.state.mirror.RGBVOffset, action == "VP" ? 21 : 20);
    QCOMPARE(rig.state.mirror.RGBHOffset, action == "HP" ? 23 : 22);
    QVERIFY(rig.errors.errors.isEmpty());
    // Nothing sent is said, once.
    const QStringList notSent{
        QStringLiteral("The converter gave no usable line totals for the RGB input (%1): the RGB input settings "
                       "were not sent.")
            .arg(failed)};
    QCOMPARE(rig.dialogs.texts(), blockSent ? QStringList{} : notSent);
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.window.windowEnabled);
}

void TestRgbInput::storedOffsetsAreMended_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("hAfter");
    QTest::addColumn<int>("vAfter");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("in range") << 50 << 150 << 50 << 150 << QStringList{};
    // An offset outside its range is replaced by the default: 22 for H, 20 for V. Each replacement
    // is noted on its own line.
    QTest::newRow("H 120") << 120 << 20 << 22 << 20
                           << QStringList{"The RGB horizontal offset 120 is outside 0 to 50: 22 is used."};
    QTest::newRow("both negative") << -1 << -5 << 22 << 20
                                   << QStringList{"The RGB horizontal offset -1 is outside 0 to 50: 22 is used.\n"
                                                  "The RGB vertical offset -5 is outside 0 to 150: 20 is used."};
}

void TestRgbInput::storedOffsetsAreMended()
{
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(int, hAfter);
    QFETCH(int, vAfter);
    QFETCH(QStringList, boxes);

    VideoRig rig;
    rgbTo1080(rig);
    rig.state.mirror.RGBHOffset = h;
    rig.state.mirror.RGBVOffset = v;
    // The offsets are mended before the raster is computed.
    rig.video.cmdRGBIn_Do();
    QCOMPARE(rig.state.mirror.RGBHOffset, hAfter);
    QCOMPARE(rig.state.mirror.RGBVOffset, vAfter);
    // Noted for the box of the operation that asked, shown with what else it mended.
    QCOMPARE(rig.state.mended.lines().join(QLatin1Char('\n')), boxes.join(QLatin1Char('\n')));
    // Mending opens no box; the notes wait in state.mended for the operation that asked.
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QCOMPARE(rig.video.rgb().txtRGBH(), QString::number(hAfter));
    // Uses the mended offset: at 50, floor(0.5 x 1342) = 671.
    QCOMPARE(rig.state.raster.InWidth, std::floor((1 - hAfter / 100.0) * 1342));
    // Noted once: the mended values are quiet next time.
    rig.video.cmdRGBIn_Do();
    QCOMPARE(rig.state.mended.lines().join(QLatin1Char('\n')), boxes.join(QLatin1Char('\n')));
}

void TestRgbInput::rates_data()
{
    // Index 0 is High, 1 is Med and 2 is Low. -1 means no rate was chosen after ResetRGBrate.
    QTest::addColumn<int>("before");   // a rate chosen first (-1: none since the reset to "Med")
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("caption");

    // High sends lrate 0 and hrate 1, Low sends lrate 1 and hrate 0, and Med sends both as 0.
    QTest::newRow("High") << -1 << 0 << "Do/{rgbin.lrate=0; rgbin.hrate=1;}!" << "High";
    QTest::newRow("Low") << -1 << 2 << "Do/{rgbin.lrate=1; rgbin.hrate=0;}!" << "Low";
    QTest::newRow("Med after High") << 0 << 1 << "Do/{rgbin.lrate=0; rgbin.hrate=0;}!" << "Med";
}

void TestRgbInput::rates()
{
    QFETCH(int, before);
    QFETCH(int, index);
    QFETCH(QString, block);
    QFETCH(QString, caption);

    VideoRig rig;
    rgbTo1080(rig);
    rig.state.mirror.InAspect = 1.33333;
    rig.state.mirror.OutAspect = 1.77778;
    // The standard routines reset each side's aspect to the native one.
    rig.standards.onVidIn = [&] { rig.state.mirror.InAspect = 1.77778; };
    rig.standards.onVidOut = [&] { rig.state.mirror.OutAspect = 1.33333; };
    RgbInput &rgb = rig.video.rgb();
    rgb.ResetRGBrate();
    // When another rate is chosen first, its lines are dropped so the checks cover only the second
    // click.
    if (before >= 0) {
        // The sliders then already hold the aspects: they are told again all the same.
        rgb.cmdConvRate_Click(before);
        rig.takeSent();
    }
    rgb.cmdConvRate_Click(index);

    QCOMPARE(RgbInput::rateCaption(index), caption);
    // The rate block waits 0.3. Each aspect, waiting 0.1, is sent right after its standard routine
    // has run.
    QCOMPARE(rig.sent.mid(0, 3), (QList<Sent>{{block, 0.3, 1, 0}, {"in.aspect=1.77778;", 0.1, 1, 0},
                                               {"out.aspect=1.33333;", 0.1, 1, 0}}));
    QCOMPARE(rig.converter.received(), commandsOf(rig.sent));
    QCOMPARE(rig.events.mid(0, 5), (QStringList{block, "cmdVidIn_Do", "in.aspect=1.77778;", "cmdVidOut_Do",
                                                "out.aspect=1.33333;"}));
    // Then the geometry against the new input raster, outside any batch: its zoom first, the
    // pans of the sides, the full-frame output window last, each sent on its own.
    QCOMPARE(rig.sent.value(3), (Sent{"conv.zoom=1;", 0.01, 1, 0}));
    QCOMPARE(rig.sent.value(4), (Sent{"conv.vscale=1;", 0.01, 1, 0}));
    QCOMPARE(rig.sent.last(), (Sent{"Do/{out.h=1080;out.ym=0;}!", 0.1, 1, 0}));
    QCOMPARE(rig.state.mirror.OutWinWidth, 1920.0);
    // The window stays disabled through the refresh.
    QCOMPARE(rig.busyAtSend, QList<bool>(rig.sent.size(), true));
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);

    const ColorValues &c = rig.state.colors;
    // The chosen rate is disabled and highlighted; the other two stay enabled in FormatColor.
    QCOMPARE(rgb.SelectedConvRate(), index);
    for (int i = 0; i < RgbInput::RateCount; ++i) {
        QCOMPARE(rgb.rateEnabled(i), i != index);
        QCOMPARE(rgb.rateColor(i), i == index ? c.FormatSelectedColor : c.FormatColor);
    }
    // The rate in force cannot be chosen again.
    rig.takeSent();
    // Clicking the rate in force again sends nothing.
    rgb.cmdConvRate_Click(index);
    QVERIFY(rig.sent.isEmpty());
}

void TestRgbInput::resetRate()
{
    VideoRig rig;
    RgbInput &rgb = rig.video.rgb();
    // Before the first reset no rate is shown in force.
    rgb.paint();
    for (int i = 0; i < RgbInput::RateCount; ++i)
        QCOMPARE(rgb.rateColor(i), rig.state.colors.FormatColor);
    rgb.ResetRGBrate();
    rgb.cmdConvRate_Click(0);
    // Resetting after High has been picked still returns to Med, at index 1.
    rgb.ResetRGBrate();
    const ColorValues &c = rig.state.colors;
    QCOMPARE(rgb.SelectedConvRate(), 1);
    QCOMPARE(rgb.rateEnabled(1), false);
    QCOMPARE(rgb.rateEnabled(0), true);
    QCOMPARE(rgb.rateEnabled(2), true);
    QCOMPARE(rgb.rateColor(1), c.FormatSelectedColor);
    QCOMPARE(rgb.rateColor(0), c.FormatColor);
    QCOMPARE(rgb.rateColor(2), c.FormatColor);
    QCOMPARE(RgbInput::rateCaption(1), "Med");
}

QTEST_GUILESS_MAIN(TestRgbInput)
#include "tst_video_rgbinput.moc"
