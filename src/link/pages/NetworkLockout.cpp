#include "link/pages/NetworkLockout.h"

#include "ui/WidgetTree.h"

#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace jvane {

WidgetNetworkLockout::WidgetNetworkLockout(QWidget *window, QObject *parent)
    : QObject(parent), window_(window)
{
}

void WidgetNetworkLockout::setExemptButtons(const QList<QAbstractButton *> &buttons)
{
    exempt_.clear();
    for (QAbstractButton *button : buttons)
        exempt_ += button;
}

bool WidgetNetworkLockout::isExempt(const QAbstractButton *button) const
{
    return std::any_of(exempt_.cbegin(), exempt_.cend(),
                       [button](const QPointer<QAbstractButton> &e) { return e == button; });
}

void WidgetNetworkLockout::setToolsTabs(QTabWidget *tabs)
{
    tabs_ = tabs;
}

void WidgetNetworkLockout::setToolsTabsEnabled(bool enabled)
{
    if (!tabs_ || tabs_->count() <= 2)
        return;
    tabs_->setTabEnabled(0, enabled);
    tabs_->setTabEnabled(1, enabled);
    tabs_->setCurrentIndex(2);
}

void WidgetNetworkLockout::setLockedEnabled(QAbstractButton *button, bool enabled)
{
    changing_ = true;
    button->setEnabled(enabled);
    changing_ = false;
}

void WidgetNetworkLockout::apply()
{
    if (!window_)
        return;
    // Only the window's own buttons: the boxes and file dialogs open over it as its children,
    // and one that is open, or opens meanwhile, must stay answerable, or the operation that
    // raised it (and a client's call waiting on it) never ends.
    QList<QPushButton *> buttons;
    forEachWidget<QPushButton>(window_, [this, &buttons](QPushButton *button) {
        if (button->window() == window_)
            buttons += button;
    });
    // Applied again while it holds (Reset! under a client): buttons already locked keep the
    // state recorded the first time.
    for (QPushButton *button : buttons) {
        if (isExempt(button)) {
            button->setEnabled(true);
            continue;
        }
        if (!wanted_.contains(button)) {
            // The button's own state, not the window's: the window may be disabled meanwhile.
            wanted_.insert(button, !button->testAttribute(Qt::WA_ForceDisabled));
            button->installEventFilter(this);
            connect(button, &QObject::destroyed, this,
                    [this, button] { wanted_.remove(static_cast<QAbstractButton *>(button)); });
        }
        setLockedEnabled(button, false);
    }
    setToolsTabsEnabled(false);
    locked_ = true;
    if (afterApply_)
        afterApply_();
}

void WidgetNetworkLockout::lift()
{
    if (!locked_)
        return;
    locked_ = false;
    const auto wanted = wanted_;
    wanted_.clear();
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QAbstractButton *button = it.key();
        button->removeEventFilter(this);
        disconnect(button, nullptr, this, nullptr);
        // Enabled meanwhile under a disabled window, where no change was seen: that counts too.
        setLockedEnabled(button, it.value() || !button->testAttribute(Qt::WA_ForceDisabled));
    }
    setToolsTabsEnabled(true);
    if (afterLift_)
        afterLift_();
}

bool WidgetNetworkLockout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && locked_ && !changing_) {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && wanted_.contains(button) && !button->testAttribute(Qt::WA_ForceDisabled)) {
            wanted_[button] = true;
            setLockedEnabled(button, false);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jvane
