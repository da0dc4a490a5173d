#pragma once

#include <QString>
#include <QStringList>

namespace jvane {

// The list of setting files handed to a network client: each name followed by one DOUBLE
// DAGGER, nothing before the first, names unescaped; no names give the empty text.
inline constexpr QChar PresetSeparator = QChar(0x2021);

QString presetListText(const QStringList &names);

// Whether a text can travel as a bus string unchanged: no NUL and no half of a surrogate
// pair (either would be cut or replaced on the way).
bool isBusText(const QString &text);

} // namespace jvane
