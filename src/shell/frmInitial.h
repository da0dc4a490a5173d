#pragma once

#include <QWidget>

class QLabel;

namespace jvane {

class Clock;
class ClockTimer;

// The splash window: maker, product, version and the model's picture, with a blinking wait
// message while the main window loads.
class frmInitial : public QWidget {
    Q_OBJECT
public:
    explicit frmInitial(Clock &clock, QWidget *parent = nullptr);

    // Gives the window a fixed single border (the windowed switch); frameless otherwise.
    void setBordered(bool bordered);

    QLabel *lblWaitMsg() const { return lblWaitMsg_; }
    QLabel *label(int index) const;  // Label(0) maker, (1) notice, (2) product, (3) version
    QLabel *Image1() const { return image1_; }
    ClockTimer *Timer1() const { return timer1_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1_Timer();
    void centre();

    QLabel *lblWaitMsg_;
    QLabel *labels_[4];
    QLabel *image1_;
    ClockTimer *timer1_;
};

} // namespace jvane
