#pragma once

// The standards, framing, genlock and push wired to the fakes: the video rig's link, converter,
// clock, boxes, page switch and real geometry with its fit-mode change and zoom step bar, and
// the built-in tables.

#include "VideoRig.h"
#include "video/VideoFormat.h"

#include <QList>

namespace jvane::test {

struct FormatRig : VideoRig {
    FormatRig()
    {
        FillBuiltInTables(tables);
        state.mirror.InFormat = QStringLiteral("0");
        state.mirror.OutFormat = QStringLiteral("10");
        state.mirror.OutWinWidth = 1920;
        state.mirror.OutWinHeight = 1080;
        state.mirror.InAspect = 1.33333;
        state.mirror.OutAspect = 1.77778;
    }

    // The zoom step bar ZoomVal as the push leaves it.
    int zoomVal() { return geometryControls.zoomStep().ZoomVal().Value(); }

    BuiltInTables tables;
    VideoFormat format{context, geometry, geometryControls, tables};
};

// The settings block as it goes out in a transcript row: its text is checked apart.
inline const QString AnySettingsBlock = QStringLiteral("<settings block>");

// Compares a transcript, letting AnySettingsBlock stand for any settings block.
inline bool sameTranscript(const QList<Sent> &actual, const QList<Sent> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        Sent a = actual[i];
        if (expected[i].command == AnySettingsBlock && a.command.startsWith(QLatin1String("Do/{in.aspect=")))
            a.command = AnySettingsBlock;
        if (!(a == expected[i]))
            return false;
    }
    return true;
}

inline QString transcriptText(const QList<Sent> &sent)
{
    QStringList lines;
    for (const Sent &s : sent)
        lines += QStringLiteral("%1 @%2 a%3 c%4").arg(s.command).arg(s.delay).arg(s.await).arg(s.check);
    return lines.join(QLatin1Char('\n'));
}

} // namespace jvane::test
