#include "video/ReadBack.h"

#include "common/Dialogs.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "link/LinkContext.h"
#include "video/Filters.h"
#include "wire/StandardFrames.h"
#include "video/VideoFormat.h"
#include "wire/AnswerNumbers.h"
#include "wire/CommandBlocks.h"
#include "wire/VideoStandards.h"

#include <cmath>
#include <iterator>
#include <type_traits>
#include <variant>

namespace jvane {

namespace {

std::optional<int> wholeIn(const QString &text, int low, int high)
{
    const auto d = answerNumber(text);
    if (!d || *d != std::floor(*d) || *d < low || *d > high)
        return std::nullopt;
    return int(*d);
}

// How an answer is converted and checked.
enum class Kind { Format, Number, Whole, Strength, Zoom, Pan, WindowSize };
enum class Side { Input, Output };

// The value an answer sets: a member of the mirror, or one of the converter's zoom values.
using Field = std::variant<QString SettingsMirror::*, double SettingsMirror::*, int SettingsMirror::*,
                           QVariant SettingsMirror::*, double ReadBack::Values::*>;

// One query: what is asked, how its answer is read and where it goes.
struct Query {
    const char *text;
    Kind kind;
    Field field;
    Side side = Side::Input; // Format and Pan
    bool horizontal = false; // Pan
    int low = 0;             // Whole
    int high = 0;
};

using M = SettingsMirror;
using V = ReadBack::Values;

// In the order asked: the standards first, as the ranges of the later answers follow them.
const Query Queries[] = {
    {"in.format?", Kind::Format, &M::InFormat, Side::Input},
    {"in.aspect?", Kind::Number, &M::InAspect},
    {"out.format?", Kind::Format, &M::OutFormat, Side::Output},
    {"out.aspect?", Kind::Number, &M::OutAspect},
    {"conv.hchoice?", Kind::Whole, &M::HFilterType, Side::Input, false, 0, 3},
    {"conv.hfilter?", Kind::Strength, &M::HFilterValue},
    {"conv.vchoice?", Kind::Whole, &M::VFilterType, Side::Input, false, 0, 3},
    {"conv.vfilter?", Kind::Strength, &M::VFilterValue},
    {"in.framing?", Kind::Whole, &M::InFraming, Side::Input, false, 1, 3},
    {"out.framing?", Kind::Whole, &M::OutFraming, Side::Input, false, 1, 3},
    {"framea.offset?", Kind::Whole, &M::PulsePhase, Side::Input, false, 0, 9},
    {"conv.zoom?", Kind::Zoom, &V::ConvZoom},
    {"conv.vscale?", Kind::Zoom, &V::ConvVScale},
    {"in.x?", Kind::Pan, &M::InPanX, Side::Input, true},
    {"in.y?", Kind::Pan, &M::InPanY, Side::Input, false},
    {"out.x?", Kind::Pan, &M::OutPanX, Side::Output, true},
    {"out.y?", Kind::Pan, &M::OutPanY, Side::Output, false},
    {"out.w?", Kind::WindowSize, &M::OutWinWidth},
    {"out.xm?", Kind::Number, &M::OutWinLeft},
    {"out.h?", Kind::WindowSize, &M::OutWinHeight},
    {"out.ym?", Kind::Number, &M::OutWinTop},
};
constexpr int QueryCount = int(std::size(Queries));

// The place of a query in Queries.
int indexOf(const char *text)
{
    for (int i = 0; i < QueryCount; ++i)
        if (qstrcmp(Queries[i].text, text) == 0)
            return i;
    return -1;
}

// Runs `f` on the value `field` names in `v`, as its own type.
template <class Values, class F> void withField(Values &v, const Field &field, F &&f)
{
    std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), double V::*>)
                f(v.*member);
            else
                f(v.mirror.*member);
        },
        field);
}

// A format code as its standard's name where it has one.
QString shownFormat(const QString &code, bool input)
{
    const auto standard = standardOf(code);
    if (!standard)
        return MendedValues::shownText(code);
    const FormatInfo &format = formatAt(*standard);
    return QString::fromLatin1(input ? format.inCaption : format.outCaptionRegular);
}

