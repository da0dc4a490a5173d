#pragma once

#include "common/AppError.h"
#include "common/ErrorReporter.h"
#include "common/PanelState.h"
#include "link/NetworkHost.h"
#include "video/BuiltInTables.h"
#include "video/VideoControls.h"
#include "video/VideoServices.h"

#include <optional>

namespace jvane {

class VideoSettings;

// What the standard pages, the framing, the genlock and the push work with.
struct FormatServices : VideoServices {
    VideoSettings &settings;
    const BuiltInTables &tables;
    VideoControls &controls;

    SettingsMirror &mirror() const { return state.mirror; }
    const ColorValues &colors() const { return state.colors; }

    // One exchange with the await flag in force; the answer of this exchange only.
    std::optional<Reply> send(const QString &command, double delay, int check) const
    {
        return line.exchange(command, delay, state.AwaitReplies, check);
    }
    void report(const AppError &e) const { errors.HandleError(e); }
};

} // namespace jvane
