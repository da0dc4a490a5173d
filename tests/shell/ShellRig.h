#pragma once

// A main window on fakes: virtual time, scripted boxes, a recorded end, a converter behind an
// in-memory port (the panel's rig, see support/PanelRig.h).

#include "support/PanelRig.h"
#include "ui/PanelStyle.h"

namespace jvane::test {

using ShellRig = PanelRig;

// The panel's own style (Fusion underneath).
inline void useFusion()
{
    applyPanelStyle();
}

} // namespace jvane::test
