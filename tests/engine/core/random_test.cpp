/*
 * Checks the random generator for repeatable sequences, range limits and rough distribution. Each
 * test builds its own generators from fixed seeds, so a statistical check gives the same result on
 * each run. The tolerances matter when the generator or the order of draws changes.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <numeric>
#include <vector>

namespace keg {
namespace {

TEST(Random, SameSeedSameSequenceAndKnownValues) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> fromA, fromB, fromC;
  for (int k = 0; k < 8; ++k) {
    fromA.push_back(a.NextU32());
    fromB.push_back(b.NextU32());
    fromC.push_back(c.NextU32());
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  // Pinned so that a change to the generator, which would change every replay, is seen.
  Random pinned(7);
  // The object was built with seed 7, so the pinned values match only if Seed replaces that state
  // completely.
  pinned.Seed(1);
  const uint32_t expected[] = {1534532241u, 2292965902u, 2534783994u, 3061639072u};
  for (uint32_t value : expected) EXPECT_EQ(pinned.NextU32(), value);
}

TEST(Random, IntStaysInRangeAndCoversIt) {
  Random rng(3);
  std::array<int, 6> seen{};
  for (int k = 0; k < 6000; ++k) {
    // The upper bound is exclusive: this rolls 1 to 6, and roll - 1 indexes the six counters.
    int roll = rng.Int(1, 7);
    ASSERT_GE(roll, 1);
    ASSERT_LT(roll, 7);
    ++seen[roll - 1];
  }
  // 6000 rolls over six faces average 1000 each, with a standard deviation near 29, so 150 leaves
  // ample room.
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);

  // An empty or reversed range returns the lower argument position, here 5, and does not fail.
  EXPECT_EQ(rng.Int(5, 5), 5);
  EXPECT_EQ(rng.Int(5, 2), 5);
  EXPECT_EQ(rng.Below(0), 0);
  EXPECT_EQ(rng.Below(1), 0);
  for (int k = 0; k < 100; ++k) {
    // The width of this range, 4294967295, does not fit in an int, so the computation must not
    // subtract in signed arithmetic.
    int wide = rng.Int(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    int negative = rng.Int(-3, 0);
    EXPECT_TRUE(negative >= -3 && negative < 0);
  }
}

TEST(Random, FloatsReachTheirEnds) {
  Random rng(11);
  bool sawZero = false, sawOne = false;
  float lowest = 1, highest = 0;
  // 2^24 values: a few tens of millions of draws make both ends all but certain.
  for (int k = 0; k < 60'000'000 && !(sawZero && sawOne); ++k) {
    float t = rng.Float01();
    ASSERT_TRUE(t >= 0.0f && t <= 1.0f);
    sawZero |= t == 0.0f;
    sawOne |= t == 1.0f;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);

  for (int k = 0; k < 1000; ++k) {
    float below = rng.FloatBelowOne();
    EXPECT_TRUE(below >= 0.0f && below < 1.0f);
    float s = rng.Range(0.1f, 0.3f);
    EXPECT_TRUE(s >= 0.1f && s <= 0.3f) << s;
    // Reversed bounds are accepted, and the result still lies between them.
    float reversed = rng.Range(2.0f, -2.0f);
    EXPECT_TRUE(reversed >= -2.0f && reversed <= 2.0f);
  }
}

TEST(Random, ChanceAndCircle) {
  Random rng(5);
  int hits = 0;
  for (int k = 0; k < 10000; ++k) {
    hits += rng.Chance(0.25f);
    EXPECT_FALSE(rng.Chance(0.0f));
    EXPECT_FALSE(rng.Chance(-1.0f));
    EXPECT_TRUE(rng.Chance(1.0f));
    Vec2 p = rng.InsideUnitCircle();
    EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  // 10000 draws at 0.25 average 2500 hits with a standard deviation near 43. The other Chance
  // calls in the loop draw from the same generator.
  EXPECT_NEAR(hits, 2500, 200);
}

TEST(Random, ShuffleIsAPermutationFixedBySeed) {
  std::vector<int> a(20), b(20);
  std::iota(a.begin(), a.end(), 0);
  b = a;
  Random first(9), second(9);
  first.Shuffle(std::span(a));
  second.Shuffle(std::span(b));
  EXPECT_EQ(a, b);
  // Sorting a copy and comparing it with 0 to 19 shows that no element was lost or doubled. The
  // last check needs the unsorted order to differ.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(a, expected);
}

}  // namespace
}  // namespace keg
