// What the process holds of memory, for start-up diagnostics and soak runs. Each reads 0 where the
// system does not tell.
#pragma once

#include <cstdint>

namespace keg {

// Bytes handed out by the allocator and still in use.
int64_t AllocatedMemoryBytes();
// Bytes the allocator has taken from the system, in use or not.
int64_t ReservedMemoryBytes();
// Bytes of the process resident in memory, whatever allocator handed them out.
int64_t ResidentMemoryBytes();
// The most the process has had resident in its life.
int64_t PeakResidentMemoryBytes();

// Makes every block of a megabyte or more a mapping of its own, given back to the system when it
// is freed. The allocator otherwise raises that bar after each such free, and later large blocks
// (a page of pixels, its mip levels) stay resident in its pools once freed.
void ReturnLargeBlocksWhenFreed();

}  // namespace keg
