#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QEvent;
class QWidget;
class QWindow;

namespace jvane {

// Keeps the operator's mouse and keys away from one window's controls while an operation is busy
// with them, without changing how any control looks: disabling the window instead would grey
// every control for a moment, close an open list and take the keyboard focus away for good.
// Boxes and other windows take input as usual, so a box raised meanwhile is answered normally.
//
// Input is refused where the platform hands it to the window, before Qt gives the focus to a
// clicked control, so refused input never moves the focus; shortcuts and input sent straight to
// a control are refused at the control. Nothing refused is kept for later.
//
// Input made while the program merely waits (the status check, the terminal's send, a handler
// waiting for the converter) never reaches the lock: it stays in the platform's queue until the
// wait is over (see Clock::setInputWaits) and is then handled by Qt as if it had just come. Where
// what the operator did was meant for a window that the wait's end changes (the status check
// ends in a box, a page switch, a push or a reset), refuseWaitingInput() lets it meet the
// refusal first.
//
// A mouse release always reaches the control that took the press, whatever lock began in
// between; under the lock a button is let go without clicking. A press that was refused takes
// its release with it: an open list would take a lone release for a choice. When the window is
// free again, the control that had the keyboard focus when the lock began has it again, unless
// the program put the focus somewhere else meanwhile.
class InputLock : public QObject {
    Q_OBJECT
public:
    explicit InputLock(QWidget *window, QObject *parent = nullptr);
    ~InputLock() override;

    // An operation refuses the operator's input.
    void setLocked(bool locked);
    // Whether input made now waits for the end of the program's wait instead of meeting the
    // lock. It waits unless an operation refuses it; inside the handling of the operator's own
    // input it always waits: the rest of what the operator did before the handler's operation
    // began (a second click kept back by the status check) is handled after that handler, as it
    // would have been without the check.
    bool inputWaits() const { return !refusing_ || inFlight_ > 0; }
    // The status check runs: input waits for its end, or is refused when an operation begins
    // inside it.
    void setHeld(bool held);
    // Refuses the input the platform is keeping for after the status check.
    void dropHeld();
    // The window does not take input just now (refused or waiting).
    bool isLocked() const { return refusing_ || holding_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lockChanged(bool wasLocked);
    void refuseWaitingInput();
    bool belongsToWindow(const QWidget *widget) const;
    bool isOurWindow(const QWindow *window) const;
    // Whether the event is kept from its receiver.
    bool refused(QEvent *event, Qt::MouseButtons &pressed);
    // Hands a press or a key to the window, counted while its handler runs; a release of a press
    // that comes meanwhile reaches the control after that handler has returned.
    void deliverAtWindow(QWindow *window, QEvent *event);

    void noteFocusIn(QWidget *widget, int reason);
    void giveFocusBack();
    bool canTakeFocus(const QWidget *widget) const;

    QWidget *window_;
    bool refusing_ = false;
    bool holding_ = false;
    // Buttons whose press got through and whose release has not, where the platform hands
    // input to the window and where controls take it.
    Qt::MouseButtons pressedAtWindow_;
    Qt::MouseButtons pressedAtControl_;
    // Presses and keys whose handling has not returned, the buttons pressed among them, and a
    // release that came meanwhile.
    int inFlight_ = 0;
    Qt::MouseButtons pressInFlight_;
    std::unique_ptr<QEvent> releaseAfterPress_;
    // The press this lock is handing on itself, let through when it comes by again.
    QEvent *passing_ = nullptr;
    QPointer<QWidget> focus_;
    // Qt moved the focus on by itself (the control that had it was hidden or disabled).
    bool focusMovedOn_ = false;
};

} // namespace jvane
