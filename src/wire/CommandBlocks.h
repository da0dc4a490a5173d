#pragma once

#include "common/PanelState.h"
#include "common/SettingsMirror.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace jvane {

// What the blocks are built from: the mirror, the raster of the standards in force, the zoom
// values as the converter receives them and the input totals the converter last reported
// (0 before its first answer).
struct BlockInputs {
    const SettingsMirror &mirror;
    const RasterGeometry &raster;
    double ConvZoom;
    double ConvVScale;
    double InTotalH;
    double InTotalV;
};

BlockInputs blockInputs(const PanelState &state);

// Each builder returns one whole block line, "Do/{...;}!", without the line end; none of them
// sends or changes anything. Whatever the mirror holds is written (no range checks), except
// that a value which would not be a number on the wire raises error 13 instead of reaching it.

// in.format, out.format, hdout.slow.
QString BuildFormatBlock(const SettingsMirror &mirror);
// Aspects, zoom, pans, output window, input window, filters (digital inputs).
QString BuildSettingsBlock(const BlockInputs &in);
// The RGB input window from the offsets and the totals, then the settings block's items
// without in.w and in.h, then the filters. Used instead of the settings block for input 20.
QString BuildRGBInputBlock(const BlockInputs &in);
// conv.zoom, conv.vscale, in.x, in.y, out.x, out.y.
QString BuildZoomBlock(const BlockInputs &in);
// The zoom block's items, then the output window.
QString BuildZoomWindowBlock(const BlockInputs &in);
// The input window (in.w, in.h from InLines, also while the input is RGB) and the filters.
QString BuildInputWindowBlock(const BlockInputs &in);

inline QString BuildSettingsBlock(const PanelState &s) { return BuildSettingsBlock(blockInputs(s)); }
inline QString BuildRGBInputBlock(const PanelState &s) { return BuildRGBInputBlock(blockInputs(s)); }
inline QString BuildZoomBlock(const PanelState &s) { return BuildZoomBlock(blockInputs(s)); }
inline QString BuildZoomWindowBlock(const PanelState &s) { return BuildZoomWindowBlock(blockInputs(s)); }
inline QString BuildInputWindowBlock(const PanelState &s) { return BuildInputWindowBlock(blockInputs(s)); }

// Whether the totals the converter reported give the RGB input an active window: a width and
// a number of lines above 0. Without one (no totals reported yet, or refused) no RGB input block
// goes out: a zero or negative window is nothing the converter could show.
bool hasRgbInputWindow(const BlockInputs &in);
inline bool hasRgbInputWindow(const PanelState &s) { return hasRgbInputWindow(blockInputs(s)); }

// The block that carries the settings: the RGB input block for input 20, the settings block for
// any other input; nothing for an RGB input without a window.
std::optional<QString> BuildInputSettingsBlock(const PanelState &s);

// What every sender of the RGB input block tells the operator when it has no window to send:
// the total queries whose answers give no window, each with what the converter answered, or
// that the converter was not asked when the control mode kept the queries from it.
QString rgbInputNotSentText(const PanelState &state);
// What a total query brought when the control mode let nothing out (PanelState::InTotalHAnswer).
inline const QString TotalNotAsked = QStringLiteral("was not asked");

// Wire text of a filter type as stored (a whole number; numeric text is written as its number).
QString filterTypeText(const QVariant &type);
// Wire text of a filter strength: 90 + 2 x strength, so -10..10 gives 70..110. A whole
// strength gives a whole number, a fractional one a number; empty counts as 0.
QString filterStrengthText(const QVariant &strength);

// A horizontal pan as the converter takes it: the mirror keeps the bar position, the
// converter's origin lies 6 pixels to the left.
inline constexpr int PanXWireOffset = 6;

} // namespace jvane
