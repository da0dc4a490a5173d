#pragma once

#include "link/pages/NetworkLockout.h"

#include <QAbstractButton>
#include <QList>
#include <QTabWidget>
#include <QWidget>

namespace jvane::test {

// The lock-out given what the main window gives it: the mode buttons and Exit spared (found
// by their names below `window`), the Tools tabs handed over.
inline void handLockoutTo(WidgetNetworkLockout &lockout, const QWidget &window, QTabWidget *tabs)
{
    QList<QAbstractButton *> exempt;
    for (const char *name : {"cmdControl_0", "cmdControl_1", "cmdControl_2", "cmdMain_7"})
        exempt += window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    lockout.setExemptButtons(exempt);
    lockout.setToolsTabs(tabs);
}

} // namespace jvane::test
