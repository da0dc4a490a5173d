/*
 * Splits the samples per line less 2 by the offset percentage: 1000 at 10% gives 898.2 active and
 * 99.8 skipped.
 */
#include "wire/RgbInputWindow.h"

namespace jvane {

RgbInputWindow rgbInputWindow(double totalH, double totalV, const SettingsMirror &m)
{
    const double h = m.RGBHOffset / 100.0;
    return {(1 - h) * (totalH - 2), h * (totalH - 2), totalV - m.RGBVOffset};
}

} // namespace jvane
