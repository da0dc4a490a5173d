/*
 * Exercises the push started by SetJvane or cmdInitialize_Click on a FormatRig. The push queries
 * system.config?, sends the phase and both framings, reads in.format? and out.format? and compares
 * them with the mirror, sends only the format commands that differ, then one settings block and
 * the genlock. Each test sets the mirror and the converter's values or raw answers, runs the push,
 * and checks rig.sent as a transcript, then the controls, boxes, errors and BatchUpdate left
 * behind. pushWith builds the expected transcript around the format part, so most rows spell out
 * only that middle.
 */
#include "FormatRig.h"

#include <QRegularExpression>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Registers QList<Sent> with the meta-type system so that it can be a QTest column and a QFETCH
// type.
Q_DECLARE_METATYPE(QList<jvane::test::Sent>)

class TestPush : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void transcript_data();
    void transcript();
    void settingsBlockCarriesEveryItem();
    void zoomFactorsReachTheWire_data();
    void zoomFactorsReachTheWire();
    void rgbInputSendsTheRgbBlock();
    void rgbOutputRunsOnTheRgbFrame();
    void limits_data();
    void limits();
    void storedValuesWithoutButtonsAreMendedOnce();
    void garbageAnswersCompleteThePush();
    void answerUnderAnotherNameCountsAsDiffering();
    void formatAnswerWithoutDigitsCountsAsDiffering_data();
    void formatAnswerWithoutDigitsCountsAsDiffering();
    void rgbInputWithoutLineTotals_data();
    void rgbInputWithoutLineTotals();
    void noAnswersCountAsDiffering();
    void silentFormatQueriesCountAsDiffering();
    void formatTextGoesOutPlain();
    void failedPushGivesBackBatchAndWindow();
    void hdClockCaptions_data();
    void hdClockCaptions();
    void initializeShowsMainPage();
};

namespace {

// Every expected line awaits its reply (third field 1). The delay defaults to 0.1 s and the check
// field defaults to 0.
Sent line(const QString &command, double delay = 0.1, int check = 0)
{
    return Sent{command, delay, 1, check};
}

// What every push sends before the format commands, for the default mirror (525 in, framing
// 3/2; 1080i-60 out, framing Field; phase 0).
QList<Sent> pushOpening()
{
    // Each framing is sent twice, and both format queries go out with the check field 1.
    return {line("system.config?", 0.5),  line("framea.offset=0;"), line("in.framing=3;"), line("out.framing=1;"),
            line("in.framing=3;"),        line("out.framing=1;"),    line("in.format?", 0.1, 1),
            line("out.format?", 0.1, 1)};
}

QList<Sent> pushWith(const QList<Sent> &format)
{
    // The settings block waits 0.8 s and comes second to last, and the genlock comes last.
    return pushOpening() + format + QList<Sent>{line(AnySettingsBlock, 0.8), line("out.genlock=0;", 0.1, 1)};
}

} // namespace

// The rows show the rules per model. Model 1 sends both formats, plus hdout.slow=0, as one block
// when both sides differ. Model 2 sends a single differing side. Model 3 sends out.format alone
// and never in.format, even when the input differs.
void TestPush::transcript_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("converterIn");
    QTest::addColumn<QString>("converterOut");
    QTest::addColumn<QList<Sent>>("expected");

    QTest::newRow("both equal") << 1 << "0" << "10" << pushWith({});
    QTest::newRow("only output differs") << 1 << "0" << "12"
                                         << pushWith({line("out.format=10;", 5.0, 1)});
    QTest::newRow("only input differs") << 2 << "2" << "10" << pushWith({line("in.format=0;", 5.0, 1)});
    QTest::newRow("both differ, model 1")
        << 1 << "2" << "12" << pushWith({line("Do/{in.format=0;out.format=10;hdout.slow=0;}!", 5.0, 0)});
    QTest::newRow("both differ, model 3") << 3 << "2" << "12" << pushWith({line("out.format=10;", 5.0, 1)});
    QTest::newRow("model 3, only input differs") << 3 << "2" << "10" << pushWith({});
}

