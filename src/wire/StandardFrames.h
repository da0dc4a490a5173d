#pragma once

class QString;

namespace jvane {

// The active picture of a side, in pixels and lines.
struct Frame {
    double width = 0;
    double height = 0;
};

// The frame of an RGB output, and of an RGB input until its totals are measured; and its
// native aspect.
inline constexpr Frame RgbFrame{1280, 1024};
inline constexpr double RgbNativeAspect = 1.33333;

// How the push holds a side's framing code for its standard.
enum class FramingLimit {
    AnyElseFrame, // 1 to 3 stay, anything else becomes 2
    FieldOrFrame, // 1 to 2 stay, anything else becomes 2
    Frame,        // always 2
    Field         // always 1
};

// One standard's picture and what the push holds its side to. The limits follow the raster,
// except that 480p is held to 486 lines like 525-NTSC; the push makes 480p and 720p Frame
// where the buttons would allow 3/2.
struct StandardFrame {
    int code;
    Frame raster; // the active raster the standard buttons set; RGB's frame for 20
    bool interlaced;
    double nativeAspect; // the decimal constants 1.33333 and 1.77778, not 4/3 and 16/9
    Frame limits;        // pan range (either way) and the window's edge and size limit
    FramingLimit framing;

    // Lines sent as "in.h": one field's lines when an interlaced standard runs with framing 1
    // (Field), else the frame's.
    double lines(int framing) const { return interlaced && framing == 1 ? raster.height / 2 : raster.height; }
};

// The row of a code, or nullptr for a code without a standard.
const StandardFrame *standardFrame(int code);
// The row of the standard a format text names (see standardOf), or nullptr.
const StandardFrame *standardFrameOf(const QString &formatText);

// The largest raster of any standard, side by side.
Frame largestRaster();

// The narrowest far (right or bottom) matte the window's bars leave.
inline constexpr double MinFarMatte = 4;

// Largest matte of an edge on a side `frame` long: half the frame less 2, rounded half to even.
double matteLimit(double frame);

// Whether the matte set-up keeps a window axis as it stands: both of its mattes fit their bars
// and the window is at least MinFarMatte narrower than the frame. Any other axis is set to the
// full frame.
bool windowAxisFits(double start, double size, double frame);

// One axis of the output window as the matte set-up leaves it, and which of the values it was
// given lie outside what a window on the frame can be. Only the values are weighed: an edge and
// a size within their ranges that make a window inside the frame are never outside, whatever
// the set-up makes of them (a window the bars cannot show is the full frame without a word).
struct WindowAxisFit {
    double start = 0; // the axis as given when it fits, else the full frame
    double size = 0;
    bool startOutside = false; // negative, beyond what its bar reaches, or no number
    bool sizeOutside = false;  // negative, beyond the frame, or no number
    bool pastFarEdge = false;  // both within their ranges, the window reaching past the far edge

    bool outside() const { return startOutside || sizeOutside || pastFarEdge; }
};

// The near matte `start` and the window's `size` on a side `frame` long, as the matte set-up
// takes them. A window from the near edge up to `fullFrom` long (the frame when smaller) is the
// full frame too: a reader that does not yet know which standard the output will run passes
// the largest.
WindowAxisFit fitWindowAxis(double start, double size, double frame, double fullFrom = 0);

} // namespace jvane
