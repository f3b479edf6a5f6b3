#include "platform/sqlite_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/core.h>
#include <fmt/std.h>

namespace keg {
namespace {

constexpr mode_t kOwnerOnly = 0600;

std::string FileTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string MakeOwnerOnlyFile(const std::filesystem::path& file) {
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) return fmt::format("cannot open {}: {}", file, std::strerror(errno));
  int changed = fchmod(fd, kOwnerOnly);
  int chmodError = errno;
  close(fd);
  if (changed != 0)
    return fmt::format("cannot restrict {} to its owner: {}", file, std::strerror(chmodError));
  return {};
}

bool IsSqliteDamage(int resultCode) {
  int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  std::string stem = file.string() + ".damaged-" + FileTimestamp();
  std::filesystem::path target = stem;
  for (int n = 2; std::filesystem::exists(target); ++n) target = fmt::format("{}-{}", stem, n);
  std::filesystem::rename(file, target, error);
  if (error) return {};
  std::filesystem::path journal = file.string() + "-journal";
  std::error_code ignored;
  if (std::filesystem::exists(journal, ignored)) {
    std::filesystem::rename(journal, target.string() + "-journal", ignored);
  }
  return target;
}

}  // namespace keg
