/*
 * Opens geometry pages of a loaded main window and drives their buttons, list and bars with Qt
 * test mouse events or direct handler calls, then reads what the rig's converter received, the
 * panel state and the repeat object. Each test starts from zoomWindow, so the converter's list
 * holds only lines the test itself caused. A page is selected with cmdMain_Click(n), and its
 * widgets are found by object name under pic(n). Repeats are timed by advancing the rig's clock,
 * so the held-button tests count ticks exactly instead of waiting.
 */
#include "shell/ShellRig.h"

#include "geometry/Geometry.h"
#include "geometry/GeometryControls.h"
#include "geometry/pages/ControlViews.h"
#include "video/VideoSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// The geometry's step buttons, fit-mode list, arrows and direct bars as the main window shows
// them, driven by the mouse.
class TestGeometryControlsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitModeListShowsItsRowsAndReactsToAChoice();
    void heldStepButtonRepeatsUntilReleased();
    void anyMouseButtonPresses();
    void zoomStepButtonsShowTheStep();
    void directZoomBarSitsOnThePresetsPage();
    void unloadStopsTheRepeat();
    void heldAspectStepRunsItsStagesOnTheSlider();
};

namespace {

// Loads the window and sets the formats "0" in and "10" out, plus a raster whose two aspects,
// 1.33333 and 1.77778, are the in.aspect and out.aspect that the fit block later sends.
std::unique_ptr<frmJVaneLux> zoomWindow(ShellRig &rig)
{
    auto w = rig.loadedWindow();
    PanelState &s = w->state();
    s.mirror.InFormat = QStringLiteral("0");
    s.mirror.OutFormat = QStringLiteral("10");
    s.raster = RasterGeometry{720, 486, 486, 1.33333, 1920, 1080, 1.77778};
    // The load itself sends lines; clearing them here lets each test compare the whole received
    // list.
    rig.converter.clearReceived();
    return w;
}

} // namespace

void TestGeometryControlsWindow::fitModeListShowsItsRowsAndReactsToAChoice()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    // Selects page 15, whose fit-mode list and zoom buttons are looked up under pic(15).
    w->cmdMain_Click(15);
    auto *list = w->pic(15)->findChild<QComboBox *>(QStringLiteral("TDB601ConvType"));
    QVERIFY(list);
    QVERIFY(!list->isEditable());
    QCOMPARE(list->count(), 3);
    const QStringList names{list->itemText(0), list->itemText(1), list->itemText(2)};
    QCOMPARE(names, (QStringList{"Fit V", "Fit H & V", "Fit H"}));
    // The list's model has a second column: row 1 carries the text Anamorphic beside its name.
    QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("Anamorphic"));
    // The program's own change of the text runs nothing.
    list->setCurrentIndex(2);
    QVERIFY(rig.converter.received().isEmpty());
    // The operator's choice: "Fit H & V" for 525 into 1080 scales the picture to 0.75 down.
    Q_EMIT list->activated(1);
    // The chosen row is stored as its index in text form, here "1".
    QCOMPARE(w->geometry().geometryState().ConvTypeIndex, QStringLiteral("1"));
    QCOMPARE(w->state().ConvVScale, 0.75);
    QCOMPARE(rig.converter.received().size(), 1);
    QVERIFY(rig.converter.received().first().startsWith(QStringLiteral("Do/{in.aspect=1.33333;out.aspect=1.77778;")));
    QCOMPARE(list->currentText(), QStringLiteral("Fit H & V"));
    // Once the block is out, the window is enabled again.
    QVERIFY(w->isWindowEnabled());
    // The zoom reset empties the list's text.
    QTest::mouseClick(w->pic(15)->findChild<QPushButton *>(QStringLiteral("cmdZoomReset")), Qt::LeftButton);
    // -1 means no current row, so the list shows no text.
    QCOMPARE(list->currentIndex(), -1);
}

void TestGeometryControlsWindow::heldStepButtonRepeatsUntilReleased()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    w->cmdMain_Click(13);
    auto *scanUp = w->pic(13)->findChild<QPushButton *>(QStringLiteral("ScanT1"));
    QVERIFY(scanUp);
    QCOMPARE(scanUp->text(), QStringLiteral("+"));
    // The press sends the first line at once, before any tick.
    QTest::mousePress(scanUp, Qt::LeftButton);
    QVERIFY(anyMouseButtonHeld());
    // Advancing the rig's clock drives the repeat, so the number of ticks does not depend on real
    // time.
    rig.clock.advance(0.4);
    QTest::mouseRelease(scanUp, Qt::LeftButton);
    // A full second after the release must add no line; a tick here would make a fourth, y=4.
    rig.clock.advance(1.0);
    // The press and two ticks, one line each; the load left the output side in use.
    const QString side = w->state().PanSide;
    QCOMPARE(rig.converter.received(),
             (QStringList{side + ".y=1;", side + ".y=2;", side + ".y=3;"}));
    // The release also leaves the repeat object idle, not merely quiet.
    QVERIFY(!w->geometryControls().repeat().repeating());
}

