/*
 * Queues mouse and key events through Qt's platform interface for asynchronous delivery. Held
 * mouse buttons are tracked in one process-wide value, so each event carries the button state a
 * real platform reports. deliver() then serves the queue.
 */
#include "support/PlatformInput.h"

#include <QCoreApplication>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace jvane::test::platform {

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// The buttons held, as the platform reports them with every mouse event.
Qt::MouseButtons &held()
{
    // This is shared by all windows and tests, so a press without its release leaves the button
    // held in later events.
    static Qt::MouseButtons buttons;
    return buttons;
}

void mouse(QWindow *window, QPoint local, Qt::MouseButton button, QEvent::Type type)
{
    QWindowSystemInterface::handleMouseEvent<Queued>(window, QPointF(local), QPointF(window->mapToGlobal(local)),
                                                     held(), button, type);
}

} // namespace

void press(QWindow *window, QPoint local, Qt::MouseButton button)
{
    held() |= button;
    mouse(window, local, button, QEvent::MouseButtonPress);
}

void release(QWindow *window, QPoint local, Qt::MouseButton button)
{
    held() &= ~button;
    mouse(window, local, button, QEvent::MouseButtonRelease);
}

void key(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Both halves are queued together, so the key completes once both are delivered.
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, modifiers, text);
}

void type(QWindow *window, const QString &text)
{
    // Latin-1 keys are named by their character's capital.
    for (const QChar c : text)
        key(window, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void deliver()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace jvane::test::platform
