#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/core.h>
#include <fmt/std.h>

namespace keg {
namespace {

constexpr const char* kLockName = "kegkeeper.lock";

// The holder writes its pid, so that the refusal can say which process to look for.
std::string ReadHolder(int fd) {
  char text[32] = {};
  ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return {};
  std::string pid(text, static_cast<size_t>(got));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid;
}

void WriteHolder(int fd) {
  std::string pid = fmt::format("{}\n", getpid());
  if (ftruncate(fd, 0) != 0) return;
  // The pid is only a hint in a message; the lock works without it.
  [[maybe_unused]] ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& dataFolder) {
  std::filesystem::path file = dataFolder / kLockName;
  // Close-on-exec, so that a browser opened from the game does not inherit the lock.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    _problem = fmt::format("Cannot open the lock file {}: {}", file, std::strerror(errno));
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int why = errno;
    std::string holder = ReadHolder(fd);
    close(fd);
    if (why != EWOULDBLOCK) {
      _problem = fmt::format("Cannot lock {}: {}", file, std::strerror(why));
      return;
    }
    _problem = fmt::format(
        "Kegkeeper is already running on the data folder {}{}. Close it first, or pass "
        "another --data-dir.",
        dataFolder, holder.empty() ? "" : fmt::format(" (process {})", holder));
    return;
  }
  WriteHolder(fd);
  _fd = fd;
}

InstanceLock::~InstanceLock() {
  // Closing drops the lock; the file stays, since removing it would race a copy starting now.
  if (_fd >= 0) close(_fd);
}

}  // namespace keg
