// What the process holds of the heap, for start-up diagnostics. Both read 0 where the system
// does not tell.
#pragma once

#include <cstdint>

namespace keg {

// Bytes handed out by the allocator and still in use.
int64_t AllocatedMemoryBytes();
// Bytes the allocator has taken from the system, in use or not.
int64_t ReservedMemoryBytes();

}  // namespace keg
