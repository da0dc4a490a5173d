#pragma once

#include "video/VideoServices.h"

namespace jvane {

// The video settings' exchanges over the program's command link. The status bar, the reply
// actions (the RGB totals) and the time-out dialogs are the link's.
class CommandLinkLine : public VideoLine {
public:
    explicit CommandLinkLine(CommandLink &link) : link_(link) {}

    ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) override
    {
        return link_.exchange(command, delay, awaitReplies, check);
    }

private:
    CommandLink &link_;
};

} // namespace jvane
