#include "video/ReadBack.h"

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "link/LinkContext.h"
#include "video/Filters.h"
#include "video/VideoFormat.h"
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

// Each query in the order asked, with what a bad or missing answer leaves (as the box names it).
struct Query {
    const char *text;
    const char *used;
};

constexpr std::array<Query, 21> Queries{{
    {"in.format?", "525-NTSC"},  {"in.aspect?", "1.333"},   {"out.format?", "525-NTSC"}, {"out.aspect?", "1.333"},
    {"conv.hchoice?", "1"},      {"conv.hfilter?", "0"},    {"conv.vchoice?", "1"},      {"conv.vfilter?", "0"},
    {"in.framing?", "3"},        {"out.framing?", "1"},     {"framea.offset?", "0"},     {"conv.zoom?", "1"},
    {"conv.vscale?", "1"},       {"in.x?", "the centre"},   {"in.y?", "the centre"},     {"out.x?", "the centre"},
    {"out.y?", "the centre"},    {"out.w?", "the full frame"}, {"out.xm?", "0"},         {"out.h?", "the full frame"},
    {"out.ym?", "0"},
}};

} // namespace

const QStringList &ReadBack::queries()
{
    static const QStringList q = [] {
        QStringList list;
        for (const Query &query : Queries)
            list += QLatin1String(query.text);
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
    const auto whole = [&](int &member, int low, int high) -> std::optional<QString> {
        const auto w = wholeIn(answer, low, high);
        if (!w)
            return QStringLiteral("is not a whole number from %1 to %2").arg(low).arg(high);
        member = *w;
        return std::nullopt;
    };
    // The converter takes a strength as 90 + 2 x strength: only even values 70..110 undo to one.
    const auto strength = [&](int &member) -> std::optional<QString> {
        const auto d = numberOf(answer);
        const double s = d ? (*d - 90) / 2 : 0.5;
        if (!d || s != std::floor(s) || s < -10 || s > 10)
            return QStringLiteral("gives no filter strength from -10 to 10");
        member = int(s);
        return std::nullopt;
    };
    const auto zoom = [&](double &member) -> std::optional<QString> {
        if (const auto bad = number(member))
            return bad;
        if (member == 0)
            return QStringLiteral("is a zoom factor of 0");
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
    switch (index) {
    case 0: return format(v.InFormat);
    case 1: return number(v.InAspect);
    case 2: return format(v.OutFormat);
    case 3: return number(v.OutAspect);
    case 4: return whole(v.HFilterType, 0, 3);
    case 5: return strength(v.HFilterValue);
    case 6: return whole(v.VFilterType, 0, 3);
    case 7: return strength(v.VFilterValue);
    case 8: return whole(v.InFraming, 1, 3);
    case 9: return whole(v.OutFraming, 1, 3);
    case 10: return whole(v.PulsePhase, 0, 9);
    case 11: return zoom(v.ConvZoom);
    case 12: return zoom(v.ConvVScale);
    case 13: return number(v.InPanX, 6);
    case 14: return number(v.InPanY);
    case 15: return number(v.OutPanX, 6);
    case 16: return number(v.OutPanY);
    case 17: return size(v.OutWinWidth);
    case 18: return number(v.OutWinLeft);
    case 19: return size(v.OutWinHeight);
    case 20: return number(v.OutWinTop);
    default: return QStringLiteral("is not asked for");
    }
}

bool ReadBack::answersCanCome() const
{
    return s_.state.ControlMode == 0 && s_.state.AwaitReplies == 1;
}

bool ReadBack::read(int index, Values &v, MendedValues &found)
{
    const QString query = queries().at(index);
    const QString used = QLatin1String(Queries[size_t(index)].used);
    ActionServices::Answer answer;
    try {
        answer = s_.answerTo(query, 0.1);
    } catch (const AppError &e) {
        // A value reply the link cannot cut apart costs only its own setting.
        if (e.number() != errc::InvalidArgument)
            throw;
        found.add(QStringLiteral("The converter's answer to \"%1\" cannot be read: %2 is used.").arg(query, used));
        return true;
    }
    if (!answersCanCome())
        return false;
    if (answer.value) {
        if (const auto bad = take(index, *answer.value, v))
            found.add(QStringLiteral("The answer"), *answer.value, QStringLiteral("to \"%1\" %2").arg(query, *bad), used);
    } else if (!answer.told) {
        found.add(QStringLiteral("The converter gave no answer to \"%1\": %2 is used.").arg(query, used));
    }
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
            Values v;
            MendedValues found;
            for (int i = 0; i < queries().size(); ++i) {
                // The operator went on without the converter: the mirror stays as it was.
                if (!read(i, v, found)) {
                    outcome = Outcome::Skipped;
                    return;
                }
            }
            commit(v);
            SettingsMirror &m = s_.state.mirror;
            s_.geometry.WireToZoom();
            m.HZoom = found.zoomFactor(QStringLiteral("The converter's horizontal zoom factor"), m.HZoom,
                                       MendedValues::ZoomAxis::Horizontal);
            m.VZoom = found.zoomFactor(QStringLiteral("The converter's vertical zoom factor"), m.VZoom,
                                       MendedValues::ZoomAxis::Vertical);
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

void ReadBack::commit(const Values &v)
{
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
    s_.state.ConvZoom = v.ConvZoom;
    s_.state.ConvVScale = v.ConvVScale;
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
