#pragma once

#include "ui/Page.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace jvane {

struct PanelState;
class Clock;
class CommPort;
class ErrorReporter;
class StatusTimer;
class WindowBusy;

// The Terminal page: one command typed by the operator goes to the port as it stands (lower
// case, CR LF), straight past the command link and its control-mode gate, and the raw reply of
// the next 0.2 s is shown without its line end.
class TerminalPage : public QWidget, public Page {
    Q_OBJECT
public:
    // `window`: the main window's lock, taken for each exchange (like the status check, the
    // send never ends another operation's hold on the window).
    // `statusTimer`: the status poll's timer, paused for the length of each exchange.
    TerminalPage(PanelState &state, Clock &clock, CommPort &port, StatusTimer &statusTimer, ErrorReporter &errors,
                 WindowBusy &window, QWidget *parent = nullptr);

    QLineEdit *txt1() const { return txt1_; }
    QLineEdit *txt2() const { return txt2_; }
    QLineEdit *txt3() const { return txt3_; }
    QPushButton *cmdSend() const { return cmdSend_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    const QString &TerminalReply() const { return terminalReply_; }

    void cmdSend_Click();
    // Enter (13) moves to Send and sends; other keys pass through.
    void txt1_KeyDown(int keyCode, int shift = 0);

    // The page is shown: empty boxes, the focus in the command box.
    void clearForShow();

    // Shown by its page button: the keyboard comes up and the boxes are emptied; a running
    // press-and-hold repeat is left alone.
    QWidget *widget() override { return this; }
    Rules rules() const override { return Rules{true, true, false}; }
    void shown() override { clearForShow(); }
    void paint(const ColorValues &colors) override;

private:
    void send();

    PanelState &state_;
    Clock &clock_;
    CommPort &port_;
    StatusTimer &statusTimer_;
    ErrorReporter &errors_;
    WindowBusy &window_;
    QLineEdit *txt1_;
    QLineEdit *txt2_;
    QLineEdit *txt3_;
    QPushButton *cmdSend_;
    QPushButton *cmdCancel_;
    QString terminalReply_;
};

} // namespace jvane