void TestPush::transcript()
{
    QFETCH(int, model);
    QFETCH(QString, converterIn);
    QFETCH(QString, converterOut);
    QFETCH(QList<Sent>, expected);

    FormatRig rig;
    rig.state.DeviceModel = model;
    rig.converter.setValue("in.format", converterIn);
    rig.converter.setValue("out.format", converterOut);

    rig.format.SetJvane();

    QVERIFY2(sameTranscript(rig.sent, expected), qPrintable(transcriptText(rig.sent)));
    // The converter received every command in rig.sent, in the same order.
    QCOMPARE(rig.converter.received(), commandsOf(rig.sent));
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(rig.dialogs.boxes().isEmpty());
    // After a normal exchange ModuleConfig is 31. An answer of "200" or garbage leaves it at 0.
    QCOMPARE(rig.state.ModuleConfig, 31);
    // Started without a caller holding the window (start-up, Local Control), the push still
    // keeps it disabled through every exchange, the setters' own included.
    QVERIFY(!rig.busyAtSend.isEmpty() && !rig.busyAtSend.contains(false));
    QVERIFY(rig.window.windowEnabled);
}

void TestPush::settingsBlockCarriesEveryItem()
{
    FormatRig rig;
    rig.state.mirror.InFraming = 2;
    rig.format.SetJvane();
    const QString expected = QStringLiteral(
        "Do/{in.aspect=1.33333;out.aspect=1.77778;conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;out.y=0;"
        "out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.w=720;in.xm=0;in.h=486;in.ym=0;conv.vchoice=1;"
        "conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!");
    QVERIFY(rig.sent.contains(Sent{expected, 0.8, 1, 0}));
    // What the pages and the Main page show after it.
    const VideoControls &c = rig.format.controls();
    QCOMPARE(c.lblVidIn, QStringLiteral("525-NTSC"));
    QCOMPARE(c.lblVidOut, QStringLiteral("HD 1080i-60"));
    QCOMPARE(c.txtFrameIn, QStringLiteral("Frame"));
    QCOMPARE(c.txtFrameOut, QStringLiteral(" Field"));
    QCOMPARE(c.txtPhase, QStringLiteral(" 0"));
    QCOMPARE(c.vidIn.at(0).color, rig.state.colors.FormatSelectedColor);
    QCOMPARE(c.vidOut.at(10).color, rig.state.colors.FormatSelectedColor);
    QCOMPARE(c.inFrame[2].color, rig.state.colors.OptionSelectedColor);
    QCOMPARE(c.inFrame[1].color, rig.state.colors.OptionColor);
    // A zoom of 1 shows as 100 on the zoom control.
    QCOMPARE(rig.zoomVal(), 100);
}

void TestPush::zoomFactorsReachTheWire_data()
{
    QTest::addColumn<double>("hZoom");
    QTest::addColumn<double>("vZoom");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("hReadout");
    QTest::addColumn<QString>("vReadout");

    QTest::newRow("2 x 1") << 2.0 << 1.0 << "conv.zoom=2;conv.vscale=0.5;" << "2" << "1";
    QTest::newRow("0.5 x 0.75") << 0.5 << 0.75 << "conv.zoom=0.5;conv.vscale=1.5;" << "0.5" << "0.75";
    QTest::newRow("3 x 3, locked") << 3.0 << 3.0 << "conv.zoom=3;conv.vscale=1;" << "3" << "3";
    QTest::newRow("1.2345 x 0.25") << 1.2345 << 0.25 << "conv.zoom=1.2345;conv.vscale=0.202511138112596;"
                                   << "1.234" << "0.25";
    QTest::newRow("8 x 0.1") << 8.0 << 0.1 << "conv.zoom=8;conv.vscale=0.0125;" << "8" << "0.1";
}

void TestPush::zoomFactorsReachTheWire()
{
    QFETCH(double, hZoom);
    QFETCH(double, vZoom);
    QFETCH(QString, wire);
    QFETCH(QString, hReadout);
    QFETCH(QString, vReadout);

    FormatRig rig;
    // The factors of a recalled file: the wire values still those of the start-up.
    rig.state.mirror.HZoom = hZoom;
    rig.state.mirror.VZoom = vZoom;
    // Both wire values are left at 1, so any change in the block comes from the mirror's factors.
    rig.state.ConvZoom = 1;
    rig.state.ConvVScale = 1;

    rig.format.SetJvane();

    // The push's transcript as ever; inside its batch the zoom goes out in the settings block only.
    QVERIFY2(sameTranscript(rig.sent, pushWith({})), qPrintable(transcriptText(rig.sent)));
    const QString block = rig.sent.at(rig.sent.size() - 2).command;
    // The ';' in front makes the match start at an item boundary, so conv.zoom is not found inside
    // a longer name.
    QVERIFY2(block.contains(QLatin1Char(';') + wire), qPrintable(block));
    // The zoom goes out only once, inside the block, and not again from the geometry setters.
    QCOMPARE(commandsOf(rig.sent).filter(QStringLiteral("conv.zoom=")).size(), 1);
    // The Main page's read-outs show the factors pushed.
    const ZoomDisplay &shown = rig.geometry.display().zoom;
    QCOMPARE(shown.lblHZoom, hReadout);
    QCOMPARE(shown.lblVZoom, vReadout);
}

