// LinkOpener: opens a web link in the user's browser, through the desktop's own opener. Only
// http and https links are opened, and file links to the game's own pages (the HTML files of one
// folder installed with it); anything else is refused with a log line, so that a link from data
// can never run a program or open any other local file.
#pragma once

#include <filesystem>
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

// The game's own pages: the asset folder's "pages", installed with the game.
inline constexpr const char* kOwnPagesFolder = "pages";
// The file link of one of them ("how_to_play.html"), where this copy of the game reads its assets.
std::string OwnPageLink(std::string_view page);

// "file:///..." for an absolute path, with every byte outside the unreserved set and "/" escaped.
std::string FileLink(const std::filesystem::path& file);

class LinkOpener {
 public:
  // `pages`: the folder whose .html files file links may open; empty opens no file link.
  explicit LinkOpener(ProcessSpawner spawner = SpawnDetached, std::filesystem::path pages = {})
      : _spawner(std::move(spawner)), _pages(std::move(pages)) {}
  // True when the opener was started; the browser itself may still fail, out of our sight.
  bool Open(std::string_view url) const;
  // A file link to an existing .html file inside the pages folder, after following every ".."
  // and symbolic link.
  bool IsOwnPage(std::string_view url) const;

 private:
  ProcessSpawner _spawner;
  std::filesystem::path _pages;
};

}  // namespace keg
