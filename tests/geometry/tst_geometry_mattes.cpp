/*
 * Tests the four output mattes, each a bar that trims one edge of the output window kept in the
 * mirror as left, width, top and height. Moving a bar resizes the window, sends one Do block for
 * its axis and refreshes MatteDisplay: edge labels, preview rectangles, the aspect read-out and
 * the On/Off text. SetupMattes fits a stored window to the current raster axis by axis and sets
 * the bars' values and ranges from it. The reset and symmetric buttons return the window to the
 * full frame and send one settings block. onOutput puts a rig on an output standard with
 * SetupMattes run inside a batch, so each test's host record starts empty.
 */
#include "GeometryRig.h"

#include "wire/CommandBlocks.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

using Edge = geometry::Mattes::Edge;

// The four mirror window values as one comparable value, in the mirror's order.
struct Window {
    double left, width, top, height;
    friend bool operator==(const Window &, const Window &) = default;
};

// QTest calls this overload to print a Window when a comparison fails and frees the string with
// delete[], which is why it is allocated with qstrdup.
char *toString(const Window &w)
{
    return qstrdup(QStringLiteral("(left %1, width %2, top %3, height %4)")
                       .arg(w.left).arg(w.width).arg(w.top).arg(w.height).toUtf8().constData());
}

Window windowOf(const SettingsMirror &m)
{
    return {m.OutWinLeft, m.OutWinWidth, m.OutWinTop, m.OutWinHeight};
}

void setWindow(SettingsMirror &m, const Window &w)
{
    m.OutWinLeft = w.left;
    m.OutWinWidth = w.width;
    m.OutWinTop = w.top;
    m.OutWinHeight = w.height;
}

// A rig on the given output standard with the window set up inside a batch (nothing sent).
void onOutput(GeometryRig &rig, const QString &format, double width, double height, const Window &window)
{
    rig.state.mirror.OutFormat = format;
    rig.setRaster(720, 486, width, height);
    setWindow(rig.state.mirror, window);
    rig.state.BatchUpdate = 1;
    // Inside the batch, SetupMattes sets the bars and read-outs without sending; forget() then
    // drops anything recorded.
    rig.geometry.SetupMattes();
    rig.state.BatchUpdate = 0;
    rig.forget();
}

// Bar values in the order left, right, up, down.
QList<int> bars(geometry::Mattes &m)
{
    return {m.HMatLeft().Value(), m.HMatRight().Value(), m.VMatUp().Value(), m.VMatDown().Value()};
}

} // namespace

class TestMattes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edgeMovesTheWindow_data();
    void edgeMovesTheWindow();
    void aspectReadout_data();
    void aspectReadout();
    void dragSendsEachPositionAndSwitchesOnOffAtTheEnd();
    void matteBeyondHalfTheFrameIsIgnored();
    void setupMattesIsIdempotent();
    void setupMattesOutsideABatchEndsOnTheFittedWindow();
    void setupMattesFitsEachAxis_data();
    void setupMattesFitsEachAxis();
    void resetOutputWindowIsTheFullFrame();
    void resetSendsOneBlock_data();
    void resetSendsOneBlock();
    void symmetricButton();
    void resetOnAnEmptyRasterShowsOneBox_data();
    void resetOnAnEmptyRasterShowsOneBox();
};

