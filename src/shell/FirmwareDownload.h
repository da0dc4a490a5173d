#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace jvane {

class Clock;
class CommPort;
class Dialogs;
class FirmwareHost;
class frmCustomMsgBox;
struct FirmwareImage;

// The Flash Upgrade handler: choose an S-record file, check it whole, announce the download
// with "update!", then write the records to the port back to back while the download box
// shows the progress. The box takes over from there (Save, Cancel, Cancel Upgrade).
class FirmwareDownload : public QObject {
    Q_OBJECT
public:
    // Characters that may wait in the port's output before the next record is written: enough
    // to keep the line busy, little enough that an abort is not stuck behind a long queue.
    static constexpr int MaxQueued = 255;

    // `window`: the main window, which the download box stays above.
    FirmwareDownload(CommPort &port, Clock &clock, Dialogs &dialogs, FirmwareHost &host,
                     QWidget *window = nullptr, QObject *parent = nullptr);
    ~FirmwareDownload() override;

    // The Click handler of cmdFlashUpgrade. Never raises: every failure ends in a box.
    void cmdFlashUpgrade_Click();

    frmCustomMsgBox &box() const { return *box_; }
    // From the click until the box has closed.
    bool isActive() const;

private:
    void run();
    std::optional<QString> chooseFile();
    std::optional<FirmwareImage> readChecked(const QString &path);
    bool announce();
    void transfer(const FirmwareImage &image);
    void yieldToLine();
    void showError(const QString &text);

    CommPort &port_;
    Clock &clock_;
    Dialogs &dialogs_;
    FirmwareHost &host_;
    std::unique_ptr<frmCustomMsgBox> box_;
    bool running_ = false;
};

} // namespace jvane