// Input format 20 shows as "RGB". The push then also asks for in.toth? and in.totv? and forces the
// input framing to 2, sending that twice and never sending 3. It also turns the stored output
// framing 3 into 2, sent once.
void TestPush::rgbInputSendsTheRgbBlock()
{
    FormatRig rig;
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.state.mirror.OutFraming = 3;
    rig.state.mirror.InPanX = 1280;
    rig.state.mirror.InPanY = 1025;
    rig.converter.setValue("in.format", "20");
    rig.converter.setValue("in.toth", "1344");
    rig.converter.setValue("in.totv", "806");

    rig.format.SetJvane();

    const QStringList commands = commandsOf(rig.sent);
    QVERIFY2(commands.contains("in.toth?") && commands.contains("in.totv?"), qPrintable(commands.join('\n')));
    QVERIFY(!commands.contains("in.framing=3;"));
    QCOMPARE(commands.count("in.framing=2;"), 2);
    QCOMPARE(rig.state.mirror.InFraming, 2);
    // An RGB input holds the output to Frame.
    QCOMPARE(commands.count("out.framing=2;"), 1);
    QCOMPARE(rig.state.mirror.OutFraming, 2);
    const Sent block = rig.sent.at(rig.sent.size() - 2);
    QVERIFY2(block.command.startsWith("Do/{in.nh="), qPrintable(block.command));
    QCOMPARE(block.delay, 0.8);
    // The totals split as follows: 1344 gives in.nh 1046.76 + in.nho 295.24 = 1342, and 806 gives
    // in.nv 786 + in.nvo 20.
    QVERIFY(block.command.startsWith("Do/{in.nh=1046.76;in.nho=295.24;in.w=1046.76;in.nv=786;in.nvo=20;in.h=786;"));
    // The stored pan 1280 is clamped to the measured input's width (1046.76) and goes out even.
    QVERIFY2(block.command.contains(";in.x=1040;in.y=0;"), qPrintable(block.command));
    QCOMPARE(rig.sent.last(), line("out.genlock=0;", 0.1, 1));
    QVERIFY(rig.format.controls().rgbPanelShown);
    QCOMPARE(rig.format.controls().lblVidIn, QStringLiteral("RGB"));
}

