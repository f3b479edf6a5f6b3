#include "platform/memory_stats.h"

#include <malloc.h>

namespace keg {

int64_t AllocatedMemoryBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t ReservedMemoryBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

}  // namespace keg
