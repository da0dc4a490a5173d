#include "shell/ShellRig.h"

#include "geometry/Geometry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

// The geometry as the main window wires it: the load, the Zoom page's lock box, the Main page's
// read-outs.
class TestGeometryWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadDerivesTheWireZoom();
    void zoomPageShowsTheLock();
    void mainPageRepeatsTheReadouts();
    void matteResetBeforeThePushIsOneBox();
};

void TestGeometryWindow::loadDerivesTheWireZoom()
{
    ShellRig rig;
    frmJVaneLux w(rig.services(), ShellRig::startupState());
    w.loadSteps().initializeSettings = [&w] {
        w.state().mirror.HZoom = 2;
        w.state().mirror.VZoom = 1;
    };
    w.Form_Load();
    QCOMPARE(w.state().ConvZoom, 2.0);
    QCOMPARE(w.state().ConvVScale, 0.5);
    QVERIFY(rig.dialogs.boxes().isEmpty());
}

void TestGeometryWindow::zoomPageShowsTheLock()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    auto *lock = w->pic(15)->findChild<QLineEdit *>(QStringLiteral("txtHVCheck"));
    QVERIFY(lock);
    w->state().mirror.ZoomLock = QStringLiteral("0");
    w->cmdMain_Click(15);
    QCOMPARE(lock->text(), QString());
    QTest::mouseClick(lock, Qt::LeftButton);
    QCOMPARE(lock->text(), QStringLiteral("X"));
    QCOMPARE(w->state().mirror.ZoomLock, QStringLiteral("1"));
}

void TestGeometryWindow::mainPageRepeatsTheReadouts()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    PanelState &s = w->state();
    s.raster = RasterGeometry{720, 486, 486, 1.33333, 1920, 1080, 1.77778};
    s.mirror.OutWinWidth = 1920;
    s.mirror.OutWinHeight = 1080;
    s.mirror.HZoom = 1.5;
    rig.converter.clearReceived();
    w->cmdMain_Click(13);
    // The load leaves the output side named while the button still shows the input side.
    QTest::mouseClick(w->pic(13)->findChild<QPushButton *>(QStringLiteral("cmdOutInPan")), Qt::LeftButton);
    w->geometry().HScroll2().setValue(7);
    w->geometry().ApplyHZoom();
    w->geometry().mattes().VMatDown().setValue(40);
    const auto readout = [&w](const char *name) {
        return w->pic(0)->findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    QCOMPARE(readout("lblPanHout"), QStringLiteral("7"));
    QCOMPARE(readout("lblHZoom"), QStringLiteral("1.5"));
    QCOMPARE(readout("lblMatBottom"), QStringLiteral("40"));
    QCOMPARE(readout("lblMatOnOff"), QStringLiteral("On"));
    QCOMPARE(rig.converter.received(),
             (QStringList{"out.x=-6;", "out.y=0;", "out.x=2;", "conv.zoom=1.5;", "Do/{out.h=1040;out.ym=0;}!"}));
    QVERIFY(w->isWindowEnabled());
}

// Until the first push the output raster is 0 x 0, and every bar handler the reset runs divides
// by the window's zero height: the click shows that once and gives the window back.
void TestGeometryWindow::matteResetBeforeThePushIsOneBox()
{
    ShellRig rig;
    auto w = rig.loadedWindow();
    PanelState &s = w->state();
    s.raster.OutWidth = 0;
    s.raster.OutHeight = 0;
    s.mirror.OutFormat = QStringLiteral("10");
    const qsizetype before = rig.dialogs.boxes().size();
    w->cmdMain_Click(14);
    rig.dialogs.answer(Dialogs::Answer::Ok); // a second box would be one nobody expected
    QTest::mouseClick(w->pic(14)->findChild<QPushButton *>(QStringLiteral("cmdMatReset")), Qt::LeftButton);
    QCOMPARE(rig.dialogs.boxes().size(), before + 1);
    QVERIFY(rig.dialogs.boxes().last().text.contains(QStringLiteral("Division by zero")));
    QVERIFY(w->isWindowEnabled());
    QCOMPARE(s.BatchUpdate, 0);
}

QTEST_MAIN(TestGeometryWindow)
#include "tst_geometry_window.moc"
