#pragma once

#include <QString>
#include <QVariant>

namespace jvane {

// What the converter is set to, as the panel believes it. Loaded from and stored to the
// database, pushed to the converter, changed by the pages.
struct SettingsMirror {
    QString InFormat = QStringLiteral("0");   // format code as decimal text
    QString OutFormat = QStringLiteral("0");
    int HdOutSlow = 0;                         // 0 = 1.000, 1 = 1.001
    int InFraming = 3;                         // 1 Field, 2 Frame, 3 3/2
    int OutFraming = 1;
    int PulsePhase = 0;                        // 0..9
    int GenlockMode = 0;                       // 0 Free Run, 1 Input Video, 2 Ext. Video
    // The filter members are variants: a whole number, or empty as stored.
    QVariant VFilterValue = 0;                 // -10..10
    QVariant HFilterValue = 0;
    QVariant VFilterType = 1;                  // 0..3
    QVariant HFilterType = 1;
    int RGBHOffset = 22;                       // percent of (InTotalH - 2)
    int RGBVOffset = 20;                       // lines
    double InAspect = 1.333;
    double OutAspect = 1.333;
    double HZoom = 1.0;
    double VZoom = 1.0;
    double ZoomStep = 100;                     // 1..1000
    QString ZoomLock;                          // "1" H and V move together, "0" not
    double InPanX = 0;
    double InPanY = 0;
    double OutPanX = 0;
    double OutPanY = 0;
    double OutWinLeft = 0;
    double OutWinWidth = 0;
    double OutWinTop = 0;
    double OutWinHeight = 0;
    double MatteOn = 0;                        // 1.0 when a matte is set, 0 when none
    int StoredAdd1 = 1;                        // kept with the settings, used for nothing else
    int InTotalHInt = 0;                       // RGB input totals as stored
    int InTotalVInt = 0;

    bool operator==(const SettingsMirror &) const = default;
};

// The raster of the formats in force (set by the standard buttons and the push).
struct RasterGeometry {
    double InWidth = 0;
    double InHeight = 0;
    double InLines = 0;
    double InNativeAspect = 0;
    double OutWidth = 0;
    double OutHeight = 0;
    double OutNativeAspect = 0;

    bool operator==(const RasterGeometry &) const = default;
};

} // namespace jvane