void TestMattes::edgeMovesTheWindow_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<Window>("start");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("line");
    QTest::addColumn<Window>("after");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("onOff");
    // On 720, left 100 with width 570 leaves a right matte of 50; moving left to 130 gives width
    // 720 - 130 - 50 = 540. The read-out takes the larger matte of the axis, 130, so 1.333 × 590 /
    // 720 ≈ 1.093.
    QTest::newRow("left 100 -> 130 with right 50 on 720") << "0" << 720.0 << 486.0 << Window{100, 570, 0, 486}
                                                          << int(Edge::Left) << 130 << "Do/{out.w=540;out.xm=130;}!"
                                                          << Window{130, 540, 0, 486} << "1.093" << "On";
    // The read-out grows as the height shrinks: 1.778 × 1080 / 1040 ≈ 1.846.
    QTest::newRow("bottom 40 on 1920 x 1080") << "10" << 1920.0 << 1080.0 << Window{0, 1920, 0, 1080}
                                              << int(Edge::Bottom) << 40 << "Do/{out.h=1040;out.ym=0;}!"
                                              << Window{0, 1920, 0, 1040} << "1.846" << "On";
    // Top 10 with height 1060 leaves a bottom of 10; the new top of 20 keeps it, so the height is
    // 1080 - 20 - 10 = 1050.
    QTest::newRow("top 20 keeps the bottom edge") << "10" << 1920.0 << 1080.0 << Window{0, 1920, 10, 1060}
                                                  << int(Edge::Top) << 20 << "Do/{out.h=1050;out.ym=20;}!"
                                                  << Window{0, 1920, 20, 1050} << "1.811" << "On";
    // With no matte left on either axis, the read-out is the full frame's 1.333 and the text turns
    // Off.
    QTest::newRow("right back to 0: full frame") << "0" << 720.0 << 486.0 << Window{0, 710, 0, 486}
                                                 << int(Edge::Right) << 0 << "Do/{out.w=720;out.xm=0;}!"
                                                 << Window{0, 720, 0, 486} << "1.333" << "Off";
    // 1.333 × 719 / 720 ≈ 1.331.
    QTest::newRow("a single pixel is a matte") << "0" << 720.0 << 486.0 << Window{0, 720, 0, 486}
                                               << int(Edge::Left) << 1 << "Do/{out.w=719;out.xm=1;}!"
                                               << Window{1, 719, 0, 486} << "1.331" << "On";
}

void TestMattes::edgeMovesTheWindow()
{
    QFETCH(QString, format);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(Window, start);
    QFETCH(int, edge);
    QFETCH(int, value);
    QFETCH(QString, line);
    QFETCH(Window, after);
    QFETCH(QString, aspect);
    QFETCH(QString, onOff);
    GeometryRig rig;
    onOutput(rig, format, width, height, start);
    rig.geometry.mattes().bar(Edge(edge)).setValue(value);

    // Each bar change is one exchange with delay 0.1 and await 1, and the converter receives that
    // same line.
    QCOMPARE(rig.host.exchanges, QList<Exchange>{(Exchange{line, 0.1, 1})});
    QCOMPARE(rig.converter.received(), QStringList{line});
    QCOMPARE(windowOf(rig.state.mirror), after);
    const MatteDisplay &d = rig.geometry.display().matte;
    QCOMPARE(d.lblAspect, aspect);
    QCOMPARE(d.lblMatOnOff, onOff);
    QCOMPARE(rig.state.mirror.MatteOn, onOff == QLatin1String("On") ? 1.0 : 0.0);
    // Labels and preview positions are indexed by the edge's number, so these lists follow Edge's
    // order: left, right, top, bottom; the first two are horizontal.
    const QString label = QList<QString>{d.lblx, d.lblx2, d.lbly, d.lbly2}.at(edge);
    QCOMPARE(label, QString::number(value));
    // The preview's rectangle slides in from its edge by the matte.
    const double frame = edge <= int(Edge::Right) ? width : height;
    const QList<double> preview{d.hMatLLeft, d.hMatRLeft, d.vMatTopTop, d.vMatBotTop};
    // Left and top go negative: left 130 on 720 puts the rectangle at -590. Right and bottom count
    // from the frame: bottom 40 on 1080 gives 1040.
    const double expected = edge == int(Edge::Left) || edge == int(Edge::Top) ? value - frame : frame - value;
    QCOMPARE(preview.at(edge), expected);
}

