// Narrowing of wide or real results into int without undefined behaviour.
#pragma once

#include <climits>
#include <cstdint>

// A 64-bit result clamped into the int range.
inline int ZyClampToInt(int64_t value) {
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// A float truncated toward zero; beyond the int range it is clamped (NaN gives 0).
inline int ZyTruncateToInt(float value) {
    if (value != value) return 0;
    if (!(value > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(value < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(value);
}
