/*
 * Sends the input settings block or the RGB input block over the line. When no block can be built,
 * it adds a note to the state's mended list instead. Either way the mended values still pending
 * are reported straight after.
 */
#include "video/InputSettingsSend.h"

#include "link/ConverterLine.h"
#include "video/Filters.h"
#include "wire/CommandBlocks.h"

namespace jvane {

namespace {

void sendOrSay(const PanelContext &context, double delay, const std::optional<QString> &block)
{
    PanelState &state = context.state;
    // Without a block nothing goes out; the not-sent note joins the pending lines shown next.
    if (block)
        context.line.exchange(*block, delay, state.AwaitReplies, 0);
    else
        state.mended.add(rgbInputNotSentText());
    reportMendedValues(context.dialogs, state);
}

} // namespace

void sendInputSettingsBlock(const PanelContext &context, double delay)
{
    sendOrSay(context, delay, BuildInputSettingsBlock(context.state));
}

void sendRgbInputBlock(const PanelContext &context, double delay)
{
    const PanelState &state = context.state;
    // The RGB block is built only when the state has an RGB input window.
    sendOrSay(context, delay,
              hasRgbInputWindow(state) ? std::optional<QString>(BuildRGBInputBlock(state)) : std::nullopt);
}

} // namespace jvane
