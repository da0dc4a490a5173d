#pragma once

#include <QWidget>

namespace jvane {

struct MatteDisplay;
struct PanDisplay;

namespace geometry {
class PanScan;
}

// The zoom picture PicZoom of the Pan / Scroll page: the frame of the side in use in its user
// scale (-W..W across, -H..H down), the zoom box ZBox centred where the pan puts the picture and
// the marker Shape1. Moving the mouse with a button held is the drag.
class PicZoomView : public QWidget {
    Q_OBJECT
public:
    // Sizes of the design, in pixels.
    static constexpr QSize PictureSize{333, 283};
    static constexpr QSize BoxSize{65, 49};
    static constexpr int MarkerSize = 7;

    PicZoomView(const PanDisplay &display, geometry::PanScan &pans, QWidget *parent = nullptr);

    // Where the zoom box and the marker stand, in pixels of this widget.
    QRectF zoomBoxRect() const;
    QPointF markerCorner() const;
    // A point of the user scale in pixels, and back.
    QPointF toPixels(float x, float y) const;
    QPointF toUser(const QPointF &pixels) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const PanDisplay &display_;
    geometry::PanScan &pans_;
};

// The matte preview MatPanScroll of the Mattes page: the output frame in its user scale with the
// four matte rectangles HMatL, HMatR, VMatTop and VMatBot sliding in from their edges.
class MattePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize PictureSize{360, 243};

    MattePreview(const MatteDisplay &display, QWidget *parent = nullptr);

    void setMatteColor(const QColor &color);
    // The part of the frame that the mattes leave open, in pixels of this widget.
    QRectF openWindow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const MatteDisplay &display_;
    QColor matteColor_{255, 255, 192};
};

} // namespace jvane
