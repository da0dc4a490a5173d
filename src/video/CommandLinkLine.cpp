#include "video/CommandLinkLine.h"

#include "common/PanelState.h"
#include "link/CommandLink.h"

namespace jvane {

std::optional<QVariant> CommandLinkLine::exchange(const QString &command, double delay, int awaitReplies,
                                                  int check)
{
    state_.CommandText = command;
    QString message;
    QString code;
    QVariant value;
    const bool replied = link_.SendCommand(command, delay, awaitReplies, check, message, code, value);
    if (!replied)
        return std::nullopt;
    // The shared fields follow the last exchange, as the status bar and older callers read them.
    state_.ReplyMessage = message;
    state_.ReplyCode = code;
    if (check == 1 && code == QLatin1String("201")) {
        state_.ReplyValue = value;
        return value;
    }
    return std::nullopt;
}

} // namespace jvane
