/*
 * Drives the format click handlers (the input and output standard buttons, the HD clock, the
 * framing page and genlock) on a FormatRig, and checks the lines they send, the mirrored settings
 * and the control states that follow. init builds a fresh rig before every test function and runs
 * SetJvane, so the controls start as they are after the start-up push. It then empties the sent
 * list and the record of shown pages, so each check sees only what its own clicks produced. Whole
 * Sent entries are compared through the line helper, and commandsOf reduces them to their command
 * text where only wording and order matter.
 */
#include "FormatRig.h"

#include <QSignalSpy>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// Registers QList<Sent> with Qt's meta-type system so that it can be held in a QVariant.
Q_DECLARE_METATYPE(QList<jvane::test::Sent>)

// The standard buttons, the HD clock, the framing page and the genlock, on the fakes.
class TestFormatClicks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void inputStandardRunsTheFitModeAndSendsTheBlocks();
    void outputStandardAndTestPatterns_data();
    void outputStandardAndTestPatterns();
    void fieldIsKeptFrom1080p24To525();
    void slowClockEndsOn1080i50();
    void theStandardInForceRunsTheWholePush();
    void modelThreeInputSendsNoFormatBlock();
    void failedFormatChangeGivesBackTheFlags();
    void hdClockClickSendsTheClock();
    void autoFraming_data();
    void autoFraming();
    void okShowsAndSendsTheValues();
    void framingClickSendsItsBlocks();
    void phaseHighlightMoves();
    void genlock_data();
    void genlock();
    void rgbHdSync();

private:
    // Replaced by init before each test function, so no mirror values, sent lines or colours carry
    // over from one test to the next.
    std::unique_ptr<FormatRig> rig;
};

namespace {

// Builds the expected Sent for one command: the delay defaults to 0.1, the third field is always 1
// and the last field comes from check. The genlock and RGB sync lines set check to 1, while the
// other lines leave it at 0.
Sent line(const QString &command, double delay = 0.1, int check = 0)
{
    return Sent{command, delay, 1, check};
}

} // namespace

void TestFormatClicks::init()
{
    rig = std::make_unique<FormatRig>();
    rig->format.SetJvane();  // the controls as after the start-up push
    // Drops the lines SetJvane sent, so that a later size check such as the count of 5 counts only
    // the clicked handler's lines.
    rig->takeSent();
    // Cleared as well, so that comparisons such as QList<int>{0} see only the pages shown by the
    // test's own clicks.
    rig->pages.shown.clear();
}

void TestFormatClicks::inputStandardRunsTheFitModeAndSendsTheBlocks()
{
    SettingsMirror &m = rig->state.mirror;
    // Input 10 is not the format in force, so the click is a real change, and button 10 can be
    // seen losing its selected colour.
    m.InFormat = QStringLiteral("10");
    // The fit-mode table's "Fit V" row for 525 in (class 6), 1080i out (class 0) with a zoom and
    // an output pan of its own, to see them reach the settings block.
    rig->convTypeTable.SetValue({6, 0, 0, 1}, -240);
    rig->convTypeTable.SetValue({6, 0, 0, 5}, 0.75);
    // Holds FormatChangeActive as it stands when the geometry display reports the aspects loaded,
    // which happens during the fit; it stays -1 if that signal never fires.
    int formatChangeDuringFit = -1;
    QObject::connect(&rig->geometry.display(), &GeometryDisplay::aspectsLoaded,
                     [&](std::optional<AppError> *) { formatChangeDuringFit = rig->state.FormatChangeActive; });

    rig->format.standards().cmdVidIn_Click(0);

    const QList<Sent> sent = rig->takeSent();
    QCOMPARE(sent.size(), 5);
    QCOMPARE(sent[0], line("in.framing=3;"));
    QCOMPARE(sent[1], line("out.framing=1;"));
    QCOMPARE(sent[2], line("Do/{in.format=0;out.format=10;hdout.slow=0;}!"));
    // The settings block is matched on pieces only. Its zoom equals the table's 0.75, but the
    // output pan goes out as -246 and not as the table's stored -240, so the pan is computed
    // further before it is sent.
    QVERIFY2(sent[3].command.contains(";conv.zoom=0.75;") && sent[3].command.contains(";out.x=-246;"),
             qPrintable(sent[3].command));
    QCOMPARE(sent[3].delay, 0.1);
    QCOMPARE(sent[4], line("out.genlock=0;", 0.1, 1));
    // The flag reads 1 while the aspects load and 0 once the click returns, and BatchUpdate is
    // back at 0 too, so nothing stays held for later handlers.
    QCOMPARE(formatChangeDuringFit, 1);
    QCOMPARE(rig->state.FormatChangeActive, 0);
    QCOMPARE(rig->state.BatchUpdate, 0);
    QCOMPARE(rig->pages.shown, QList<int>{0});
    QCOMPARE(rig->format.controls().vidIn.at(0).color, rig->state.colors.FormatSelectedColor);
    QCOMPARE(rig->format.controls().vidIn.at(10).color, rig->state.colors.FormatColor);
    // The window is disabled while the format changes and must be enabled again by the end.
    QVERIFY(rig->window.windowEnabled);
}

