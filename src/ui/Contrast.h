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

// The contrast a caption's colour needs for the caption as drawn to read. Text is drawn smoothed:
// the pixels along every stroke blend the caption's colour with the ground, and a stroke of the
// panel's small type is little more than such pixels, so on the screen a caption reads well below
// the contrast of its colour (a grey chosen at 4.5 : 1 shows at about 3.8 : 1). The strokes of a
// caption whose colour reaches this still reach ReadableContrast as drawn.
inline constexpr double DrawnCaptionContrast = 7.0;

// Black or white, whichever stands out more on `back` (marks such as a scroll bar's arrows).
QColor strongestOn(const QColor &back);

// The caption of an enabled control on `back`: `text` itself where it reads there as drawn
// (DrawnCaptionContrast), else black or white, whichever stands out more.
QColor captionOn(const QColor &back, const QColor &text);

// The caption of a disabled text box on `back`: the grey nearest to the back colour that still
// reads on it as drawn (DrawnCaptionContrast), on the side (darker or lighter) where the enabled
// caption `text` is, so a disabled box still looks greyed but can be read (the Change Version
// challenge is read in one). On a ground where no grey gets that far (the schemes' mid blue),
// black or white, whichever stands out more.
QColor disabledCaptionOn(const QColor &back, const QColor &text);

// The least contrast a disabled button's caption shows on its face as drawn, and the least by
// which its look (its face or its caption) stands off the enabled look of the same button. No
// grey reads at DrawnCaptionContrast and still stands off a black caption: a disabled caption is
// not there to be worked with, only read and seen to be unavailable.
inline constexpr double DisabledCaptionContrast = 3.0;

// The face and the caption a button is drawn with.
struct ButtonColors {
    QColor face;
    QColor caption;
    bool operator==(const ButtonColors &) const = default;
};

// How a button drawn as `enabled` is drawn while disabled: its face washed out toward white,
// keeping its hue (half-way at least, and until it is pale), with a grey caption, the palest that
// reads on the washed face at ReadableContrast. The wash goes on until the caption, or else the
// face, stands off the enabled one by a margin over DisabledCaptionContrast: smoothed strokes
// lose some of their colour's contrast, and both contrasts are seen as drawn.
ButtonColors disabledLookOf(const ButtonColors &enabled);

// The ground for `text` where the ground is ours to choose but the text colour carries a meaning
// (labels, frames, option boxes, the status panels): `back` itself where `text` reads on it as
// drawn (DrawnCaptionContrast), else `back` moved toward black or white, away from the text
// first, just far enough; where no shade gets that far, black or white, whichever stands out more.
QColor backUnder(const QColor &back, const QColor &text);

} // namespace jvane
