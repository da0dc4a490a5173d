#pragma once

#include "video/ActionServices.h"

namespace jvane {

class ReadBack;

// The converter's own four preset slots: saved on the operator's word, loaded and then read
// back into the settings mirror, the screen state stored after a read-back that went through.
class HardwarePresets {
public:
    HardwarePresets(const ActionServices &services, ReadBack &readBack) : s_(services), readBack_(readBack) {}

    // Slot 0..3; asks before writing over it.
    void save(int slot);
    // Slot 0..3.
    void load(int slot);

private:
    ActionServices s_;
    ReadBack &readBack_;
};

} // namespace jvane
