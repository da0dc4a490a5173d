/*
 * Drives the firmware download box through four phases so that each transfer ends with exactly one
 * answer written to the port. Form_Load resets the box and enters Transferring. showRecord updates
 * the address, bar and percentage for each record, and Complete_Flash swaps in Save and Cancel and
 * enters Completed. An accepted button click, or abortFailedTransfer, enters Finishing, writes its
 * answer, waits on the clock and calls Form_Unload. Form_Unload gives the main window back, pushes
 * the settings and emits unloaded. A window close is never taken directly: closeEvent routes it
 * through the same button paths, so the phase check decides what is written.
 */
#include "shell/frmCustomMsgBox.h"

#include "common/WindowBusy.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/Numbers.h"
#include "link/CommPort.h"
#include "shell/FirmwareHost.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace jvane {

namespace {

// The object name is set so each label can be found by name. Form_Load sets the texts and
// visibility later.
QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Builds the widgets and the clock only once. Each transfer reuses them after Form_Load has reset
// their contents.
frmCustomMsgBox::frmCustomMsgBox(CommPort &port, Clock &clock, Dialogs &dialogs, FirmwareHost &host,
                                 QWidget *owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      port_(port), clock_(clock), dialogs_(dialogs), host_(host), owner_(owner)
{
    setObjectName(QStringLiteral("frmCustomMsgBox"));
    lbl1 = label(this, "lbl1");
    lbl2 = label(this, "lbl2");
    lbl3 = label(this, "lbl3");
    lbl4 = label(this, "lbl4");
    lbl5 = label(this, "lbl5");
    lbl6 = label(this, "lbl6");
    lbl1->setMinimumWidth(260);
    lbl3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vsFlood = new QProgressBar(this);
    vsFlood->setObjectName(QStringLiteral("vsFlood"));
    // The bar's range matches the clamp in showRecord, so any percentage maps onto 0..100.
    vsFlood->setRange(0, 100);
    vsFlood->setTextVisible(false);

    // A caption's position is the index that cmdCancel_Click receives: 0 aborts, 1 saves, 2
    // discards.
    const char *captions[] = {"Cancel Upgrade", "Save", "Cancel"};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdCancel[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdCancel[i]->setObjectName(QStringLiteral("cmdCancel_%1").arg(i));
        buttons->addWidget(cmdCancel[i]);
        connect(cmdCancel[i], &QPushButton::clicked, this, [this, i] {
            // The index is captured by value for each button. An AppError raised by the click
            // becomes a warning box instead of leaving the Qt slot.
            guarded([&] { cmdCancel_Click(i); }, [this](const AppError &e) { showError(e.description()); });
        });
    }
    buttons->addStretch();

    auto *figures = new QGridLayout;
    figures->addWidget(lbl4, 0, 0);
    figures->addWidget(lbl3, 0, 1);
    figures->addWidget(lbl6, 1, 0);
    figures->addWidget(lbl5, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(lbl2);
    layout->addLayout(figures);
    layout->addWidget(vsFlood);
    layout->addLayout(buttons);
    // The window always takes its layout's size hint. Hiding the clock and percentage rows in
    // Complete_Flash therefore shrinks it, and Form_Load's showing them grows it again.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = clock_.createTimer(this);
    Timer1->setInterval(1000);
    // The timer only ticks once startClock has started it. It counts whole seconds, 1000 ms apart.
    connect(Timer1, &ClockTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmCustomMsgBox::Form_Load()
{
    host_.windowBusy().setPointer(true);
    // Stops a clock left running by an earlier transfer. The clock starts again only through
    // startClock.
    Timer1->stop();
    downloadAborted_ = false;
    cmdCancel[0]->show();
    cmdCancel[1]->hide();
    cmdCancel[2]->hide();
    lbl1->clear();
    lbl2->clear();
    lbl3->clear();
    lbl5->clear();
    lbl4->setText(QStringLiteral("Elapsed Time"));
    lbl6->setText(QStringLiteral("% Completed"));
    // lbl2 carries only the prompt after completion and the saving notice, so it stays hidden
    // during a transfer.
    lbl2->hide();
    for (QLabel *l : {lbl1, lbl3, lbl4, lbl5, lbl6})
        l->show();
    vsFlood->setValue(0);
    vsFlood->show();
    ResetClock();
    setWindowTitle(host_.exeBaseName() + QStringLiteral(" Firmware Downloader!"));
    setEnabled(true);
    // The phase is set last, once the box is fully reset, so that Cancel Upgrade is accepted from
    // here on.
    phase_ = Phase::Transferring;
    host_.windowBusy().setPointer(false);
}

void frmCustomMsgBox::showForTransfer()
{
    Form_Load();
    // The box is kept above the main window only when that window has a native handle. create()
    // makes the box's own handle first, so windowHandle() is not null on the next line.
    if (owner_ && owner_->window()->windowHandle()) {
        create();
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    }
    show();
}

void frmCustomMsgBox::startClock()
{
    Timer1->start();
}

void frmCustomMsgBox::stopClock()
{
    Timer1->stop();
}

void frmCustomMsgBox::ResetClock()
{
    ElapsedMinutes = 0;
    ElapsedSeconds = 0;
    lbl3->setText(QStringLiteral("00:00"));
}

void frmCustomMsgBox::Timer1_Timer()
{
    // The seconds roll over after 59: 00:59 becomes 01:00 on the next tick. Minutes keep counting
    // past 99, and %02d is only a minimum width, so 100 minutes shows as 100:00.
    if (ElapsedSeconds == 59) {
        ElapsedSeconds = 0;
        ++ElapsedMinutes;
    } else {
        ++ElapsedSeconds;
    }
    lbl3->setText(QString::asprintf("%02d:%02d", ElapsedMinutes, ElapsedSeconds));
}

void frmCustomMsgBox::showRecord(const QByteArray &line, double percent)
{
    // Characters 5 to 12: the record's address field and what follows it.
    lbl1->setText(QStringLiteral("Address: ") + QString::fromLatin1(line.mid(4, 8)));
    // One rounded figure feeds both displays. The bar is clamped, so 103 shows a full bar, while
    // the label shows the unclamped whole number.
    const double shown = roundHalfEven(percent);
    vsFlood->setValue(int(std::clamp(shown, 0.0, 100.0)));
    lbl5->setText(wholeText(qint64(shown)));
}

void frmCustomMsgBox::Complete_Flash()
{
    // Save and Cancel replace Cancel Upgrade, and the clock and percentage rows are hidden. From
    // the Completed phase on, only indexes 1 and 2 pass cmdCancel_Click's check.
    lbl1->setText(QStringLiteral("File transfer completed!"));
    lbl2->setText(QStringLiteral("Press Save button to complete download"));
    lbl2->show();
    for (QLabel *l : {lbl3, lbl4, lbl5, lbl6})
        l->hide();
    cmdCancel[0]->hide();
    cmdCancel[1]->show();
    cmdCancel[2]->show();
    phase_ = Phase::Completed;
}

void frmCustomMsgBox::cmdCancel_Click(int index)
{
    // Each button belongs to one phase; a click that arrives late (the box already busy
    // closing) must not write a second answer into the stream.
    const bool fits = (index == 0 && phase_ == Phase::Transferring)
                   || ((index == 1 || index == 2) && phase_ == Phase::Completed);
    if (!fits)
        return;
    // Finishing is set before any write or wait. A click arriving during the waits fails the check
    // above, and a close attempt is ignored by closeEvent without queuing a request.
    phase_ = Phase::Finishing;
    // Disabling the box greys out all three buttons for the seconds the waits below take.
    setEnabled(false);
    host_.windowBusy().setPointer(true);
    switch (index) {
    case 0:
        Timer1->stop();
        // The flag is set before the write, so DownloadAborted reports the abort even when the
        // write fails.
        downloadAborted_ = true;
        if (writeAnswer(QLatin1String(AbortText)))
            Delay(clock_, 10.0);
        break;
    case 1:
        // Save waits a second before sending "Y". Only when "Y" was written does it show the
        // saving notice and wait 15 seconds, the longest of the three paths.
        Delay(clock_, 1.0);
        if (writeAnswer(QStringLiteral("Y"))) {
            lbl2->setText(QStringLiteral("Please wait while saving!"));
            Delay(clock_, 15.0);
        }
        break;
    case 2:
        if (writeAnswer(QStringLiteral("No")))
            Delay(clock_, 10.0);
        break;
    }
    // Every accepted click unloads the box, whether or not its answer could be written.
    Form_Unload();
}

void frmCustomMsgBox::abortFailedTransfer()
{
    // Only a running transfer is aborted. After completion, or once closing has begun, the call
    // does nothing.
    if (phase_ != Phase::Transferring)
        return;
    phase_ = Phase::Finishing;
    setEnabled(false);
    host_.windowBusy().setPointer(true);
    Timer1->stop();
    downloadAborted_ = true;
    // A line that broke has been reported already; only a port still open can take the text.
    if (port_.portOpen() && writeAnswer(QLatin1String(AbortText)))
        Delay(clock_, 10.0);
    Form_Unload();
}

// Returns true once setOutput returns. Only an AppError is caught, shown and turned into false.
bool frmCustomMsgBox::writeAnswer(const QString &text)
{
    // A write that fails reached nothing: report it and close without the converter's wait.
    try {
        port_.setOutput(text);
        return true;
    } catch (const AppError &e) {
        showError(e.description());
        return false;
    }
}

void frmCustomMsgBox::Form_Unload()
{
    // The main window is unlocked, the link released and the status timer enabled before the box
    // hides. Closed is set before the settings push, so isOpen is already false while pushing.
    host_.windowBusy().setPointer(true);
    host_.windowBusy().lockDirectly(false);
    host_.holdLink(false);
    host_.enableStatusTimer();
    hide();
    Timer1->stop();
    phase_ = Phase::Closed;
    // Re-enabled so that the next showForTransfer starts with usable buttons.
    setEnabled(true);
    // A failing push is shown, but the pointer is still reset and unloaded still emitted.
    guarded([&] { host_.pushSettings(); }, [this](const AppError &e) { showError(e.description()); });
    host_.windowBusy().setPointer(false);
    Q_EMIT unloaded();
}

void frmCustomMsgBox::closeEvent(QCloseEvent *event)
{
    // Only a box already unloaded accepts the close; every other phase keeps the box open.
    if (phase_ == Phase::Closed) {
        event->accept();
        return;
    }
    // The box closes itself once the converter has been told what happens to the records.
    event->ignore();
    if (phase_ == Phase::Transferring || phase_ == Phase::Completed)
        QMetaObject::invokeMethod(this, &frmCustomMsgBox::closeRequested, Qt::QueuedConnection);
}

void frmCustomMsgBox::closeRequested()
{
    // Closing during a transfer aborts it; closing after it discards the new firmware.
    guarded(
        [&] {
            // The phase is checked again because it may have changed between queuing and running,
            // e.g. Complete_Flash ran in between.
            if (phase_ == Phase::Transferring)
                cmdCancel_Click(0);
            else if (phase_ == Phase::Completed)
                cmdCancel_Click(2);
        },
        [this](const AppError &e) { showError(e.description()); });
}

void frmCustomMsgBox::showError(const QString &text)
{
    // The warning has an empty title and only an OK button.
    dialogs_.message(text, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

} // namespace jvane
