#pragma once

#include "common/AppError.h"
#include "geometry/PictureGeometry.h"
#include "link/CommandLink.h"

#include <QString>

#include <optional>

namespace jvane {

class Dialogs;
class ErrorReporter;
class GeometryControls;
class WindowBusy;
struct PanelState;

// One exchange with the converter as the video settings make it: this exchange's own answer,
// nothing when the converter stayed silent or the control mode kept the command in, and whether
// the link has told the operator why (the command link's exchange; a seam so that tests see each
// exchange with its delay, await and check).
class VideoLine {
public:
    virtual ~VideoLine() = default;
    virtual ExchangeResult exchange(const QString &command, double delay, int awaitReplies, int check) = 0;

    // The same exchange for a query whose answer is only weighed: a value reply the link cannot
    // cut ("201;in.format=abc;", "201;out.format=;") is no usable answer, and the caller goes on
    // as without one instead of ending where it stands.
    ExchangeResult query(const QString &command, double delay, int awaitReplies)
    {
        try {
            return exchange(command, delay, awaitReplies, 1);
        } catch (const AppError &e) {
            if (e.number() != errc::InvalidArgument)
                throw;
            return std::nullopt;
        }
    }
};

// The routines of the standard pages that the rate change runs: the input side re-reads an RGB
// input's raster and sends the input framing, each side resets its aspect to the native one.
class StandardRoutines {
public:
    virtual ~StandardRoutines() = default;
    virtual void cmdVidIn_Do() = 0;
    virtual void cmdVidOut_Do() = 0;
};

// What the video settings work with, owned by the main window.
struct VideoServices {
    PanelState &state;
    VideoLine &line;
    WindowBusy &window;
    Dialogs &dialogs;
    ErrorReporter &errors;
    // The picture geometry the video handlers re-apply, and its controls: the fit-mode list,
    // the zoom step bar and the repeat Timer1 that the aspect fine steps share.
    PictureGeometry &geometry;
    GeometryControls &geometryControls;
    StandardRoutines &standards;
};

} // namespace jvane
