#pragma once

#include "video/ActionServices.h"

namespace jvane {

class ActionControls;

// Freeze and thaw, the 3/2 bump and the version box: one exchange each.
class ConverterTools {
public:
    ConverterTools(const ActionServices &services, ActionControls &controls) : s_(services), c_(controls) {}

    void cmdFreeze_Click();
    void cmdBump_Click();
    void cmdVersion_Click();

    // The version box's text for this exchange's answer (none: the hardware version is unknown).
    static QString versionText(const std::optional<Reply> &reply, const QString &softwareVersion);

private:
    ActionServices s_;
    ActionControls &c_;
};

} // namespace jvane
