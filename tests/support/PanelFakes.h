#pragma once

// The fakes a panel runs on: a fresh data folder, virtual time, scripted boxes, a recorded end,
// and a converter behind an in-memory port. A folder's rig adds the neighbours it records.

#include "common/PanelState.h"
#include "support/FakeCommPort.h"
#include "support/FakeConverter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataDir.h"
#include "support/TestTerminator.h"
#include "support/VirtualClock.h"

namespace jvane::test {

struct PanelFakes {
    TempDataDir data;
    VirtualClock clock;
    ScriptedDialogs dialogs;
    TestTerminator terminator;
    FakeConverter converter;
    FakeCommPort port{&converter};

    // What Main hands the window of a deliverable started under `exeName` for `model`.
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
};

} // namespace jvane::test