void TestMattes::aspectReadout_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("aspect");
    QTest::newRow("full SD") << "2" << 720.0 << 576.0 << Window{0, 720, 0, 576} << "1.333";
    QTest::newRow("full HD") << "12" << 1280.0 << 720.0 << Window{0, 1280, 0, 720} << "1.778";
    // 1.778 × 1680 / 1920 ≈ 1.556.
    QTest::newRow("1920 x 1080, left 240") << "10" << 1920.0 << 1080.0 << Window{240, 1680, 0, 1080} << "1.556";
    // The larger matte of the axis counts, not both: the width is taken as 630.
    QTest::newRow("SD, 90 left and right") << "0" << 720.0 << 486.0 << Window{90, 540, 0, 486} << "1.167";
    // An RGB output leaves the read-out untouched, so the text set beforehand stays.
    QTest::newRow("RGB output keeps its text") << "20" << 1280.0 << 1024.0 << Window{0, 1000, 0, 1024} << "kept";
}

void TestMattes::aspectReadout()
{
    QFETCH(QString, format);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(Window, window);
    QFETCH(QString, aspect);
    GeometryRig rig;
    // Preset so that the RGB row can show the read-out was not rewritten.
    rig.geometry.display().matte.lblAspect = QStringLiteral("kept");
    onOutput(rig, format, width, height, window);
    QCOMPARE(rig.geometry.display().matte.lblAspect, aspect);
}

void TestMattes::dragSendsEachPositionAndSwitchesOnOffAtTheEnd()
{
    GeometryRig rig;
    onOutput(rig, QStringLiteral("10"), 1920, 1080, Window{0, 1920, 0, 1080});
    ScrollBarModel &left = rig.geometry.mattes().HMatLeft();
    const MatteDisplay &d = rig.geometry.display().matte;
    QCOMPARE(d.lblMatOnOff, QStringLiteral("Off"));
    // During the drag each position is sent and the aspect follows it, but On/Off waits for the
    // end.
    left.beginDrag();
    left.dragTo(100);
    QCOMPARE(d.lblMatOnOff, QStringLiteral("Off"));
    // 1.778 × (1920 - 100) / 1920 ≈ 1.685.
    QCOMPARE(d.lblAspect, QStringLiteral("1.685"));
    left.dragTo(240);
    QCOMPARE(d.lblAspect, QStringLiteral("1.556"));
    left.endDrag();
    QCOMPARE(d.lblMatOnOff, QStringLiteral("On"));
    // Each position went out, and the Change at the end sent the window once more.
    QCOMPARE(rig.host.lines(), (QStringList{"Do/{out.w=1820;out.xm=100;}!", "Do/{out.w=1680;out.xm=240;}!",
                                            "Do/{out.w=1680;out.xm=240;}!"}));
}

void TestMattes::matteBeyondHalfTheFrameIsIgnored()
{
    GeometryRig rig;
    // The bars still carry the design ranges (up to 360) while the frame is 0 wide.
    rig.setRaster(720, 486, 0, 0);
    rig.geometry.mattes().HMatLeft().setValue(10);
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(rig.state.mirror.OutWinLeft, 0.0);
    QCOMPARE(rig.geometry.display().matte.lblx, QStringLiteral("0"));
}

