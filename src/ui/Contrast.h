#pragma once

#include <QColor>

namespace jvane {

// Contrast of two colours as the accessibility guidelines measure it: the relative luminance of
// each (sRGB channels made linear, weighted 0.2126 red, 0.7152 green, 0.0722 blue), then
// (lighter + 0.05) / (darker + 0.05), from 1 (the same) to 21 (black on white).
double relativeLuminance(const QColor &color);
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast a caption needs to be read on its background.
inline constexpr double ReadableContrast = 4.5;

// Black or white, whichever stands out more on `back` (marks such as a scroll bar's arrows).
QColor strongestOn(const QColor &back);

// The caption of an enabled control on `back`: `text` itself where it reads there, else black or
// white, whichever stands out more.
QColor captionOn(const QColor &back, const QColor &text);

// The caption of a disabled control on `back`: the grey nearest to the back colour that is still
// readable on it, on the side (darker or lighter) where the enabled caption `text` is, so a
// disabled control still looks greyed but can be read.
QColor disabledCaptionOn(const QColor &back, const QColor &text);

// The ground for `text` where the ground is ours to choose but the text colour carries a meaning
// (labels, frames, the status panels): `back` itself where `text` reads on it, else `back` moved
// toward black or white, away from the text first, just far enough for `text` to read.
QColor backUnder(const QColor &back, const QColor &text);

} // namespace jvane
