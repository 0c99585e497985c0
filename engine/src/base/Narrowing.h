// Floating-point to integer conversions that cannot overflow, for numbers that come from files.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

// `v` truncated towards zero, clamped to the range of `Int`; NaN gives 0. A plain cast of a
// value out of range is undefined behaviour.
template <typename Int>
Int clampedCast(double v) {
    constexpr Int lo = std::numeric_limits<Int>::min();
    constexpr Int hi = std::numeric_limits<Int>::max();
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<Int>(v);
}

}  // namespace engine
