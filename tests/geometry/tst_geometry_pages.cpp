/*
 * Drives the pan, mattes and zoom pages through their widgets over a GeometryRig, then checks what
 * reaches the rig's host, the geometry models and the labels on the page. Each test first sets the
 * rig's state, then builds and shows the page. It acts through mouse events, slider actions or
 * clicks and compares the sent lines with the read-outs. Controls are looked up by object name, so
 * a renamed control stops the run. When asked for, pages are saved as PNG files so they can be
 * checked by eye.
 */
#include "GeometryRig.h"

#include "ui/WidgetColors.h"
#include "geometry/pages/GeometryPages.h"
#include "geometry/pages/PictureViews.h"
#include "geometry/pages/ScrollBarView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace jvane;
using namespace jvane::test;

namespace {

template <typename T>
T *child(QWidget *page, const char *name)
{
    T *w = page->findChild<T *>(QLatin1String(name));
    // qFatal ends the whole run, so a missing or renamed control fails here rather than as a null
    // pointer further on.
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A move over the zoom picture with the given buttons held.
void moveWithButtons(QWidget *picture, QPointF pos, Qt::MouseButtons buttons)
{
    // The event's own button is NoButton and the held set goes in as buttons, so the picture sees
    // a move with those buttons down, as during a drag.
    QMouseEvent move(QEvent::MouseMove, pos, picture->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

// Pictures of the pages for a look by eye, when asked for.
void photograph(QWidget *page, const QString &name)
{
    const QString dir = qEnvironmentVariable("JVANE_SCREENSHOT_DIR");
    // Nothing is written unless JVANE_SCREENSHOT_DIR is set and the folder can be made; the file
    // is named after the page.
    if (!dir.isEmpty() && QDir().mkpath(dir))
        page->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestGeometryPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panPageDragMovesBarsBoxAndReadouts();
    void panPageSideSwitchPaintsTheSideInUse();
    void panBarArrowMovesTowardMax();
    void mattesPageDragAndRelease();
    void zoomPageLockBoxAndReset();
};

void TestGeometryPages::panPageDragMovesBarsBoxAndReadouts()
{
    GeometryRig rig;
    PanPage page(rig.geometry);
    page.show();
    PicZoomView *picture = page.PicZoom();
    // Before any move the zoom box sits at the picture's centre.
    QCOMPARE(picture->zoomBoxRect().center(), QPointF(picture->width() / 2.0, picture->height() / 2.0));

    // A quarter across and a quarter down: X = -360, Y = -243 in the input's scale.
    const QPointF at(picture->width() / 4.0, picture->height() / 4.0);
    moveWithButtons(picture, at, Qt::LeftButton);
    // The bar takes 360, the negation of X. The host gets it 6 lower, as 354, while Y goes out
    // unchanged.
    QCOMPARE(int(rig.geometry.HScroll2().Value()), 360);
    QCOMPARE(int(rig.geometry.VScroll2().Value()), 243);
    QCOMPARE(rig.host.lines(), (QStringList{"in.x=354;", "in.y=243;"}));
    QCOMPARE(child<QLabel>(&page, "lblxi")->text(), QStringLiteral("360"));
    QCOMPARE(child<QLabel>(&page, "lblyi")->text(), QStringLiteral("243"));
    // The box stands where the mouse is, the bars' thumbs where the pans are.
    const QPointF centre = picture->zoomBoxRect().center();
    QVERIFY(qAbs(centre.x() - at.x()) < 1 && qAbs(centre.y() - at.y()) < 1);
    auto *hBar = child<ScrollBarView>(&page, "HScroll2");
    // The bar widget shows a model value v as Min - v: Min is 720 on the input side, so 720 - 360.
    // Its thumb runs from 0 at Min up to Min - Max.
    QCOMPARE(hBar->value(), 720 - 360);
    QCOMPARE(child<ScrollBarView>(&page, "VScroll2")->value(), 486 - 243);

    // The right button moves nothing.
    moveWithButtons(picture, QPointF(10, 10), Qt::RightButton);
    QCOMPARE(int(rig.geometry.HScroll2().Value()), 360);
    photograph(&page, QStringLiteral("pan"));
}

void TestGeometryPages::panPageSideSwitchPaintsTheSideInUse()
{
    GeometryRig rig;
    rig.state.colors.LabelForeColor = QStringLiteral("&HFFFF");   // yellow
    rig.state.colors.AltForeColor = QStringLiteral("&H0");
    // An output pan is stored before the page is built. The switch puts it on the bar and sends it
    // 6 lower, as 94.
    rig.state.mirror.OutPanX = 100;
    PanPage page(rig.geometry);
    page.show();
    auto *side = child<QPushButton>(&page, "cmdOutInPan");
    QCOMPARE(side->text(), QStringLiteral("Pan && Scan Input"));
    QTest::mouseClick(side, Qt::LeftButton);
    QCOMPARE(side->text(), QStringLiteral("Pan && Scan Output"));
    QCOMPARE(rig.host.lines(), (QStringList{"out.x=94;", "out.y=0;"}));
    // After the switch the output labels take LabelForeColor and the input labels take
    // AltForeColor.
    for (const char *name : {"lbl17", "lbl16", "lbl15", "lblxo", "lblyo"})
        QCOMPARE(foreColor(child<QLabel>(&page, name)), colorFromText(QStringLiteral("&HFFFF")));
    for (const char *name : {"lbl20", "lbl19", "lbl18", "lblxi", "lblyi"})
        QCOMPARE(foreColor(child<QLabel>(&page, name)), colorFromText(QStringLiteral("&H0")));
    QCOMPARE(child<QLabel>(&page, "lblxo")->text(), QStringLiteral("100"));
    // The bar shows the output range with the pan on it.
    auto *hBar = child<ScrollBarView>(&page, "HScroll2");
    // The output bar's model runs from 1920 down to -1920, shown as 0 up to 3840.
    QCOMPARE(hBar->maximum(), 3840);
    QCOMPARE(hBar->value(), 1920 - 100);
}

void TestGeometryPages::panBarArrowMovesTowardMax()
{
    GeometryRig rig;
    PanPage page(rig.geometry);
    page.show();
    auto *hBar = child<ScrollBarView>(&page, "HScroll2");
    hBar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the right arrow
    // The arrow moves the model toward its negative Max, to -2. It goes out at once as -2 less 6,
    // waiting for no reply.
    QCOMPARE(int(rig.geometry.HScroll2().Value()), -2);
    QCOMPARE(rig.host.exchanges, QList<Exchange>{(Exchange{QStringLiteral("in.x=-8;"), 0, 0})});
    QCOMPARE(child<QLabel>(&page, "lblxi")->text(), QStringLiteral("-2"));
}

void TestGeometryPages::mattesPageDragAndRelease()
{
    GeometryRig rig;
    rig.state.BatchUpdate = 1;
    // SetupMattes runs while BatchUpdate is set, and forget then clears the rig's record, so the
    // checks below see only the drag.
    rig.geometry.SetupMattes();
    rig.state.BatchUpdate = 0;
    rig.forget();
    MattesPage page(rig.geometry);
    page.show();
    auto *left = child<ScrollBarView>(&page, "HMatLeft");
    QCOMPARE(left->maximum(), 958);
    // 1920 / 1080 shows as 1.778.
    QCOMPARE(child<QLabel>(&page, "lblAspect")->text(), QStringLiteral("1.778"));

    // While the slider is held down, each position goes out as one batched line: out.w = 1920 -
    // 240 = 1680, and the aspect becomes 1680 / 1080, shown as 1.556.
    left->setSliderDown(true);
    left->setSliderPosition(240);
    QCOMPARE(rig.host.lines(), QStringList{"Do/{out.w=1680;out.xm=240;}!"});
    QCOMPARE(child<QLabel>(&page, "lblx")->text(), QStringLiteral("240"));
    QCOMPARE(child<QLabel>(&page, "lblAspect")->text(), QStringLiteral("1.556"));
    // The matte reads Off while the slider is down and On after release; the release makes the
    // second exchange.
    QCOMPARE(rig.geometry.display().matte.lblMatOnOff, QStringLiteral("Off"));
    left->setSliderDown(false);
    QCOMPARE(rig.geometry.display().matte.lblMatOnOff, QStringLiteral("On"));
    QCOMPARE(rig.host.exchanges.size(), 2);

    // The preview leaves open what the window is: 240 of 1920 cut off at the left.
    const QRectF open = page.preview()->openWindow();
    QCOMPARE(open.left(), page.preview()->width() * 240.0 / 1920.0);
    QCOMPARE(open.right(), double(page.preview()->width()));

    // The right bar runs from its limit at the left end to 0 at the right end.
    auto *right = child<ScrollBarView>(&page, "HMatRight");
    // valueAt maps the widget position back to the model. The right matte starts at 0, and a step
    // down, toward the left end, raises it to 1.
    QCOMPARE(right->valueAt(right->value()), 0);
    right->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(int(rig.geometry.mattes().HMatRight().Value()), 1);
    QCOMPARE(child<QLabel>(&page, "lblx2")->text(), QStringLiteral("1"));
    QCOMPARE(child<QPushButton>(&page, "cmdSymmetric")->text(), QStringLiteral("&Symmetric"));
    photograph(&page, QStringLiteral("mattes"));
}

void TestGeometryPages::zoomPageLockBoxAndReset()
{
    GeometryRig rig;
    // ZoomLock "1" shows as X in the lock box. Clicking the box or vsHVCheck flips it without
    // sending anything.
    rig.state.mirror.ZoomLock = QStringLiteral("1");
    rig.state.mirror.HZoom = 2.5;
    rig.geometry.ApplyHZoom();
    // ApplyHZoom puts 2.5 on the zoom state; forget drops what it sent.
    rig.forget();
    ZoomPage page(rig.geometry);
    page.show();
    QCOMPARE(child<QLabel>(&page, "lblzx")->text(), QStringLiteral("2.5"));
    auto *lock = child<QLineEdit>(&page, "txtHVCheck");
    QCOMPARE(lock->text(), QStringLiteral("X"));
    QTest::mouseClick(lock, Qt::LeftButton);
    QCOMPARE(lock->text(), QString());
    QCOMPARE(rig.state.mirror.ZoomLock, QStringLiteral("0"));
    QTest::mouseClick(child<QWidget>(&page, "vsHVCheck"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(lock->text(), QStringLiteral("X"));
    QVERIFY(rig.host.exchanges.isEmpty());

    QTest::mouseClick(child<QPushButton>(&page, "cmdZoomReset"), Qt::LeftButton);
    // The reset goes out as one batched line: zoom and vertical scale to 1 and both sides' pans
    // centred, with the X pans as 0 less 6.
    QCOMPARE(rig.host.lines(), QStringList{"Do/{conv.zoom=1;conv.vscale=1;in.x=-6;in.y=0;out.x=-6;out.y=0;}!"});
    QCOMPARE(child<QLabel>(&page, "lblzx")->text(), QStringLiteral("1"));
    photograph(&page, QStringLiteral("zoom"));
}

QTEST_MAIN(TestGeometryPages)
#include "tst_geometry_pages.moc"
