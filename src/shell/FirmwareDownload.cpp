#include "shell/FirmwareDownload.h"

#include "common/WindowBusy.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "link/CommPort.h"
#include "shell/FirmwareHost.h"
#include "shell/SRecord.h"
#include "shell/frmCustomMsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace jvane {

namespace {

// The main window refuses input from the click until the box closes; every way out before
// the box is shown enables it again.
class WindowDisabled {
public:
    explicit WindowDisabled(FirmwareHost &host) : host_(host) { host_.windowBusy().lockDirectly(true); }
    ~WindowDisabled()
    {
        if (!handedOver_)
            host_.windowBusy().lockDirectly(false);
    }
    WindowDisabled(const WindowDisabled &) = delete;
    WindowDisabled &operator=(const WindowDisabled &) = delete;
    void handOver() { handedOver_ = true; }

private:
    FirmwareHost &host_;
    bool handedOver_ = false;
};

} // namespace

FirmwareDownload::FirmwareDownload(CommPort &port, Clock &clock, Dialogs &dialogs, FirmwareHost &host,
                                   QWidget *window, QObject *parent)
    : QObject(parent), port_(port), clock_(clock), dialogs_(dialogs), host_(host),
      box_(std::make_unique<frmCustomMsgBox>(port, clock, dialogs, host, window))
{
}

FirmwareDownload::~FirmwareDownload() = default;

bool FirmwareDownload::isActive() const
{
    return running_ || box_->isOpen();
}

void FirmwareDownload::cmdFlashUpgrade_Click()
{
    // One download at a time: a second click that gets through while the first one still
    // writes (the box's close re-enables the window) must not mix two files on the line.
    if (isActive())
        return;
    running_ = true;
    guarded([&] { run(); }, [this](const AppError &e) { showError(e.description()); });
    running_ = false;
}

void FirmwareDownload::run()
{
    WindowDisabled window(host_);
    box_->setDownloadAborted(false);
    if (host_.statusPollingOn())
        host_.toggleStatusPolling();

    const std::optional<QString> path = chooseFile();
    if (!path)
        return;
    const std::optional<FirmwareImage> image = readChecked(*path);
    if (!image)
        return;
    if (!announce())
        return;

    window.handOver();
    host_.holdLink(true);
    transfer(*image);
}

std::optional<QString> FirmwareDownload::chooseFile()
{
    Dialogs::FileRequest request;
    request.title = host_.exeBaseName() + QStringLiteral(" Flash Upgrade File");
    request.filter = QStringLiteral("Binary Files (*.s19);;All Files (*)");
    request.mustExist = true;
    for (;;) {
        QString path;
        try {
            path = dialogs_.openFile(request);
        } catch (const AppError &e) {
            if (e.number() != errc::Cancelled)
                showError(e.description());
            return std::nullopt;
        }
        if (QFileInfo(path).isFile())
            return path;
        dialogs_.message(QDir::toNativeSeparators(path) + QStringLiteral(" not found!"), QString(),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

std::optional<FirmwareImage> FirmwareDownload::readChecked(const QString &path)
{
    FirmwareImage image;
    try {
        image = readFirmwareFile(path);
    } catch (const AppError &e) {
        showError(e.description());
        return std::nullopt;
    }
    if (const std::optional<SRecordFault> fault = checkFirmwareLines(image.lines)) {
        const QString where = fault->line > 0 ? QStringLiteral("Line %1: ").arg(fault->line) : QString();
        showError(QStringLiteral("%1 is not a valid S-record firmware file.\r\n%2%3.\r\n"
                                 "Nothing has been sent to the converter.")
                      .arg(QDir::toNativeSeparators(path), where, fault->reason));
        return std::nullopt;
    }
    return image;
}

bool FirmwareDownload::announce()
{
    // Records sent to a converter that did not switch to its loader would be read as commands.
    const std::optional<QString> reply = host_.sendUpdate();
    if (reply && reply->startsWith(QLatin1String("200")))
        return true;
    QString text = QStringLiteral("The converter did not accept the firmware download.\r\n");
    if (reply)
        text += QStringLiteral("Message: ") + reply->trimmed();
    else
        text += QStringLiteral("No reply came.");
    text += QStringLiteral("\r\nNothing has been sent to the converter.");
    showError(text);
    return false;
}

void FirmwareDownload::transfer(const FirmwareImage &image)
{
    box_->showForTransfer();
    box_->startClock();
    qint64 sent = 0;
    for (const QByteArray &line : image.lines) {
        if (box_->DownloadAborted())
            break;
        try {
            port_.setOutput(QString::fromLatin1(line));
            // The file's own line end counts although it is not sent.
            sent += line.size() + 2;
            box_->showRecord(line, 100.0 * double(sent) / double(image.fileLength));
            yieldToLine();
        } catch (const AppError &e) {
            showError(e.description());
            box_->abortFailedTransfer();
            return;
        }
    }
    if (box_->DownloadAborted())
        return; // "Cancel Upgrade" (or the window's close) has closed the box.
    if (!port_.portOpen()) {
        // The line broke while the last records still waited in the output: they are lost.
        showError(QStringLiteral("The line to the converter closed before the whole file had been sent."));
        box_->abortFailedTransfer();
        return;
    }
    box_->Complete_Flash();
    box_->stopClock();
    box_->setDownloadAborted(true);
}

void FirmwareDownload::yieldToLine()
{
    clock_.serveEvents();
    // Short slices: a real line wakes the wait as soon as bytes go out; a virtual clock moves
    // on by the slice only, so the queue drains as it would on the line.
    const auto drained = [this] { return box_->DownloadAborted() || port_.outBufferCount() <= MaxQueued; };
    while (!drained())
        clock_.waitUntil(0.005, drained);
}

void FirmwareDownload::showError(const QString &text)
{
    dialogs_.message(text, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

} // namespace jvane
