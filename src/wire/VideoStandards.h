#pragma once

#include "common/SettingsMirror.h"

#include <QString>

#include <array>
#include <limits>
#include <optional>

namespace jvane {

enum class FormatFamily { None, SD, HD, RGB };

// The code of analog RGB, the one standard whose raster is measured from its source.
inline constexpr int RgbFormatCode = 20;

// One video standard: its code (button index and wire value), family, fit-mode class and the
// captions of its buttons. Codes 4..9, 17..19 and above 20 have no standard.
struct FormatInfo {
    int code;
    FormatFamily family;
    int fitClass;
    const char *inCaption;          // Video IN button
    const char *inToolTip;          // empty when the button has none
    const char *outCaptionRegular;  // Video OUT button with the HD clock 1.000
    const char *outCaptionSlow;     // ... with the HD clock 1.001
    const char *readout;            // Main page read-out of an SD or RGB standard; HD builds its own
    bool inEnabledAtStart;          // enabled when the window is created
    bool outEnabledAtStart;
};

inline constexpr std::array<FormatInfo, 12> Formats = {{
    {0, FormatFamily::SD, 6, "525-NTSC", "525 (59.94)", "525-NTSC", "525-NTSC", "525-NTSC", true, true},
    {1, FormatFamily::SD, 7, "625-PAL/OS", "625-OS (23.97)", "625-PAL/OS", "625-PAL/OS", "625-PAL/OS", true, true},
    {2, FormatFamily::SD, 7, "625-PAL", "625 (25)", "625-PAL", "625-PAL", "625-PAL", true, true},
    {3, FormatFamily::SD, 9, "480p", "", "480p", "480p", "480p", false, false},
    {10, FormatFamily::HD, 0, "1080i-60/59.9", "", "1080i-60", "1080i-59.94", "", true, true},
    {11, FormatFamily::HD, 1, "1035i-60/59.9", "", "1035i-60", "1035i-59.94", "", false, false},
    {12, FormatFamily::HD, 2, "720p-60/59.9", "", "720p-60", "720p-59.94", "", true, true},
    {13, FormatFamily::HD, 0, "1080p-24/23.9", "", "1080p-24", "1080p-23.97", "", true, true},
    {14, FormatFamily::HD, 0, "1080p-24/23.9sf", "", "1080p-24sf", "1080p-23.97sf", "", true, true},
    {15, FormatFamily::HD, 0, "1080i-50", "", "1080i-50", "1080i-50", "", true, true},
    {16, FormatFamily::HD, 0, "1080p-25", "", "1080p-25", "1080p-25", "", true, true},
    {RgbFormatCode, FormatFamily::RGB, 10, "RGB", "", "RGB", "RGB", "RGB", true, false},
}};

// The code the format text names, for the table look-ups. Text that is no number raises
// error 13; a number that is no whole code (10.5, or beyond the Integer range) gives
// NoFormatCode, which matches no standard.
inline constexpr int NoFormatCode = std::numeric_limits<int>::min();
int formatCodeOf(const QString &text);

// The standard of a code, or nullptr when the code names none.
const FormatInfo *findFormat(int code);

// The code of the standard a format text names: a number (blanks around it and "10.0" allowed)
// that is the code of a standard. Anything else, text included, names none; nothing raises.
std::optional<int> standardOf(const QString &formatText);
// Whether a format text names exactly the standard `code`.
bool namesStandard(const QString &formatText, int code);
// The same, for callers that index a button by the code: a code without a standard raises
// error 9 as an index outside the button array would.
const FormatInfo &formatAt(int code);

// Family by range: 0..9 SD, 10..19 HD, 20 and above RGB; negative codes have none.
FormatFamily familyOf(int code);

// Caption of a Video OUT button for the HD clock in force (hdOutSlow 1 = 1.001).
QString outputCaption(int code, int hdOutSlow);

// The Main page read-outs lblVidIn and lblVidOut: "HD " and the button's caption for 10..16,
// the standard's name for SD and RGB. None for a code without a row (the read-out keeps its
// text). Output code 20 reads "RGB"; an output code 11 reads as its caption.
std::optional<QString> inputReadout(int code);
std::optional<QString> outputReadout(int code, int hdOutSlow);

// Captions of the HD clock divider button.
inline constexpr const char *HdClockRegularCaption = "1.000 - regular";
inline constexpr const char *HdClockSlowCaption = "1.001 - slow";
QString hdClockCaption(int hdOutSlow);

// Fit-mode classes of the input and output standard of the mirror. Each argument is written
// only when its code has a class; a code with none leaves it as passed. The input side is
// done first, so a format text that is no number (error 13) on the output side leaves the
// input class already written.
void GetFormatClasses(const SettingsMirror &mirror, int &inputClass, int &outputClass);

// A format code text fit for the wire: a whole number written in digits (with an optional
// minus). Anything else raises error 13, so no stored text can put a stray item into a block.
QString formatCodeText(const QString &text);

} // namespace jvane
