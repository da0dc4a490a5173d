#include "ui/Contrast.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace jvane {

namespace {

// An sRGB channel made linear, for each of its 256 values: every paint of a scheme measures
// thousands of colours, and the power function is the costly part of each.
const std::array<double, 256> &linearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int channel = 0; channel < 256; ++channel) {
            const double c = channel / 255.0;
            t[size_t(channel)] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// The answers of one search, by the pair of colours it was asked about. A window paints the same
// few pairs (the schemes' colours) over and over; the bound only guards against a flood of others.
class PairCache {
public:
    QColor get(const QColor &a, const QColor &b, const std::function<QColor()> &search)
    {
        const quint64 key = (quint64(a.rgb()) << 32) | b.rgb();
        if (const auto it = answers_.constFind(key); it != answers_.constEnd())
            return QColor::fromRgb(*it);
        if (answers_.size() >= MaxPairs)
            answers_.clear();
        const QColor answer = search();
        answers_.insert(key, answer.rgb());
        return answer;
    }

private:
    static constexpr qsizetype MaxPairs = 4096;
    QHash<quint64, QRgb> answers_;
};

// The first colour of `shade(step)`, step 0 to 255 (0: the colour itself, 255: black or white),
// that lies on the asked side of `fixed` and stands `ratio` off it.
std::optional<QColor> firstReadable(const QColor &fixed, bool darker, double ratio,
                                    const std::function<QColor(int)> &shade)
{
    const double fixedLuminance = relativeLuminance(fixed);
    for (int step = 0; step <= 255; ++step) {
        const QColor candidate = shade(step);
        const double l = relativeLuminance(candidate);
        const bool onThatSide = darker ? l < fixedLuminance : l > fixedLuminance;
        if (onThatSide && contrastRatio(candidate, fixed) >= ratio)
            return candidate;
    }
    return std::nullopt;
}

// `color` moved `step` 255ths of the way to black (darker) or to white.
QColor toward(const QColor &color, bool darker, int step)
{
    const auto channel = [darker, step](int c) {
        return darker ? c * (255 - step) / 255 : c + (255 - c) * step / 255;
    };
    const QColor c = color.toRgb();
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// How far toward white a disabled face is washed at least (in 255ths), and how pale it is at
// least (its relative luminance): every disabled button looks faded, whatever its colour.
constexpr int MinimumWash = 128;
constexpr double PaleFace = 0.6;
// What a disabled look asks of its colours so that, drawn, it stands DisabledCaptionContrast off
// the enabled look.
constexpr double DistinctLook = 3.5;

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    const std::array<double, 256> &linear = linearChannels();
    return 0.2126 * linear[size_t(c.red())] + 0.7152 * linear[size_t(c.green())]
        + 0.0722 * linear[size_t(c.blue())];
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor strongestOn(const QColor &back)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

QColor captionOn(const QColor &back, const QColor &text)
{
    return contrastRatio(text, back) >= DrawnCaptionContrast ? text : strongestOn(back);
}

QColor disabledCaptionOn(const QColor &back, const QColor &text)
{
    static PairCache cache;
    return cache.get(back, text, [&back, &text] {
        // Greys from the back colour's side outward, darker or lighter than it: the first that
        // reads as drawn is the palest.
        const auto grey = [](bool darker) {
            return [darker](int step) {
                const int g = darker ? 255 - step : step;
                return QColor(g, g, g);
            };
        };
        const bool textIsDarker = relativeLuminance(text) <= relativeLuminance(back);
        if (const auto first = firstReadable(back, textIsDarker, DrawnCaptionContrast, grey(textIsDarker)))
            return *first;
        return strongestOn(back);
    });
}

ButtonColors disabledLookOf(const ButtonColors &enabled)
{
    // A pair cache of its own: the answer is two colours.
    static QHash<quint64, std::pair<QRgb, QRgb>> answers;
    const quint64 key = (quint64(enabled.face.rgb()) << 32) | enabled.caption.rgb();
    if (const auto it = answers.constFind(key); it != answers.constEnd())
        return {QColor::fromRgb(it->first), QColor::fromRgb(it->second)};
    const auto darkerGrey = [](int step) { return QColor(255 - step, 255 - step, 255 - step); };
    ButtonColors look{Qt::white, QColor(0x76, 0x76, 0x76)};
    for (int step = MinimumWash; step <= 255; ++step) {
        const QColor face = toward(enabled.face, false, step);
        if (relativeLuminance(face) < PaleFace)
            continue;
        const std::optional<QColor> caption = firstReadable(face, true, ReadableContrast, darkerGrey);
        if (!caption)
            continue;
        look = {face, *caption};
        if (contrastRatio(*caption, enabled.caption) >= DistinctLook
            || contrastRatio(face, enabled.face) >= DistinctLook)
            break;
    }
    if (answers.size() >= 4096)
        answers.clear();
    answers.insert(key, {look.face.rgb(), look.caption.rgb()});
    return look;
}

QColor backUnder(const QColor &back, const QColor &text)
{
    static PairCache cache;
    return cache.get(back, text, [&back, &text] {
        // Away from the text first: a light caption darkens its ground, a dark one lightens it.
        const bool darkerFirst = relativeLuminance(text) >= relativeLuminance(back);
        for (const bool darker : {darkerFirst, !darkerFirst}) {
            const auto shade = [&back, darker](int step) { return toward(back, darker, step); };
            for (int step = 0; step <= 255; ++step)
                if (const QColor candidate = shade(step); contrastRatio(text, candidate) >= DrawnCaptionContrast)
                    return candidate;
        }
        return strongestOn(text);
    });
}

} // namespace jvane