void TestPush::rgbOutputRunsOnTheRgbFrame()
{
    // A stored RGB output (no module answer moves it): the push holds it to 1280 x 1024, Frame.
    FormatRig rig;
    // The answer "200" to system.config? leaves ModuleConfig at 0, so no module setting changes
    // the stored RGB output.
    rig.converter.setAnswer("system.config?", "200");
    rig.state.mirror.OutFormat = QStringLiteral("20");
    rig.state.mirror.OutFraming = 3;
    rig.state.mirror.GenlockMode = 1;
    rig.converter.setValue("out.format", "20");

    rig.format.SetJvane();

    QCOMPARE(rig.state.ModuleConfig, 0);
    const VideoControls &c = rig.format.controls();
    QCOMPARE(c.lblVidOut, QStringLiteral("RGB"));
    QCOMPARE(c.vidOut.at(20).color, rig.state.colors.FormatSelectedColor);
    QCOMPARE(c.txtFrameOut, QStringLiteral("Frame"));
    QCOMPARE(rig.state.raster.OutWidth, 1280.0);
    QCOMPARE(rig.state.raster.OutHeight, 1024.0);
    const Sent block = rig.sent.at(rig.sent.size() - 2);
    QVERIFY2(block.command.startsWith("Do/{in.aspect=1.33333;out.aspect=1.33333;")
                 && block.command.contains(";out.w=1280;out.xm=0;out.h=1024;out.ym=0;"),
             qPrintable(block.command));
    QCOMPARE(block.delay, 0.8);
    // No Input Video genlock for an RGB output.
    QVERIFY(!c.genlock[1].enabled);
    QCOMPARE(rig.sent.last(), line("out.genlock=0;", 0.1, 1));
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

// Each row puts one stored value outside what its formats allow, and names the item the push must
// send instead.
void TestPush::limits_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<QString>("outFormat");
    QTest::addColumn<QString>("member");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expectedItem");

    // A pan of 721 on 525 falls back to 0, which goes out as in.x=-6, while ±720 passes through as
    // 714 and -726.
    QTest::newRow("InPanX 721 on 525") << "0" << "10" << "InPanX" << 721.0 << "in.x=-6;";
    QTest::newRow("InPanX 720 stays") << "0" << "10" << "InPanX" << 720.0 << "in.x=714;";
    QTest::newRow("InPanX -720 stays") << "0" << "10" << "InPanX" << -720.0 << "in.x=-726;";
    QTest::newRow("720p width 1500") << "0" << "12" << "OutWinWidth" << 1500.0 << "out.w=1280;";
    QTest::newRow("720p width 1280 stays") << "0" << "12" << "OutWinWidth" << 1280.0 << "out.w=1280;";
    QTest::newRow("1080i height -1") << "0" << "10" << "OutWinHeight" << -1.0 << "out.h=1080;";
    QTest::newRow("1080i top 1081") << "0" << "10" << "OutWinTop" << 1081.0 << "out.ym=0;";
    // The 3/2 framing is refused on a 480p or 720p input and replaced by 2.
    QTest::newRow("480p with 3/2") << "3" << "10" << "InFraming" << 3.0 << "in.framing=2;";
    QTest::newRow("720p with 3/2") << "12" << "10" << "InFraming" << 3.0 << "in.framing=2;";
}

void TestPush::limits()
{
    QFETCH(QString, inFormat);
    QFETCH(QString, outFormat);
    QFETCH(QString, member);
    QFETCH(double, value);
    QFETCH(QString, expectedItem);

    FormatRig rig;
    SettingsMirror &m = rig.state.mirror;
    m.InFormat = inFormat;
    m.OutFormat = outFormat;
    if (member == "InPanX")
        m.InPanX = value;
    else if (member == "OutWinWidth")
        m.OutWinWidth = value;
    else if (member == "OutWinHeight")
        m.OutWinHeight = value;
    else if (member == "OutWinTop")
        m.OutWinTop = value;
    else if (member == "InFraming")
        m.InFraming = int(value);

    rig.format.SetJvane();

    // Framing rows are judged on the command list: the mended value is sent twice, 3 never goes
    // out, and the mirror ends at 2.
    if (expectedItem.contains("framing")) {
        const QStringList commands = commandsOf(rig.sent);
        QVERIFY(!commands.contains("in.framing=3;"));
        QCOMPARE(commands.count(expectedItem), 2);
        QCOMPARE(m.InFraming, 2);
    } else {
        const Sent block = rig.sent.at(rig.sent.size() - 2);
        // The item must start right after a ';' or at the block's opening, so it is not matched as
        // the tail of another item's name.
        QVERIFY2(block.command.contains(";" + expectedItem) || block.command.startsWith("Do/{" + expectedItem),
                 qPrintable(block.command));
    }
}

// Every stored value that no button matches is listed in a single box. The push then runs to its
// genlock with the defaults in place.
void TestPush::storedValuesWithoutButtonsAreMendedOnce()
{
    FormatRig rig;
    SettingsMirror &m = rig.state.mirror;
    m.InFormat = QStringLiteral("5");
    m.OutFormat = QStringLiteral("HD");
    m.ZoomStep = 0;
    m.InFraming = 0;
    m.OutFraming = 4;
    m.PulsePhase = 12;
    m.GenlockMode = 7;
    rig.dialogs.answer(Dialogs::Answer::Ok);

    rig.format.SetJvane();

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const QString text = rig.dialogs.texts().first();
    for (const char *part : {"\"5\"", "\"HD\"", "zoom step 0", "input framing 0", "output framing 4",
                             "pulse phase 12", "genlock mode 7"})
        QVERIFY2(text.contains(QLatin1String(part)), qPrintable(text));
    QVERIFY(rig.errors.errors.isEmpty());
    // The push ran to its end with the defaults.
    QCOMPARE(m.InFormat, QStringLiteral("0"));
    QCOMPARE(m.OutFormat, QStringLiteral("0"));
    QCOMPARE(rig.zoomVal(), 100);
    QCOMPARE(rig.sent.last(), line("out.genlock=0;", 0.1, 1));
    // The settings block, starting with in.aspect, still goes out second to last.
    QVERIFY(rig.sent.at(rig.sent.size() - 2).command.startsWith("Do/{in.aspect="));
    QVERIFY(commandsOf(rig.sent).contains("framea.offset=0;"));
    QCOMPARE(rig.state.BatchUpdate, 0);
}

