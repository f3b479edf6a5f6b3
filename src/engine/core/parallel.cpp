#include "engine/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace keg {
namespace {

// More threads than this gain nothing on the pieces of work the game has, and cost a stack each.
constexpr unsigned kMostThreads = 8;

}  // namespace

void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  size_t threads = std::min<size_t>({count, cores, kMostThreads});
  std::atomic<size_t> next{0};
  std::exception_ptr failed;
  std::mutex failedLock;
  auto drain = [&] {
    for (size_t i = next++; i < count; i = next++) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard lock(failedLock);
        if (!failed) failed = std::current_exception();
        next = count;
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(drain);
  drain();
  for (std::thread& helper : helpers) helper.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace keg