void TestFormatClicks::outputStandardAndTestPatterns_data()
{
    QTest::addColumn<int>("patterns");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("page");

    // With patterns off, the output click sends the framing, the full format block, the settings
    // block and then genlock, and shows page 0. With patterns on, a bare out.format line replaces
    // the block, no settings block goes out, and page 3 is shown.
    QTest::newRow("720p") << 0
                          << QStringList{"out.framing=1;", "Do/{in.format=0;out.format=12;hdout.slow=0;}!",
                                         "<settings>", "out.genlock=0;"}
                          << 0;
    QTest::newRow("720p with patterns on") << 1 << QStringList{"out.framing=1;", "out.format=12;", "out.genlock=0;"}
                                           << 3;
}

void TestFormatClicks::outputStandardAndTestPatterns()
{
    QFETCH(int, patterns);
    QFETCH(QStringList, commands);
    QFETCH(int, page);

    rig->state.TestPatternOn = patterns;
    rig->format.standards().cmdVidOut_Click(12);

    // The settings block's contents depend on the geometry, so any line that opens with the input
    // aspect is replaced by a placeholder before the whole list is compared.
    QStringList sent = commandsOf(rig->sent);
    for (QString &c : sent)
        if (c.startsWith("Do/{in.aspect="))
            c = "<settings>";
    QCOMPARE(sent, commands);
    QCOMPARE(rig->pages.shown, QList<int>{page});
    // The label and the 1280 output width for standard 12 hold whether or not patterns are on.
    QCOMPARE(rig->format.controls().lblVidOut, QStringLiteral("HD 720p-60"));
    QCOMPARE(rig->state.raster.OutWidth, 1280.0);
}

void TestFormatClicks::fieldIsKeptFrom1080p24To525()
{
    // Input 13 forces Field framing (1) and disables input framing button 2. Moving on to input 0
    // keeps Field, and re-enables button 3.
    rig->format.standards().cmdVidIn_Click(13);
    QCOMPARE(rig->state.mirror.InFraming, 1);
    QVERIFY(!rig->format.controls().inFrame[2].enabled);
    rig->takeSent();
    rig->format.standards().cmdVidIn_Click(0);
    QCOMPARE(rig->state.mirror.InFraming, 1);
    QCOMPARE(rig->state.raster.InLines, 243.0);
    QVERIFY(rig->format.controls().inFrame[3].enabled);
    const QStringList sent = commandsOf(rig->sent);
    // value() yields an empty string for a missing entry, so a short list fails the check instead
    // of aborting on an out-of-range index.
    QVERIFY(sent.value(0) == "in.framing=1;");
    QVERIFY2(sent.value(3).contains(";in.h=243;"), qPrintable(sent.value(3)));
}

