/*
 * Checks three float-to-int conversions against one table of inputs, and then the variant whose
 * result stays a float. Between them the rows pin ties going to the even neighbour, clamping to
 * INT_MIN and INT_MAX outside the int range, and NaN giving 0.
 */
#include "engine/core/rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace keg {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct RoundCase {
  float value;
  int halfEven, floor, ceil;
};

TEST(Rounding, TableOfValues) {
  const RoundCase cases[] = {
      {0.0f, 0, 0, 0},
      {0.5f, 0, 0, 1},
      {1.5f, 2, 1, 2},
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {-0.5f, 0, -1, 0},
      {-1.5f, -2, -2, -1},
      {-2.5f, -2, -3, -2},
      {2.4999998f, 2, 2, 3},
      {2.5000002f, 3, 2, 3},
      {-0.49999997f, 0, -1, 0},  // the largest float below one half, negated
      {-0.3f, 0, -1, 0},
      {1e-30f, 0, 0, 1},
      {8388609.0f, 8388609, 8388609, 8388609},              // 2^23 + 1: no fraction left to round
      {2147483520.0f, 2147483520, 2147483520, 2147483520},  // the largest float below 2^31
      {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
      {2147483648.0f, INT_MAX, INT_MAX, INT_MAX},
      {-3e9f, INT_MIN, INT_MIN, INT_MIN},
      {kInf, INT_MAX, INT_MAX, INT_MAX},
      {-kInf, INT_MIN, INT_MIN, INT_MIN},
      {kNaN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.halfEven);
    EXPECT_EQ(FloorToInt(c.value), c.floor);
    EXPECT_EQ(CeilToInt(c.value), c.ceil);
  }
}

TEST(Rounding, FloatResultKeepsRangeAndNonFinite) {
  // Floats near 5e9 lie 512 apart, so this value is already whole. It is also past INT_MAX, so a
  // detour through int would clamp it.
  EXPECT_EQ(RoundHalfEvenToFloat(5e9f + 512.0f), 5e9f + 512.0f);
  EXPECT_EQ(RoundHalfEvenToFloat(-2.5f), -2.0f);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(RoundHalfEvenToFloat(kNaN)));
  EXPECT_EQ(RoundHalfEvenToFloat(-kInf), -kInf);
}

}  // namespace
}  // namespace keg
