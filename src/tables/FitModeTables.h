#pragma once

#include "common/VariantTable.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace jvane {

// Fit modes: the row of the fit-mode list and the third index of the fit-mode parameter table.
inline constexpr std::array<const char *, 3> FitModeNames = {"Fit V", "Fit H & V", "Fit H"};
inline constexpr std::array<const char *, 3> FitModeLabels = {"4:3", "Anamorphic", "Letter Box"};

// The fit-mode index of a name as the combo gives it (exact, case-sensitive); none for any
// other text.
std::optional<int> fitModeIndex(const QString &name);

// Bounds of the fit-mode parameter table: input class, output class, fit mode, parameter.
inline constexpr int FitInputClassMax = 10;
inline constexpr int FitOutputClassMax = 9;
inline constexpr int FitModeMax = 2;
inline constexpr int FitParameterCount = 8;

// Fills ConvTypeTable: bounds (0..10, 0..9, 0..2, 1..8) and the starting framing values of
// every covered key. Parameters 1 to 4 are stored as 16-bit integers, 5 to 8 as doubles.
void FillConvTypeTable(VariantTable &convTypeTable);

// Fills ConvTypeList: bounds (0..2, 0..1), the fit-mode name in column 0, its label in
// column 1. Binding it to the fit-mode combo is the page's business.
void FillConvTypeList(VariantTable &convTypeList);

// The eight values a fit-mode change loads, in parameter order.
struct FitModeValues {
    double OutPanX = 0;
    double OutPanY = 0;
    double InPanX = 0;
    double InPanY = 0;
    double ConvZoom = 0;
    double ConvVScale = 0;
    double InAspect = 0;
    double OutAspect = 0;

    bool operator==(const FitModeValues &) const = default;
};

// Reads the eight cells of one key, each converted to a number (an unset cell gives 0).
// fitMode may be the index or its decimal text. A class outside the bounds (an RGB output,
// class 10) raises error 9.
FitModeValues readFitModeValues(const VariantTable &convTypeTable, int inputClass,
                                int outputClass, const QVariant &fitMode);

} // namespace jvane
