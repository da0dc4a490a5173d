#pragma once

// A main window on the panel's fakes (see PanelFakes), built and loaded as Main does.
// For tests that link the shell.

#include "shell/frmJVaneLux.h"
#include "support/PanelFakes.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace jvane::test {

struct PanelRig : PanelFakes {
    // Pages the window places besides its subsystems' own.
    std::vector<PageSource *> pageSources;

    ShellServices services() { return ShellServices{clock, dialogs, terminator, port, nullptr, pageSources}; }

    // A window that has loaded and is on screen, as Main leaves it.
    std::unique_ptr<frmJVaneLux> loadedWindow(const PanelState &initial = startupState())
    {
        auto w = std::make_unique<frmJVaneLux>(services(), initial);
        w->Form_Load();
        w->show();
        // The start-up push is the load's; each test looks at what follows it.
        startupLines = converter.received();
        converter.clearReceived();
        port.clearWrites();
        return w;
    }

    // A loaded window that has the keyboard, as the operator's window has while they work in it.
    std::unique_ptr<frmJVaneLux> activeWindow(const PanelState &initial = startupState())
    {
        auto w = loadedWindow(initial);
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the window did not become active");
        return w;
    }

    // A source on the converter's analog RGB input, which a Kiv2 starts on: the converter
    // measures its lines.
    void rgbSourceOnInput()
    {
        converter.setValue(QStringLiteral("in.toth"), QStringLiteral("1344"));
        converter.setValue(QStringLiteral("in.totv"), QStringLiteral("806"));
    }

    // What the converter received while the window loaded (the start-up push).
    QStringList startupLines;
};

} // namespace jvane::test
