#pragma once

#include <QString>

namespace jvane {

// The colour values of the scheme in force, each kept as its "&H" text (0xBBGGRR) and turned
// into a colour where it is painted (colorFromText). Handlers that move a highlight read them at
// the moment they paint, so a scheme change reaches every later highlight. Filled by the colour
// schemes of the application shell; the defaults are those of the first scheme.
struct ColorValues {
    QString TabSelectedColor = QStringLiteral("&H080FF");
    QString TabColor = QStringLiteral("&Hffff");
    QString FileSelectedColor = QStringLiteral("&H080FF");
    QString FileColor = QStringLiteral("&Hffff");
    QString FormatSelectedColor = QStringLiteral("&HFFFFF");
    QString FormatColor = QStringLiteral("&HFF00F");
    QString ControlSelectedColor = QStringLiteral("&HFFFFF");
    QString ControlColor = QStringLiteral("&HFF00F");
    QString OptionSelectedColor = QStringLiteral("&HFFFFF");
    QString OptionColor = QStringLiteral("&HFF00F");
    QString ButtonColor = QStringLiteral("&HC0C0C0");
    QString KeyHoverColor = QStringLiteral("&HFF0FF");
    QString KeyColor = QStringLiteral("&HF80FF");
    QString BackgroundColor = QStringLiteral("&H808080");
    QString LabelForeColor = QStringLiteral("&HFFFFF");
    QString AltForeColor = QStringLiteral("&H0");
    QString ReadoutBackColor = QStringLiteral("&HFFFFF");
    QString ReadoutForeColor = QStringLiteral("&HFF");
    QString MatteColor = QStringLiteral("&Hc0ffff");

    bool operator==(const ColorValues &) const = default;
};

} // namespace jvane
