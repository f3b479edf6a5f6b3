// Spreads independent pieces of work over the machine's cores, for start-up work that would
// otherwise keep the first picture waiting (decoding pictures, making mip levels).
#pragma once

#include <cstddef>
#include <functional>

namespace keg {

// Calls work(i) once for every i below count, on up to as many threads as the machine has cores
// (the caller's among them), and returns when all have returned. The calls must not touch each
// other's data. The first exception thrown is rethrown here once every thread has stopped.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

}  // namespace keg
