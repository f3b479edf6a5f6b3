/*
 * Passes argument lists to ParseCommandLine and desktop sizes to FitPortraitWindow and compares
 * the results, with no window, world or data folder involved. The parser returns either options to
 * start with, or its exit flag set together with a message and an exit code, so the tests look at
 * the flag before they trust the options. A program's own options go in as a table of pointers,
 * and the parser writes their values into the caller's strings.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

using namespace std::chrono;

TEST(CommandLine, GoodOptionsAreRead) {
  auto parsed = ParseCommandLine(
      "kegkeeper", {"--data-dir", "/tmp/keg", "--scene", "Lobby", "--size", "540x960", "--set",
                    "backend.titleId=A1B2", "--set", "backend.url=http://127.0.0.1:8080", "--set",
                    "backend.timeoutMs=1500", "--seed", "18446744073709551615", "--now", "2027-03-01T09:00"});
  ASSERT_FALSE(parsed.exit) << parsed.message;
  const LaunchOptions& o = parsed.options;
  EXPECT_EQ(o.dataDir, "/tmp/keg");
  EXPECT_EQ(o.scene, "Lobby");
  EXPECT_EQ(o.windowSize, glm::ivec2(540, 960));
  EXPECT_EQ(o.settings.backendTitleId, "A1B2");
  EXPECT_EQ(o.settings.backendUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(o.settings.backendTimeoutMs, 1500);
  // This is 2^64 - 1, the largest seed there is; a signed type could not hold it and a double
  // would lose digits.
  EXPECT_EQ(o.seed, UINT64_MAX);
  // The time is kept as local time with no zone applied: local midnight of 1 March plus nine
  // hours.
  EXPECT_EQ(o.now, local_days(year(2027) / March / 1) + hours(9));
}

TEST(CommandLine, NothingGivenLeavesTheDefaults) {
  auto parsed = ParseCommandLine("kegkeeper", {});
  ASSERT_FALSE(parsed.exit);
  EXPECT_TRUE(parsed.options.dataDir.empty());
  EXPECT_FALSE(parsed.options.windowSize);
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_FALSE(parsed.options.now);
}

TEST(CommandLine, MistakesGiveOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* said;  // part of the message
  };
  // The rows cover unknown names, absent values, malformed values and values out of range. A
  // timeout of 10 is a whole number but below what is accepted. 2027 is no leap year, so 29
  // February does not exist, and hour 24 is past the last hour, 23. "540x960x2" and "12abc" begin
  // well, which shows that the whole text must be used up and not just a valid start.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--scene"}, "--scene"},
      {{"--set", "audio.volume=1"},
       "unknown setting 'audio.volume' (known: backend.titleId, backend.url, backend.timeoutMs)"},
      {{"--set", "backend.titleId"}, "--set takes KEY=VALUE"},
      {{"--set", "=x"}, "--set takes KEY=VALUE"},
      {{"--set", "backend.url=ftp://host"}, "backend.url must be an http or https address"},
      {{"--set", "backend.timeoutMs=10"}, "backend.timeoutMs takes a whole number of milliseconds"},
      {{"--set", "backend.timeoutMs=2s"}, "backend.timeoutMs"},
      {{"--size", "540"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size"},
      {{"--size", "540x960x2"}, "--size"},
      {{"--size", "-540x960"}, "--size"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--now", "2027-02-29T09:00"}, "--now takes a local time"},
      {{"--now", "2027-03-01T24:00"}, "--now"},
      {{"--now", "2027-03-01 09:00"}, "--now"},
      {{"--now", "27-03-01T09:00"}, "--now"},
      {{"--data-dir", ""}, "--data-dir"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseCommandLine("kegkeeper", c.args);
    // Names the failing row by its first two arguments, so every row needs at least one.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_TRUE(parsed.exit);
    EXPECT_EQ(parsed.exitCode, kExitBadCommandLine);
    EXPECT_NE(parsed.message.find(c.said), std::string::npos) << parsed.message;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(parsed.message.rfind("kegkeeper: ", 0), 0u) << parsed.message;
    EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
  }
}

TEST(CommandLine, HelpListsTheOptionsAndExitsZero) {
  auto parsed = ParseCommandLine("kegkeeper", {"--help"});
  // The exit flag alone does not mean a mistake: help sets it too, and only the exit code tells
  // them apart.
  EXPECT_TRUE(parsed.exit);
  EXPECT_EQ(parsed.exitCode, 0);
  for (const char* option : {"--data-dir", "--scene", "--size", "--set", "--seed", "--now", "backend.url"}) {
    EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, AProgramAddsItsOwnOptions) {
  std::string save, script;
  // A name without dashes takes a bare argument. The strings must outlive the parse, since the
  // table holds only their addresses.
  const ExtraOption extras[] = {
      {"--save", "FILE.json", "Save record to start from", &save},
      {"script", "SCRIPT", "Script to play, or - for standard input", &script, true},
  };
  // Repeated --set options must not swallow the script that follows them.
  auto parsed = ParseCommandLine(
      "playtest", {"--set", "backend.titleId=A", "--save", "s.json", "--set", "backend.url=", "run.play"},
      extras);
  ASSERT_FALSE(parsed.exit) << parsed.message;
  EXPECT_EQ(script, "run.play");
  EXPECT_EQ(save, "s.json");
  // The empty value in "backend.url=" passes, unlike the empty key in "=x": only the key has to be
  // there.
  EXPECT_EQ(parsed.options.settings.backendTitleId, "A");

  // The script string still holds "run.play" from the first parse, so the refusal must come from
  // these arguments and not from the string being empty.
  auto missing = ParseCommandLine("playtest", {"--seed", "1"}, extras);
  EXPECT_EQ(missing.exitCode, kExitBadCommandLine);
  EXPECT_NE(missing.message.find("script"), std::string::npos) << missing.message;
}

TEST(WindowSize, FitsPortraitNineBySixteenInsideTheDesktop) {
  struct Case {
    glm::ivec2 desktop;
    glm::ivec2 window;
  };
  // The window takes nine tenths of the limiting side and rounds down. For 1920x1080 the height is
  // 972 and the width 972 * 9 / 16 = 546.75, so 546. For 500x1920 the width is 450 and the height
  // 450 * 16 / 9 = 800. On a 1x1 desktop rounding down would give 0, so each side is held at 1 or
  // more.
  const Case cases[] = {
      {{1920, 1080}, {546, 972}},
      {{2560, 1440}, {729, 1296}},
      // A narrow desktop limits the width instead.
      {{500, 1920}, {450, 800}},
      {{1, 1}, {1, 1}},
  };
  for (const auto& c : cases) {
    glm::ivec2 window = FitPortraitWindow(c.desktop);
    EXPECT_EQ(window, c.window) << c.desktop.x << "x" << c.desktop.y;
  }
}

}  // namespace
}  // namespace keg