void TestMattes::setupMattesIsIdempotent()
{
    GeometryRig rig;
    onOutput(rig, QStringLiteral("0"), 720, 486, Window{100, 570, 20, 456});
    const QList<int> barsBefore = bars(rig.geometry.mattes());
    // Left 100, right 720 - 100 - 570 = 50, top 20, bottom 486 - 20 - 456 = 10.
    QCOMPARE(barsBefore, (QList<int>{100, 50, 20, 10}));
    const MatteDisplay before = rig.geometry.display().matte;
    rig.state.BatchUpdate = 1;
    // A second SetupMattes on an already fitted window changes no value, bar or label and sends
    // nothing.
    rig.geometry.SetupMattes();
    QCOMPARE(windowOf(rig.state.mirror), (Window{100, 570, 20, 456}));
    QCOMPARE(bars(rig.geometry.mattes()), barsBefore);
    const MatteDisplay &after = rig.geometry.display().matte;
    QCOMPARE((QStringList{after.lblx, after.lblx2, after.lbly, after.lbly2, after.lblMatLeft, after.lblMatRight,
                          after.lblMatTop, after.lblMatBottom, after.lblAspect, after.lblMatOnOff}),
             (QStringList{before.lblx, before.lblx2, before.lbly, before.lbly2, before.lblMatLeft,
                          before.lblMatRight, before.lblMatTop, before.lblMatBottom, before.lblAspect,
                          before.lblMatOnOff}));
    // 100 - 720 = -620 and 486 - 10 = 476.
    QCOMPARE(after.hMatLLeft, -620.0);
    QCOMPARE(after.vMatBotTop, 476.0);
    QVERIFY(rig.host.exchanges.isEmpty());
}

void TestMattes::setupMattesOutsideABatchEndsOnTheFittedWindow()
{
    GeometryRig rig;
    onOutput(rig, QStringLiteral("0"), 720, 486, Window{0, 720, 0, 486});
    setWindow(rig.state.mirror, Window{100, 570, 20, 456});
    // Outside a batch, the bar handlers send as SetupMattes sets each bar, so several lines go
    // out; the last line of each axis carries the fitted window.
    rig.geometry.SetupMattes();
    const QStringList lines = rig.host.lines();
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.filter(QStringLiteral("out.w=")).last(), QStringLiteral("Do/{out.w=570;out.xm=100;}!"));
    QCOMPARE(lines.last(), QStringLiteral("Do/{out.h=456;out.ym=20;}!"));
    // Every line, not only the last, goes out with delay 0.1 and await 1.
    for (const Exchange &e : rig.host.exchanges) {
        QCOMPARE(e.delay, 0.1);
        QCOMPARE(e.await, 1);
    }
}

