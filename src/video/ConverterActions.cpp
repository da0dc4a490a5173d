/*
 * Routes the converter's one-shot actions to their parts, which share one ActionServices and,
 * where painted, one ActionControls.
 */
#include "video/ConverterActions.h"

namespace jvane {

// Members are built in declaration order, so readBack_ exists before hardware_ takes it. paint
// colours the controls once.
ConverterActions::ConverterActions(const ActionServices &services)
    : s_(services),
      patterns_(services, controls_),
      tools_(services, controls_),
      readBack_(services),
      hardware_(services, readBack_),
      zoom_(services),
      reset_(services, controls_)
{
    paint();
}

void ConverterActions::networkReset()
{
    // cmdReset_Click shows its own error box; lastFailure lets the same error also fail the
    // network call.
    cmdReset_Click(1);
    if (reset_.lastFailure())
        throw *reset_.lastFailure();
}

void ConverterActions::cmdPreset_Click(int index)
{
    if (index >= 0 && index <= 3)
        hardware_.save(index);
    else if (index >= 4 && index <= 7)
        hardware_.load(index - 4);
    else if (index >= 8 && index <= 15)
        zoom_.recall(index - 7);
    else if (index >= 16 && index <= 23)
        zoom_.store(index - 15);
}

} // namespace jvane
