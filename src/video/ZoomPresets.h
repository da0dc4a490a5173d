#pragma once

#include "video/ActionServices.h"

#include <QStringList>

namespace jvane {

class Recordset;

// Eight stored sets of zoom and pans in table `Presets`: recalled into the mirror and sent as
// one zoom block, or filled from the converter's current zoom and pans.
class ZoomPresets {
public:
    explicit ZoomPresets(const ActionServices &services) : s_(services) {}

    // Preset 1..8.
    void recall(int id);
    void store(int id);

private:
    Recordset presetRow(int id);

    ActionServices s_;
};

} // namespace jvane
