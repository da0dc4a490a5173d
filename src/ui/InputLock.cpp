#include "ui/InputLock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

namespace jvane {

namespace {

// What starts or carries on an action of the operator's: refused while the lock holds.
bool startsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // an open list takes Enter and Esc here
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputLock::InputLock(QWidget *window, QObject *parent) : QObject(parent), window_(window)
{
}

InputLock::~InputLock()
{
    if (locked_)
        qApp->removeEventFilter(this);
}

void InputLock::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    if (locked) {
        heldAtLock_ = QGuiApplication::mouseButtons();
        focus_ = window_->focusWidget();
        focusMovedOn_ = false;
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        giveFocusBack();
    }
}

bool InputLock::belongsToWindow(const QWidget *widget) const
{
    while (widget) {
        const QWidget *top = widget->window();
        if (top == window_)
            return true;
        // An open list or menu belongs to the control that opened it.
        if (top->windowType() != Qt::Popup)
            return false;
        widget = top->parentWidget();
    }
    return false;
}

bool InputLock::canTakeFocus(const QWidget *widget) const
{
    return widget && widget->window() == window_ && widget->isVisible() && widget->isEnabled()
           && widget->focusPolicy() != Qt::NoFocus;
}

bool InputLock::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !belongsToWindow(widget))
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        noteFocusIn(widget, static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Only a press from before the lock is let go: an open list would take a release alone
        // for a choice.
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (!(heldAtLock_ & button))
            return true;
        heldAtLock_ &= ~button;
        endPressWithoutClick(widget);
        return false;
    }
    if (type == QEvent::KeyRelease) {
        endPressWithoutClick(widget);
        return false;
    }
    return startsInput(type);
}

void InputLock::endPressWithoutClick(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isDown())
        button->setDown(false);
}

void InputLock::noteFocusIn(QWidget *widget, Qt::FocusReason reason)
{
    if (widget->window() != window_)
        return;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // No key reaches the window: this is Qt passing the focus on from a control that was
        // hidden or disabled.
        focusMovedOn_ = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // The window comes back after a box or a list: the focus returns where it was.
        break;
    default:
        // The program put the focus there on purpose (a page shown, a panel opened).
        focus_ = widget;
        focusMovedOn_ = false;
        break;
    }
}

void InputLock::giveFocusBack()
{
    QWidget *now = window_->focusWidget();
    if (now == focus_ || !canTakeFocus(focus_))
        return;
    if (focusMovedOn_ || !canTakeFocus(now))
        focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace jvane
