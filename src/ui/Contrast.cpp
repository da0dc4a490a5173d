#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace jvane {

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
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

QColor disabledCaptionOn(const QColor &back, const QColor &text)
{
    const double backLuminance = relativeLuminance(back);
    // Greys from the back colour's side outward, darker or lighter than it: the first readable
    // one is the palest.
    const auto palest = [&](bool darker) -> std::optional<QColor> {
        for (int step = 0; step <= 255; ++step) {
            const int g = darker ? 255 - step : step;
            const QColor grey(g, g, g);
            const bool onThatSide = darker ? relativeLuminance(grey) < backLuminance
                                           : relativeLuminance(grey) > backLuminance;
            if (onThatSide && contrastRatio(grey, back) >= ReadableContrast)
                return grey;
        }
        return std::nullopt;
    };
    const bool textIsDarker = relativeLuminance(text) <= backLuminance;
    if (const auto first = palest(textIsDarker))
        return *first;
    if (const auto other = palest(!textIsDarker))
        return *other;
    // Every colour reads in black or white at 4.5 : 1 or more; this is not reached.
    return strongestOn(back);
}

} // namespace jvane
