#include "engine/core/rounding.h"

#include <climits>
#include <cmath>

namespace keg {
namespace {

// 2^31 is exactly representable as a float; every float below it and at or above -2^31 fits an int.
constexpr float kIntLimit = 2147483648.0f;

int ClampToInt(float whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kIntLimit) return INT_MAX;
  if (whole < -kIntLimit) return INT_MIN;
  return static_cast<int>(whole);
}

}  // namespace

float RoundHalfEvenToFloat(float value) {
  if (!std::isfinite(value)) return value;
  float whole = std::trunc(value);
  // Exact: for |value| >= 1 the truncation lies within a factor of two of it (Sterbenz), below 1
  // it is zero. Measuring from floor instead would round for small negatives.
  float fraction = std::fabs(value - whole);
  float away = whole + std::copysign(1.0f, value);
  if (fraction < 0.5f) return whole;
  if (fraction > 0.5f) return away;
  return std::fmod(whole, 2.0f) == 0.0f ? whole : away;
}

int RoundHalfEven(float value) {
  return ClampToInt(RoundHalfEvenToFloat(value));
}

int FloorToInt(float value) {
  return ClampToInt(std::floor(value));
}

int CeilToInt(float value) {
  return ClampToInt(std::ceil(value));
}

}  // namespace keg
