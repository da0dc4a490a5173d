/*
 * Sets the action buttons' fixed captions and the pattern names once, then on paint recolours
 * every button from a scheme and emits displayChanged so the views redraw.
 */
#include "video/ActionControls.h"

#include "common/ColorValues.h"
#include "video/TestPatterns.h"

namespace jvane {

ActionControls::ActionControls()
{
    cmdPattern.caption = QStringLiteral("Test Pattern");
    cmdFreeze.caption = QStringLiteral("Freeze");
    cmdResetTools.caption = QStringLiteral("Reset!");
    cmdBump.caption = QStringLiteral("  Bump    3/2  ");
    cmdVersion.caption = QStringLiteral("&Version");
    cmdReadRemote.caption = QStringLiteral("Read Box Parameters");
    for (int i = 0; i < 24; ++i) {
        const bool hardware = i < 8;
        // The first 8 presets read Default, Preset &1, &2, &3, twice over. The other 16 read
        // Preset &1 to &8, twice: i = 8 gives 1, i = 23 gives 8.
        const int number = hardware ? i % 4 : (i - 8) % 8 + 1;
        cmdPreset[size_t(i)].caption = hardware && number == 0 ? QStringLiteral("Default")
                                                               : QStringLiteral("Preset &%1").arg(number);
    }
    patternNames = TestPatterns::patternNames();
}

void ActionControls::paint(const ColorValues &c, bool patternsOn)
{
    cmdPattern.color = patternsOn ? c.ControlSelectedColor : c.ControlColor;
    // The freeze button's state is read from its caption.
    cmdFreeze.color = cmdFreeze.caption == QLatin1String("Unfreeze") ? c.OptionSelectedColor : c.OptionColor;
    cmdResetTools.color = c.OptionColor;
    for (ButtonLook *b : {&cmdBump, &cmdVersion, &cmdReadRemote})
        b->color = c.ControlColor;
    for (ButtonLook &b : cmdPreset)
        b.color = c.ControlColor;
    changed();
}

} // namespace jvane
