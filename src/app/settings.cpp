/*
 * Turns a program's argument list into LaunchOptions, or into a message and exit code when it
 * cannot. CLI11 splits the arguments and hands over --size, --seed, --now and --set as plain text;
 * Apply then converts them in that order and stops at the first bad one. A --set pair goes through
 * ApplySetting, which looks the key up in a table of keys and handlers. The help text and the
 * unknown-key message list their keys from that same table, so they cannot drift from what is
 * accepted.
 */
#include "app/settings.h"

#include <array>
#include <charconv>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/links.h"

namespace keg {
namespace {

constexpr int kMaxWindowSide = 16384;
// The window leaves this share of the desktop around it for the panels and title bar.
constexpr float kDesktopShare = 0.9f;
constexpr int kPortraitWidth = 9;
constexpr int kPortraitHeight = 16;
// Shorter would fail every call over a real network.
constexpr int kMinBackendTimeoutMs = 50;

// The whole text must be the number. from_chars skips no spaces and takes no '+', and it takes '-'
// only for signed types, so "-1" fails as a uint64_t. A number too large for T comes back as an
// error, not a wrapped value.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For "50ms" from_chars succeeds with 50 and leaves `end` at the 'm'; comparing `end` with the
  // end of the text is what refuses it.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// `apply` returns an empty string once the value is stored, or the message to show; the handlers
// check before they assign, so a refused value leaves the settings as they were. It is a plain
// function pointer, so a handler's lambda cannot capture anything.
struct SettingKey {
  std::string_view key;
  std::string (*apply)(Settings& settings, std::string_view value);
};

constexpr std::array kSettingKeys{
    SettingKey{"backend.titleId",
               [](Settings& s, std::string_view value) {
                 s.backendTitleId = std::string(value);
                 return std::string();
               }},
    SettingKey{"backend.url",
               [](Settings& s, std::string_view value) {
                 // Empty text skips the link check, so "backend.url=" clears an address set by an
                 // earlier --set.
                 if (!value.empty() && !IsOpenableLink(value)) {
                   return fmt::format("backend.url must be an http or https address, not '{}'", value);
                 }
                 s.backendUrl = std::string(value);
                 return std::string();
               }},
    SettingKey{"backend.timeoutMs",
               [](Settings& s, std::string_view value) {
                 auto ms = ParseNumber<int>(value);
                 // 49 is refused and 50 is kept. The upper bound is int's own: 2147483648 does not
                 // parse.
                 if (!ms || *ms < kMinBackendTimeoutMs) {
                   return fmt::format(
                       "backend.timeoutMs takes a whole number of milliseconds from {}, not '{}'",
                       kMinBackendTimeoutMs, value);
                 }
                 s.backendTimeoutMs = *ms;
                 return std::string();
               }},
};

// A fixed-width field of digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t width) {
  if (at + width > text.size()) return std::nullopt;
  std::string_view field = text.substr(at, width);
  // ParseNumber<int> alone would take "-5" as a two-character field, so every character has to be
  // a digit first.
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return ParseNumber<int>(field);
}

// Every value comes in as text and is checked here, so that each mistake gets a message that
// names the option and shows what it takes.
std::string Apply(LaunchOptions& options, const std::string& size, const std::string& seed,
                  const std::string& now, const std::vector<std::string>& sets) {
  // Empty text stands for an option that was not given, here and for the seed and the clock below.
  if (!size.empty()) {
    options.windowSize = ParseWindowSize(size);
    if (!options.windowSize) return fmt::format("--size takes WIDTHxHEIGHT such as 540x960, not '{}'", size);
  }
  if (!seed.empty()) {
    // A seed of 0 is a real choice: the optional then holds 0, which differs from holding nothing.
    options.seed = ParseNumber<uint64_t>(seed);
    if (!options.seed) return fmt::format("--seed takes a whole number of 0 or more, not '{}'", seed);
  }
  if (!now.empty()) {
    options.now = ParseLocalTime(now);
    if (!options.now) return fmt::format("--now takes a local time such as 2027-03-01T09:00, not '{}'", now);
  }
  // Pairs apply in the order given, so the last one wins when a key repeats. Pairs before a bad
  // one stay applied in `options`, but the caller then reports an exit.
  for (const auto& set : sets) {
    // Only the first '=' splits, so "a=b=c" gives the key "a" and the value "b=c". An empty value
    // is passed on for the handler to judge; an empty key is refused here.
    size_t equals = set.find('=');
    if (equals == std::string::npos || equals == 0)
      return fmt::format("--set takes KEY=VALUE, not '{}'", set);
    std::string problem = ApplySetting(options.settings, std::string_view(set).substr(0, equals),
                                       std::string_view(set).substr(equals + 1));
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace

std::string ApplySetting(Settings& settings, std::string_view key, std::string_view value) {
  for (const auto& known : kSettingKeys) {
    if (known.key == key) return known.apply(settings, value);
  }
  return fmt::format("unknown setting '{}' (known: {})", key, fmt::join(SettingKeys(), ", "));
}

// The views point at the string literals in the table, so they stay valid for the whole run.
std::vector<std::string_view> SettingKeys() {
  std::vector<std::string_view> keys;
  keys.reserve(kSettingKeys.size());
  for (const auto& known : kSettingKeys) keys.push_back(known.key);
  return keys;
}

// Extras are written through the caller's pointers while CLI11 parses, so those must stay valid
// during the call and may already have changed when the result says to exit. An extra without
// `flag` must have `value` set, because it is dereferenced here.
ParsedCommandLine ParseCommandLine(std::string_view program, const std::vector<std::string>& args,
                                   std::span<const ExtraOption> extras) {
  ParsedCommandLine parsed;
  LaunchOptions& options = parsed.options;
  std::string dataDir, size, seed, now;
  std::vector<std::string> sets;

  CLI::App app("Kegkeeper: hold the beer keg against the waves.", std::string(program));
  app.add_option("--data-dir", dataDir, "Folder for the game's data (default: the user's data folder)")
      ->type_name("DIR");
  app.add_option("--scene", options.scene, "Open this scene first")->type_name("NAME");
  app.add_option("--size", size, "Window size (default: fit the desktop, portrait 9:16)")->type_name("WxH");
  // A vector option would otherwise take several words after one --set and could swallow a
  // positional argument such as a script name. One value per --set, with TakeAll, keeps every
  // repeat in order.
  app.add_option("--set", sets,
                 fmt::format("Change a setting ({}); repeatable", fmt::join(SettingKeys(), ", ")))
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--seed", seed, "Seed of the random generator")->type_name("N");
  app.add_option("--now", now, "Start the wall clock at this local time")->type_name("2027-03-01T09:00");
  for (const auto& extra : extras) {
    if (extra.flag) {
      app.add_flag(extra.name, *extra.flag, extra.help);
      continue;
    }
    auto* option = app.add_option(extra.name, *extra.value, extra.help)->type_name(extra.valueName);
    // A missing required option makes parse throw, so it ends in the ParseError handler below.
    if (extra.required) option->required();
  }

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help would
  // be reported as a bad command line. It leaves exitCode at 0.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    parsed.exit = true;
    parsed.message = app.help();
    return parsed;
  } catch (const CLI::ParseError& error) {
    parsed.exit = true;
    parsed.exitCode = kExitBadCommandLine;
    parsed.message = fmt::format("{}: {} (see --help)", program, error.what());
    return parsed;
  }

  std::string problem = Apply(options, size, seed, now, sets);
  // An empty dataDir later means the default folder, so the count is needed to tell an option left
  // out from one given as empty text.
  if (problem.empty() && app.count("--data-dir") && dataDir.empty())
    problem = "--data-dir takes a folder, not ''";
  if (!problem.empty()) {
    parsed.exit = true;
    parsed.exitCode = kExitBadCommandLine;
    parsed.message = fmt::format("{}: {}", program, problem);
    return parsed;
  }
  options.dataDir = dataDir;
  return parsed;
}

// With nothing set the line reads "the first scene, window fit to the desktop, a seed from the
// clock, the real clock, the embedded backend".
std::string DescribeLaunch(const LaunchOptions& options) {
  std::string scene = options.scene.empty() ? "the first scene" : fmt::format("scene {}", options.scene);
  std::string size = options.windowSize ? fmt::format("{}x{}", options.windowSize->x, options.windowSize->y)
                                        : std::string("fit to the desktop");
  std::string seed =
      options.seed ? fmt::format("seed {}", *options.seed) : std::string("a seed from the clock");
  std::string clock = "the real clock";
  if (options.now) {
    // floor rounds down for times before 1970 too, which keeps the time of day from going
    // negative: one hour before the epoch is day -1 and 23:00.
    auto days = std::chrono::floor<std::chrono::days>(*options.now);
    std::chrono::year_month_day date{days};
    std::chrono::hh_mm_ss time{*options.now - days};
    clock = fmt::format("the clock from {:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                        time.hours().count(), time.minutes().count(), time.seconds().count());
  }
  std::string backend = options.settings.backendTitleId.empty()
                            ? std::string("the embedded backend")
                            : fmt::format("the hosted backend of title {}", options.settings.backendTitleId);
  return fmt::format("{}, window {}, {}, {}, {}", scene, size, seed, clock, backend);
}

// The first 'x' splits the text, so in "540x960x2" the height is "960x2" and fails. A capital 'X'
// is not a separator.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto width = ParseNumber<int>(text.substr(0, x));
  auto height = ParseNumber<int>(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  // Zero and negative sides do parse as int, so they are turned away here; 16384 itself is
  // allowed.
  if (*width <= 0 || *height <= 0 || *width > kMaxWindowSide || *height > kMaxWindowSide) return std::nullopt;
  return glm::ivec2(*width, *height);
}

std::optional<std::chrono::local_seconds> ParseLocalTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM, then :SS or nothing.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  // The length check above is what makes these fixed positions valid to read.
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
  if (text.size() == 19 && text[16] != ':') return std::nullopt;
  auto year = Digits(text, 0, 4);
  auto month = Digits(text, 5, 2);
  auto day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2);
  auto minute = Digits(text, 14, 2);
  auto second = text.size() == 19 ? Digits(text, 17, 2) : std::optional<int>(0);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(*year),
                                   std::chrono::month(static_cast<unsigned>(*month)),
                                   std::chrono::day(static_cast<unsigned>(*day))};
  // ok() knows the length of each month, so 2027-02-30 is refused instead of rolling into March.
  // 24:00 and a leap second of 60 are refused as well.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return std::chrono::local_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
         std::chrono::seconds(*second);
}

// Height decides first: a 1920x1080 desktop gives 972 high and 972 * 9 / 16 = 546 wide. On
// 1000x2000 the height of 1800 would need a width of 1012, over the 900 allowed, so the width
// becomes 900 and the height 1600. Multiplying before dividing matters, since 9 / 16 is 0 in
// integers.
glm::ivec2 FitPortraitWindow(glm::ivec2 desktop) {
  int height = static_cast<int>(static_cast<float>(desktop.y) * kDesktopShare);
  int width = height * kPortraitWidth / kPortraitHeight;
  int widthRoom = static_cast<int>(static_cast<float>(desktop.x) * kDesktopShare);
  if (width > widthRoom) {
    width = widthRoom;
    height = width * kPortraitHeight / kPortraitWidth;
  }
  // A tiny or zero desktop size still gives a window of at least 1x1.
  return {std::max(width, 1), std::max(height, 1)};
}

}  // namespace keg
