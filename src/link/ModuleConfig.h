#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace jvane {

class ConverterLine;
struct PanelState;
struct SettingsMirror;

// The converter's plug-in modules as bits of the installed-module configuration.
namespace module {
constexpr int RGBIN = 16;
constexpr int HDIN = 8;
constexpr int SDIN = 4;
constexpr int HDOUT = 2;
constexpr int SDOUT = 1;
} // namespace module

// The configuration that a "system.config?" reply names: "201;system.config=" then the quoted
// module words separated by ",", then ";". Words are matched exactly (case and blanks count) and
// a word named twice counts once. Nothing when the reply cannot be cut into at most eight items
// (no header, no closing ";", more items).
std::optional<int> parseSystemConfig(const QString &reply);

// Whether a configuration can be taken as the converter's: 1 to 31 with an output module. A
// converter without one could put out no picture, so such a value is no reading of its modules
// (and would hide every setting file).
bool isUsableModuleConfig(int config);

// The configuration a reply gives the panel: a usable one (see above).
std::optional<int> usableSystemConfig(const QString &reply);

// Asks the converter for its modules and keeps its answer as the panel's ModuleConfig, from
// then on known. Silence, a broken line, a closed gate or an unusable answer keep the
// configuration last read (at start-up the stored one, or none), so the setting files listed
// for it do not vanish because one query went unanswered.
void ReadSystemConfig(ConverterLine &line, PanelState &state);

// Enabled state of the video-standard buttons by format code, and of cmdHDClock. A code that is
// not in a map, or an empty hdClock, keeps its state.
struct FormatButtonStates {
    QMap<int, bool> vidIn;
    QMap<int, bool> vidOut;
    std::optional<bool> hdClock;

    bool operator==(const FormatButtonStates &) const = default;
};

// Flags: 1 enables the group, 0 disables it, anything else leaves it. 480p (3) and 1035i (11)
// end disabled whenever their group is enabled.
FormatButtonStates EnableFormatButtons(int hdInput, int sdInput, int rgbInput, int hdOutput, int sdOutput);

// What a configuration does to the pages: the buttons' states and the standards moved into the
// range of an installed module. A configuration without an output module (or outside 1..31)
// changes nothing at all.
struct ModuleConfigEffect {
    bool changes = false;
    FormatButtonStates buttons;
    QString InFormat;
    QString OutFormat;
};

// Raises the type-mismatch error for a format code that is not a number.
ModuleConfigEffect moduleConfigEffect(int config, const QString &inFormat, const QString &outFormat);

// Moves the mirror's InFormat and OutFormat and returns the buttons' states for the pages.
ModuleConfigEffect ApplyModuleConfig(int config, SettingsMirror &mirror);

} // namespace jvane
