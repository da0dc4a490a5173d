#pragma once

#include "link/PanelContext.h"

namespace jvane {

// Every sender of the block that carries the settings ends the same way: the block goes out,
// or, for an RGB input without an active window (no usable totals yet), nothing goes out and the
// operator hears so once, in the one box that also names what else this occasion mended (an
// unusable total the converter reported among it).

// The RGB input block for input 20, the settings block for any other input (the push, the
// standard buttons).
void sendInputSettingsBlock(const PanelContext &context, double delay);
// The RGB input block, whatever the input (the offset steppers, Auto Convert).
void sendRgbInputBlock(const PanelContext &context, double delay);
// What a sender that sends the block its own way says when there was none to send.
void sayInputSettingsNotSent(const PanelContext &context);

} // namespace jvane
