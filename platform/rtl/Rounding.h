#pragma once

#include <cmath>

// Rounds to the nearest integer, halves to even: std::nearbyint under the default rounding
// mode, but inline. Drawing rounds every coordinate it converts, and the library call costs
// more than the conversion around it.
inline double RoundHalfEven(double V)
{
    // Below 2^51 in magnitude, adding 1.5 x 2^52 leaves no bits for a fraction, so the sum is
    // rounded by the processor's own rule and subtracting again is exact.
    constexpr double Limit = 2251799813685248.0; // 2^51
    constexpr double Shift = 6755399441055744.0; // 1.5 x 2^52
    if (!(std::fabs(V) < Limit))                 // large values are whole already; NaN stays
        return std::nearbyint(V);
    return (V + Shift) - Shift;
}
