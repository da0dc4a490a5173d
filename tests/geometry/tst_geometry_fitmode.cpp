/*
 * Drives the fit-mode list's handlers on a ControlsRig and checks what a choice changes and sends.
 * A known text for a covered pair of input and output formats loads that pair's row into the
 * mirror and state, refreshes bars and read-outs, and sends one Do block through the host with
 * delay 0.1 and await 1. FitRig starts from zoom 2, a horizontal pan of 100 and a left matte of
 * 40, so a test can see the row replace them. The other tests cover a running format change, pairs
 * the rows miss, RGB input, text that names no mode, and an error part-way.
 */
#include "geometry/ControlsRig.h"
#include "wire/CommandBlocks.h"

#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

// 525-NTSC in, 1080i-60 out, with zoom, pans and a matte that a fit change replaces.
struct FitRig : ControlsRig {
    // Ends with forget(), so the host's record holds only what the choice under test sends.
    FitRig()
    {
        SettingsMirror &m = state.mirror;
        m.InAspect = 1.5;
        m.OutAspect = 1.5;
        m.HZoom = 2;
        m.VZoom = 2;
        geometry.ZoomToWire();
        geometry.HScroll2().setValue(100);
        geometry.mattes().HMatLeft().setValue(40);
        forget();
    }
    void choose(const QString &text) { controls.fitMode().TDB601ConvType_Click(text); }
};

const QString FitVBlock = QStringLiteral(
    "Do/{in.aspect=1.33333;out.aspect=1.77778;conv.zoom=0.75;conv.vscale=1;in.x=-6;in.y=0;out.x=-246;out.y=0;"
    "out.w=1920;out.xm=0;out.h=1080;out.ym=0;in.w=720;in.xm=0;in.h=0;in.ym=0;"
    "conv.vchoice=1;conv.vfilter=90;conv.hchoice=1;conv.hfilter=90;}!");

} // namespace

class TestFitMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitVLoadsTheRowAndSendsOneBlock();
    void duringAFormatChangeNothingIsSent();
    void uncoveredPairChangesNothing_data();
    void uncoveredPairChangesNothing();
    void rgbInputSendsTheRgbBlock();
    void unknownTextKeepsTheIndex();
    void errorIsOneBoxAndRestoresTheFlags();
};

void TestFitMode::fitVLoadsTheRowAndSendsOneBlock()
{
    FitRig rig;
    rig.choose(QStringLiteral("Fit V"));
    const SettingsMirror &m = rig.state.mirror;
    QCOMPARE(m.OutPanX, -240.0);
    QCOMPARE(m.OutPanY, 0.0);
    QCOMPARE(m.InPanX, 0.0);
    QCOMPARE(m.InPanY, 0.0);
    QCOMPARE(rig.state.ConvZoom, 0.75);
    QCOMPARE(rig.state.ConvVScale, 1.0);
    QCOMPARE(m.HZoom, 0.75);
    QCOMPARE(m.VZoom, 0.75);
    QCOMPARE(m.InAspect, 1.33333);
    QCOMPARE(m.OutAspect, 1.77778);
    QCOMPARE(m.OutWinLeft, 0.0);
    QCOMPARE(m.OutWinWidth, 1920.0);
    QCOMPARE(rig.host.aspectSyncs, 1);
    QCOMPARE(rig.host.exchanges, (QList<Exchange>{{FitVBlock, 0.1, 1}}));
    QCOMPARE(rig.geometry.geometryState().ConvTypeIndex, QStringLiteral("0"));
    // The bars and read-outs show the new values; the side in use is kept.
    QCOMPARE(rig.state.PanSide, QStringLiteral("in"));
    // The pan bar that FitRig set to 100 is back at 0, and the left matte of 40 is gone.
    QCOMPARE(rig.geometry.HScroll2().Value(), 0);
    QCOMPARE(rig.geometry.display().pan.lblxo, QStringLiteral("-240"));
    QCOMPARE(rig.geometry.display().zoom.lblzx, QStringLiteral("0.75"));
    QCOMPARE(rig.geometry.mattes().HMatLeft().Value(), 0);
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);

    // The fit mode already in force is applied and sent once more.
    rig.forget();
    // A repeated choice of the same text is not skipped: the block goes out again.
    rig.choose(QStringLiteral("Fit V"));
    QCOMPARE(rig.host.exchanges, (QList<Exchange>{{FitVBlock, 0.1, 1}}));
}

void TestFitMode::duringAFormatChangeNothingIsSent()
{
    FitRig rig;
    // As a format button runs it: its batch, its busy window, the text set to "Fit V".
    rig.state.FormatChangeActive = 1;
    rig.state.BatchUpdate = 1;
    // The hold keeps the window disabled until the end of the test, as the format handler's own
    // hold would.
    WindowBusy::Hold formatHandler(rig.host.windowBusy());
    rig.geometry.display().zoom.fitModeText = QStringLiteral("Fit V");
    // The Change path runs with the text already set, instead of the Click path.
    rig.controls.fitMode().TDB601ConvType_Change();
    QCOMPARE(rig.state.mirror.OutPanX, -240.0);
    QCOMPARE(rig.state.ConvZoom, 0.75);
    QCOMPARE(rig.state.mirror.VZoom, 0.75);
    // The row is loaded but nothing is sent, and the flags and the disabled window are left for
    // the format handler to restore.
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    QCOMPARE(rig.state.FormatChangeActive, 1);
    QCOMPARE(rig.state.BatchUpdate, 1);
    QVERIFY(!rig.host.windowEnabled);
    QVERIFY(rig.host.errors.isEmpty());
}

