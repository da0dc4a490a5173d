#pragma once

#include <QObject>

class QWidget;

namespace jvane {

// The mouse wheel turns only the control that has the keyboard focus: a notch over a list,
// a scroll bar, a slider or a tab row of the window that the operator has not chosen does
// nothing, so a wheel turned on the way across the window never changes a setting and sends
// nothing. Views that only scroll their own content (lists of names, text) scroll as usual.
class WheelFollowsFocus : public QObject {
    Q_OBJECT
public:
    // Watches the window's controls from now on, until it is destroyed.
    explicit WheelFollowsFocus(QWidget *window, QObject *parent = nullptr);
    ~WheelFollowsFocus() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
};

} // namespace jvane
