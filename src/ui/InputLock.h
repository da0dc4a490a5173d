#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace jvane {

// Refuses the operator's mouse and key input to one window, and to the lists and menus it has
// open, while an operation runs, without changing how any control looks. Disabling the window
// instead would grey every control for a moment, close an open list and take the keyboard focus
// away for good. Boxes and other windows take input as usual, so a box raised inside the
// operation is answered normally.
//
// A mouse button held when the lock began, and any key, is still let go on the control that
// took its press (a held step button ends its repeat, a scroll bar stops stepping), but no
// button clicks on it.
// When the lock ends, the control that had the keyboard focus when it began has it again,
// unless the program put the focus somewhere else meanwhile.
class InputLock : public QObject {
    Q_OBJECT
public:
    explicit InputLock(QWidget *window, QObject *parent = nullptr);
    ~InputLock() override;

    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window itself, its controls, and the lists and menus it opened.
    bool belongsToWindow(const QWidget *widget) const;
    bool canTakeFocus(const QWidget *widget) const;
    // The control is let go of as it would be when disabled: a button does not click.
    static void endPressWithoutClick(QWidget *widget);
    void noteFocusIn(QWidget *widget, Qt::FocusReason reason);
    void giveFocusBack();

    QWidget *window_;
    bool locked_ = false;
    Qt::MouseButtons heldAtLock_;
    QPointer<QWidget> focus_;
    // Qt moved the focus on by itself (the control that had it was hidden or disabled).
    bool focusMovedOn_ = false;
};

} // namespace jvane
