/*
 * Holds the three colour schemes as one table whose rows pair a ColorValues member with its text
 * in each scheme. A ColorValues is filled by walking that table. Both functions refuse scheme
 * numbers outside 0 to 2.
 */
#include "shell/ColorSchemes.h"

#include "common/Numbers.h"
#include "common/SettingsMirror.h"
#include "ui/WidgetColors.h"

#include <QTabWidget>
#include <QTabBar>
#include <QWidget>

#include <array>
#include <cmath>
#include <initializer_list>

namespace jvane {

namespace {

// One row per colour value: its text in schemes 0, 1 and 2.
struct SchemeRow {
    // Pointer to the QString member this row fills, applied to a ColorValues with .*.
    QString ColorValues::*member;
    // Indexes 0, 1 and 2 hold the texts of schemes 0, 1 and 2.
    std::array<const char *, 3> text;
};

// The function-local static is built once, on the first call; each of its 19 rows sets one member.
const std::array<SchemeRow, 19> &schemeTable()
{
    static const std::array<SchemeRow, 19> table{{
        {&ColorValues::TabSelectedColor, {"&H080FF", "&H8080ff", "&HF80FF"}},
        {&ColorValues::TabColor, {"&Hffff", "&hff8080", "&Hf"}},
        {&ColorValues::FileSelectedColor, {"&H080FF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::FileColor, {"&Hffff", "&hff8080", "&HFF00F"}},
        {&ColorValues::FormatSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::FormatColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::ControlSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::ControlColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::OptionSelectedColor, {"&HFFFFF", "&H8080ff", "&HFFFFF"}},
        {&ColorValues::OptionColor, {"&HFF00F", "&hff8080", "&HFF00F"}},
        {&ColorValues::ButtonColor, {"&HC0C0C0", "&HC0C0C0", "&HC0C0C0"}},
        {&ColorValues::KeyHoverColor, {"&HFF0FF", "&HFF0FF", "&HFF0FF"}},
        {&ColorValues::KeyColor, {"&HF80FF", "&HF80FF", "&HF80FF"}},
        {&ColorValues::BackgroundColor, {"&H808080", "&H808080", "&H808080"}},
        {&ColorValues::LabelForeColor, {"&HFFFFF", "&hfffff", "&HFFFFF"}},
        {&ColorValues::AltForeColor, {"&H0", "&H0", "&H0"}},
        {&ColorValues::ReadoutBackColor, {"&HFFFFF", "&Hff8080", "&HFF"}},
        {&ColorValues::ReadoutForeColor, {"&HFF", "&hfffff", "&HFF"}},
        {&ColorValues::MatteColor, {"&Hc0ffff", "&Hffc0c0", "&Hc0ffff"}},
    }};
    return table;
}

} // namespace

ColorValues colorSchemeValues(int scheme)
{
    ColorValues values;
    // Any number outside 0 to 2 gets a default-constructed ColorValues.
    if (scheme < 0 || scheme > 2)
        return values;
    // Texts are copied exactly, mixed case included; for example, scheme 1 sets TabColor to
    // "&hff8080".
    for (const SchemeRow &row : schemeTable())
        values.*row.member = QLatin1String(row.text[std::size_t(scheme)]);
    return values;
}

void SetColorScheme(qint16 scheme, ColorValues &colors)
{
    // Checked here as well, so an invalid number leaves the caller's colours untouched instead of
    // resetting them to the defaults colorSchemeValues would return.
    if (scheme < 0 || scheme > 2)
        return;
    colors = colorSchemeValues(scheme);
}

} // namespace jvane
