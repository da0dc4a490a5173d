#pragma once

// The operator's mouse and keys as a platform hands them to a window: queued, and taken by Qt
// only when an event loop serves input, through the same path (button state, double clicks,
// shortcuts, the focus) as real input. A wait of the program that keeps input waiting leaves it
// queued; deliver() hands over what is queued when the test itself is not inside such a wait.
// QTest's own functions deliver at once, past that queue, so they cannot show what happens to
// input made during a wait.

#include <QPoint>
#include <QString>

class QWindow;

namespace jvane::test::platform {

void press(QWindow *window, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void release(QWindow *window, QPoint local, Qt::MouseButton button = Qt::LeftButton);
// One key pressed and let go; a character of text is typed as its key.
void key(QWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {});
void type(QWindow *window, const QString &text);

// Serves what the platform queued (the test's own event loop turn).
void deliver();

} // namespace jvane::test::platform
