#pragma once

#include "video/FormatServices.h"
#include "video/Framing.h"
#include "video/Genlock.h"
#include "video/Push.h"
#include "video/StandardSelection.h"
#include "video/VideoControls.h"
#include "video/VideoSettings.h"

namespace jvane {

// The video subsystem as its neighbours see it: the standards, framing, genlock and the push
// with the video settings (filters, aspects, RGB input). The converter actions call it directly;
// the link and the setting files, built apart from it, start the push as the main window hands
// it to them; the pages draw `controls()` and call the handlers.
class VideoFormat {
public:
    VideoFormat(const PanelContext &context, PictureGeometry &geometry, GeometryControls &geometryControls,
                const BuiltInTables &tables);
    VideoFormat(const VideoFormat &) = delete;
    VideoFormat &operator=(const VideoFormat &) = delete;

    void SetJvane()
    {
        ++pushes_;
        push_.SetJvane();
    }
    // How many pushes of the whole mirror were started (start-up, Local Control, recall, reset, ...).
    int pushes() const { return pushes_; }

    VideoControls &controls() { return controls_; }
    VideoSettings &settings() { return settings_; }
    StandardSelection &standards() { return standards_; }
    Framing &framing() { return framing_; }
    Genlock &genlock() { return genlock_; }
    Push &push() { return push_; }

    // A colour scheme is in force: every control in its colours, the selections highlighted.
    void paint();

private:
    VideoServices settingsServices(StandardRoutines &standards);
    FormatServices formatServices();

    // What the parts are built from; set before them.
    const PanelContext context_;
    PictureGeometry &geometry_;
    GeometryControls &geometryControls_;
    const BuiltInTables &tables_;

    VideoControls controls_;
    // Constructed before the settings, which run its Do routines; it runs the settings only
    // from its handlers.
    StandardSelection standards_;
    VideoSettings settings_;
    Genlock genlock_;
    Framing framing_;
    Push push_;
    int pushes_ = 0;
};

} // namespace jvane
