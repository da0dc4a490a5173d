#pragma once

// A main window on fakes: virtual time, scripted boxes, a recorded end, a converter behind an
// in-memory port.

#include "common/PanelState.h"
#include "shell/frmJVaneLux.h"
#include "support/FakeCommPort.h"
#include "support/FakeConverter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"
#include "support/VirtualClock.h"
#include "ui/PanelStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace jvane::test {

struct ShellRig {
    TempDataDir data;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port{&converter};
    // Pages the window places besides its subsystems' own.
    std::vector<PageSource *> pageSources;

    static PanelState startupState(const QString &exeName = QStringLiteral("WJVane"), int model = 1)
    {
        PanelState s;
        s.ExeName = exeName;
        s.DeviceModel = model;
        s.VersionText = QStringLiteral("3.0.0");
        s.CommentsText = QStringLiteral("     comments");
        s.ServiceCode = QStringLiteral("47305816");
        return s;
    }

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

    // A source on the converter's analog RGB input, which a Kiv2 starts on: the converter
    // measures its lines.
    void rgbSourceOnInput()
    {
        converter.setValue(QStringLiteral("in.toth"), QStringLiteral("1344"));
        converter.setValue(QStringLiteral("in.totv"), QStringLiteral("806"));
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

    // What the converter received while the window loaded (the start-up push).
    QStringList startupLines;
};

// The panel's own style (Fusion underneath).
inline void useFusion()
{
    applyPanelStyle();
}

} // namespace jvane::test
