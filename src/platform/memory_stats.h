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

}  // namespace keg
