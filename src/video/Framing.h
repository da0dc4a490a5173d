#pragma once

#include "video/FormatServices.h"

namespace jvane {

class Genlock;

// The Framing page: input and output framing (Field, Frame, 3/2), the 3/2 pulse phase, "Ok"
// and Auto Framing, and the Main page's framing and phase read-outs.
class Framing {
public:
    Framing(const FormatServices &services, StandardRoutines &standards, Genlock &genlock)
        : s_(services), standards_(standards), genlock_(genlock)
    {
    }

    // Set, show and send one side's framing (1..3; another value has no button: error 9 to the
    // caller). The window stays disabled until the outermost operation ends.
    void SetInputFraming(int framing);
    void SetOutputFraming(int framing);

    // Handlers; each reports its own errors in the common error box.
    void cmdInFrame_Click(int index);
    void cmdOutFrame_Click(int index);
    void cmdPhase_Click(int index);
    void cmdOk_Click();
    void cmdAutoFraming_Click();

private:
    enum class Side { Input, Output };
    void setFraming(Side side, int framing);
    void frameClick(Side side, int index);
    void phaseClick(int index);
    void autoFraming();
    // A rule of a framing table, or 0 when the cell holds none.
    int rule(const VariantTable &table, int framing) const;

    FormatServices s_;
    StandardRoutines &standards_;
    Genlock &genlock_;
};

} // namespace jvane
