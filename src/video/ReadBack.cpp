#include "video/ReadBack.h"

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "geometry/Mattes.h"
#include "link/LinkContext.h"
#include "video/Filters.h"
#include "video/StandardRules.h"
#include "video/VideoFormat.h"
#include "wire/CommandBlocks.h"
#include "wire/VideoStandards.h"

#include <array>
#include <cmath>

namespace jvane {

namespace {

std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> wholeIn(const QString &text, int low, int high)
{
    const auto d = numberOf(text);
    if (!d || *d != std::floor(*d) || *d < low || *d > high)
        return std::nullopt;
    return int(*d);
}

// The queries in the order asked.
constexpr std::array<const char *, 21> Queries{{
    "in.format?", "in.aspect?", "out.format?", "out.aspect?", "conv.hchoice?", "conv.hfilter?", "conv.vchoice?",
    "conv.vfilter?", "in.framing?", "out.framing?", "framea.offset?", "conv.zoom?", "conv.vscale?", "in.x?",
    "in.y?", "out.x?", "out.y?", "out.w?", "out.xm?", "out.h?", "out.ym?",
}};

// A format code as its standard's name where it has one.
QString shownFormat(const QString &code, bool input)
{
    const FormatInfo *format = isNumericText(code.trimmed()) ? findFormat(formatCodeOf(code)) : nullptr;
    if (!format)
        return MendedValues::shownText(code);
    return QString::fromLatin1(input ? format->inCaption : format->outCaptionRegular);
}

// The frame a format text's standard gives its side, when it names one.
std::optional<Frame> frameOfText(const QString &format)
{
    const QString text = format.trimmed();
    if (!isNumericText(text))
        return std::nullopt;
    return frameOf(formatCodeOf(text));
}

// Places in Queries of the answers weighed beyond their own conversion.
enum QueryIndex {
    ConvZoomQuery = 11,
    ConvVScaleQuery = 12,
    InXQuery = 13,
    InYQuery = 14,
    OutXQuery = 15,
    OutYQuery = 16,
    OutWQuery = 17,
    OutXmQuery = 18,
    OutHQuery = 19,
    OutYmQuery = 20,
};

} // namespace

const QStringList &ReadBack::queries()
{
    static const QStringList q = [] {
        QStringList list;
        for (const char *query : Queries)
            list += QLatin1String(query);
        return list;
    }();
    return q;
}

std::optional<QString> ReadBack::take(int index, const QString &answer, Values &values)
{
    Values v = values;
    const std::optional<QString> bad = convert(index, answer, v);
    if (!bad)
        values = v;
    return bad;
}

std::optional<QString> ReadBack::convert(int index, const QString &answer, Values &v)
{
    const auto format = [&](QString &member) -> std::optional<QString> {
        const auto code = wholeIn(answer, 0, 99);
        if (!code || !findFormat(*code))
            return QStringLiteral("names no video standard");
        member = QString::number(*code);
        return std::nullopt;
    };
    const auto number = [&](double &member, double offset = 0) -> std::optional<QString> {
        const auto d = numberOf(answer);
        if (!d)
            return QStringLiteral("is not a number");
        member = *d + offset;
        return std::nullopt;
    };
    const auto whole = [&](auto &member, int low, int high) -> std::optional<QString> {
        const auto w = wholeIn(answer, low, high);
        if (!w)
            return QStringLiteral("is not a whole number from %1 to %2").arg(low).arg(high);
        member = *w;
        return std::nullopt;
    };
    // The converter takes a strength as 90 + 2 x strength: only even values 70..110 undo to one.
    const auto strength = [&](QVariant &member) -> std::optional<QString> {
        const auto d = numberOf(answer);
        const double s = d ? (*d - 90) / 2 : 0.5;
        if (!d || s != std::floor(s) || s < -10 || s > 10)
            return QStringLiteral("gives no filter strength from -10 to 10");
        member = int(s);
        return std::nullopt;
    };
    const auto zoom = [&](double &member) -> std::optional<QString> {
        double d = 0;
        if (const auto bad = number(d))
            return bad;
        if (d == 0)
            return QStringLiteral("is a zoom factor of 0");
        member = d;
        return std::nullopt;
    };
    // The converter's smallest window is 4 pixels or lines.
    const auto size = [&](double &member) -> std::optional<QString> {
        if (const auto bad = number(member))
            return bad;
        if (member < 4)
            member = 4.0;
        return std::nullopt;
    };
    // The ranges follow the standards as read back (their queries come first); a standard
    // without a frame is left to the push, which mends it.
    SettingsMirror &m = v.mirror;
    const std::optional<Frame> in = frameOfText(m.InFormat);
    const std::optional<Frame> out = frameOfText(m.OutFormat);
    // A pan its side's bars cannot take would be brought to the range's edge or centred.
    const auto pan = [&](double &member, double offset, const std::optional<Frame> &frame, bool horizontal,
                         const QString &side) -> std::optional<QString> {
        double d = 0;
        if (const auto bad = number(d, offset))
            return bad;
        if (frame) {
            const double range = horizontal ? frame->width : frame->height;
            if (!(d >= -range && d <= range))
                return QStringLiteral("lies outside the %1 pan range %2 to %3")
                    .arg(side, numberText(-range - offset), numberText(range - offset));
        }
        member = d;
        return std::nullopt;
    };
    // A window wider or taller than the frame, or a matte beyond its bar, would be the full frame.
    const auto windowSize = [&](double &member, bool horizontal) -> std::optional<QString> {
        double d = 0;
        if (const auto bad = size(d))
            return bad;
        if (out) {
            const double frame = horizontal ? out->width : out->height;
            if (d > frame)
                return QStringLiteral("lies beyond the output frame's %1 of %2")
                    .arg(horizontal ? QStringLiteral("width") : QStringLiteral("height"), numberText(frame));
        }
        member = d;
        return std::nullopt;
    };
    const auto matte = [&](double &member, bool horizontal) -> std::optional<QString> {
        double d = 0;
        if (const auto bad = number(d))
            return bad;
        if (out) {
            const double limit = geometry::matteLimit(horizontal ? out->width : out->height);
            if (!(d >= 0 && d <= limit))
                return QStringLiteral("lies outside the %1 matte's range 0 to %2")
                    .arg(horizontal ? QStringLiteral("left") : QStringLiteral("top"), numberText(limit));
        }
        member = d;
        return std::nullopt;
    };
    switch (index) {
    case 0: return format(m.InFormat);
    case 1: return number(m.InAspect);
    case 2: return format(m.OutFormat);
    case 3: return number(m.OutAspect);
    case 4: return whole(m.HFilterType, 0, 3);
    case 5: return strength(m.HFilterValue);
    case 6: return whole(m.VFilterType, 0, 3);
    case 7: return strength(m.VFilterValue);
    case 8: return whole(m.InFraming, 1, 3);
    case 9: return whole(m.OutFraming, 1, 3);
    case 10: return whole(m.PulsePhase, 0, 9);
    case ConvZoomQuery: return zoom(v.ConvZoom);
    case ConvVScaleQuery: return zoom(v.ConvVScale);
    case InXQuery: return pan(m.InPanX, PanXWireOffset, in, true, QStringLiteral("input"));
    case InYQuery: return pan(m.InPanY, 0, in, false, QStringLiteral("input"));
    case OutXQuery: return pan(m.OutPanX, PanXWireOffset, out, true, QStringLiteral("output"));
    case OutYQuery: return pan(m.OutPanY, 0, out, false, QStringLiteral("output"));
    case OutWQuery: return windowSize(m.OutWinWidth, true);
    case OutXmQuery: return matte(m.OutWinLeft, true);
    case OutHQuery: return windowSize(m.OutWinHeight, false);
    case OutYmQuery: return matte(m.OutWinTop, false);
    default: return QStringLiteral("is not asked for");
    }
}

QString ReadBack::shownValue(int index, const Values &v)
{
    const SettingsMirror &m = v.mirror;
    switch (index) {
    case 0: return shownFormat(m.InFormat, true);
    case 1: return numberText(m.InAspect);
    case 2: return shownFormat(m.OutFormat, false);
    case 3: return numberText(m.OutAspect);
    case 4: return variantText(m.HFilterType);
    case 5: return variantText(m.HFilterValue);
    case 6: return variantText(m.VFilterType);
    case 7: return variantText(m.VFilterValue);
    case 8: return wholeText(m.InFraming);
    case 9: return wholeText(m.OutFraming);
    case 10: return wholeText(m.PulsePhase);
    case 11: return numberText(v.ConvZoom);
    case 12: return numberText(v.ConvVScale);
    case 13: return numberText(m.InPanX);
    case 14: return numberText(m.InPanY);
    case 15: return numberText(m.OutPanX);
    case 16: return numberText(m.OutPanY);
    case 17: return numberText(m.OutWinWidth);
    case 18: return numberText(m.OutWinLeft);
    case 19: return numberText(m.OutWinHeight);
    case 20: return numberText(m.OutWinTop);
    default: return QString();
    }
}

bool ReadBack::answersCanCome() const
{
    return s_.state.ControlMode == 0 && s_.state.AwaitReplies == 1;
}

bool ReadBack::read(int index, Values &v, MendedValues &found, Answers &taken)
{
    const QString query = queries().at(index);
    const ActionServices::Answer answer = s_.answerTo(query, 0.1);
    if (answer.told || !answersCanCome())
        return false;
    QString problem = answer.problem;
    if (answer.value) {
        const auto bad = take(index, *answer.value, v);
        if (!bad) {
            taken[size_t(index)] = *answer.value;
            return true;
        }
        problem = ActionServices::unusableValue(query, *answer.value, *bad);
    }
    found.add(QStringLiteral("The converter %1: the panel's %2 is kept.").arg(problem, shownValue(index, v)));
    return true;
}

ReadBack::Outcome ReadBack::run()
{
    Outcome outcome = Outcome::Failed;
    guarded(
        [&] {
            if (!answersCanCome()) {
                outcome = Outcome::Skipped;
                return;
            }
            const Values panel{s_.state.mirror, s_.state.ConvZoom, s_.state.ConvVScale};
            Values v = panel;
            MendedValues found;
            Answers taken;
            for (int i = 0; i < queries().size(); ++i) {
                // The operator went on without the converter, or the line broke: the mirror stays
                // as it was.
                if (!read(i, v, found, taken)) {
                    outcome = Outcome::Skipped;
                    return;
                }
            }
            keepFittingWindow(panel, v, taken, found);
            const bool zoomKept = keepReachableZoom(panel, v, taken, found);
            commit(v);
            SettingsMirror &m = s_.state.mirror;
            s_.geometry.WireToZoom();
            if (zoomKept) {
                // As the panel held them, not as derived back from its wire values.
                m.HZoom = panel.mirror.HZoom;
                m.VZoom = panel.mirror.VZoom;
            }
            for (const QString &line : found.lines())
                s_.state.mended.add(line);
            outcome = Outcome::Applied;
            s_.video.push().cmdInitialize_Click();
            // The push names them; this is for a push that ended before its box.
            reportMendedValues(s_.dialogs, s_.state);
        },
        [this](const AppError &e) { s_.report(e); });
    return outcome;
}

QString ReadBack::answered(const Answers &taken, std::initializer_list<int> indexes, int &count)
{
    QStringList said;
    for (int index : indexes) {
        if (const auto &value = taken[size_t(index)])
            said += QStringLiteral("\"%1\" with %2").arg(queries().at(index), MendedValues::shownText(*value));
    }
    count = int(said.size());
    return said.join(QStringLiteral(" and "));
}

void ReadBack::keepFittingWindow(const Values &panel, Values &v, const Answers &taken, MendedValues &found)
{
    const std::optional<Frame> out = frameOfText(v.mirror.OutFormat);
    if (!out)
        return;
    // Each answer fits its own bar; together they must still make a window the mattes can show,
    // or the matte set-up would put the full frame in place of the converter's window. An axis
    // with an answer already kept out is left to the matte set-up: the converter gave no window
    // to weigh.
    const auto axis = [&](int sizeQuery, int startQuery, double &size, double &start, double panelSize,
                          double panelStart, double frame, const QString &extent) {
        const bool fullFrame = start == 0 && size == frame;
        int count = 0;
        const QString said = answered(taken, {sizeQuery, startQuery}, count);
        if (count < 2 || fullFrame || geometry::windowAxisFits(start, size, frame))
            return;
        found.add(QStringLiteral("The converter answered %1, which give a window that does not fit the output "
                                 "frame's %2 of %3: the panel's %4 from %5 is kept.")
                      .arg(said, extent, numberText(frame), numberText(panelSize), numberText(panelStart)));
        size = panelSize;
        start = panelStart;
    };
    SettingsMirror &m = v.mirror;
    const SettingsMirror &p = panel.mirror;
    axis(OutWQuery, OutXmQuery, m.OutWinWidth, m.OutWinLeft, p.OutWinWidth, p.OutWinLeft, out->width,
         QStringLiteral("width"));
    axis(OutHQuery, OutYmQuery, m.OutWinHeight, m.OutWinTop, p.OutWinHeight, p.OutWinTop, out->height,
         QStringLiteral("height"));
}

bool ReadBack::keepReachableZoom(const Values &panel, Values &v, const Answers &taken, MendedValues &found)
{
    using Axis = MendedValues::ZoomAxis;
    // The operator's factors as the converter's two values give them: the horizontal one is
    // conv.zoom alone, the vertical one conv.zoom x conv.vscale. Only the answers a factor comes
    // from are named, never a factor the converter did not say.
    int count = 0;
    QString said;
    Axis axis = Axis::Horizontal;
    if (!MendedValues::zoomReachable(v.ConvZoom, Axis::Horizontal)) {
        said = answered(taken, {ConvZoomQuery}, count);
    } else if (!MendedValues::zoomReachable(v.ConvVScale * v.ConvZoom, Axis::Vertical)) {
        axis = Axis::Vertical;
        said = answered(taken, {ConvZoomQuery, ConvVScaleQuery}, count);
    }
    if (count == 0)
        return false;
    found.add(QStringLiteral("The converter answered %1, which %2 a %3 zoom factor outside %4: the panel's zoom "
                             "factors %5 (horizontal) and %6 (vertical) are kept.")
                  .arg(said, count == 1 ? QStringLiteral("gives") : QStringLiteral("give"),
                       axis == Axis::Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"),
                       MendedValues::zoomRangeText(axis), numberText(panel.mirror.HZoom),
                       numberText(panel.mirror.VZoom)));
    v.ConvZoom = panel.ConvZoom;
    v.ConvVScale = panel.ConvVScale;
    return true;
}

void ReadBack::commit(const Values &values)
{
    // Only what was read back: the window stays open during the queries, and whatever else the
    // operator changed meanwhile stays changed.
    const SettingsMirror &v = values.mirror;
    SettingsMirror &m = s_.state.mirror;
    m.InFormat = v.InFormat;
    m.InAspect = v.InAspect;
    m.OutFormat = v.OutFormat;
    m.OutAspect = v.OutAspect;
    m.HFilterType = v.HFilterType;
    m.HFilterValue = v.HFilterValue;
    m.VFilterType = v.VFilterType;
    m.VFilterValue = v.VFilterValue;
    m.InFraming = v.InFraming;
    m.OutFraming = v.OutFraming;
    m.PulsePhase = v.PulsePhase;
    s_.state.ConvZoom = values.ConvZoom;
    s_.state.ConvVScale = values.ConvVScale;
    m.InPanX = v.InPanX;
    m.InPanY = v.InPanY;
    m.OutPanX = v.OutPanX;
    m.OutPanY = v.OutPanY;
    m.OutWinWidth = v.OutWinWidth;
    m.OutWinLeft = v.OutWinLeft;
    m.OutWinHeight = v.OutWinHeight;
    m.OutWinTop = v.OutWinTop;
}

} // namespace jvane
