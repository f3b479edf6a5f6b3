// Float to int conversions that game rules can rely on.
//
// All three are total: NaN gives 0, and infinities or values beyond int's range clamp to
// INT_MIN / INT_MAX instead of being undefined behaviour as a plain cast would be.
//   RoundHalfEven(2.5f) == 2, RoundHalfEven(3.5f) == 4, RoundHalfEven(-2.5f) == -2
//   FloorToInt(-0.5f) == -1, CeilToInt(-0.5f) == 0
#pragma once

namespace keg {

// Banker's rounding, done in float: stats are floats and a double detour could round differently.
int RoundHalfEven(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// The same rounding kept as a float (no int range limit); NaN and infinities pass through.
float RoundHalfEvenToFloat(float value);

}  // namespace keg
