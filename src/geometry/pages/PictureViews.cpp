/*
 * Both widgets paint from display structs held by reference. PicZoomView maps a zero-centred user
 * scale to its pixels for the zoom box and marker, and passes mouse moves, mapped back to that
 * scale, to the pan-scan logic. MattePreview paints the matte colour around the open window. Only
 * setMatteColor requests a repaint here.
 */
#include "geometry/pages/PictureViews.h"

#include "common/Guarded.h"
#include "geometry/GeometryState.h"
#include "geometry/PanScan.h"

#include <QMouseEvent>
#include <QPainter>

namespace jvane {

PicZoomView::PicZoomView(const PanDisplay &display, geometry::PanScan &pans, QWidget *parent)
    : QWidget(parent), display_(display), pans_(pans)
{
    setObjectName(QStringLiteral("PicZoom"));
    setFixedSize(PictureSize);
    setCursor(Qt::CrossCursor);
}

QPointF PicZoomView::toPixels(float x, float y) const
{
    // A zero scale is taken as 1 so the division stays finite. With width 333 and scaleW 100, x =
    // -100 maps to 0, x = 0 to 166.5 and x = 100 to 333.
    const double w = display_.scaleW == 0 ? 1 : display_.scaleW;
    const double h = display_.scaleH == 0 ? 1 : display_.scaleH;
    return {(x + w) / (2 * w) * width(), (y + h) / (2 * h) * height()};
}

QPointF PicZoomView::toUser(const QPointF &pixels) const
{
    // This is the inverse of toPixels, without its guard: a zero scale maps every pixel to 0.
    return {pixels.x() / width() * 2 * display_.scaleW - display_.scaleW,
            pixels.y() / height() * 2 * display_.scaleH - display_.scaleH};
}

QRectF PicZoomView::zoomBoxRect() const
{
    const QPointF centre = toPixels(display_.zBoxX, display_.zBoxY);
    // The box is centred on the zoom point, so a centre at 166.5 puts its 65-pixel width from 134
    // to 199.
    return {centre.x() - BoxSize.width() / 2.0, centre.y() - BoxSize.height() / 2.0, double(BoxSize.width()),
            double(BoxSize.height())};
}

QPointF PicZoomView::markerCorner() const
{
    return toPixels(display_.markerX, display_.markerY);
}

void PicZoomView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(32, 32, 48));
    p.setPen(QPen(QColor(96, 96, 128), 1, Qt::DotLine));
    p.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    p.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawRect(zoomBoxRect());
    p.fillRect(QRectF(markerCorner(), QSizeF(MarkerSize, MarkerSize)), QColor(255, 64, 64));
}

void PicZoomView::mouseMoveEvent(QMouseEvent *event)
{
    // The buttons' bits are those the drag expects: 1 left, 2 right, 4 middle.
    const int buttons = int(event->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
    // The constructor leaves mouse tracking off, so Qt delivers moves only while a button is held.
    const QPointF user = toUser(event->position());
    pans_.PicZoom_MouseMove(buttons, int(event->modifiers()), float(user.x()), float(user.y()));
}

MattePreview::MattePreview(const MatteDisplay &display, QWidget *parent) : QWidget(parent), display_(display)
{
    setObjectName(QStringLiteral("MatPanScroll"));
    setFixedSize(PictureSize);
}

void MattePreview::setMatteColor(const QColor &color)
{
    matteColor_ = color;
    update();
}

QRectF MattePreview::openWindow() const
{
    // This is pixels per user unit; a zero scale gives 0 and collapses the window to the origin.
    // With width 360 and scaleWidth 720, sx is 0.5, so an hMatLLeft of -600 puts the left edge at
    // 60.
    const double sx = display_.scaleWidth == 0 ? 0 : width() / display_.scaleWidth;
    const double sy = display_.scaleHeight == 0 ? 0 : height() / display_.scaleHeight;
    const double left = (display_.hMatLLeft + display_.scaleWidth) * sx;
    const double right = display_.hMatRLeft * sx;
    const double top = (display_.vMatTopTop + display_.scaleHeight) * sy;
    const double bottom = display_.vMatBotTop * sy;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void MattePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), matteColor_);
    p.fillRect(openWindow(), QColor(32, 32, 48));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace jvane
