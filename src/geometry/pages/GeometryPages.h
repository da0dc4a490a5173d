#pragma once

#include "ui/Page.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jvane {

class Geometry;
class GeometryControls;
class MattePreview;
class PicZoomView;
class ReadoutFrame;
class ScrollBarView;
class ZoomControlsView;

// The geometry pages are thin views: they own their widgets, show the geometry's display values
// when they change and hand every operator action to the geometry. Every control carries its
// name as objectName.

// Page 13, "Pan / Scroll".
class PanPage : public QWidget, public Page {
    Q_OBJECT
public:
    explicit PanPage(Geometry &geometry, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    // The side groups keep their colours over the scheme's general painting.
    void paint(const ColorValues &colors) override;

    PicZoomView *PicZoom() const { return picZoom_; }
    // The step buttons beside the bars: the pan buttons under HScroll2, the scan buttons right
    // of VScroll2.
    void placeSteps(QWidget *pan, QWidget *scan);

private:
    void showPan();

    Geometry &geometry_;
    PicZoomView *picZoom_;
    QGridLayout *picture_;
    QPushButton *cmdOutInPan_;
    QPushButton *cmdReset_;
    QLabel *readouts_[4];       // lblxi, lblyi, lblxo, lblyo
    QList<QLabel *> inputGroup_;
    QList<QLabel *> outputGroup_;
};

// Page 14, "Mattes".
class MattesPage : public QWidget, public Page {
    Q_OBJECT
public:
    explicit MattesPage(Geometry &geometry, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void paint(const ColorValues &colors) override;

    MattePreview *preview() const { return preview_; }
    // The matte step buttons: the left and right arrays under the picture, the top and bottom
    // arrays right of it.
    void placeSteps(QWidget *leftRight, QWidget *topBottom);
    // The matte colour of the colour scheme in force ("&H" text).
    void setMatteColor(const QString &colorText);

private:
    void showMattes();

    Geometry &geometry_;
    MattePreview *preview_;
    QBoxLayout *besidePicture_;
    QBoxLayout *picture_;
    QLabel *readouts_[4];       // lblx, lblx2, lbly, lbly2
    QLabel *lblAspect_;
    QPushButton *cmdMatReset_;
    QPushButton *cmdSymmetric_;
};

// Page 15, "Zoom": the H/V lock box, the zoom read-outs and the reset. The other zoom controls
// sit in the frame "fraZoomControls".
class ZoomPage : public QWidget, public Page {
    Q_OBJECT
public:
    explicit ZoomPage(Geometry &geometry, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    // The lock box from ZoomLock.
    void paint(const ColorValues &colors) override;
    void shown() override;

    // The zoom controls into the page's frame "fraZoomControls".
    void placeControls(ZoomControlsView *controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showZoom();

    Geometry &geometry_;
    QWidget *vsHVCheck_;
    QLineEdit *txtHVCheck_;
    QLabel *lblzx_;
    QLabel *lblzy_;
    QPushButton *cmdZoomReset_;
    QWidget *controls_;
    ZoomControlsView *zoomControls_ = nullptr;
};

// The geometry's pages for the main window: 13 Pan / Scroll, 14 Mattes, 15 Zoom, each with its
// step controls, and the Main page's pan, zoom and matte read-outs.
class GeometryPages : public PageSource {
public:
    GeometryPages(Geometry &geometry, GeometryControls &controls);
    ~GeometryPages() override;

    std::vector<PageEntry> pages(QWidget *area) override;
    std::vector<MainReadout> mainReadouts(QWidget *mainPage) override;

    ZoomControlsView *zoomControls() const { return zoomControls_; }

private:
    void showReadouts() const;

    Geometry &geometry_;
    GeometryControls &controls_;
    ZoomControlsView *zoomControls_ = nullptr;
    std::unique_ptr<ReadoutFrame> pan_;
    std::unique_ptr<ReadoutFrame> zoom_;
    std::unique_ptr<ReadoutFrame> mattes_;
};

} // namespace jvane
