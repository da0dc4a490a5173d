#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace jvane {

class Clock;
class ClockTimer;
class SharedConnection;

// The splash window: maker, product, version and the model's picture, with a blinking wait
// message while the main window loads.
class frmInitial : public QWidget {
    Q_OBJECT
public:
    explicit frmInitial(Clock &clock, QWidget *parent = nullptr);

    // Gives the window a fixed single border (the windowed switch); frameless otherwise.
    void setBordered(bool bordered);

    static inline const QString LoadingText = QStringLiteral(" Please wait while loading.....");

    QLabel *lblWaitMsg() const { return lblWaitMsg_; }
    // The wait message says (true) that the panel waits, at most `seconds`, for the database
    // another program holds, or (false) that it loads again. The splash is drawn at once,
    // before the first step of the wait.
    void showDatabaseWait(bool waiting, int seconds);
    QLabel *label(int index) const;  // Label(0) maker, (1) notice, (2) product, (3) version
    QLabel *Image1() const { return image1_; }
    ClockTimer *Timer1() const { return timer1_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1_Timer();
    void centre();
    void fitText();

    QLabel *lblWaitMsg_;
    QLabel *labels_[4];
    QLabel *image1_;
    ClockTimer *timer1_;
    bool bordered_ = false;
};

// While it lives, a wait of `connection` for the database another program holds is said on
// the splash as well as shown as the connection showed it before.
class SplashDatabaseWait {
public:
    SplashDatabaseWait(frmInitial &splash, SharedConnection &connection);
    ~SplashDatabaseWait();
    SplashDatabaseWait(const SplashDatabaseWait &) = delete;
    SplashDatabaseWait &operator=(const SplashDatabaseWait &) = delete;

private:
    SharedConnection &connection_;
    std::function<void(bool)> before_;
};

} // namespace jvane
