#pragma once

#include <QtGlobal>
#include <QString>

namespace jvane {

// Colours are kept as the "&H" texts of the colour tables: hexadecimal 0xBBGGRR with leading
// zeros left out ("&H080FF" is red FF, green 80, blue 00). Case does not matter.
// The number the text spells (0xBBGGRR), as the platform stored colours; a text that is not such
// a colour raises error 13. The widget side turns it into a QColor (ui/WidgetColors.h).
quint32 colorNumber(const QString &text);

} // namespace jvane