void TestFitMode::uncoveredPairChangesNothing_data()
{
    QTest::addColumn<QString>("inFormat");
    QTest::addColumn<QString>("outFormat");
    QTest::newRow("480p in") << "3" << "10";
    QTest::newRow("480p out") << "0" << "3";
    QTest::newRow("RGB out") << "0" << "20";
}

void TestFitMode::uncoveredPairChangesNothing()
{
    QFETCH(QString, inFormat);
    QFETCH(QString, outFormat);
    FitRig rig;
    rig.state.mirror.InFormat = inFormat;
    rig.state.mirror.OutFormat = outFormat;
    const SettingsMirror before = rig.state.mirror;
    const double convZoom = rig.state.ConvZoom;
    // Fit H for a pair with no row changes no value, bar or sync, sends nothing and raises no
    // error.
    rig.choose(QStringLiteral("Fit H"));
    QCOMPARE(rig.state.mirror, before);
    QCOMPARE(rig.state.ConvZoom, convZoom);
    QCOMPARE(rig.host.aspectSyncs, 0);
    QCOMPARE(rig.geometry.HScroll2().Value(), 100);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    QVERIFY(rig.host.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.host.windowEnabled);
}

void TestFitMode::rgbInputSendsTheRgbBlock()
{
    FitRig rig;
    rig.state.mirror.InFormat = QStringLiteral("20");
    rig.state.mirror.OutFormat = QStringLiteral("12");
    // Nonzero RGB line totals let the RGB window be computed.
    rig.state.InTotalH = 1344;
    rig.state.InTotalV = 806;
    rig.choose(QStringLiteral("Fit H"));
    // Key (10, 2, 2): input vertical pan 72.
    QCOMPARE(rig.state.mirror.InPanY, 72.0);
    QCOMPARE(rig.host.lines().size(), 1);
    // An RGB input sends the RGB block, which opens with in.nh instead of in.aspect.
    QVERIFY(rig.host.lines().first().startsWith(QStringLiteral("Do/{in.nh=1046.76;")));
    QVERIFY(rig.host.lines().first().contains(QStringLiteral(";in.y=72;")));

    // Without totals from the converter the RGB input has no window: the mirror changes, no
    // block with a negative one goes out, and the operator hears why.
    rig.state.InTotalH = 0;
    rig.state.InTotalV = 0;
    // The one box that follows is answered Ok ahead of time.
    rig.dialogs.answer(Dialogs::Answer::Ok);
    rig.choose(QStringLiteral("Fit V"));
    QCOMPARE(rig.dialogs.texts(), QStringList{rgbInputNotSentText(rig.state)});
    // The line count is still 1: only the earlier Fit H block.
    QCOMPARE(rig.host.lines().size(), 1);
    QVERIFY(rig.host.errors.isEmpty());
    QCOMPARE(rig.state.BatchUpdate, 0);
}

void TestFitMode::unknownTextKeepsTheIndex()
{
    FitRig rig;
    rig.choose(QStringLiteral("Fit H & V"));
    QCOMPARE(rig.geometry.geometryState().ConvTypeIndex, QStringLiteral("1"));
    // Key (6, 0, 1): vertical scale 0.75.
    QCOMPARE(rig.state.ConvVScale, 0.75);
    rig.forget();
    // Matching is by exact text: "fit v" names no mode, so the stored index stays "1", and that
    // row is applied and sent once more.
    rig.choose(QStringLiteral("fit v"));
    QCOMPARE(rig.geometry.geometryState().ConvTypeIndex, QStringLiteral("1"));
    QCOMPARE(rig.host.lines().size(), 1);
    // An empty text likewise keeps index 1 and its vertical scale of 0.75.
    rig.choose(QString());
    QCOMPARE(rig.geometry.geometryState().ConvTypeIndex, QStringLiteral("1"));
    QCOMPARE(rig.state.ConvVScale, 0.75);

    // Before any fit mode was applied, a text that names none applies nothing.
    FitRig fresh;
    // With no stored index, an empty text has nothing to fall back on.
    fresh.choose(QString());
    QCOMPARE(fresh.geometry.geometryState().ConvTypeIndex, QString());
    QCOMPARE(fresh.host.exchanges, QList<Exchange>());
}

void TestFitMode::errorIsOneBoxAndRestoresTheFlags()
{
    FitRig rig;
    // A format that is not numeric text makes the choice fail with TypeMismatch.
    rig.state.mirror.InFormat = QStringLiteral("NTSC");
    rig.choose(QStringLiteral("Fit V"));
    QCOMPARE(rig.host.errors.size(), 1);
    QCOMPARE(rig.host.errors.first().number(), errc::TypeMismatch);
    QCOMPARE(rig.host.exchanges, QList<Exchange>());
    // The failure is a single error; the batch flag, the window and the pointer are back as
    // before, and nothing is sent.
    QCOMPARE(rig.state.BatchUpdate, 0);
    QVERIFY(rig.host.windowEnabled);
    QVERIFY(!rig.host.pointerBusy);
}

QTEST_GUILESS_MAIN(TestFitMode)
#include "tst_geometry_fitmode.moc"
