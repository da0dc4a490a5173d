#include "link/pages/NetworkLockout.h"

#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace jvane {

namespace {
QTabWidget *toolsTabs(QWidget *window)
{
    return window ? window->findChild<QTabWidget *>(QStringLiteral("vsTabTools")) : nullptr;
}
} // namespace

WidgetNetworkLockout::WidgetNetworkLockout(QWidget *window, QObject *parent)
    : QObject(parent), window_(window)
{
}

const QStringList &WidgetNetworkLockout::exemptButtons()
{
    static const QStringList names = {QStringLiteral("cmdControl_0"), QStringLiteral("cmdControl_1"),
                                      QStringLiteral("cmdControl_2"), QStringLiteral("cmdMain_7")};
    return names;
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
    // Applied again while it holds (Reset! under a client): buttons already locked keep the
    // state recorded the first time.
    const auto buttons = window_->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (exemptButtons().contains(button->objectName())) {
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
    if (QTabWidget *tabs = toolsTabs(window_); tabs && tabs->count() > 2) {
        tabs->setTabEnabled(0, false);
        tabs->setTabEnabled(1, false);
        tabs->setCurrentIndex(2);
    }
    locked_ = true;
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
    if (QTabWidget *tabs = toolsTabs(window_); tabs && tabs->count() > 2) {
        tabs->setTabEnabled(0, true);
        tabs->setTabEnabled(1, true);
        tabs->setCurrentIndex(2);
    }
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
