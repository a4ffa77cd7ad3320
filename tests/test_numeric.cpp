/*
 * Checks that RoundHalfEven sends ties to the even integer, NaN to 0 and out-of-range values to
 * the nearest bound, the type's own limits when none are passed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "document/numeric.h"

namespace zarn {
namespace {

TEST(Numeric, RoundHalfEvenSendsHalvesToTheEvenNeighbourAndClamps) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const std::vector<std::pair<long double, int>> cases = {
        {0.5L, 0},  {1.5L, 2},    {2.5L, 2}, {-0.5L, 0},    {-1.5L, -2},
        {2.49L, 2}, {-2.51L, -3}, {nan, 0},  {1e12L, 1000}, {-1e12L, -1000},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(RoundHalfEven<int>(v, -1000, 1000), expected) << static_cast<double>(v);
    EXPECT_EQ(RoundHalfEven<std::int16_t>(40000.4L), INT16_MAX);
    EXPECT_EQ(RoundHalfEven<std::int16_t>(-32768.5L), INT16_MIN);
    // A tie between 32766 and 32767, inside the range: evenness decides, not the clamp.
    EXPECT_EQ(RoundHalfEven<std::int16_t>(32766.5L), 32766);
}

}  // namespace
}  // namespace zarn
