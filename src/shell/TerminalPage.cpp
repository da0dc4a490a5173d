/*
 * Builds the Terminal page's grid of three line boxes and two buttons and runs one raw exchange
 * per send. Clicking Send and pressing Enter both go through guarded handlers, which pass any
 * AppError to ErrorReporter. A send pauses the status poll, writes the command, waits 0.2 s,
 * reads, and then shows the command and the reply.
 */
#include "shell/TerminalPage.h"

#include "common/WindowBusy.h"
#include "common/Clock.h"
#include "common/ErrorReporter.h"
#include "common/Guarded.h"
#include "common/PanelState.h"
#include "link/CommPort.h"
#include "link/StatusPollPause.h"
#include "link/StatusTimer.h"
#include "ui/PageKit.h"
#include "ui/WidgetColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jvane {

namespace {

// Every box gets the same minimum width; only the command box is editable.
QLineEdit *box(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    e->setMinimumWidth(420);
    return e;
}

} // namespace

TerminalPage::TerminalPage(PanelState &state, Clock &clock, CommPort &port, StatusTimer &statusTimer,
                           ErrorReporter &errors, WindowBusy &window, QWidget *parent)
    : QWidget(parent),
      state_(state),
      clock_(clock),
      port_(port),
      statusTimer_(statusTimer),
      errors_(errors),
      window_(window)
{
    txt1_ = box(this, "txt1", false);
    txt2_ = box(this, "txt2", true);
    txt3_ = box(this, "txt3", true);
    // The command box takes at most 255 characters.
    txt1_->setMaxLength(255);
    cmdSend_ = pagekit::button(this, QStringLiteral("cmdSend"), QStringLiteral("&Send"));
    cmdCancel_ = pagekit::button(this, QStringLiteral("cmdCancel_1"), QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(pagekit::label(this, QStringLiteral("lblSend"), QStringLiteral("Send:")), 0, 0);
    grid->addWidget(txt1_, 0, 1);
    grid->addWidget(cmdSend_, 0, 2);
    grid->addWidget(pagekit::label(this, QStringLiteral("lblSent"), QStringLiteral("Sent:")), 1, 0);
    grid->addWidget(txt2_, 1, 1);
    grid->addWidget(pagekit::label(this, QStringLiteral("lblReceived"), QStringLiteral("Received:")), 2, 0);
    grid->addWidget(txt3_, 2, 1);
    grid->addWidget(cmdCancel_, 2, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);  // the keyboard stands below

    connect(cmdSend_, &QPushButton::clicked, this, &TerminalPage::cmdSend_Click);
    // Return in the command box is handled as key code 13, the Enter path of txt1_KeyDown.
    connect(txt1_, &QLineEdit::returnPressed, this, [this] { txt1_KeyDown(13); });
}

void TerminalPage::clearForShow()
{
    txt1_->clear();
    txt2_->clear();
    txt3_->clear();
    txt1_->setFocus();
}

void TerminalPage::send()
{
    // The busy pointer only: what the operator types or clicks during the wait is handled after
    // it, into the emptied box, so the next command can be typed at once.
    WindowBusy::PointerScope busy(window_);
    if (!txt1_->text().isEmpty()) {
        // Whatever this read returns is dropped; only the read after the wait builds the reply.
        port_.input();
        terminalReply_.clear();
        // The command is lower-cased in the box itself, so the port and the Sent box both get the
        // lower-case text.
        txt1_->setText(txt1_->text().toLower());
        txt2_->clear();
        txt3_->clear();
        // Send stays disabled during the exchange; Enter pressed meanwhile runs into the check in
        // txt1_KeyDown.
        cmdSend_->setEnabled(false);
        {
            // The status poll stays paused until this block ends: through the write, the wait and
            // the read, but not the display.
            StatusPollPause pause(state_, statusTimer_);
            port_.setInputLen(0);
            // CR LF is added here; the operator does not type it.
            port_.setOutput(txt1_->text() + QStringLiteral("\r\n"));
            Delay(clock_, 0.2);
            // A line that broke during the wait has closed the port and said so in its own box;
            // there is nothing left to read.
            if (port_.portOpen())
                terminalReply_ += port_.input();
        }
        txt2_->setText(txt1_->text());
        // The last two characters, the line end, are cut off: "ok\r\n" shows "ok", and a reply of
        // three characters or fewer leaves Received empty.
        if (terminalReply_.size() > 3)
            txt3_->setText(terminalReply_.left(terminalReply_.size() - 2));
        cmdSend_->setEnabled(true);
    }
    // Runs whether or not anything was sent, so an empty Enter still leaves the focus in a cleared
    // box.
    txt1_->clear();
    txt1_->setFocus();
}

void TerminalPage::cmdSend_Click()
{
    guarded([this] { send(); },
            [this](const AppError &e) {
                errors_.HandleError(e);
                // A send that throws never reaches its own re-enable, so Send is turned back on
                // here.
                cmdSend_->setEnabled(true);
            });
}

void TerminalPage::txt1_KeyDown(int keyCode, int shift)
{
    Q_UNUSED(shift);
    guarded(
        [&] {
            window_.setPointer(true);
            if (keyCode == 13) {
                if (!cmdSend_->isEnabled())
                    throw AppError::invalidArgument(QStringLiteral("txt1_KeyDown"));
                cmdSend_->setFocus();
                cmdSend_Click();
            }
            window_.setPointer(false);
        },
        [this](const AppError &e) {
            errors_.HandleError(e);
            // The pointer is reset on the error path too, since the throw skips the reset in the
            // main path.
            window_.setPointer(false);
        });
}

void TerminalPage::paint(const ColorValues &colors)
{
    // Only the Send button follows the button colour.
    setBackColor(cmdSend_, colors.ButtonColor);
}

} // namespace jvane