// An answer converted and checked into the value of its query.
class Conversion {
public:
    Conversion(const Query &query, const QString &answer, const SettingsMirror &m)
        : q_(query), answer_(answer), in_(standardFrameOf(m.InFormat)), out_(standardFrameOf(m.OutFormat))
    {
    }

    std::optional<QString> operator()(QString &member) const
    {
        const auto code = standardOf(answer_);
        if (!code)
            return QStringLiteral("names no video standard");
        member = QString::number(*code);
        return std::nullopt;
    }

    std::optional<QString> operator()(double &member) const
    {
        switch (q_.kind) {
        case Kind::Zoom:
            return zoom(member);
        case Kind::Pan:
            return pan(member);
        case Kind::WindowSize:
            return windowSize(member);
        default:
            return number(member);
        }
    }

    template <class Whole> std::optional<QString> operator()(Whole &member) const
    {
        if (q_.kind == Kind::Strength)
            return strength(member);
        const auto w = wholeIn(answer_, q_.low, q_.high);
        if (!w)
            return QStringLiteral("is not a whole number from %1 to %2").arg(q_.low).arg(q_.high);
        member = *w;
        return std::nullopt;
    }

private:
    std::optional<QString> number(double &member, double offset = 0) const
    {
        const auto d = answerNumber(answer_);
        if (!d)
            return QStringLiteral("is not a number");
        member = *d + offset;
        return std::nullopt;
    }

    // The converter takes a strength as 90 + 2 x strength: only even values 70..110 undo to one.
    template <class Whole> std::optional<QString> strength(Whole &member) const
    {
        const auto d = answerNumber(answer_);
        const double s = d ? (*d - 90) / 2 : 0.5;
        if (!d || s != std::floor(s) || s < -10 || s > 10)
            return QStringLiteral("gives no filter strength from -10 to 10");
        member = int(s);
        return std::nullopt;
    }

    std::optional<QString> zoom(double &member) const
    {
        double d = 0;
        if (const auto bad = number(d))
            return bad;
        if (d == 0)
            return QStringLiteral("is a zoom factor of 0");
        member = d;
        return std::nullopt;
    }

    // The ranges follow the standards as read back (their queries come first); a standard
    // without a frame is left to the push, which mends it. A pan the push does not let its side
    // keep would be centred.
    std::optional<QString> pan(double &member) const
    {
        const double offset = q_.horizontal ? PanXWireOffset : 0;
        double d = 0;
        if (const auto bad = number(d, offset))
            return bad;
        if (const StandardFrame *standard = q_.side == Side::Input ? in_ : out_) {
            const double range = q_.horizontal ? standard->limits.width : standard->limits.height;
            if (!(d >= -range && d <= range))
                return QStringLiteral("lies outside the %1 pan range %2 to %3")
                    .arg(q_.side == Side::Input ? QStringLiteral("input") : QStringLiteral("output"),
                         numberText(-range - offset), numberText(range - offset));
        }
        member = d;
        return std::nullopt;
    }

    // The converter's smallest window is 4 pixels or lines. Whether the window fits the frame
    // is weighed with its other answer (ReadBack::fitWindow).
    std::optional<QString> windowSize(double &member) const
    {
        double d = 0;
        if (const auto bad = number(d))
            return bad;
        member = std::max(d, 4.0);
        return std::nullopt;
    }

    const Query &q_;
    const QString &answer_;
    const StandardFrame *in_;
    const StandardFrame *out_;
};

