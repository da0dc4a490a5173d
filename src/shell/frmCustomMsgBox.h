#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

namespace jvane {

class Clock;
class ClockTimer;
class CommPort;
class Dialogs;
class FirmwareHost;

// The download box: address, elapsed time and percentage while the records go out, then the
// choice between storing the new firmware ("Save", sends "Y") and discarding it ("Cancel",
// sends "No"). "Cancel Upgrade" aborts a transfer with the abort text. Closing the box enables
// the main window again and pushes the settings to the converter.
class frmCustomMsgBox : public QWidget {
    Q_OBJECT
public:
    // Written to stop the converter's loader in the middle of a transfer.
    static constexpr const char *AbortText = "U561678181040473mhjaqv89";

    // The box is a window of its own, kept above `owner` (the main window) but not its child:
    // it must stay usable while the main window refuses input.
    frmCustomMsgBox(CommPort &port, Clock &clock, Dialogs &dialogs, FirmwareHost &host,
                    QWidget *owner = nullptr);

    // Loads the box for a new transfer (labels, buttons, clock at 00:00) and shows it.
    void showForTransfer();
    void startClock();
    void stopClock();

    // One record written: its address field and the share of the file sent so far.
    void showRecord(const QByteArray &line, double percent);

    // The whole file has been written: offer "Save" and "Cancel".
    void Complete_Flash();

    // The transfer failed: close the box through the abort path.
    void abortFailedTransfer();

    bool DownloadAborted() const { return downloadAborted_; }
    void setDownloadAborted(bool aborted) { downloadAborted_ = aborted; }

    // 0 "Cancel Upgrade", 1 "Save", 2 "Cancel".
    void cmdCancel_Click(int index);

    // Shown and not yet unloaded.
    bool isOpen() const { return phase_ != Phase::Closed; }

Q_SIGNALS:
    // The box has been unloaded (main window enabled, settings pushed).
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Phase { Closed, Transferring, Completed, Finishing };

    void Form_Load();
    void ResetClock();
    void Timer1_Timer();
    void Form_Unload();
    bool writeAnswer(const QString &text);
    void closeRequested();
    void showError(const QString &text);

    CommPort &port_;
    Clock &clock_;
    Dialogs &dialogs_;
    FirmwareHost &host_;
    QPointer<QWidget> owner_;

    QLabel *lbl1;
    QLabel *lbl2;
    QLabel *lbl3;
    QLabel *lbl4;
    QLabel *lbl5;
    QLabel *lbl6;
    QProgressBar *vsFlood;
    std::array<QPushButton *, 3> cmdCancel{};
    ClockTimer *Timer1;

    int ElapsedMinutes = 0;
    int ElapsedSeconds = 0;
    bool downloadAborted_ = false;
    Phase phase_ = Phase::Closed;
};

} // namespace jvane
