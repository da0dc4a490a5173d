#pragma once

#include "common/PanelState.h"

namespace jvane {

// Sets a program flag for the life of the scope and gives back the value it found, on every
// way out (errors included), so an operation run inside another leaves the outer one's flag as
// it was.
template <int PanelState::*Flag> class FlagScope {
public:
    explicit FlagScope(PanelState &state, int value = 1) : state_(state), previous_(state.*Flag)
    {
        state_.*Flag = value;
    }
    ~FlagScope() { state_.*Flag = previous_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

    int previous() const { return previous_; }

private:
    PanelState &state_;
    int previous_;
};

// A batch of setting changes: the handlers it runs only mirror and draw, the push at the end
// sends them.
//
//     BatchScope batch(state);      // BatchUpdate = 1
//     cmdVidOut_Click(10);          // mirrors, sends nothing
//     // ~BatchScope: BatchUpdate is what it was before
using BatchScope = FlagScope<&PanelState::BatchUpdate>;

// A change of the input or output format is in progress (FormatChangeActive = 1).
using FormatChangeScope = FlagScope<&PanelState::FormatChangeActive>;

} // namespace jvane