// The value a query sets, as the operator reads it in a box.
QString shownValue(const Query &q, const ReadBack::Values &v)
{
    QString shown;
    withField(v, q.field, [&](const auto &member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, QString>)
            shown = shownFormat(member, q.side == Side::Input);
        else if constexpr (std::is_same_v<T, double>)
            shown = numberText(member);
        else if constexpr (std::is_same_v<T, int>)
            shown = wholeText(member);
        else
            shown = variantText(member);
    });
    return shown;
}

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
    if (index < 0 || index >= QueryCount)
        return QStringLiteral("is not asked for");
    const Query &query = Queries[index];
    Values v = values;
    std::optional<QString> bad;
    withField(v, query.field, [&](auto &member) { bad = Conversion(query, answer, values.mirror)(member); });
    if (!bad)
        values = v;
    return bad;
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
            taken[index] = *answer.value;
            return true;
        }
        problem = ActionServices::unusableValue(query, *answer.value, *bad);
    }
    found.add(QStringLiteral("The converter %1: the panel's %2 is kept.").arg(problem, shownValue(Queries[index], v)));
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
            Answers taken(queries().size());
            for (int i = 0; i < queries().size(); ++i) {
                // The operator went on without the converter, or the line broke: the mirror stays
                // as it was.
                if (!read(i, v, found, taken)) {
                    outcome = Outcome::Skipped;
                    return;
                }
            }
            fitWindow(v, taken, found);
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

QString ReadBack::answered(const Answers &taken, std::initializer_list<const char *> asked, int &count)
{
    QStringList said;
    for (const char *query : asked) {
        if (const auto &value = taken.at(indexOf(query)))
            said += QStringLiteral("\"%1\" with %2").arg(QLatin1String(query), MendedValues::shownText(*value));
    }
    count = int(said.size());
    return said.join(QStringLiteral(" and "));
}

void ReadBack::fitWindow(Values &v, const Answers &taken, MendedValues &found)
{
    const StandardFrame *standard = standardFrameOf(v.mirror.OutFormat);
    if (!standard)
        return;
    const Frame out = standard->raster;
    // The matte set-up's rule, as the stored and recalled windows take it: an axis the bars
    // cannot show is the full frame, said only where an answer lies outside what a window on the
    // frame can be. An answer already kept out leaves the panel's value in its place.
    const auto axis = [&](const char *sizeQuery, const char *startQuery, double &size, double &start, double frame,
                          const QString &extent, const QString &matte) {
        const WindowAxisFit fit = fitWindowAxis(start, size, frame);
        const QString used = QStringLiteral("the panel uses the full frame's %1, %2 from 0.")
                                 .arg(extent, numberText(frame));
        bool named = false;
        const auto name = [&](bool outside, std::initializer_list<const char *> asked, const QString &which) {
            int count = 0;
            const QString said = answered(taken, asked, count);
            if (!outside || count != int(asked.size()))
                return;
            found.add(QStringLiteral("The converter answered %1, which %2: %3").arg(said, which, used));
            named = true;
        };
        name(fit.startOutside, {startQuery},
             QStringLiteral("lies outside the %1 matte's range 0 to %2").arg(matte, numberText(matteLimit(frame))));
        name(fit.sizeOutside, {sizeQuery},
             QStringLiteral("lies outside the output frame's %1 0 to %2").arg(extent, numberText(frame)));
        name(fit.pastFarEdge, {sizeQuery, startQuery},
             QStringLiteral("give a window reaching past the output frame's %1 of %2").arg(extent, numberText(frame)));
        // Any other axis stays as answered: the push's matte set-up fits it the same way.
        if (named) {
            size = fit.size;
            start = fit.start;
        }
    };
    SettingsMirror &m = v.mirror;
    axis("out.w?", "out.xm?", m.OutWinWidth, m.OutWinLeft, out.width, QStringLiteral("width"), QStringLiteral("left"));
    axis("out.h?", "out.ym?", m.OutWinHeight, m.OutWinTop, out.height, QStringLiteral("height"),
         QStringLiteral("top"));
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
        said = answered(taken, {"conv.zoom?"}, count);
    } else if (!MendedValues::zoomReachable(v.ConvVScale * v.ConvZoom, Axis::Vertical)) {
        axis = Axis::Vertical;
        said = answered(taken, {"conv.zoom?", "conv.vscale?"}, count);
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
    Values now{s_.state.mirror, s_.state.ConvZoom, s_.state.ConvVScale};
    for (const Query &query : Queries) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), double V::*>)
                    now.*member = values.*member;
                else
                    now.mirror.*member = values.mirror.*member;
            },
            query.field);
    }
    s_.state.mirror = now.mirror;
    s_.state.ConvZoom = now.ConvZoom;
    s_.state.ConvVScale = now.ConvVScale;
}

} // namespace jvane
