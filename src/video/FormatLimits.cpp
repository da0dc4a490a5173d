#include "video/FormatLimits.h"

#include "wire/StandardFrames.h"
#include "wire/VideoStandards.h"

namespace jvane {

namespace {

// The push's limits of the standard a format text names; none for a code without a standard.
const StandardFrame *limitRow(const QString &formatText)
{
    return standardFrame(formatCodeOf(formatText));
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
    const StandardFrame *row = limitRow(m.InFormat);
    if (!row)
        return;
    m.InFraming = limitFraming(row->framing, m.InFraming);
    holdPan(m.InPanX, row->limits.width);
    holdPan(m.InPanY, row->limits.height);
}

void CheckOutValues(SettingsMirror &m)
{
    const StandardFrame *row = limitRow(m.OutFormat);
    if (!row)
        return;
    m.OutFraming = limitFraming(row->framing, m.OutFraming);
    holdPan(m.OutPanX, row->limits.width);
    holdPan(m.OutPanY, row->limits.height);
    holdEdge(m.OutWinLeft, row->limits.width);
    holdSize(m.OutWinWidth, row->limits.width);
    holdEdge(m.OutWinTop, row->limits.height);
    holdSize(m.OutWinHeight, row->limits.height);
}

} // namespace jvane
