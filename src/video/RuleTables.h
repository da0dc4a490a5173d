#pragma once

#include "common/VariantTable.h"

namespace jvane {

// Auto framing: which framings go together for a pair of standards. Both tables have the
// bounds (input code 0..20, output code 0..20, framing 1..3) and hold framing codes (16-bit):
// OutFramingTable gives the output framing for an input framing, InFramingTable the input
// framing for an output framing. An unset cell (no rule) reads empty, 0 as a number.
// 480p, 1035i-60 and 1080p-25 on either side, and RGB as output, have no cells.
inline constexpr int OutFramingCellCount = 129;
inline constexpr int InFramingCellCount = 118;
void FillAutoFramingTables(VariantTable &inFramingTable, VariantTable &outFramingTable);

// Genlock availability: bounds (input code 0..20, output code 0..20, HD clock 0..1, input
// framing 1..3, output framing 1..3). A cell holding 3 means the output may lock to the
// input video; every other cell is empty (not allowed).
inline constexpr int GenlockCellCount = 122;
inline constexpr int GenlockInputVideo = 3;
void FillGenlockTable(VariantTable &genlockTable);

} // namespace jvane
