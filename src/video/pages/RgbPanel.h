#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;

namespace jvane {

class RgbInput;

// The contents of the Video IN page's RGB panel: the "Offset" steppers with their read-outs,
// the "Rate" buttons ("Low", "Med", "High" left to right) and "Auto Convert".
class RgbPanel : public QWidget {
    Q_OBJECT
public:
    RgbPanel(RgbInput &rgb, QWidget *parent = nullptr);

    // The panel's frame is shown only while the input standard is RGB.
    static void showFor(QWidget *frame, const QString &inFormat);

    QLineEdit *txtRGBH() const { return txtRGBH_; }
    QLineEdit *txtRGBV() const { return txtRGBV_; }
    QPushButton *rateButton(int index) const { return rates_.at(size_t(index)); }

private:
    void refresh();

    RgbInput &rgb_;
    QLineEdit *txtRGBH_ = nullptr;
    QLineEdit *txtRGBV_ = nullptr;
    std::array<QPushButton *, 3> rates_{};
};

} // namespace jvane
