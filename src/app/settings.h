// The command line shared by kegkeeper and playtest, and the app's settings that --set changes.
//
//   kegkeeper [--data-dir DIR] [--scene NAME] [--size WxH] [--set KEY=VALUE]... [--seed N]
//             [--now 2027-03-01T09:00]
//
// A program may add options of its own (playtest's --save and its script) as ExtraOptions.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace keg {

// What --set changes. Every key is listed in settings.cpp with what it takes.
struct Settings {
  std::string backendTitleId;    // backend.titleId: the hosted backend's title; empty for the embedded one
  std::string backendUrl;        // backend.url: replaces the hosted backend's origin
  int backendTimeoutMs = 10000;  // backend.timeoutMs: how long a call to the hosted backend may take
};

// Sets one key ("backend.url") from its text. Empty when done; otherwise why not, in a sentence
// that names the known keys when the key is unknown.
std::string ApplySetting(Settings& settings, std::string_view key, std::string_view value);
std::vector<std::string_view> SettingKeys();

struct LaunchOptions {
  std::filesystem::path dataDir;                  // empty: the user's default data folder
  std::string scene;                              // empty: the game's first scene
  std::optional<glm::ivec2> windowSize;           // nothing: fit the desktop (see FitPortraitWindow)
  std::optional<uint64_t> seed;                   // nothing: a seed from the clock
  std::optional<std::chrono::local_seconds> now;  // the wall clock at start; nothing: the real one
  Settings settings;
};

// An option only one program takes. A name without dashes is a positional argument. An option
// with `flag` set takes no value and sets the flag.
struct ExtraOption {
  std::string name;  // "--save", or "script"
  std::string valueName;
  std::string help;
  std::string* value = nullptr;
  bool required = false;
  bool* flag = nullptr;
};

struct ParsedCommandLine {
  LaunchOptions options;
  // When set, the program prints `message` and exits with `exitCode`: 0 after --help (message
  // on standard output), 2 for a command line it cannot use (message on standard error).
  bool exit = false;
  int exitCode = 0;
  std::string message;
};

constexpr int kExitBadCommandLine = 2;

// `args` excludes the program's own name.
ParsedCommandLine ParseCommandLine(std::string_view program, const std::vector<std::string>& args,
                                   std::span<const ExtraOption> extras = {});

// One line for the log at start: what this run will use.
std::string DescribeLaunch(const LaunchOptions& options);

// "540x960" and the like; nothing for anything else.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);
// "2027-03-01T09:00" or "2027-03-01T09:00:30", a local time; nothing for anything else.
std::optional<std::chrono::local_seconds> ParseLocalTime(std::string_view text);

// The largest portrait 9:16 window that leaves a margin on a desktop of this size.
glm::ivec2 FitPortraitWindow(glm::ivec2 desktop);

}  // namespace keg
