#pragma once

#include "common/ColorValues.h"

#include <QtGlobal>

namespace jvane {

// The three colour schemes ("Color 1" is scheme 0, "Color 2" scheme 1, "Color 3" scheme 2).
// The colours are kept as their "&H" texts, exactly as the tables hold them.
ColorValues colorSchemeValues(int scheme);

// Sets every colour value from the table of scheme 0, 1 or 2; any other number changes nothing.
void SetColorScheme(qint16 scheme, ColorValues &colors);

} // namespace jvane
