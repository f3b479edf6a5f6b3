#include "platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include <fmt/core.h>

#include "engine/core/log.h"

extern char** environ;

namespace keg {
namespace {

constexpr const char* kOpener = "xdg-open";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Openers started and not yet reaped. Each hands the link on and exits at once; it is reaped at
// the next start (a zombie costs nothing meanwhile) and the rest go with the game. No thread
// waits for them, so none is left running when the game exits.
std::vector<pid_t>& Unreaped() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinished() {
  std::erase_if(Unreaped(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // "http:///etc/passwd" or "https://?x" name no host.
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

std::string SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return "nothing to start";
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) return std::strerror(error);
  ReapFinished();
  Unreaped().push_back(pid);
  return {};
}

bool LinkOpener::Open(std::string_view url) const {
  if (!IsOpenableLink(url)) {
    LogWarning(fmt::format("Links: refused to open '{}': only http and https links are opened", url));
    return false;
  }
  std::string problem = _spawner({kOpener, std::string(url)});
  if (!problem.empty()) {
    LogError(fmt::format("Links: could not open '{}' with {}: {}", url, kOpener, problem));
    return false;
  }
  LogInfo(fmt::format("Links: opened '{}'", url));
  return true;
}

}  // namespace keg
