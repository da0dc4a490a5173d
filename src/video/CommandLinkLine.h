#pragma once

#include "video/VideoServices.h"

namespace jvane {

class CommandLink;
struct PanelState;

// The video pages' exchanges over the program's command link. The status bar, the reply
// actions (the RGB totals) and the time-out dialogs are the link's; the answer handed back is
// only ever this exchange's own.
class CommandLinkLine : public VideoLine {
public:
    CommandLinkLine(CommandLink &link, PanelState &state) : link_(link), state_(state) {}

    std::optional<QVariant> exchange(const QString &command, double delay, int awaitReplies,
                                     int check) override;

private:
    CommandLink &link_;
    PanelState &state_;
};

} // namespace jvane
