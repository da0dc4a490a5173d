#pragma once

#include "geometry/GeometryContext.h"

#include <optional>

namespace jvane {

class Geometry;
class VariantTable;
struct FitModeValues;

namespace geometry {

// The fit-mode change: the fit mode chosen in TDB601ConvType (or "Fit V", set by a format
// button before it runs the change itself) loads the starting pans, zoom, vertical scale and
// aspects of the pair of formats in use from the fit-mode table, brings every read-out, bar
// and slider in line, resets the output window and sends the whole settings block, unless a
// format change is under way, which sends its own blocks.
//
// A pair the table does not cover (a 480p standard, an RGB output) changes nothing and sends
// nothing of its own: the values in force stay.
class FitModeChange {
public:
    FitModeChange(Geometry &geometry, const VariantTable &convTypeTable);

    // The operator's choice of a row: the list's text becomes that row's name, then the change.
    void TDB601ConvType_Click(const QString &chosen) { runWithText(chosen); }
    // The list's text set by the program (which runs nothing by itself), then the change: the
    // format buttons run runWithText("Fit V") inside their batch.
    void runWithText(const QString &listText);
    // The change with the list's text as it stands (the format buttons' entry).
    void TDB601ConvType_Change();

    // The eight values of the key in use, or none when the table does not cover it.
    std::optional<FitModeValues> lookUp() const;

private:
    void change();

    Geometry &geometry_;
    Context &ctx_;
    const VariantTable &table_;
};

} // namespace geometry
} // namespace jvane