void TestGeometryControlsWindow::anyMouseButtonPresses()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    w->cmdMain_Click(14);
    auto *plus = w->pic(14)->findChild<QPushButton *>(QStringLiteral("MatB_2"));
    QVERIFY(plus);
    QCOMPARE(plus->text(), QStringLiteral("++"));
    // A right-button press and release steps the matte just as the left button does.
    QTest::mousePress(plus, Qt::RightButton);
    QTest::mouseRelease(plus, Qt::RightButton);
    QCOMPARE(w->geometry().mattes().VMatDown().Value(), 10);
    QCOMPARE(w->state().RepeatCode, 99);
}

void TestGeometryControlsWindow::zoomStepButtonsShowTheStep()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    w->cmdMain_Click(15);
    auto *label = w->pic(15)->findChild<QLabel *>(QStringLiteral("lblZoomVal"));
    auto *bar = w->pic(15)->findChild<QScrollBar *>(QStringLiteral("ZoomVal"));
    QVERIFY(label && bar);
    // ZoomValP3 sets the zoom step to 200, and the label shows it in thousandths: 200 reads 0.2.
    QTest::mouseClick(w->pic(15)->findChild<QPushButton *>(QStringLiteral("ZoomValP3")), Qt::LeftButton);
    // The start-up push brought the bar to the stored step, 100.
    QCOMPARE(label->text(), QStringLiteral("0.2"));
    QCOMPARE(bar->value(), 200 - 1); // the view counts from the bar's Min of 1
    QCOMPARE(w->state().mirror.ZoomStep, 200.0);
    // HZPL applies the new step: the horizontal zoom reads 1.2 and goes out at the head of a Do
    // block.
    QTest::mouseClick(w->pic(15)->findChild<QPushButton *>(QStringLiteral("HZPL")), Qt::LeftButton);
    QCOMPARE(w->state().mirror.HZoom, 1.2);
    QVERIFY(rig.converter.received().last().startsWith(QStringLiteral("Do/{conv.zoom=1.2;")));
}

void TestGeometryControlsWindow::directZoomBarSitsOnThePresetsPage()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    w->cmdMain_Click(4);
    auto *bar = w->pic(4)->findChild<QScrollBar *>(QStringLiteral("zoom111"));
    QVERIFY(bar);
    // The bar's value goes out in thousandths, so 0.07 means the page step left the bar at 70.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(rig.converter.received(), QStringList{"conv.zoom=0.07;"});
    // The direct bar writes no wire value, so ConvZoom keeps 1.0.
    QCOMPARE(w->state().ConvZoom, 1.0);
}

void TestGeometryControlsWindow::unloadStopsTheRepeat()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    // MouseDown(9) starts a repeat directly, without any mouse event or clock advance.
    w->geometryControls().panSteps().MouseDown(9);
    QVERIFY(w->geometryControls().repeat().repeating());
    w->Form_Unload();
    // No clock is advanced in between, so only the unload can have stopped the repeat.
    QVERIFY(!w->geometryControls().repeat().repeating());
}

// Code 55 ("+.1" of the input aspect) on the video page's own slider: one tick takes 10000, 1000,
// 100, 10 and 1 of 11115 of room, each sent by the slider's Change handling.
void TestGeometryControlsWindow::heldAspectStepRunsItsStagesOnTheSlider()
{
    ShellRig rig;
    auto w = zoomWindow(rig);
    AspectControl &slider = w->videoSettings().inAspect();
    // With BatchUpdate at 1, the slider's move to its starting value sends nothing; the flag is
    // cleared right after so that the held step's lines do go out.
    w->state().BatchUpdate = 1;
    slider.setValue(AspectControl::Max - 11115);
    w->state().BatchUpdate = 0;
    rig.converter.clearReceived();
    QTest::mousePress(w->pic(0), Qt::LeftButton); // the button stays held through the tick
    // hold(55) starts the repeat for code 55 while the press above is still down.
    w->geometryControls().repeat().hold(55);
    rig.clock.advance(0.2);
    QTest::mouseRelease(w->pic(0), Qt::LeftButton);
    w->geometryControls().repeat().release();
    // After each stage the room is 1115, 115, 15, 5 and 4, one line each; from the second line on,
    // each line rises by a tenth of the previous rise: 0.01, 0.001, 0.0001, 0.00001.
    QCOMPARE(rig.converter.received(),
             (QStringList{"in.aspect=2.98885;", "in.aspect=2.99885;", "in.aspect=2.99985;", "in.aspect=2.99995;",
                          "in.aspect=2.99996;"}));
    // 4 of room is left after the last stage takes 1 from 5.
    QCOMPARE(slider.value(), AspectControl::Max - 4);
}

QTEST_MAIN(TestGeometryControlsWindow)
#include "tst_geometry_controls_window.moc"
