#pragma once

#include "geometry/GeometryContext.h"
#include "geometry/RepeatCodes.h"
#include "geometry/StepRules.h"

namespace jvane {

class RepeatEngine;

namespace geometry {

class Mattes;
class PanScan;

// The pan and scan step buttons of the Pan / Scroll page: PanR1..3 (codes 6..8) and PanL1..3
// (9..11) on HScroll2, ScanB1..3 (12..14) and ScanT1..3 (15..17) on VScroll2. A press runs the
// button's stages on its bar (each move stored, shown and sent by the bar), records the pan
// target of the side in use, and starts the repeat.
class PanStepButtons {
public:
    PanStepButtons(Context &ctx, PanScan &pans, RepeatEngine &repeat);

    // Any mouse button, any shift state, anywhere on the button.
    void MouseDown(int code);
    void MouseUp();

    StepControl &horizontal() { return h_; }
    StepControl &vertical() { return v_; }

private:
    void updateTarget(bool horizontal);

    Context &ctx_;
    RepeatEngine &repeat_;
    ScrollBarStep h_;
    ScrollBarStep v_;
};

// The matte step arrays MatL, MatR, MatT, MatB of the Mattes page, index 1 "+" .. 6 "---".
// A press makes one step of the largest size that fits (the repeat then runs stages), and
// starts the repeat only when the button is still held after the step's exchange.
class MatteStepButtons {
public:
    MatteStepButtons(Context &ctx, Mattes &mattes, RepeatEngine &repeat);

    void MouseDown(repeat::MatteArray array, int index);
    void MouseUp();

    StepControl &control(repeat::MatteArray array);

private:
    Context &ctx_;
    RepeatEngine &repeat_;
    ScrollBarStep left_;
    ScrollBarStep right_;
    ScrollBarStep up_;
    ScrollBarStep down_;
};

// Names and captions of the step buttons as the pages show them.
struct StepButtonFace {
    int code;
    const char *name;
    const char *caption;
};
inline constexpr StepButtonFace PanStepFaces[12] = {
    {6, "PanR1", ">"},   {7, "PanR2", ">>"},   {8, "PanR3", ">>>"},  {9, "PanL1", "<"},
    {10, "PanL2", "<<"}, {11, "PanL3", "<<<"}, {12, "ScanB1", "-"},  {13, "ScanB2", "--"},
    {14, "ScanB3", "---"}, {15, "ScanT1", "+"}, {16, "ScanT2", "++"}, {17, "ScanT3", "+++"},
};
inline constexpr const char *MatteStepCaptions[7] = {"", "+", "++", "+++", "-", "--", "---"};

} // namespace geometry
} // namespace jvane
