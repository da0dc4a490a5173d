#pragma once

#include "video/ActionControls.h"
#include "video/ConverterReset.h"
#include "video/ConverterTools.h"
#include "video/HardwarePresets.h"
#include "video/ReadBack.h"
#include "video/TestPatterns.h"
#include "video/ZoomPresets.h"

namespace jvane {

// The operator's one-shot actions on the converter as the rest of the panel sees them: test
// patterns, freeze, bump, the version box, the hardware and zoom presets, the read-back and the
// converter reset, which the status poll and the network client's ResetJVane run; the push itself
// is the video standards' own.
class ConverterActions {
public:
    explicit ConverterActions(const ActionServices &services);
    ConverterActions(const ConverterActions &) = delete;
    ConverterActions &operator=(const ConverterActions &) = delete;

    void cmdReset_Click(int index) { reset_.cmdReset_Click(index); }

    // The 24 preset buttons: 0..3 save and 4..7 load the converter's slots, 8..15 recall and
    // 16..23 store zoom presets 1..8.
    void cmdPreset_Click(int index);

    // The network client's ResetJVane: the same reset, whose failure (shown to the operator as
    // ever) also fails the client's call.
    void networkReset();

    ActionControls &controls() { return controls_; }
    TestPatterns &patterns() { return patterns_; }
    ConverterTools &tools() { return tools_; }
    ReadBack &readBack() { return readBack_; }

    void paint() { controls_.paint(s_.state.colors, s_.state.TestPatternOn == 1); }

private:
    ActionServices s_;
    ActionControls controls_;
    TestPatterns patterns_;
    ConverterTools tools_;
    ReadBack readBack_;
    HardwarePresets hardware_;
    ZoomPresets zoom_;
    ConverterReset reset_;
};

} // namespace jvane