void TestFormatClicks::slowClockEndsOn1080i50()
{
    rig->state.mirror.HdOutSlow = 1;
    // With HdOutSlow set, SetJvane labels output button 10 with the slow rate.
    rig->format.SetJvane();
    QCOMPARE(rig->format.controls().vidOut.at(10).caption, QStringLiteral("1080i-59.94"));
    rig->takeSent();

    // Output 15 cannot run on the slow clock. It turns the clock back to regular, disables the
    // clock button and restores the regular caption of button 10.
    rig->format.standards().cmdVidOut_Click(15);

    const VideoControls &c = rig->format.controls();
    QCOMPARE(rig->state.mirror.HdOutSlow, 0);
    QCOMPARE(c.hdClock.caption, QStringLiteral("1.000 - regular"));
    QVERIFY(!c.hdClock.enabled);
    QCOMPARE(c.vidOut.at(10).caption, QStringLiteral("1080i-60"));
    // The format block already carries hdout.slow=0, so the clock is cleared before the block is
    // sent.
    QVERIFY(commandsOf(rig->sent).contains("Do/{in.format=0;out.format=15;hdout.slow=0;}!"));
}

void TestFormatClicks::theStandardInForceRunsTheWholePush()
{
    // Output 10 is already in force after init. Clicking it runs the whole start-up push: it opens
    // with the system config query, queries both formats and ends with genlock, and page 0 is
    // shown twice.
    rig->format.standards().cmdVidOut_Click(10);
    const QStringList sent = commandsOf(rig->sent);
    QCOMPARE(sent.value(0), QStringLiteral("system.config?"));
    QVERIFY(sent.contains("in.format?") && sent.contains("out.format?"));
    QCOMPARE(sent.last(), QStringLiteral("out.genlock=0;"));
    QCOMPARE(rig->pages.shown, (QList<int>{0, 0}));
    QVERIFY(rig->window.windowEnabled);
}

void TestFormatClicks::modelThreeInputSendsNoFormatBlock()
{
    // On DeviceModel 3 the input button changes the label but sends no in.format line.
    rig->state.DeviceModel = 3;
    rig->format.standards().cmdVidIn_Click(2);
    for (const QString &c : commandsOf(rig->sent))
        QVERIFY2(!c.contains("in.format="), qPrintable(c));
    QCOMPARE(rig->format.controls().lblVidIn, QStringLiteral("625-PAL"));
    // The output button sends the format block on every model.
    rig->takeSent();
    rig->format.standards().cmdVidOut_Click(2);
    // The block is the second line, and its in.format=2 comes from the input click made just
    // before.
    QCOMPARE(rig->sent.value(1), line("Do/{in.format=2;out.format=2;hdout.slow=0;}!"));
}

void TestFormatClicks::failedFormatChangeGivesBackTheFlags()
{
    // The format block's exchange fails, half-way through the change.
    rig->line.onExchange = [](const QString &command) {
        // Only the format block's exchange throws, so the framing line ahead of it still goes out.
        if (command.startsWith(QLatin1String("Do/{in.format=")))
            throw AppError(380, QStringLiteral("Invalid property value"), "cmdVidOut");
    };
    rig->format.standards().cmdVidOut_Click(12);
    // The failure is recorded once through the error sink and is not thrown out of the click
    // handler.
    QCOMPARE(rig->errors.errors.size(), 1);
    // Nothing after the failing step went out, and nothing is left held.
    QCOMPARE(commandsOf(rig->sent), QStringList{"out.framing=1;"});
    QCOMPARE(rig->state.BatchUpdate, 0);
    QCOMPARE(rig->state.FormatChangeActive, 0);
    // Neither the busy state nor the disabled window is left behind after the exception.
    QVERIFY(!rig->busy.isBusy());
    QVERIFY(rig->window.windowEnabled);
    // The single-setting handlers send again.
    rig->takeSent();
    rig->format.framing().cmdPhase_Click(3);
    QCOMPARE(rig->sent, QList<Sent>{line("framea.offset=3;")});
}

void TestFormatClicks::hdClockClickSendsTheClock()
{
    // Switching the clock from regular to slow reruns the push. The push opens with the system
    // config query and ends with the format block, which now carries hdout.slow=1.
    rig->format.standards().cmdHDClock_Click();
    QCOMPARE(rig->state.mirror.HdOutSlow, 1);
    QCOMPARE(rig->format.controls().hdClock.caption, QStringLiteral("1.001 - slow"));
    const QList<Sent> sent = rig->takeSent();
    QCOMPARE(sent.first().command, QStringLiteral("system.config?"));
    QCOMPARE(sent.last(), line("Do/{in.format=0;out.format=10;hdout.slow=1;}!"));
    // The converter's clock follows the button.
    QCOMPARE(rig->converter.value("hdout.slow"), QStringLiteral("1"));
}

