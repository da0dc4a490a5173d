#pragma once

#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;

namespace jvane {

class ErrorReporter;
class Geometry;
class GeometryControls;
class VariantTable;
struct ColorValues;

// A press-and-hold step button: any mouse button presses it and lets it go, with any shift
// state, anywhere on the button.
class HoldButton : public QPushButton {
    Q_OBJECT
public:
    HoldButton(const QString &name, const QString &caption, QWidget *parent = nullptr);

Q_SIGNALS:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Whether any mouse button is held now, as the repeat asks before each tick.
bool anyMouseButtonHeld();

// The Zoom page's operator controls (in its frame "fraZoomControls"): the fit-mode list
// TDB601ConvType over ConvTypeList, the zoom step bar ZoomVal with lblZoomVal and its six step
// buttons, the four zoom arrows and the direct scale bar Vscale111.
class ZoomControlsView : public QWidget {
    Q_OBJECT
public:
    ZoomControlsView(Geometry &geometry, GeometryControls &controls, QWidget *parent = nullptr);

    // The list's rows from ConvTypeList (filled when the window loads): name and label.
    void bindFitModeList(const VariantTable &convTypeList);
    QComboBox *TDB601ConvType() const { return fitMode_; }
    // The arrows in the control colour, the zoom step buttons in the button colour.
    void paint(const ColorValues &colors);

private:
    void showFitMode();

    Geometry &geometry_;
    QComboBox *fitMode_;
    std::array<QWidget *, 4> arrows_{};
    std::array<QWidget *, 6> steps_{};
};

// The pan and scan step buttons of the Pan / Scroll page: the pan row ("<<<" .. "<", ">" .. ">>>")
// or the scan column ("+++" on top .. "---" below).
class PanStepsView : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Pan, Scan };
    PanStepsView(GeometryControls &controls, Axis axis, QWidget *parent = nullptr);
};

// The four matte step arrays MatL, MatR, MatT, MatB (index 1 "+" to 6 "---") of the Mattes page:
// the left and right arrays in two rows ("+" above "-", larger steps farther out), the top and
// bottom arrays in two columns ("+" nearer the picture, larger steps farther out).
class MatteStepsView : public QWidget {
    Q_OBJECT
public:
    enum class Axis { LeftRight, TopBottom };
    MatteStepsView(GeometryControls &controls, Axis axis, QWidget *parent = nullptr);
};

// The direct zoom bar zoom111 of the Presets page.
class DirectZoomView : public QWidget {
    Q_OBJECT
public:
    // The bar's errors go to `errors`, the common error box.
    DirectZoomView(GeometryControls &controls, ErrorReporter &errors, QWidget *parent = nullptr);
};

} // namespace jvane
