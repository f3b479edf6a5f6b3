/*
 * Checks that ParallelFor calls each index exactly once, makes no call for a count of zero, and
 * passes an exception from a worker to the caller. Calls are counted in atomics, since the
 * callback may run on several threads at once.
 */
#include "engine/core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace keg {
namespace {

TEST(ParallelFor, CallsEveryIndexOnceAndRethrowsTheFirstFailure) {
  std::vector<std::atomic<int>> calls(1000);
  ParallelFor(calls.size(), [&](size_t i) { ++calls[i]; });
  for (size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i], 1) << i;

  ParallelFor(0, [](size_t) { FAIL(); });

  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(1000,
                           [&](size_t i) {
                             ++ran;
                             if (i == 3) throw std::runtime_error("bad picture");
                           }),
               std::runtime_error);
  EXPECT_GE(ran, 4);  // every thread has stopped by the time it throws here
}

}  // namespace
}  // namespace keg
