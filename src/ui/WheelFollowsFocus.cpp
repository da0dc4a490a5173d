#include "ui/WheelFollowsFocus.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace jvane {

namespace {

// A scroll bar that only moves the content of its view (a list of names, a text box).
bool scrollsItsView(const QWidget *bar)
{
    for (const QWidget *p = bar->parentWidget(); p; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p))
            return area->horizontalScrollBar() == bar || area->verticalScrollBar() == bar;
    return false;
}

// A control whose value the wheel changes: a setting the program acts on.
bool holdsAValue(const QWidget *widget)
{
    if (qobject_cast<const QAbstractSlider *>(widget))
        return !scrollsItsView(widget);
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTabBar *>(widget);
}

} // namespace

WheelFollowsFocus::WheelFollowsFocus(QWidget *window, QObject *parent) : QObject(parent), window_(window)
{
    qApp->installEventFilter(this);
}

WheelFollowsFocus::~WheelFollowsFocus()
{
    qApp->removeEventFilter(this);
}

bool WheelFollowsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window_ || !holdsAValue(widget))
        return false;
    // The window's focus widget, whether or not the window is the active one just now.
    return window_->focusWidget() != widget;
}

} // namespace jvane
