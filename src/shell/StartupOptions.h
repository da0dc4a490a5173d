#pragma once

#include <QString>
#include <QStringList>

namespace jvane {

// What the program learns before any window exists: its model from the name it was started
// by, the windowed switch from the command line, its version texts and the service code.

// The executable's file name without folder and extension, as started (a symlink keeps its own
// name: "MVane" linked to "WJVane" is "MVane").
QString executableName(const QString &argv0);

// 1 J Vane, 2 M Vane, 3 Kiv2 from the upper-cased executable name; 0 for any other name.
int deviceModelFromName(const QString &exeName);

// 1 when a token of the command line (the arguments joined by blanks, split at single blanks)
// is exactly "-w", "/w" or "w"; letter case counts.
int windowedSwitchFrom(const QStringList &arguments);

// "major.minor.revision" of the program.
QString versionText();

// Five blanks followed by the version comments.
QString commentsText(const QString &versionComments);

// The service access code accepted until a challenge is drawn: the setting
// JVANE_SERVICE_CODE, by default the code the converters were shipped with.
QString defaultServiceCode();

} // namespace jvane
