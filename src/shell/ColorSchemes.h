#pragma once

#include "common/ColorValues.h"

#include <QVariant>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace jvane {

// The three colour schemes ("Color 1" is scheme 0, "Color 2" scheme 1, "Color 3" scheme 2).
// The colours are kept as their "&H" texts, exactly as the tables hold them.
ColorValues colorSchemeValues(int scheme);

// Sets every colour value from the table of scheme 0, 1 or 2; any other number changes nothing.
void SetColorScheme(qint16 scheme, ColorValues &colors);

// Paints the main window's controls with the colour values. Controls are found by their names
// below `window`; a control that is not (yet) on the window is skipped.
void ApplyColors(QWidget *window, const ColorValues &colors);

struct SettingsMirror;

// After a scheme change: the choices in force shown again in the new selected colours (the
// standards, the filter strengths, the framings and the pulse phase). A value that has no
// button highlights nothing.
void RehighlightSelections(QWidget *window, const SettingsMirror &mirror, const ColorValues &colors);

// A mirror value read as a whole number, when it is one ("20", 20, -3); else nothing.
std::optional<int> mirrorWholeNumber(const QVariant &value);

} // namespace jvane
