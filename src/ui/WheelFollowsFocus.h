#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace jvane {

// The mouse wheel turns only a control the operator has chosen on this visit of its page: one
// clicked, or reached with Tab, that still has the keyboard focus. A notch over a list, a
// scroll bar, a slider, a spin box or a tab row that the program gave the focus (a page shown,
// start-up, a control hidden under it) does nothing, so a wheel turned on the way across the
// window never changes a setting and sends nothing. Views that only scroll their own content
// (lists of names, text) scroll as usual.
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
    // The control the operator chose; it loses the choice with the focus.
    QPointer<QWidget> chosen_;
    // A Tab key is being handled: the focus it moves is the operator's choice.
    bool tabbing_ = false;
};

} // namespace jvane
