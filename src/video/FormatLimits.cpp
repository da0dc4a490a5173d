#include "video/FormatLimits.h"

#include "wire/VideoStandards.h"

#include "video/CodeSet.h"

#include <QtGlobal>

#include <initializer_list>

namespace jvane {

namespace {

enum class FramingLimit {
    AnyElseFrame,         // 1 to 3 stay, anything else becomes 2
    FieldOrFrame,         // 1 to 2 stay, anything else becomes 2
    Frame,                // always 2
    Field                 // always 1
};

// The push's limits follow the rasters, except that 480p is held to 486 lines like 525-NTSC
// and RGB to 1280 x 1024; and the push makes 480p and 720p Frame where the buttons allow 3/2.
struct LimitRow {
    quint32 codes;   // one bit per format code
    FramingLimit framing;
    double width;    // pan X range and window left/width limit
    double height;   // pan Y range and window top/height limit
};

constexpr LimitRow Limits[] = {
    {codeSet({0}), FramingLimit::AnyElseFrame, 720, 486},
    {codeSet({1, 2}), FramingLimit::FieldOrFrame, 720, 576},
    {codeSet({3}), FramingLimit::FieldOrFrame, 720, 486},
    {codeSet({20}), FramingLimit::Frame, 1280, 1024},
    {codeSet({10, 11}), FramingLimit::AnyElseFrame, 1920, 1080},
    {codeSet({13, 16}), FramingLimit::Field, 1920, 1080},
    {codeSet({14, 15}), FramingLimit::FieldOrFrame, 1920, 1080},
    {codeSet({12}), FramingLimit::FieldOrFrame, 1280, 720},
};

const LimitRow *limitRow(const QString &formatText)
{
    const int code = formatCodeOf(formatText);
    for (const LimitRow &row : Limits)
        if (inCodeSet(row.codes, code))
            return &row;
    return nullptr;
}

int limitFraming(FramingLimit rule, int framing)
{
    switch (rule) {
    case FramingLimit::AnyElseFrame:
        return framing >= 1 && framing <= 3 ? framing : 2;
    case FramingLimit::FieldOrFrame:
        return framing >= 1 && framing <= 2 ? framing : 2;
    case FramingLimit::Frame:
        return 2;
    case FramingLimit::Field:
        return 1;
    }
    return framing;
}

// Written as "inside" so that a value that compares false everywhere (NaN) also falls back.
void holdPan(double &pan, double range)
{
    if (!(pan >= -range && pan <= range))
        pan = 0;
}

void holdEdge(double &edge, double limit)
{
    if (!(edge >= 0 && edge <= limit))
        edge = 0;
}

void holdSize(double &size, double limit)
{
    if (!(size >= 0 && size <= limit))
        size = limit;
}

} // namespace

void CheckInValues(SettingsMirror &m)
{
    const LimitRow *row = limitRow(m.InFormat);
    if (!row)
        return;
    m.InFraming = limitFraming(row->framing, m.InFraming);
    holdPan(m.InPanX, row->width);
    holdPan(m.InPanY, row->height);
}

void CheckOutValues(SettingsMirror &m)
{
    const LimitRow *row = limitRow(m.OutFormat);
    if (!row)
        return;
    m.OutFraming = limitFraming(row->framing, m.OutFraming);
    holdPan(m.OutPanX, row->width);
    holdPan(m.OutPanY, row->height);
    holdEdge(m.OutWinLeft, row->width);
    holdSize(m.OutWinWidth, row->width);
    holdEdge(m.OutWinTop, row->height);
    holdSize(m.OutWinHeight, row->height);
}

} // namespace jvane
