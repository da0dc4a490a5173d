#include "ui/InputLock.h"

#include "common/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

} // namespace

InputLock::InputLock(QWidget *window, QObject *parent) : QObject(parent), window_(window)
{
    local_.start();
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
        refuseWaitingInput(Refusal::Everything);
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

void InputLock::setRefusingOutright(bool outright)
{
    if (outright == outright_)
        return;
    // Input made under the long operation that no wait of it took, or that waited behind the
    // handler that began it, is refused before the window takes input again.
    if (!outright && refusing_)
        refuseWaitingInput(Refusal::Everything);
    outright_ = outright;
}

void InputLock::pageChanged()
{
    if (inFlight_ > 0)
        pageChanged_ = true;
}

void InputLock::handlerReturned()
{
    if (inFlight_ > 0 || !pageChanged_)
        return;
    pageChanged_ = false;
    refuseWaitingInput(Refusal::PageArea);
}

void InputLock::dropHeld()
{
    if (holding_)
        refuseWaitingInput(Refusal::Everything);
}

void InputLock::refuseWaitingInput(Refusal refusal)
{
    // The platform hands over what it kept, in the order it came, through the same drain as the
    // work gate's: the refusal stands until nothing kept is left, also for what the platform
    // passes on only after the window has taken earlier input. A pass inside a pass refuses at
    // least what the outer one does.
    const QScopedValueRollback refusing(refusingWaiting_, std::max(refusingWaiting_, refusal));
    Clock::serveWaitingInput();
}

bool InputLock::landsInPageArea(const QObject *receiver, const QEvent *event) const
{
    if (!pageArea_)
        return true;
    const auto inArea = [this](const QWidget *widget) {
        return widget && (widget == pageArea_ || pageArea_->isAncestorOf(widget));
    };
    const QWidget *target = nullptr;
    if (receiver->isWidgetType()) {
        target = static_cast<const QWidget *>(receiver);
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
               || event->type() == QEvent::ShortcutOverride) {
        target = window_->focusWidget();
    } else if (receiver == window_->windowHandle() && event->isSinglePointEvent()) {
        const auto *pointer = static_cast<const QSinglePointEvent *>(event);
        target = window_->childAt(pointer->position().toPoint());
    } else if (const QWidget *popup = QApplication::activePopupWidget()) {
        // An open list belongs to the control that opened it.
        target = popup->parentWidget();
    }
    // A click on the window's own margin changes nothing: it lands on no control.
    return target ? inArea(target) : false;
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
        noteInputTime(event, true);
        if (type == QEvent::MouseButtonRelease && (pressInFlight_ & buttonOf(event))) {
            releaseAfterPress_.reset(event->clone());
            return true;
        }
        if (refused(window, event, pressedAtWindow_))
            return true;
        deliverAtWindow(window, event);
        return true;
    }
    if (!watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    if (!belongsToWindow(control))
        return false;
    noteInputTime(event, false);
    if (type == QEvent::MouseButtonRelease && (refusing_ || refusingWaiting_ == Refusal::Everything)
        && (pressedAtControl_ & buttonOf(event))) {
        // The button was pressed before the lock: it is let go without clicking.
        if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->isDown())
            button->setDown(false);
    }
    if (refused(control, event, pressedAtControl_))
        return true;
    // A shortcut comes to its control straight from the key, past the window.
    if (type == QEvent::Shortcut) {
        deliverShortcut(control, event);
        return true;
    }
    return false;
}

bool InputLock::refused(QObject *receiver, QEvent *event, Qt::MouseButtons &pressed)
{
    const bool refusing = refusing_ || refusingWaiting_ == Refusal::Everything
                          || (refusingWaiting_ == Refusal::PageArea && landsInPageArea(receiver, event));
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
        if (refusing)
            return true;
        pressed |= buttonOf(event);
        return false;
    default:
        return refusing;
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
        if (!refused(window, release.get(), pressedAtWindow_))
            deliverAtWindow(window, release.get());
    }
    handlerReturned();
}

void InputLock::deliverShortcut(QWidget *control, QEvent *event)
{
    {
        QScopedValueRollback inFlight(inFlight_, inFlight_ + 1);
        auto *button = qobject_cast<QAbstractButton *>(control);
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (button && !shortcut->isAmbiguous() && shortcut->key() == button->shortcut()) {
            event->accept();
            clickForShortcut(button, shortcut->key());
        } else {
            QScopedValueRollback passing(passing_, event);
            QCoreApplication::sendEvent(control, event);
        }
    }
    handlerReturned();
}

void InputLock::clickForShortcut(QAbstractButton *button, const QKeySequence &key)
{
    // The button's own animated click would come from a timer a moment later, also on a button
    // disabled or left meanwhile, and after what the operator did behind the key.
    if (keyRepeated_ && key == clickedKey_ && qint32(keyTime_ - clickEnded_) < 0)
        return;
    if (!button->isEnabled())
        return;
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
        button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    clickedKey_ = key;
    clickEnded_ = platformNow();
}

void InputLock::noteInputTime(const QEvent *event, bool atWindow)
{
    if (!event->isInputEvent())
        return;
    const auto *input = static_cast<const QInputEvent *>(event);
    const auto time = quint32(input->timestamp());
    if (time == 0)
        return;
    // Every key press comes by here first as its shortcut check. The server repeats a key held
    // down either as presses alone or as a release and a press of the same moment, whether or
    // not the platform could tell it as a repeat.
    if (atWindow && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        keyRepeated_ = key->isAutoRepeat() || keysDown_.contains(key->key())
                       || (key->key() == releasedKey_ && time == releasedAt_);
        keysDown_.insert(key->key());
        keyTime_ = time;
    } else if (atWindow && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        keysDown_.remove(key->key());
        releasedKey_ = key->key();
        releasedAt_ = time;
    }
    // The platform stamps input as it is made; the least distance seen to the local clock is
    // the one with the least delay on the way.
    const quint32 offset = quint32(local_.elapsed()) - time;
    if (!platformOffset_ || qint32(offset - *platformOffset_) < 0)
        platformOffset_ = offset;
}

quint32 InputLock::platformNow() const
{
    return quint32(local_.elapsed()) - platformOffset_.value_or(0);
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
