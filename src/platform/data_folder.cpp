#include "platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/core.h>
#include <fmt/std.h>

namespace keg {
namespace {

constexpr const char* kFolderName = "kegkeeper";
constexpr const char* kProbeName = ".write-check";

}  // namespace

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / kFolderName;
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  return {};
}

std::filesystem::path DefaultDataFolder() {
  return DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string PrepareDataFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return "No data folder: set HOME or pass --data-dir";
  std::error_code error;
  bool created = std::filesystem::create_directories(folder, error);
  if (error) return fmt::format("Cannot create the data folder {}: {}", folder, error.message());
  if (!std::filesystem::is_directory(folder, error)) {
    return fmt::format("The data folder {} is not a folder", folder);
  }
  // Only the owner needs the folder. A folder that was already there keeps the access its owner
  // gave it.
  if (created) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  // Permission bits lie for root and for read-only mounts, so try a real write.
  std::filesystem::path probe = folder / kProbeName;
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fmt::format("Cannot write in the data folder {}: {}", folder, std::strerror(errno));
  close(fd);
  unlink(probe.c_str());
  return {};
}

}  // namespace keg
