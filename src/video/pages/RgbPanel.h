#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace jvane {

class ButtonArray;
class ErrorReporter;
class RgbInput;

// The contents of the Video IN page's RGB panel (Frame_9): the "Offset" steppers with their
// read-outs, the "Rate" buttons ("Low", "Med", "High" left to right) and "Auto Convert".
class RgbPanel : public QWidget {
    Q_OBJECT
public:
    RgbPanel(RgbInput &rgb, ErrorReporter &errors, QWidget *parent = nullptr);

    // The panel's frame is shown only while the input standard is RGB.
    static void showFor(QWidget *frame, const QString &inFormat);

    QLineEdit *txtRGBH() const { return txtRGBH_; }
    QLineEdit *txtRGBV() const { return txtRGBV_; }

private:
    void refresh();

    RgbInput &rgb_;
    QLineEdit *txtRGBH_ = nullptr;
    QLineEdit *txtRGBV_ = nullptr;
    ButtonArray *rates_ = nullptr;
};

} // namespace jvane