void TestPush::garbageAnswersCompleteThePush()
{
    FormatRig rig;
    rig.converter.setAnswer("system.config?", "201;system.config=garbage");
    rig.converter.setAnswer("in.format?", "200");
    rig.converter.setAnswer("out.format?", "201;out.format=x1;");

    rig.format.SetJvane();

    // No configuration read: nothing moved. Neither side's answer counts, so the block goes.
    QCOMPARE(rig.state.ModuleConfig, 0);
    QVERIFY2(sameTranscript(rig.sent, pushWith({line("Do/{in.format=0;out.format=10;hdout.slow=0;}!", 5.0, 0)})),
             qPrintable(transcriptText(rig.sent)));
    QVERIFY(rig.errors.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.window.windowEnabled);
}

void TestPush::answerUnderAnotherNameCountsAsDiffering()
{
    // The input query answered with the output's value (which equals the input code here).
    FormatRig rig;
    rig.state.mirror.OutFormat = QStringLiteral("0");
    rig.converter.setValue("out.format", "0");
    rig.converter.setAnswer("in.format?", "201;out.format=0;");

    rig.format.SetJvane();

    QVERIFY2(sameTranscript(rig.sent, pushWith({line("in.format=0;", 5.0, 1)})), qPrintable(transcriptText(rig.sent)));
    QVERIFY(rig.errors.errors.isEmpty());
}

// The mirror's formats match the converter's values, so only the unreadable answer makes its side
// count as differing.
void TestPush::formatAnswerWithoutDigitsCountsAsDiffering_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<Sent>>("expected");

    // The converter stands on the mirror's standards (525 in, 1080i-60 out) but one of its
    // answers is no number at all: that side's format command goes, and the push runs to its end.
    QTest::newRow("in.format=abc") << "in.format?" << "201;in.format=abc;" << pushWith({line("in.format=0;", 5.0, 1)});
    QTest::newRow("out.format= empty") << "out.format?" << "201;out.format=;"
                                       << pushWith({line("out.format=10;", 5.0, 1)});
    QTest::newRow("out.format=1x") << "out.format?" << "201;out.format=1x;"
                                   << pushWith({line("out.format=10;", 5.0, 1)});
}

void TestPush::formatAnswerWithoutDigitsCountsAsDiffering()
{
    QFETCH(QString, query);
    QFETCH(QString, answer);
    QFETCH(QList<Sent>, expected);

    FormatRig rig;
    rig.converter.setAnswer(query, answer);

    rig.format.SetJvane();

    QVERIFY2(sameTranscript(rig.sent, expected), qPrintable(transcriptText(rig.sent)));
    QCOMPARE(rig.converter.received(), commandsOf(rig.sent));
    QVERIFY(rig.errors.errors.isEmpty());
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    // The busy hold is released, as are the batch and the window.
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
}

void TestPush::rgbInputWithoutLineTotals_data()
{
    QTest::addColumn<QString>("answer");   // the converter's reply to "in.toth?" and "in.totv?"
    QTest::addColumn<double>("known");     // the totals an earlier answer left (both)
    QTest::addColumn<QString>("box");      // the one box
    // With the kept total of 1000 the block starts in.nh 778.44 + in.nho 219.56 = 998 and in.nv
    // 980, the same split as 1344 and 806 give elsewhere.
    QTest::addColumn<QString>("block");    // the start of the RGB block sent; empty: none

    QTest::newRow("refused") << "420" << 0.0
                             << "The converter gave no usable line totals for the RGB input (\"in.toth?\" answered "
                                "\"420\", \"in.totv?\" answered \"420\"): the RGB input settings were not sent."
                             << QString();
    QTest::newRow("never measured")
        << "201;in.toth=0;" << 0.0
        << "The converter gave no usable line totals for the RGB input (\"in.toth?\" answered \"0\", \"in.totv?\" "
           "answered \"0\"): the RGB input settings were not sent."
        << QString();
    QTest::newRow("refused, earlier totals kept")
        << "420" << 1000.0
        << "The converter answered \"in.toth?\" with \"420\", which cannot be used: the total last reported, 1000, is "
           "kept.\nThe converter answered \"in.totv?\" with \"420\", which cannot be used: the total last reported, "
           "1000, is kept."
        << "Do/{in.nh=778.44;in.nho=219.56;in.w=778.44;in.nv=980;";
}

