// InstanceLock: one copy of the game per data folder. Two copies writing the same store and
// backend files would each overwrite what the other saved.
//
//   InstanceLock lock(dataFolder);
//   if (!lock.held()) { print lock.problem(); exit }
//
// The lock is an flock on a file in the folder: the kernel drops it when the process ends, however
// it ends, so a crash leaves nothing to clean up.
#pragma once

#include <filesystem>
#include <string>

namespace keg {

class InstanceLock {
 public:
  explicit InstanceLock(const std::filesystem::path& dataFolder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool held() const { return _fd >= 0; }
  // Why the lock is not held, in one sentence for the player; empty when it is.
  const std::string& problem() const { return _problem; }

 private:
  int _fd = -1;
  std::string _problem;
};

}  // namespace keg
