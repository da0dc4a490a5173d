#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jvane {

class Geometry;
class MattePreview;
class PicZoomView;
class ScrollBarView;

// The geometry pages are thin views: they own their widgets, show the geometry's display values
// when they change and hand every operator action to the geometry. Every control carries its
// name as objectName.

// Page 13, "Pan / Scroll".
class PanPage : public QWidget {
    Q_OBJECT
public:
    explicit PanPage(Geometry &geometry, QWidget *parent = nullptr);

    PicZoomView *PicZoom() const { return picZoom_; }

private:
    void showPan();

    Geometry &geometry_;
    PicZoomView *picZoom_;
    QPushButton *cmdOutInPan_;
    QLabel *readouts_[4];       // lblxi, lblyi, lblxo, lblyo
    QList<QLabel *> inputGroup_;
    QList<QLabel *> outputGroup_;
};

// Page 14, "Mattes".
class MattesPage : public QWidget {
    Q_OBJECT
public:
    explicit MattesPage(Geometry &geometry, QWidget *parent = nullptr);

    MattePreview *preview() const { return preview_; }
    // The matte colour of the colour scheme in force ("&H" text).
    void setMatteColor(const QString &colorText);

private:
    void showMattes();

    Geometry &geometry_;
    MattePreview *preview_;
    QLabel *readouts_[4];       // lblx, lblx2, lbly, lbly2
    QLabel *lblAspect_;
    QPushButton *cmdSymmetric_;
};

// Page 15, "Zoom": the H/V lock box, the zoom read-outs and the reset. The other zoom controls
// sit in the frame "fraZoomControls".
class ZoomPage : public QWidget {
    Q_OBJECT
public:
    explicit ZoomPage(Geometry &geometry, QWidget *parent = nullptr);

    QWidget *controlsFrame() const { return controls_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showZoom();

    Geometry &geometry_;
    QWidget *vsHVCheck_;
    QLineEdit *txtHVCheck_;
    QLabel *lblzx_;
    QLabel *lblzy_;
    QWidget *controls_;
};

} // namespace jvane
