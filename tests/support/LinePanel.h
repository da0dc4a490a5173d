#pragma once

// The main window over a real serial line on the real clock: port 1 is the device given (the
// converter simulator's pseudo-terminal, or one the test answers itself), with boxes scripted,
// the end recorded and a fresh data folder. For tests that link the shell.

#include "common/Clock.h"
#include "link/CommPort.h"
#include "shell/frmJVaneLux.h"
#include "support/PanelFakes.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"

#include <memory>

namespace jvane::test {

struct LinePanel {
    explicit LinePanel(const QString &device, const PanelState &initial = PanelFakes::startupState())
    {
        qputenv("JVANE_COM1", device.toLocal8Bit());
        window = std::make_unique<frmJVaneLux>(ShellServices{clock, dialogs, terminator, port}, initial);
    }
    ~LinePanel() { port.setPortOpen(false); }
    LinePanel(const LinePanel &) = delete;
    LinePanel &operator=(const LinePanel &) = delete;

    // As Main does: load (the port opens, the whole mirror goes to the converter), then show.
    void load()
    {
        window->Form_Load();
        window->show();
    }

    TempDataDir data;
    RealClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    SerialCommPort port;
    std::unique_ptr<frmJVaneLux> window;
};

} // namespace jvane::test
