#pragma once

namespace jvane {

// The zoom factors the Zoom page's arrows can reach. The arrows stop at them, and a factor read
// from a stored row, a preset or the converter beyond them is one no arrow could have set.
inline constexpr double MinHZoom = 0.1;
inline constexpr double MinVZoom = 0.25;
inline constexpr double MaxZoom = 8;

} // namespace jvane