void TestPush::rgbInputWithoutLineTotals()
{
    QFETCH(QString, answer);
    QFETCH(double, known);
    QFETCH(QString, box);
    QFETCH(QString, block);

    FormatRig rig;
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.converter.setValue("in.format", "20");
    rig.converter.setAnswer("in.toth?", answer);
    // The refused rows answer "420" to both queries. The other row answers 0 to in.totv? as well.
    rig.converter.setAnswer("in.totv?", answer == QLatin1String("420") ? answer : QStringLiteral("201;in.totv=0;"));
    // Totals left by an earlier answer. At 0 nothing usable is known, and the RGB block is
    // skipped.
    rig.state.InTotalH = known;
    rig.state.InTotalV = known;
    rig.dialogs.answer(Dialogs::Answer::Ok);

    rig.format.SetJvane();

    const QStringList commands = commandsOf(rig.sent);
    // Only the RGB input block starts with "Do/{in.nh=", so this filter counts those blocks.
    const QStringList blocks = commands.filter(QRegularExpression("^Do/\\{in\\.nh="));
    QCOMPARE(rig.dialogs.texts(), QStringList{box});
    QCOMPARE(rig.dialogs.boxes().last().title, QStringLiteral("WJVANE"));
    if (block.isEmpty()) {
        QCOMPARE(blocks, QStringList());
    } else {
        QCOMPARE(blocks.size(), 1);
        QVERIFY2(blocks.first().startsWith(block), qPrintable(blocks.first()));
    }
    // The rest of the push goes on: the format compare before, the genlock after.
    QVERIFY(commands.contains("out.format?"));
    QCOMPARE(rig.sent.last(), line("out.genlock=0;", 0.1, 1));
    QVERIFY(rig.errors.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.window.windowEnabled);
}

void TestPush::noAnswersCountAsDiffering()
{
    // Replies not awaited (the operator went on without the converter): no answer of this push
    // can match, whatever an earlier exchange left behind.
    FormatRig rig;
    rig.state.AwaitReplies = 0;
    rig.format.SetJvane();
    // The module query always waits for its answer.
    QCOMPARE(rig.sent.value(0), (Sent{"system.config?", 0.5, 1, 0}));
    const QStringList commands = commandsOf(rig.sent);
    QVERIFY2(commands.contains("Do/{in.format=0;out.format=10;hdout.slow=0;}!"), qPrintable(commands.join('\n')));
    // The genlock is not awaited here (third field 0), though its check field stays 1.
    QCOMPARE(rig.sent.last(), (Sent{"out.genlock=0;", 0.1, 0, 1}));
    QCOMPARE(rig.state.BatchUpdate, 0);
}

// The empty answer raises one box. Answering No switches to Remote Control (ControlMode 1).
void TestPush::silentFormatQueriesCountAsDiffering()
{
    // The converter answers nothing to its format query: neither side has an answer to match.
    FormatRig rig;
    rig.converter.setAnswer("in.format?", "");
    rig.dialogs.answer(Dialogs::Answer::No); // go on without the converter

    rig.format.SetJvane();

    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.state.ControlMode, 1);
    // Both sides differ, so the format block is what the push hands the link (which, in Remote
    // Control now, keeps it in); the push still runs to its genlock.
    const QStringList commands = commandsOf(rig.sent);
    const qsizetype query = commands.indexOf("in.format?");
    QVERIFY(query > 0);
    // From the input query on exactly five commands follow: the two queries, the format block at 5
    // s, the settings block and the genlock.
    QCOMPARE(commands.mid(query, 3),
             (QStringList{"in.format?", "out.format?", "Do/{in.format=0;out.format=10;hdout.slow=0;}!"}));
    QCOMPARE(rig.sent.at(query + 2).delay, 5.0);
    QCOMPARE(commands.size(), query + 5);
    QVERIFY(commands.at(query + 3).startsWith("Do/{in.aspect="));
    QCOMPARE(commands.last(), QStringLiteral("out.genlock=0;"));
    // Nothing after the silent query reaches the converter.
    QCOMPARE(rig.converter.received().last(), QStringLiteral("in.format?"));
    QVERIFY(rig.errors.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(!rig.busy.isBusy());
    QVERIFY(rig.window.windowEnabled);
}

