#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class QSlider;

namespace jvane {

class AspectControl;

// One frame of the "Aspect Ratio" tab: the slider, the presets "1.00" "1.33" left and "1.78"
// "2.35" right of the read-out, and the fine steps, "+" above and "-" below, largest first.
class AspectPanel : public QWidget {
    Q_OBJECT
public:
    AspectPanel(AspectControl &control, QWidget *parent = nullptr);

    QSlider *slider() const { return slider_; }
    QLineEdit *readout() const { return readout_; }
    QPushButton *presetButton(int index) const { return presets_.at(size_t(index)); }
    QPushButton *stepButton(int index) const { return steps_.at(size_t(index)); }

private:
    void refresh();
    void released(int index);

    AspectControl &control_;
    QSlider *slider_ = nullptr;
    QLineEdit *readout_ = nullptr;
    std::array<QPushButton *, 4> presets_{};
    std::array<QPushButton *, 11> steps_{};
};

} // namespace jvane
