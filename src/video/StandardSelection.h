#pragma once

#include "video/FormatServices.h"

#include <functional>

namespace jvane {

class Framing;
class Genlock;
struct FormatButtonStates;

// The Video IN and Video OUT pages' logic: choosing an input or output standard, the HD clock
// divider, the raster of the standards in force, the framing buttons they allow, the read-outs.
class StandardSelection : public StandardRoutines {
public:
    // `initialize`: the Initialize handler (the whole push), run when the standard already in
    // force is chosen again.
    StandardSelection(const FormatServices &services, Framing &framing, Genlock &genlock,
                      std::function<void()> initialize)
        : s_(services), framing_(framing), genlock_(genlock), initialize_(std::move(initialize))
    {
    }

    // Apply InFormat / OutFormat to the page, read-out, raster, framing buttons (and HD clock);
    // the side's aspect goes back to the native one and its framing is sent. Each reports its
    // own errors and stops at the failing step.
    void cmdVidIn_Do() override;
    void cmdVidOut_Do() override;

    // Flips the HD clock divider by the button's caption; errors go to the caller.
    void ToggleHDClock();

    // Handlers, each a long operation (what the operator does meanwhile is refused); each
    // reports its own errors in the common error box.
    void cmdVidIn_Click(int index);
    void cmdVidOut_Click(int index);
    void cmdHDClock_Click();

    // The standard buttons the installed modules allow.
    void applyButtonStates(const FormatButtonStates &states);
    // Moves the highlight of each page to the mirror's standard (the push).
    void highlightInput(int code);
    void highlightOutput(int code);

private:
    void vidInDo();
    void vidOutDo();
    void vidInClick(int index);
    void vidOutClick(int index);
    void sendFormatBlock(double delay);
    void sendSettingsBlock(double delay);

    FormatServices s_;
    Framing &framing_;
    Genlock &genlock_;
    std::function<void()> initialize_;
};

} // namespace jvane
