#pragma once

#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;
class QSlider;

namespace jvane {

class AspectControl;
class ButtonArray;
class ErrorReporter;
struct ColorValues;

// The contents of one frame of the "Aspect Ratio" tab: the slider, the presets "1.00" "1.33" left
// and "1.78" "2.35" right of the read-out, and the fine steps, "+" above and "-" below, largest
// first.
class AspectPanel : public QWidget {
    Q_OBJECT
public:
    AspectPanel(AspectControl &control, ErrorReporter &errors, QWidget *parent = nullptr);

    QSlider *slider() const { return slider_; }
    QLineEdit *readout() const { return readout_; }
    // The fine steps in the format colour, the presets in the selected format colour.
    void paint(const ColorValues &colors);

private:
    void refresh();

    AspectControl &control_;
    QSlider *slider_ = nullptr;
    QLineEdit *readout_ = nullptr;
    ButtonArray *presets_ = nullptr;
    std::vector<QWidget *> steps_;
};

} // namespace jvane