void TestPush::formatTextGoesOutPlain()
{
    // Stored texts that name a standard in another spelling compare and go out as its code.
    FormatRig rig;
    // " 0" and "10.0" are read as the codes 0 and 10. The output still differs from 12, so
    // out.format=10; goes out, and the mirror is rewritten plain.
    rig.state.mirror.InFormat = QStringLiteral(" 0");
    rig.state.mirror.OutFormat = QStringLiteral("10.0");
    rig.converter.setValue("in.format", "0");
    rig.converter.setValue("out.format", "12");

    rig.format.SetJvane();

    QVERIFY2(sameTranscript(rig.sent, pushWith({line("out.format=10;", 5.0, 1)})),
             qPrintable(transcriptText(rig.sent)));
    QCOMPARE(rig.state.mirror.InFormat, QStringLiteral("0"));
    QCOMPARE(rig.state.mirror.OutFormat, QStringLiteral("10"));
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.errors.errors.isEmpty());
}

// A push that throws mid-way reports one error. It must still close the batch and give the window
// back, and the caller's hold on it must stay honoured until the hold ends.
void TestPush::failedPushGivesBackBatchAndWindow()
{
    FormatRig rig;
    // A geometry routine that fails half-way stops the push in the error box: a horizontal
    // zoom of 0 leaves ApplyHZoom nothing to divide by.
    rig.state.mirror.HZoom = 0;
    VideoFormat &format = rig.format;
    {
        // The hold keeps the window disabled for its scope. The push must not enable it again
        // while the caller still holds it.
        WindowBusy::Hold caller(rig.busy);
        format.push().cmdInitialize_Click();
        QVERIFY(!rig.window.windowEnabled);
    }
    QCOMPARE(rig.errors.errors.size(), 1);
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.window.windowEnabled);
    // The failure happens before the format queries are reached.
    QVERIFY(!commandsOf(rig.sent).contains("in.format?"));
    // The single-setting handlers send again.
    rig.sent.clear();
    // With BatchUpdate back at 0, a single-setting handler sends its own command at once.
    format.framing().cmdPhase_Click(4);
    QCOMPARE(rig.sent.value(0), line("framea.offset=4;"));
}

// The push mends a stored HdOutSlow to 0 or 1. A stray 7 becomes 0. The slow clock renames output
// 10 from "1080i-60" to "1080i-59.94".
void TestPush::hdClockCaptions_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("slow");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("out10");

    QTest::newRow("slow") << 1 << 1 << "1.001 - slow" << "1080i-59.94";
    QTest::newRow("regular") << 0 << 0 << "1.000 - regular" << "1080i-60";
    QTest::newRow("stray value") << 7 << 0 << "1.000 - regular" << "1080i-60";
}

void TestPush::hdClockCaptions()
{
    QFETCH(int, stored);
    QFETCH(int, slow);
    QFETCH(QString, caption);
    QFETCH(QString, out10);

    FormatRig rig;
    rig.state.mirror.HdOutSlow = stored;
    rig.format.SetJvane();
    QCOMPARE(rig.state.mirror.HdOutSlow, slow);
    QCOMPARE(rig.format.controls().hdClock.caption, caption);
    QCOMPARE(rig.format.controls().vidOut.at(10).caption, out10);
    // The Main page label is "HD " followed by the output button's caption.
    QCOMPARE(rig.format.controls().lblVidOut, "HD " + out10);
}

// Initialize runs the whole push, shows page 0, leaves the Initialize button in the plain option
// colour and ends on the genlock.
void TestPush::initializeShowsMainPage()
{
    FormatRig rig;
    rig.format.push().cmdInitialize_Click();
    // The window stays disabled through every exchange of the push, the setters' own included.
    QVERIFY(!rig.busyAtSend.isEmpty() && !rig.busyAtSend.contains(false));
    QVERIFY(rig.window.windowEnabled);
    QCOMPARE(rig.pages.shown, QList<int>{0});
    QCOMPARE(rig.format.controls().initialize.color, rig.state.colors.OptionColor);
    QVERIFY(rig.sent.last() == line("out.genlock=0;", 0.1, 1));
}

QTEST_GUILESS_MAIN(TestPush)
#include "tst_video_push.moc"
