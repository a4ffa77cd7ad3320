// The arithmetic that coordinates go through: extended-precision sums, one rounding rule, π.
#pragma once

#include <cmath>
#include <limits>

namespace zarn {

// Positions are summed and multiplied in long double and rounded once to float, so that stored
// points, pixels and SVG numbers come out bit for bit the same as the diagrams and pictures they
// must agree with, which were computed with the x87's 64-bit significand. A long double that is
// a plain double (MSVC) or a 128-bit quad would round differently in the last bit.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Zarn needs the 80-bit extended long double (x86-64 with GCC or Clang, MinGW-w64)");

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

// `v` rounded to the nearest integer, halves to even (the default rounding mode), kept within
// [lo, hi] instead of wrapping; NaN, which only a damaged file gives, becomes 0.
template <typename Int>
Int RoundHalfEven(long double v, Int lo = std::numeric_limits<Int>::min(),
                  Int hi = std::numeric_limits<Int>::max()) {
    if (!(v == v)) return 0;
    const long double r = std::nearbyint(v);
    if (r > static_cast<long double>(hi)) return hi;
    if (r < static_cast<long double>(lo)) return lo;
    return static_cast<Int>(r);
}

}  // namespace zarn