void TestFormatClicks::autoFraming_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("inFraming");
    QTest::addColumn<int>("outFraming");
    QTest::addColumn<QStringList>("commands");

    // Each row gives the input and output codes, the starting framings and the exact lines
    // auto-framing sends. out.framing and then genlock go out in every row, even where the output
    // framing keeps its value, as in the rows with no rule. Only the 525 to 625-PAL/OS row sends
    // in.framing as well.
    QTest::newRow("1080p-24 Field to 525") << "13" << "0" << 1 << 1
                                           << QStringList{"out.framing=3;", "out.genlock=0;"};
    QTest::newRow("525 Frame to 625-PAL/OS Frame")
        << "0" << "1" << 2 << 2 << QStringList{"in.framing=2;", "out.framing=2;", "out.genlock=0;"};
    QTest::newRow("480p has no rule") << "3" << "10" << 2 << 1 << QStringList{"out.framing=1;", "out.genlock=0;"};
    QTest::newRow("RGB output has no rule") << "0" << "20" << 3 << 2
                                            << QStringList{"out.framing=2;", "out.genlock=0;"};
}

void TestFormatClicks::autoFraming()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, inFraming);
    QFETCH(int, outFraming);
    QFETCH(QStringList, commands);

    SettingsMirror &m = rig->state.mirror;
    m.InFormat = in;
    m.OutFormat = out;
    m.InFraming = inFraming;
    m.OutFraming = outFraming;
    rig->format.framing().cmdAutoFraming_Click();
    QCOMPARE(commandsOf(rig->sent), commands);
    // No row may record an error, and the window has to be enabled again afterwards.
    QVERIFY(rig->errors.errors.isEmpty());
    QVERIFY(rig->window.windowEnabled);
}

void TestFormatClicks::okShowsAndSendsTheValues()
{
    SettingsMirror &m = rig->state.mirror;
    m.InFraming = 1;
    m.OutFraming = 3;
    m.PulsePhase = 7;
    // cmdOk writes the mirrored values into the text boxes, each after a leading space: framing 1
    // as Field, framing 3 as 3 / 2, and the phase as its number. It sends one line per value in
    // the order in, out, phase, and then shows page 0.
    rig->format.framing().cmdOk_Click();
    const VideoControls &c = rig->format.controls();
    QCOMPARE(c.txtFrameIn, QStringLiteral(" Field"));
    QCOMPARE(c.txtFrameOut, QStringLiteral(" 3 / 2"));
    QCOMPARE(c.txtPhase, QStringLiteral(" 7"));
    QCOMPARE(rig->sent, (QList<Sent>{line("in.framing=1;"), line("out.framing=3;"), line("framea.offset=7;")}));
    QCOMPARE(rig->pages.shown, QList<int>{0});
}

void TestFormatClicks::framingClickSendsItsBlocks()
{
    // Catches matteChanged, which the mattes emit when they are refitted to the new raster.
    QSignalSpy mattes(&rig->geometry.display(), &GeometryDisplay::matteChanged);
    rig->format.framing().cmdOutFrame_Click(2);
    const QStringList sent = commandsOf(rig->sent);
    // Exactly five lines go out: out.framing=2 twice, a conversion block with out.w=1920, an input
    // window block starting with 720 by 486, and then genlock.
    QCOMPARE(sent.size(), 5);
    QCOMPARE(sent[0], QStringLiteral("out.framing=2;"));
    QCOMPARE(sent[1], QStringLiteral("out.framing=2;"));
    QVERIFY2(sent[2].startsWith("Do/{conv.zoom=") && sent[2].contains(";out.w=1920;"), qPrintable(sent[2]));
    QVERIFY2(sent[3].startsWith("Do/{in.w=720;in.xm=0;in.h=486;"), qPrintable(sent[3]));
    QCOMPARE(sent[4], QStringLiteral("out.genlock=0;"));
    QCOMPARE(rig->state.BatchUpdate, 0);
    // The selected colour moves from output framing button 1 to button 2.
    QCOMPARE(rig->format.controls().outFrame[2].color, rig->state.colors.OptionSelectedColor);
    QCOMPARE(rig->format.controls().outFrame[1].color, rig->state.colors.OptionColor);
    // The mattes were fitted to the new raster inside the batch (no window block of their own).
    QVERIFY(!mattes.isEmpty());
}

