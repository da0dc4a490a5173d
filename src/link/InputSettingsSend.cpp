/*
 * Builds the input-settings or RGB input block and sends it over the line. If no block could be
 * built, it adds a "not sent" note to the mended list instead. Both senders go through sendOrSay.
 * Each path ends by reporting the mended list in the box titled for the panel state.
 */
#include "link/InputSettingsSend.h"

#include "link/ConverterLine.h"
#include "link/LinkContext.h"
#include "wire/CommandBlocks.h"

namespace jvane {

namespace {

void sendOrSay(const PanelContext &context, double delay, const std::optional<QString> &block)
{
    PanelState &state = context.state;
    // sendRgbInputBlock passes nullopt when there is no RGB input window. In that case the note
    // replaces the send.
    if (!block) {
        sayInputSettingsNotSent(context);
        return;
    }
    context.line.exchange(*block, delay, state.AwaitReplies, 0);
    state.mended.report(context.dialogs, boxTitle(state));
}

} // namespace

void sayInputSettingsNotSent(const PanelContext &context)
{
    PanelState &state = context.state;
    state.mended.add(rgbInputNotSentText(state));
    state.mended.report(context.dialogs, boxTitle(state));
}

void sendInputSettingsBlock(const PanelContext &context, double delay)
{
    sendOrSay(context, delay, BuildInputSettingsBlock(context.state));
}

void sendRgbInputBlock(const PanelContext &context, double delay)
{
    const PanelState &state = context.state;
    sendOrSay(context, delay,
              hasRgbInputWindow(state) ? std::optional<QString>(BuildRGBInputBlock(state)) : std::nullopt);
}

} // namespace jvane
