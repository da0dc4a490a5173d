#pragma once

#include <QColor>
#include <QString>

namespace jvane {

// Colours are kept as the "&H" texts of the colour tables: hexadecimal 0xBBGGRR with leading
// zeros left out ("&H080FF" is red FF, green 80, blue 00). Case does not matter.
// A text that is not such a colour raises error 13.
QColor colorFromText(const QString &text);

// The number the text spells (0xBBGGRR), as the platform stored colours.
quint32 colorNumber(const QString &text);

} // namespace jvane
