#include "ui/InputLock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include <bit>

namespace jvane {

struct InputLock::Held {
    std::unique_ptr<QEvent> event;
    // The window it came to, or the control it was sent to.
    QPointer<QObject> receiver;
    bool fromWindow = false;
    // A release kept for a press already taken, after the input around it was dropped: it lets
    // the button go without a click.
    bool withoutClick = false;
};

namespace {

// What the operator does with the mouse and the keys.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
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

// The input the lock keeps for later; the rest is only ever let through or refused.
bool canBeHeld(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

Qt::MouseButton buttonOf(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button();
}

// Where a button's press is kept: the five buttons a mouse reports by name.
int slotOf(Qt::MouseButton button)
{
    const int slot = std::countr_zero(unsigned(button));
    return button != Qt::NoButton && slot < 5 ? slot : -1;
}

// A button that clicks on its release; a press-and-hold step ends its hold there instead.
bool clicksOnRelease(const QWidget *control)
{
    return qobject_cast<const QAbstractButton *>(control) && !control->property(InputLock::ActsOnPress).toBool();
}

} // namespace

InputLock::InputLock(QWidget *window, QObject *parent) : QObject(parent), window_(window)
{
    qApp->installEventFilter(this);
}

InputLock::~InputLock()
{
    qApp->removeEventFilter(this);
}

void InputLock::setLocked(bool locked)
{
    if (locked == refusing_)
        return;
    const bool wasLocked = isLocked();
    refusing_ = locked;
    // A push or a page switch that began inside the status check: what the operator did
    // meanwhile was meant for what was there before. Input handled one at a time is not dropped
    // when its own handler takes the lock.
    if (locked && holding_)
        dropQueued();
    lockChanged(wasLocked);
}

void InputLock::setHeld(bool held)
{
    if (held == holding_)
        return;
    const bool wasLocked = isLocked();
    holding_ = held;
    lockChanged(wasLocked);
}

void InputLock::lockChanged(bool wasLocked)
{
    if (!wasLocked && isLocked()) {
        beginFocusWatch();
    } else if (wasLocked && !isLocked()) {
        giveFocusBack();
        flush();
    }
}

void InputLock::dropHeld()
{
    if (holding_)
        dropQueued();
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

bool InputLock::isOurWindow(const QWindow *window) const
{
    if (window == window_->windowHandle())
        return true;
    const QWidget *popup = QApplication::activePopupWidget();
    return popup && popup->windowHandle() == window && belongsToWindow(popup);
}

bool InputLock::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        if (isLocked() && watched->isWidgetType())
            noteFocusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
    if (event == passing_) {
        // A key reaches its control as the very event the window was given.
        if (watched->isWidgetType())
            translating_ = false;
        return false;
    }
    if (!isInput(type))
        return false;
    if (watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        return canBeHeld(type) && isOurWindow(window) && atWindow(window, event);
    }
    if (!watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    return belongsToWindow(control) && atControl(control, event);
}

InputLock::Fate InputLock::releaseFate(Qt::MouseButton button, bool fromWindow) const
{
    const Qt::MouseButtons pressed = fromWindow ? pressedAtWindow_ : pressedAtControl_;
    if ((fromWindow && (pressInFlight_ & button)) || pressQueued(button))
        return Fate::Hold;
    if (!(pressed & button))
        return Fate::Drop;
    // The status check holds the click of a button pressed before it: it clicks once after.
    const int slot = slotOf(button);
    if (holding_ && !refusing_ && slot >= 0 && clicksOnRelease(pressedOn_[slot]))
        return Fate::Hold;
    return Fate::Deliver;
}

bool InputLock::pressQueued(Qt::MouseButton button) const
{
    for (const Held &h : queue_)
        if (isPress(h.event->type()) && buttonOf(h.event.get()) == button)
            return true;
    return false;
}

bool InputLock::atWindow(QWindow *window, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only the main window's handlers wait for the converter; a menu's own loop must go on.
    const bool oneAtATime = window == window_->windowHandle() && inFlight_ > 0;
    Fate fate = Fate::Deliver;
    if (type == QEvent::MouseButtonRelease)
        fate = releaseFate(buttonOf(event), true);
    else if (refusing_)
        fate = type == QEvent::KeyRelease ? Fate::Deliver : Fate::Drop;
    else if (holding_ || oneAtATime || !queue_.empty())
        fate = Fate::Hold;

    switch (fate) {
    case Fate::Deliver:
        deliverAtWindow(window, event);
        break;
    case Fate::Hold:
        hold(window, event, true);
        break;
    case Fate::Drop:
        break;
    }
    return true;
}

bool InputLock::atControl(QWidget *control, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (translating_) {
        // The control's share of a window event this lock let through.
        translating_ = false;
        if (type == QEvent::MouseButtonRelease)
            takeRelease(control, event);
        else if (isPress(type) && slotOf(buttonOf(event)) >= 0)
            pressedOn_[slotOf(buttonOf(event))] = control;
        return false;
    }
    Fate fate = Fate::Deliver;
    if (type == QEvent::MouseButtonRelease)
        fate = releaseFate(buttonOf(event), false);
    else if (type == QEvent::KeyRelease)
        fate = holding_ && !refusing_ && !queue_.empty() ? Fate::Hold : Fate::Deliver;
    else if (refusing_)
        fate = Fate::Drop;
    else if (holding_ || (!queue_.empty() && canBeHeld(type)))
        fate = canBeHeld(type) ? Fate::Hold : Fate::Drop;

    switch (fate) {
    case Fate::Deliver:
        if (type == QEvent::MouseButtonRelease) {
            takeRelease(control, event);
            pressedAtControl_ &= ~buttonOf(event);
        } else if (isPress(type) && slotOf(buttonOf(event)) >= 0) {
            pressedAtControl_ |= buttonOf(event);
            pressedOn_[slotOf(buttonOf(event))] = control;
        }
        return false;
    case Fate::Hold:
        hold(control, event, false);
        return true;
    case Fate::Drop:
        return true;
    }
    return true;
}

void InputLock::takeRelease(QWidget *control, QEvent *event)
{
    const int slot = slotOf(buttonOf(event));
    QWidget *pressed = slot >= 0 && pressedOn_[slot] ? pressedOn_[slot].data() : control;
    if (refusing_)
        endPressWithoutClick(pressed);
    if (slot >= 0)
        pressedOn_[slot] = nullptr;
}

void InputLock::hold(QObject *receiver, const QEvent *event, bool fromWindow)
{
    // Moves in a row need only the last: the pointer's way is not replayed step by step.
    if (event->type() == QEvent::MouseMove && !queue_.empty()) {
        Held &last = queue_.back();
        if (last.event->type() == QEvent::MouseMove && last.receiver == receiver) {
            last.event.reset(event->clone());
            return;
        }
    }
    queue_.push_back(Held{std::unique_ptr<QEvent>(event->clone()), receiver, fromWindow});
}

void InputLock::noteDelivered(QEvent *event, bool fromWindow)
{
    const QEvent::Type type = event->type();
    if (!isPress(type) && type != QEvent::MouseButtonRelease)
        return;
    Qt::MouseButtons &pressed = fromWindow ? pressedAtWindow_ : pressedAtControl_;
    if (isPress(type))
        pressed |= buttonOf(event);
    else
        pressed &= ~buttonOf(event);
}

void InputLock::deliverAtWindow(QWindow *window, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = isPress(type);
    const Qt::MouseButton button = press ? buttonOf(event) : Qt::NoButton;
    noteDelivered(event, true);
    {
        QScopedValueRollback passing(passing_, event);
        QScopedValueRollback translating(translating_, true);
        QScopedValueRollback inFlight(inFlight_, inFlight_ + 1);
        QScopedValueRollback pressInFlight(pressInFlight_, pressInFlight_ | button);
        QCoreApplication::sendEvent(window, event);
    }
    flush();
}

void InputLock::deliverToControl(QWidget *control, QEvent *event)
{
    QScopedValueRollback passing(passing_, event);
    if (event->type() == QEvent::MouseButtonRelease)
        takeRelease(control, event);
    QCoreApplication::sendEvent(control, event);
}

void InputLock::flush()
{
    if (flushing_)
        return;
    QScopedValueRollback flushing(flushing_, true);
    while (!queue_.empty() && !holding_ && inFlight_ == 0) {
        Held next = std::move(queue_.front());
        queue_.pop_front();
        QEvent *event = next.event.get();
        const QEvent::Type type = event->type();
        const bool release = type == QEvent::MouseButtonRelease;
        // An operation of an earlier event's handler still holds the window: the rest is refused
        // as it would have been then; a release still lets its button go.
        if (refusing_ && !release && type != QEvent::KeyRelease)
            continue;
        if (release && next.withoutClick) {
            const int slot = slotOf(buttonOf(event));
            if (slot >= 0)
                endPressWithoutClick(pressedOn_[slot]);
        }
        if (next.fromWindow) {
            auto *window = qobject_cast<QWindow *>(next.receiver.data());
            if (window && window->isVisible())
                deliverAtWindow(window, event);
            else if (release)
                pressedAtWindow_ &= ~buttonOf(event);
            continue;
        }
        // Keys sent straight to a control go where the focus is now.
        QWidget *control = qobject_cast<QWidget *>(next.receiver.data());
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
            control = window_->focusWidget();
        if (release)
            pressedAtControl_ &= ~buttonOf(event);
        else
            noteDelivered(event, false);
        if (control && control->isVisible()) {
            if (isPress(type) && slotOf(buttonOf(event)) >= 0)
                pressedOn_[slotOf(buttonOf(event))] = control;
            deliverToControl(control, event);
        }
    }
}

void InputLock::dropQueued()
{
    // A release whose press a control already took stays: the button must be let go.
    std::deque<Held> kept;
    for (Held &h : queue_) {
        if (h.event->type() != QEvent::MouseButtonRelease)
            continue;
        const Qt::MouseButton button = buttonOf(h.event.get());
        const Qt::MouseButtons pressed = h.fromWindow ? pressedAtWindow_ : pressedAtControl_;
        if ((pressed & button) && !pressQueued(button)) {
            h.withoutClick = true;
            kept.push_back(std::move(h));
        }
    }
    queue_ = std::move(kept);
}

bool InputLock::canTakeFocus(const QWidget *widget) const
{
    return widget && widget->window() == window_ && widget->isVisible() && widget->isEnabled()
           && widget->focusPolicy() != Qt::NoFocus;
}

void InputLock::endPressWithoutClick(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isDown())
        button->setDown(false);
}

void InputLock::beginFocusWatch()
{
    focus_ = window_->focusWidget();
    focusMovedOn_ = false;
}

void InputLock::noteFocusIn(QWidget *widget, int reason)
{
    if (widget->window() != window_)
        return;
    switch (Qt::FocusReason(reason)) {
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
