// LinkOpener: opens a web link in the user's browser, through the desktop's own opener. Only
// http and https links are opened; anything else is refused with a log line, so that a link from
// data can never run a program or open a local file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

// Starts a program with these arguments (argv[0] is the program, found on PATH) without waiting
// for it. Empty when it started; otherwise why not.
using ProcessSpawner = std::function<std::string(const std::vector<std::string>& argv)>;

// The real one: posix_spawnp, no shell in between.
std::string SpawnDetached(const std::vector<std::string>& argv);

// An absolute http or https link with a host, and no spaces or control characters.
bool IsOpenableLink(std::string_view url);

class LinkOpener {
 public:
  explicit LinkOpener(ProcessSpawner spawner = SpawnDetached) : _spawner(std::move(spawner)) {}
  // True when the opener was started; the browser itself may still fail, out of our sight.
  bool Open(std::string_view url) const;

 private:
  ProcessSpawner _spawner;
};

}  // namespace keg
