#include "platform/memory_stats.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace keg {

int64_t AllocatedMemoryBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t ReservedMemoryBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

int64_t ResidentMemoryBytes() {
  // The second field of statm is the resident size, in pages.
  std::ifstream statm("/proc/self/statm");
  int64_t total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace keg