void TestMattes::setupMattesFitsEachAxis_data()
{
    QTest::addColumn<Window>("stored");
    QTest::addColumn<Window>("fitted");
    // Each stored window is fitted to 720 x 486; an axis whose values are out of range falls back
    // to the full frame on that axis alone. Here width 300 from left 0 leaves a right matte of
    // 420.
    QTest::newRow("left 0, width 300: right matte too large") << Window{0, 300, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("read-back width 4") << Window{0, 4, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("width 0") << Window{0, 0, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("negative width") << Window{10, -5, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("negative left") << Window{-10, 700, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("beyond the frame") << Window{100, 700, 0, 486} << Window{0, 720, 0, 486};
    // 358 is the largest left kept: 358 stays, while 359 resets the axis.
    QTest::newRow("left at its limit stays") << Window{358, 300, 0, 486} << Window{358, 300, 0, 486};
    QTest::newRow("left beyond its limit") << Window{359, 300, 0, 486} << Window{0, 720, 0, 486};
    // A left of 3 with nothing on the right is reset, not kept.
    QTest::newRow("lone left of 3 dropped") << Window{3, 717, 0, 486} << Window{0, 720, 0, 486};
    QTest::newRow("each axis on its own") << Window{0, 300, 10, 466} << Window{0, 720, 10, 466};
    QTest::newRow("height 0 on its own") << Window{40, 640, 0, 0} << Window{40, 640, 0, 486};
    // Height 200 from top 0 leaves a bottom matte of 486 - 200 = 286, and the vertical axis
    // resets.
    QTest::newRow("bottom too large") << Window{0, 720, 0, 200} << Window{0, 720, 0, 486};
}

void TestMattes::setupMattesFitsEachAxis()
{
    QFETCH(Window, stored);
    QFETCH(Window, fitted);
    GeometryRig rig;
    // The bars start from a larger raster's ranges and values.
    onOutput(rig, QStringLiteral("10"), 1920, 1080, Window{900, 400, 500, 300});
    rig.state.mirror.OutFormat = QStringLiteral("0");
    // The raster switches to 720 x 486 only after the bars took 1920 x 1080 values, so SetupMattes
    // has to rebuild the ranges.
    rig.setRaster(720, 486, 720, 486);
    setWindow(rig.state.mirror, stored);
    rig.state.BatchUpdate = 1;
    rig.geometry.SetupMattes();
    QCOMPARE(windowOf(rig.state.mirror), fitted);
    QVERIFY(rig.host.errors.isEmpty());
    geometry::Mattes &m = rig.geometry.mattes();
    // The bars follow the fitted window: right = 720 - left - width, bottom = 486 - top - height.
    QCOMPARE(bars(m), (QList<int>{int(fitted.left), int(720 - fitted.left - fitted.width), int(fitted.top),
                                  int(486 - fitted.top - fitted.height)}));
    // The ranges come from the new frame: 358 is 720 / 2 - 2, and 241 is 486 / 2 - 2.
    QCOMPARE(int(m.HMatLeft().Max()), 358);
    QCOMPARE(int(m.VMatDown().Min()), 241);
    QVERIFY(rig.host.exchanges.isEmpty());
}

void TestMattes::resetOutputWindowIsTheFullFrame()
{
    GeometryRig rig;
    onOutput(rig, QStringLiteral("10"), 1920, 1080, Window{100, 1700, 40, 1000});
    // Only the mirror's window changes; nothing is sent.
    rig.geometry.ResetOutputWindow();
    QCOMPARE(windowOf(rig.state.mirror), (Window{0, 1920, 0, 1080}));
    // The bars and read-outs wait for SetupMattes.
    QCOMPARE(int(rig.geometry.mattes().HMatLeft().Value()), 100);
    QCOMPARE(rig.geometry.display().matte.lblMatOnOff, QStringLiteral("On"));
    QVERIFY(rig.host.exchanges.isEmpty());
}

void TestMattes::resetSendsOneBlock_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<Window>("start");
    QTest::addColumn<double>("totals"); // the converter's RGB line totals (both), 0 before any
    QTest::newRow("every bar at 0") << "0" << Window{0, 1920, 0, 1080} << 0.0;
    QTest::newRow("all four mattes set") << "0" << Window{100, 1700, 40, 1000} << 0.0;
    QTest::newRow("RGB input") << "20" << Window{0, 1920, 0, 1080} << 1000.0;
    // No RGB window to send: the reset is made in the mirror alone.
    QTest::newRow("RGB input without totals") << "20" << Window{0, 1920, 0, 1080} << 0.0;
}

void TestMattes::resetSendsOneBlock()
{
    QFETCH(QString, inFormat);
    QFETCH(Window, start);
    QFETCH(double, totals);
    GeometryRig rig;
    onOutput(rig, QStringLiteral("10"), 1920, 1080, start);
    rig.state.mirror.InFormat = inFormat;
    rig.state.InTotalH = totals;
    rig.state.InTotalV = totals;
    rig.state.mirror.OutPanX = 3000; // beyond the output range: the reset clamps it
    const bool rgb = inFormat == QLatin1String("20");
    // Only an RGB input without totals has no window to send; its one box is answered Ok ahead of
    // time.
    if (rgb && totals == 0)
        rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.geometry.mattes().cmdMatReset_Click();

    QCOMPARE(windowOf(rig.state.mirror), (Window{0, 1920, 0, 1080}));
    // The clamp brings 3000 down to the output width, 1920.
    QCOMPARE(rig.state.mirror.OutPanX, 1920.0);
    // The expected block is built from the state after the reset, using the RGB block for an RGB
    // input.
    const QString block = rgb ? BuildRGBInputBlock(rig.state) : BuildSettingsBlock(rig.state);
    if (rgb && totals == 0) {
        // Nothing goes out, and the operator hears why.
        QCOMPARE(rig.host.exchanges, QList<Exchange>());
        QCOMPARE(rig.dialogs.texts(), QStringList{rgbInputNotSentText(rig.state)});
    } else {
        QCOMPARE(rig.host.exchanges, QList<Exchange>{(Exchange{block, 0.1, 1})});
        QVERIFY(block.contains(QStringLiteral("out.w=1920;out.xm=0;out.h=1080;out.ym=0;")));
    }
    // The aspect sync runs once in every row, even when nothing is sent.
    QCOMPARE(rig.host.aspectSyncs, 1);
    QCOMPARE(rig.geometry.display().matte.lblMatOnOff, QStringLiteral("Off"));
    QCOMPARE(rig.state.BatchUpdate, 0);
    // The pan side ends on "in" after the reset.
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(rig.host.errors.isEmpty());
}

void TestMattes::symmetricButton()
{
    GeometryRig rig;
    onOutput(rig, QStringLiteral("10"), 1920, 1080, Window{100, 1700, 0, 1080});
    // The first press only switches the caption: nothing is sent, and the left of 100 is kept.
    rig.geometry.mattes().cmdSymmetric_Click();
    QCOMPARE(rig.geometry.display().matte.cmdSymmetricCaption, QStringLiteral("&Asymmetric"));
    QVERIFY(rig.host.exchanges.isEmpty());
    QCOMPARE(rig.state.mirror.OutWinLeft, 100.0);

    // The second press resets to the full frame and sends one settings block, which opens with
    // in.aspect.
    rig.geometry.mattes().cmdSymmetric_Click();
    QCOMPARE(rig.geometry.display().matte.cmdSymmetricCaption, QStringLiteral("&Symmetric"));
    QCOMPARE(rig.host.exchanges.size(), 1);
    QVERIFY(rig.host.lines().first().startsWith(QStringLiteral("Do/{in.aspect=")));
    QCOMPARE(windowOf(rig.state.mirror), (Window{0, 1920, 0, 1080}));
}

void TestMattes::resetOnAnEmptyRasterShowsOneBox_data()
{
    QTest::addColumn<bool>("symmetric");
    QTest::newRow("Reset") << false;
    QTest::newRow("Symmetric, second press") << true;
}

// Before the first push the output raster is still 0 x 0: every bar handler of the reset meets
// the window's aspect with a zero height. One click is one box and nothing half-sent.
void TestMattes::resetOnAnEmptyRasterShowsOneBox()
{
    QFETCH(bool, symmetric);
    GeometryRig rig;
    rig.setRaster(0, 0, 0, 0);
    rig.state.mirror.OutFormat = QStringLiteral("10");
    setWindow(rig.state.mirror, Window{0, 0, 0, 0});
    // With this caption, a Symmetric press is the second one, the press that resets.
    rig.geometry.display().matte.cmdSymmetricCaption = QStringLiteral("&Asymmetric");
    geometry::Mattes &mattes = rig.geometry.mattes();
    if (symmetric)
        mattes.cmdSymmetric_Click();
    else
        mattes.cmdMatReset_Click();

    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(rig.host.errors.first().number(), errc::DivisionByZero);
    QVERIFY(rig.host.exchanges.isEmpty());
    // The batch flag, pan side, window and pointer are all restored after the failure.
    QCOMPARE(rig.state.BatchUpdate, 0);
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);

    // Once the raster is known the same click goes through with no box.
    rig.host.errors.clear();
    onOutput(rig, QStringLiteral("10"), 1920, 1080, Window{0, 1920, 0, 1080});
    // With a 1920 x 1080 raster, the same reset sends exactly one block.
    mattes.cmdMatReset_Click();
    QVERIFY(rig.host.errors.isEmpty());
    QCOMPARE(rig.host.exchanges.size(), 1);
}

QTEST_GUILESS_MAIN(TestMattes)
#include "tst_geometry_mattes.moc"
