#include "ui/WheelFollowsFocus.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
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

// The control a click on `widget` chooses: itself, or the spin box whose entry it is.
QWidget *valueControlAt(QWidget *widget)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (holdsAValue(w))
            return w;
    return nullptr;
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
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click anywhere else ends the choice.
        chosen_ = valueControlAt(widget);
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        // The focus moves while the key is handled; the filter sees the key before that.
        tabbing_ = true;
        return false;
    }
    case QEvent::KeyRelease:
        tabbing_ = false;
        return false;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (tabbing_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            tabbing_ = false;
            chosen_ = valueControlAt(widget);
        }
        return false;
    }
    case QEvent::FocusOut: {
        // A list opened (the focus goes into it) or a box shown and gone keeps the choice; any
        // other move of the focus (a click elsewhere, the page hidden, the program's own) ends it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (widget == chosen_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && !QApplication::activePopupWidget())
            chosen_ = nullptr;
        return false;
    }
    case QEvent::Wheel:
        if (!holdsAValue(widget))
            return false;
        // A control a click gives the focus must still have it (the window's focus widget,
        // whether or not the window is the active one just now); a tab row clicked keeps none.
        return widget != chosen_ || (window_->focusWidget() != widget && (widget->focusPolicy() & Qt::ClickFocus));
    default:
        return false;
    }
}

} // namespace jvane
