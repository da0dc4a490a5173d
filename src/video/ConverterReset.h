#pragma once

#include "video/ActionServices.h"

namespace jvane {

class ActionControls;

// The Tools page's "Reset!": the converter reset to its defaults, asked which input it now has
// and brought back to the panel's settings; for an RGB input a setting file saved for the same
// signal is recalled first, and without one Auto Convert sets the input up.
//
// Once "reset!" has gone out a push always follows (unless Auto Convert took over), also when a
// later query or the file search fails: the converter is never left at its defaults while the
// panel shows the mirror.
class ConverterReset {
public:
    ConverterReset(const ActionServices &services, ActionControls &controls) : s_(services), c_(controls) {}

    // Index 0 centres the pans (the Pan / Scroll page's "Rese&t", the geometry's own), 1 resets
    // the converter; any index sets RestoreStatusColor.
    // Reports its own errors.
    void cmdReset_Click(int index);
    // The error the last reset of the converter reported, if it failed.
    const std::optional<AppError> &lastFailure() const { return failure_; }

private:
    void resetConverter();
    // Whether the RGB branch ended the reset itself (a file recalled and pushed, or Auto Convert).
    bool rgbBranch();
    // The converter asked `query`, its answer read by answerWhole; nothing without a fresh answer.
    std::optional<int> askWhole(const QString &query);
    void paintReset(bool selected);

    ActionServices s_;
    ActionControls &c_;
    std::optional<AppError> failure_;
};

} // namespace jvane
