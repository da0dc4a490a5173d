/*
 * Fills the panel's built-in lookup tables: the pattern list from PatternNames, the rest through
 * fillers from the included table headers.
 */
#include "video/BuiltInTables.h"

#include "tables/FitModeTables.h"
#include "video/RuleTables.h"

#include <QString>

namespace jvane {

void FillPatternList(VariantTable &patternList)
{
    // Bounds are set before values, giving one string slot per pattern index 0..9.
    patternList.SetBounds({0, int(PatternNames.size()) - 1});
    for (int i = 0; i < int(PatternNames.size()); ++i)
        patternList.SetValue({i}, QString::fromLatin1(PatternNames[i]));
}

void FillBuiltInTables(BuiltInTables &tables)
{
    FillPatternList(tables.PatternList);
    FillConvTypeTable(tables.ConvTypeTable);
    FillConvTypeList(tables.ConvTypeList);
    FillGenlockTable(tables.GenlockTable);
    FillAutoFramingTables(tables.InFramingTable, tables.OutFramingTable);
}

} // namespace jvane
