#include "ui/InputLock.h"

#include "common/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace jvane {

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

Qt::MouseButton buttonOf(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button();
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// Longer than a button's animated click (a tenth of a second) by far: only a click that never
// comes (the button went away) ends the wait this way.
constexpr int AnimatedClickLimitMs = 1000;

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
    // A push or a page switch that began inside the status check: what the operator did
    // meanwhile was meant for what was there before.
    if (locked && holding_)
        refuseWaitingInput();
    refusing_ = locked;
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
    // The focus is watched from the first lock on and given back when the last ends.
    if (!wasLocked && isLocked()) {
        focus_ = window_->focusWidget();
        focusMovedOn_ = false;
    } else if (wasLocked && !isLocked()) {
        giveFocusBack();
    }
}

void InputLock::dropHeld()
{
    if (holding_)
        refuseWaitingInput();
}

void InputLock::refuseWaitingInput()
{
    // The platform hands over what it kept, in the order it came; the refusal meets it once.
    QScopedValueRollback refusing(refusing_, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
    if (!isInput(type) || event == passing_)
        return false;
    if (watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        if (!isOurWindow(window))
            return false;
        if (type == QEvent::MouseButtonRelease && (pressInFlight_ & buttonOf(event))) {
            releaseAfterPress_.reset(event->clone());
            return true;
        }
        if (refused(event, pressedAtWindow_))
            return true;
        deliverAtWindow(window, event);
        return true;
    }
    if (!watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    if (!belongsToWindow(control))
        return false;
    if (type == QEvent::MouseButtonRelease && refusing_ && (pressedAtControl_ & buttonOf(event))) {
        // The button was pressed before the lock: it is let go without clicking.
        if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->isDown())
            button->setDown(false);
    }
    if (refused(event, pressedAtControl_))
        return true;
    // A shortcut comes to its control straight from the key, past the window.
    if (type == QEvent::Shortcut) {
        deliverShortcut(control, event);
        return true;
    }
    return false;
}

bool InputLock::refused(QEvent *event, Qt::MouseButtons &pressed)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = buttonOf(event);
        const bool took = pressed & button;
        pressed &= ~button;
        return !took;
    }
    case QEvent::KeyRelease:
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (refusing_)
            return true;
        pressed |= buttonOf(event);
        return false;
    default:
        return refusing_;
    }
}

void InputLock::deliverAtWindow(QWindow *window, QEvent *event)
{
    const Qt::MouseButton button = isPress(event->type()) ? buttonOf(event) : Qt::NoButton;
    {
        QScopedValueRollback inFlight(inFlight_, inFlight_ + 1);
        QScopedValueRollback pressInFlight(pressInFlight_, pressInFlight_ | button);
        QScopedValueRollback passing(passing_, event);
        QCoreApplication::sendEvent(window, event);
    }
    if (button != Qt::NoButton && releaseAfterPress_ && buttonOf(releaseAfterPress_.get()) == button) {
        const std::unique_ptr<QEvent> release = std::move(releaseAfterPress_);
        if (!refused(release.get(), pressedAtWindow_))
            deliverAtWindow(window, release.get());
    }
}

void InputLock::deliverShortcut(QWidget *control, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    const bool wasDown = button && button->isDown();
    QScopedValueRollback inFlight(inFlight_, inFlight_ + 1);
    QScopedValueRollback passing(passing_, event);
    QCoreApplication::sendEvent(control, event);
    // A button shows itself pressed for a moment and clicks from a timer: that click is what
    // the key did, so it comes before anything the operator did after the key.
    if (button && !wasDown && button->isDown())
        awaitAnimatedClick(button);
}

void InputLock::awaitAnimatedClick(QAbstractButton *button)
{
    // Not a wait of the program's on its clock: the toolkit's own timer clicks the button, in
    // real time whatever clock the program runs on. The click's handler runs inside this loop;
    // the loop ends once it has returned.
    QEventLoop loop;
    QObject::connect(button, &QAbstractButton::released, &loop, &QEventLoop::quit);
    QObject::connect(button, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(AnimatedClickLimitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    Clock::inputMayHaveWaited();
}

bool InputLock::canTakeFocus(const QWidget *widget) const
{
    return widget && widget->window() == window_ && widget->isVisible() && widget->isEnabled()
           && widget->focusPolicy() != Qt::NoFocus;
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
