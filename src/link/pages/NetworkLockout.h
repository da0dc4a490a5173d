#pragma once

#include "link/NetworkHost.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace jvane {

// The lock-out on the main window's widgets: every command button is disabled except the exempt
// ones (the three mode buttons and Exit), the tabs "Video Options" and "Aspect Ratio" of the
// Tools tabs are disabled and "Comm. Setup" is shown. The buttons of a box or file dialog open
// over the window are the box's, not the window's: neither applying nor lifting touches them.
//
// While it holds, a locked button that some code enables (a push enabling the format buttons of
// the installed modules) stays disabled; what that code wanted is kept for the lift. Lifting
// gives every locked button back the state it had, or was given meanwhile, and then lets the
// owner bring back what the control mode and the module configuration decide. (A button that
// code disables again while it is locked shows no change to see; the owner's step after the
// lift settles the buttons it manages.)
class WidgetNetworkLockout : public QObject, public NetworkLockout {
    Q_OBJECT
public:
    // Every command button of `window` itself is locked, save the exempt ones.
    explicit WidgetNetworkLockout(QWidget *window, QObject *parent = nullptr);

    // The buttons that stay usable under the lock-out.
    void setExemptButtons(const QList<QAbstractButton *> &buttons);
    // The Tools page's tabs ("Video Options", "Aspect Ratio", "Comm. Setup").
    void setToolsTabs(QTabWidget *tabs);

    void setAfterLift(std::function<void()> step) { afterLift_ = std::move(step); }
    // Run each time the lock-out is applied (the window shows where it can be lifted).
    void setAfterApply(std::function<void()> step) { afterApply_ = std::move(step); }

    void apply() override;
    void lift() override;
    bool isLocked() const override { return locked_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLockedEnabled(QAbstractButton *button, bool enabled);
    bool isExempt(const QAbstractButton *button) const;
    // Tabs 0 and 1 usable or not; "Comm. Setup" shown either way.
    void setToolsTabsEnabled(bool enabled);

    QPointer<QWidget> window_;
    QList<QPointer<QAbstractButton>> exempt_;
    QPointer<QTabWidget> tabs_;
    QHash<QAbstractButton *, bool> wanted_;  // locked button -> its state to give back
    std::function<void()> afterLift_;
    std::function<void()> afterApply_;
    bool locked_ = false;
    bool changing_ = false;
};

} // namespace jvane
