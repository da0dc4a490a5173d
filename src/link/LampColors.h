#pragma once

#include <QString>

namespace jvane::lamp {

// The colour texts of the mode and status lamps: green while in force, red otherwise.
inline const QString Green = QStringLiteral("&H00FF00");
inline const QString Red = QStringLiteral("&H0000FF");

} // namespace jvane::lamp
