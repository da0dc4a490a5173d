#pragma once

#include "common/VariantTable.h"

#include <array>

namespace jvane {

// The ten internal test patterns, in list order.
inline constexpr std::array<const char *, 10> PatternNames = {
    "100% Color Bars", "75% Color Bars", "Gray Bars",      "Black",         "Cross hairs",
    "Color ramp",      "H+V sweeps",     "3/2 color flash", "Slow V scroll", "Test Pattern"};

// PatternList: one dimension 0..9 holding the names. Binding it to the pattern combo is the
// page's business.
void FillPatternList(VariantTable &patternList);

// The built-in tables of the panel, filled once when the main window loads and read-only
// afterwards. (The saved-file filter table belongs to storage.)
struct BuiltInTables {
    VariantTable PatternList;
    VariantTable ConvTypeList;
    VariantTable ConvTypeTable;
    VariantTable GenlockTable;
    VariantTable InFramingTable;
    VariantTable OutFramingTable;
};

// Fills every table, in the order the load has always run them: FillPatternList,
// FillConvTypeTable, FillConvTypeList, FillGenlockTable, FillAutoFramingTables. An error in
// one filler propagates at once and the fillers after it do not run.
void FillBuiltInTables(BuiltInTables &tables);

} // namespace jvane
