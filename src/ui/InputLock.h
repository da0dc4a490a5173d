#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QEvent;
class QWidget;
class QWindow;

namespace jvane {

// Keeps the operator's mouse and keys away from one window's controls while the program is busy
// with them, without changing how any control looks: disabling the window instead would grey
// every control for a moment, close an open list and take the keyboard focus away for good.
// Boxes and other windows take input as usual, so a box raised meanwhile is answered normally.
//
// Input is caught where the platform hands it to the window, before Qt gives the focus to a
// clicked control, so input kept away never moves the focus. What arrives is
// - refused while an operation holds the window (setLocked): dropped, never replayed later;
// - held while the status check runs (setHeld): kept in order and delivered when the check ends,
//   as if it had arrived then, unless dropHeld() says the check ended in a box, a page switch or
//   a push, which change what the input would have acted on;
// - taken one at a time otherwise: what arrives while the handler of earlier input still waits
//   (for the converter) is delivered once that handler has returned, so a slider's release never
//   lands inside the handling of its own press.
//
// A mouse release always reaches the control that took the press, whatever lock began in
// between; under an operation's lock a button is let go without clicking. A press that was
// refused takes its release with it: an open list would take a lone release for a choice.
// When the window is free again, the control that had the keyboard focus when the lock began
// has it again, unless the program put the focus somewhere else meanwhile.
class InputLock : public QObject {
    Q_OBJECT
public:
    // Set (true) on a button that acts on its press and its release itself (a press-and-hold
    // step): its release ends the hold at once, even during the status check.
    static constexpr const char *ActsOnPress = "jvaneActsOnPress";

    explicit InputLock(QWidget *window, QObject *parent = nullptr);
    ~InputLock() override;

    void setLocked(bool locked);
    void setHeld(bool held);
    void dropHeld();
    // The window does not take input just now (refused or held).
    bool isLocked() const { return refusing_ || holding_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Fate { Deliver, Hold, Drop };
    struct Held;

    // The focus is watched from the first lock on, and given back and held input delivered when
    // the last ends.
    void lockChanged(bool wasLocked);
    bool belongsToWindow(const QWidget *widget) const;
    bool isOurWindow(const QWindow *window) const;
    // The platform's input at the window, and input sent straight to a control.
    bool atWindow(QWindow *window, QEvent *event);
    bool atControl(QWidget *control, QEvent *event);
    Fate releaseFate(Qt::MouseButton button, bool fromWindow) const;
    bool pressQueued(Qt::MouseButton button) const;
    void hold(QObject *receiver, const QEvent *event, bool fromWindow);
    void deliverAtWindow(QWindow *window, QEvent *event);
    void deliverToControl(QWidget *control, QEvent *event);
    void noteDelivered(QEvent *event, bool fromWindow);
    void takeRelease(QWidget *control, QEvent *event);
    void flush();
    void dropQueued();

    bool canTakeFocus(const QWidget *widget) const;
    static void endPressWithoutClick(QWidget *widget);
    void noteFocusIn(QWidget *widget, int reason);
    void beginFocusWatch();
    void giveFocusBack();

    QWidget *window_;
    bool refusing_ = false;
    bool holding_ = false;
    std::deque<Held> queue_;
    // The event this lock is delivering itself, let through when it comes by again.
    QEvent *passing_ = nullptr;
    // A window event is being handed to its control: the next control event is its own.
    bool translating_ = false;
    // Window events whose handling has not yet returned.
    int inFlight_ = 0;
    bool flushing_ = false;
    // Buttons whose press reached a control and whose release has not, by the way they came.
    Qt::MouseButtons pressedAtWindow_;
    Qt::MouseButtons pressedAtControl_;
    Qt::MouseButtons pressInFlight_;
    // The control that took each button's press.
    QPointer<QWidget> pressedOn_[5];
    QPointer<QWidget> focus_;
    // Qt moved the focus on by itself (the control that had it was hidden or disabled).
    bool focusMovedOn_ = false;
};

} // namespace jvane
