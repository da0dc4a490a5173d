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

// The geometry operations a change of standard and the push run beyond the ones the video
// settings use: the fit-mode list set to "Fit V" with its change handler, and the zoom step bar.
class FormatGeometry {
public:
    virtual ~FormatGeometry() = default;
    // The fit-mode list's text "Fit V", then its change handler (inside a format change it loads
    // the table's values into the mirror and sends nothing).
    virtual void runFitV() = 0;
    // The zoom step bar ZoomVal (1..1000); its change handler stores and shows the step.
    virtual void setZoomVal(int value) = 0;
};

// What the standard pages, the framing, the genlock and the push work with.
struct FormatServices {
    VideoServices video;
    VideoSettings &settings;
    const BuiltInTables &tables;
    FormatGeometry &formatGeometry;
    PageSwitch &pages;
    VideoControls &controls;

    PanelState &state() const { return video.state; }
    SettingsMirror &mirror() const { return video.state.mirror; }
    const ColorValues &colors() const { return video.state.colors; }

    // One exchange with the await flag in force; the answer of this exchange only.
    std::optional<Reply> send(const QString &command, double delay, int check) const
    {
        return video.line.exchange(command, delay, video.state.AwaitReplies, check);
    }
    void report(const AppError &e) const { video.errors.HandleError(e); }
};

} // namespace jvane
