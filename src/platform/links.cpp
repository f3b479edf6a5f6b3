/*
 * Decides which links may leave the game, and hands an accepted one to the desktop's opener as a
 * separate process. LinkOpener::Open takes web links that pass IsOpenableLink and file links that
 * IsOwnPage finds inside the pages folder; it logs and refuses the rest. FileLink writes file
 * links with percent escapes, and FileLinkPath reads them back for that check. SpawnDetached
 * starts a program without waiting, and collects children that finished earlier each time it
 * starts another.
 */
#include "platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include <fmt/core.h>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"

// POSIX leaves this declaration to the program; posix_spawnp passes it on as the child's
// environment.
extern char** environ;

namespace keg {
namespace {

constexpr const char* kOpener = "xdg-open";
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kPageExtension = ".html";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// '/' is included so that the separators of a path stay readable. Bytes above 0x7F are not, so
// each byte of a UTF-8 character is escaped on its own.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

// Gives -1 for anything but a hex digit. Lower case is raised first: 'b' becomes 'B', found at
// index 11.
int HexValue(char c) {
  auto at = kHexDigits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The path a file link names; nothing for a bad escape, an escaped NUL or a relative path.
std::optional<std::filesystem::path> FileLinkPath(std::string_view url) {
  // Relies on the caller having checked the scheme, as IsOwnPage does.
  std::string_view rest = url.substr(kFileScheme.size());
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Both digits must be there: in "%41" the last index is 2 and passes, giving 4 * 16 + 1 = 65,
    // an 'A', while "%4" is refused.
    if (i + 2 >= rest.size()) return std::nullopt;
    int high = HexValue(rest[i + 1]), low = HexValue(rest[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (path.empty() || path.front() != '/') return std::nullopt;
  return std::filesystem::path(path);
}

// Only `text` is lowered, so `prefix` must be given in lower case.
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
  // waitpid gives 0 for a child still running, which stays listed. A reaped child, or an error for
  // one that can no longer be waited for, is dropped.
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
  // Spaces and control characters are refused anywhere in the link, not just in the host.
  // `unsigned char` keeps bytes from 0x80 up out of the first comparison.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // "http:///etc/passwd" or "https://?x" name no host.
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

// Empty on success, otherwise the reason. Success means the program was started; its exit status
// is not looked at. No shell is involved, so each argument arrives as it stands.
std::string SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return "nothing to start";
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself and does not report through errno.
  if (error != 0) return std::strerror(error);
  ReapFinished();
  Unreaped().push_back(pid);
  return {};
}

std::string FileLink(const std::filesystem::path& file) {
  std::string link(kFileScheme);
  // Made absolute because FileLinkPath accepts only paths that start with '/'. A space, 0x20,
  // becomes "%20".
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (IsUnreserved(c)) {
      link += static_cast<char>(c);
    } else {
      link += '%';
      link += kHexDigits[c >> 4];
      link += kHexDigits[c & 0xf];
    }
  }
  return link;
}

std::string OwnPageLink(std::string_view page) {
  return FileLink(AssetPath(std::string(kOwnPagesFolder) + "/" + std::string(page)));
}

bool LinkOpener::IsOwnPage(std::string_view url) const {
  // Without a pages folder no file link is accepted.
  if (_pages.empty() || !StartsWithNoCase(url, kFileScheme)) return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  std::optional<std::filesystem::path> path = FileLinkPath(url);
  if (!path) return false;
  std::error_code error;
  // Resolves "..", symbolic links and the like, so the page is judged by where it really is. A
  // file that does not exist gives an error and is refused.
  const std::filesystem::path page = std::filesystem::canonical(*path, error);
  // Compared exactly, so "x.HTML" or a link ending in ".html#top" does not pass.
  if (error || page.extension() != kPageExtension) return false;
  if (!std::filesystem::is_regular_file(page, error)) return false;
  const std::filesystem::path pages = std::filesystem::canonical(_pages, error);
  if (error) return false;
  // Component by component, so that ".../pages-other/x.html" is not inside ".../pages".
  auto [inPages, inPage] = std::mismatch(pages.begin(), pages.end(), page.begin(), page.end());
  // The first half says every component of the folder matched, the second that something follows.
  // For /g/pages and /g/pages/a.html, `inPage` stops at a.html.
  return inPages == pages.end() && inPage != page.end();
}

bool LinkOpener::Open(std::string_view url) const {
  if (!IsOpenableLink(url) && !IsOwnPage(url)) {
    LogWarning(
        fmt::format("Links: refused to open '{}': only http and https links and the game's own pages "
                    "are opened",
                    url));
    return false;
  }
  // The link is a single argument of its own. An empty answer from the spawner counts as opened.
  std::string problem = _spawner({kOpener, std::string(url)});
  if (!problem.empty()) {
    LogError(fmt::format("Links: could not open '{}' with {}: {}", url, kOpener, problem));
    return false;
  }
  LogInfo(fmt::format("Links: opened '{}'", url));
  return true;
}

}  // namespace keg
