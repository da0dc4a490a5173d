#pragma once

#include <QElapsedTimer>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class QAbstractButton;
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
// ends in a box, a push or a reset), refuseWaitingInput() lets it meet the refusal first, all of
// it: the pass drains the kept input as the work gate's turn does (Clock::serveWaitingInput). That
// pass is the program's work like any wait (nothing else begins inside it), and only the pass
// itself says what it refuses: a hold that ends inside it never lets kept input through.
//
// One rule covers whatever the operator's action rides on: every event of the operator's that
// the window takes (a press, a release, a key going down or up, the wheel, a move) and every
// shortcut is handled with the input that follows it kept back, so what a handler begun that way
// waits for comes first and the rest acts after it, in the order made. A handler that shows
// another page has changed what the kept input in the page area was meant for: there it meets
// the refusal once the handler returns, while the page buttons and the status bar, which stand
// the same on every page, take what was aimed at them. A long operation refuses outright, even
// inside such a handler.
//
// A shortcut that belongs to a button clicks it at once, inside the handling of its key, and
// only while the button is enabled. The key's auto-repeats made while that click's handler ran
// (it waited for the converter) are dropped: a held key never piles up actions behind a slow
// converter.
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

    // The part of the window that changes with the page shown.
    void setPageArea(QWidget *area) { pageArea_ = area; }
    // An operation refuses the operator's input.
    void setLocked(bool locked);
    // The lock refuses even what the operator does while the handling of the operator's own
    // input runs (a long operation: nothing is done after it). As it ends, what the operator did
    // meanwhile and is still waiting meets the refusal.
    void setRefusingOutright(bool outright);
    // The page shown changed: input kept behind the running handler meets the refusal once
    // that handler has returned.
    void pageChanged();
    // Whether input made now waits for the end of the program's wait instead of meeting the
    // lock. It waits unless an operation refuses it; inside the handling of the operator's own
    // input it waits unless the refusal is outright: what the operator did after the action
    // whose handler waits (a second click, a click behind a shortcut) is handled after that
    // handler, as it would have been on a converter that answers at once.
    bool inputWaits() const { return !refusing_ || (inFlight_ > 0 && !outright_); }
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
    // What a pass over the kept input refuses: all of it, or what lands in the page area.
    enum class Refusal { None, PageArea, Everything };

    void lockChanged(bool wasLocked);
    void refuseWaitingInput(Refusal refusal);
    bool landsInPageArea(const QObject *receiver, const QEvent *event) const;
    bool belongsToWindow(const QWidget *widget) const;
    bool isOurWindow(const QWindow *window) const;
    // Whether the event is kept from its receiver.
    bool refused(QObject *receiver, QEvent *event, Qt::MouseButtons &pressed);
    // Hands the operator's input to the window, counted while its handler runs; a release of a
    // press that comes meanwhile reaches the control after that handler has returned.
    void deliverAtWindow(QWindow *window, QEvent *event);
    // Hands a shortcut to its control, counted while it runs; a button's is clicked at once.
    void deliverShortcut(QWidget *control, QEvent *event);
    void clickForShortcut(QAbstractButton *button, const QKeySequence &key);
    // Called as the handling of the operator's input returns.
    void handlerReturned();
    // Notes the platform's time of the operator's input (the server's clock, in milliseconds)
    // and, where the window takes it, which keys are down.
    void noteInputTime(const QEvent *event, bool atWindow);
    quint32 platformNow() const;

    void noteFocusIn(QWidget *widget, int reason);
    void giveFocusBack();
    bool canTakeFocus(const QWidget *widget) const;

    QWidget *window_;
    QPointer<QWidget> pageArea_;
    bool refusing_ = false;
    // Written only by the pass over the kept input.
    Refusal refusingWaiting_ = Refusal::None;
    bool outright_ = false;
    bool holding_ = false;
    // Buttons whose press got through and whose release has not, where the platform hands
    // input to the window and where controls take it.
    Qt::MouseButtons pressedAtWindow_;
    Qt::MouseButtons pressedAtControl_;
    // The operator's input whose handling has not returned, the buttons pressed among it, and a
    // release that came meanwhile.
    int inFlight_ = 0;
    Qt::MouseButtons pressInFlight_;
    std::unique_ptr<QEvent> releaseAfterPress_;
    // A handler in flight showed another page.
    bool pageChanged_ = false;
    // The last key that reached the window (and whether it repeats one held down), the keys
    // down, the last let go and when, and the shortcut whose click ran last with the platform's
    // time its handler returned: its repeats made before then are dropped.
    bool keyRepeated_ = false;
    QSet<int> keysDown_;
    int releasedKey_ = 0;
    quint32 releasedAt_ = 0;
    quint32 keyTime_ = 0;
    QKeySequence clickedKey_;
    quint32 clickEnded_ = 0;
    // Local time and the least distance seen from the platform's input times to it.
    QElapsedTimer local_;
    std::optional<quint32> platformOffset_;
    // The input this lock is handing on itself, let through when it comes by again.
    QEvent *passing_ = nullptr;
    QPointer<QWidget> focus_;
    // Qt moved the focus on by itself (the control that had it was hidden or disabled).
    bool focusMovedOn_ = false;
};

} // namespace jvane
