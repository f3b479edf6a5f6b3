// Random: a small seedable generator (PCG32) whose sequence is the same on every machine and
// standard library, so a seed replays a game exactly.
//
//   Random rng(42);
//   int lane = rng.Below(4);              // 0..3
//   int roll = rng.Int(1, 7);             // 1..6, the upper bound excluded
//   float t = rng.Float01();              // 0..1, both ends reachable
//   float s = rng.Range(0.8f, 1.2f);      // both ends reachable
//   if (rng.Chance(0.25f)) ...            // true a quarter of the time; Chance(1) always
//
// Game code draws from GameRandom(), which the app seeds once; tests and tools make their own.
// Bounded draws have no modulo bias and never use <random>'s distributions, whose output differs
// between standard libraries.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/math.h"

namespace keg {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  uint64_t NextU64();

  // In [min, maxExclusive); gives min when the range is empty.
  int Int(int min, int maxExclusive);
  // In [0, n); 0 when n <= 0.
  int Below(int n) { return Int(0, n); }
  // In [0, 1], with 2^24 evenly spaced values so that both 0 and 1 come up.
  float Float01();
  // In [0, 1): for comparisons against a probability.
  float FloatBelowOne();
  // Between a and b inclusive, in either order.
  float Range(float a, float b);
  // Uniform over the disc of radius 1.
  Vec2 InsideUnitCircle();
  // True with probability p; p <= 0 never, p >= 1 always.
  bool Chance(float p);

  // Fisher-Yates, drawing with Below, so the order depends only on the seed.
  template <class T>
  void Shuffle(std::span<T> items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Below(i + 1)]);
  }

 private:
  uint32_t BelowU32(uint32_t range);

  uint64_t _state = 0;
  uint64_t _increment = 1;
};

// The generator the game's rules draw from; the app seeds it at start.
Random& GameRandom();

// The generator that purely decorative motions draw from (a bob's phase): kept apart from
// GameRandom, so that adding a decoration never changes how a seeded game plays.
Random& LookRandom();

}  // namespace keg