void TestFormatClicks::phaseHighlightMoves()
{
    Framing &f = rig->format.framing();
    f.cmdPhase_Click(4);
    // Clicking the phase already selected sends it again, and the highlight stays on button 4.
    f.cmdPhase_Click(4);
    const VideoControls &c = rig->format.controls();
    QCOMPARE(c.phase[4].color, rig->state.colors.OptionSelectedColor);
    QCOMPARE(c.phase[0].color, rig->state.colors.OptionColor);
    QCOMPARE(commandsOf(rig->sent), (QStringList{"framea.offset=4;", "framea.offset=4;"}));
    rig->takeSent();
    // Phase 10 is refused: one error is recorded, nothing goes out, and the window is enabled
    // again afterwards.
    f.cmdPhase_Click(10);
    QCOMPARE(rig->errors.errors.size(), 1);
    QVERIFY(rig->sent.isEmpty());
    QVERIFY(rig->window.windowEnabled);
}

void TestFormatClicks::genlock_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("inFraming");
    QTest::addColumn<int>("outFraming");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<bool>("inputVideo");

    // 525-NTSC to 1080i-60.
    QTest::newRow("Input Video where Field to Frame forbids it") << 1 << 1 << 2 << 0 << false;
    // In the framing columns, 1 is Field, 2 is Frame and 3 is 3/2. Input Video (mode 1) is enabled
    // for 3/2 to 3/2 and for Frame to Frame, and disabled for Field to Frame. A forbidden mode 1
    // falls back to 0, while modes 2 and 0 are kept in every case.
    QTest::newRow("Input Video allowed 3/2 to 3/2") << 1 << 3 << 3 << 1 << true;
    QTest::newRow("Ext. Video stays where forbidden") << 2 << 1 << 2 << 2 << false;
    QTest::newRow("Free Run stays where allowed") << 0 << 2 << 2 << 0 << true;
}

void TestFormatClicks::genlock()
{
    QFETCH(int, mode);
    QFETCH(int, inFraming);
    QFETCH(int, outFraming);
    QFETCH(int, modeAfter);
    QFETCH(bool, inputVideo);

    SettingsMirror &m = rig->state.mirror;
    m.GenlockMode = mode;
    m.InFraming = inFraming;
    m.OutFraming = outFraming;
    rig->format.genlock().SetGenlock();
    QCOMPARE(m.GenlockMode, modeAfter);
    const VideoControls &c = rig->format.controls();
    QCOMPARE(c.genlock[1].enabled, inputVideo);
    // The selected colour and SelectedGenlock follow the resulting mode. In every row SetGenlock
    // sends exactly that mode, with check 1.
    QCOMPARE(c.genlock[size_t(modeAfter)].color, rig->state.colors.ControlSelectedColor);
    QCOMPARE(c.SelectedGenlock, modeAfter);
    QCOMPARE(rig->sent, QList<Sent>{line(QStringLiteral("out.genlock=%1;").arg(modeAfter), 0.1, 1)});
}

void TestFormatClicks::rgbHdSync()
{
    // Each click sends rgbin.trilevel with the index clicked, and switching back to 0 is sent as
    // well.
    rig->format.genlock().cmdRGBHDSync_Click(1);
    rig->format.genlock().cmdRGBHDSync_Click(0);
    QCOMPARE(rig->sent, (QList<Sent>{line("rgbin.trilevel=1;", 0.1, 1), line("rgbin.trilevel=0;", 0.1, 1)}));
}

// Runs under a core application without widgets, since these functions call the handlers directly.
QTEST_GUILESS_MAIN(TestFormatClicks)
#include "tst_video_formatclicks.moc"
