// playtest: plays the game from a script, at 60 frames a second of game time, as fast as it can.
// Results go to standard output, the game's log to standard error.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_assets.h"
#include "app/settings.h"
#include "engine/core/date_time.h"
#include "engine/sound/audio_mixer.h"
#include "platform/memory_stats.h"
#include "playtest/player.h"

namespace {

namespace fs = std::filesystem;

// Scripts play in the game's home zone, whatever the machine's, so that day keys replay.
constexpr int kPlayOffsetMinutes = 9 * 60;
// Used when the command line gives no seed, so that plain runs replay alike.
constexpr uint64_t kDefaultSeed = 1;
constexpr glm::ivec2 kDefaultScreen{540, 960};
// Whatever goes wrong, a bad command line included, is one exit code: the script did not hold.
constexpr int kExitFailed = 1;

// A folder of its own for one run, gone when the run ends.
class ScratchFolder {
 public:
  // mkdtemp writes the real name over the X's in place, so the path is taken only after it
  // succeeds. On failure the path stays empty, which Play checks.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "playtest-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~ScratchFolder() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

// Reads the save record as well as the script. It fails only when a file cannot be opened; an
// empty file is an empty text.
bool ReadScript(const std::string& name, std::string& text) {
  std::stringstream buffer;
  if (name == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    buffer << in.rdbuf();
  }
  text = buffer.str();
  return true;
}

// Filled in by the command line parser through the pointers in main's `extras`. An empty `save` or
// `frames` means the option was not given.
struct PlayOptions {
  std::string script;
  std::string save;
  std::string frames;
  bool draw = false;
};

int Play(keg::ParsedCommandLine& parsed, const PlayOptions& play) {
  using namespace keg;
  std::string text;
  if (!ReadScript(play.script, text)) {
    std::fprintf(stderr, "playtest: cannot read the script %s\n", play.script.c_str());
    return kExitFailed;
  }
  // A script that cannot run fails before its first line plays, each bad line reported.
  playtest::ParsedScript script = playtest::ParseScript(text);
  if (!script.errors.empty()) {
    for (const auto& error : script.errors) std::printf("FAILED %s\n", error.c_str());
    return kExitFailed;
  }
  // Kept optional so that an empty record file still differs from no --save at all.
  std::optional<std::string> record;
  if (!play.save.empty()) {
    record.emplace();
    if (!ReadScript(play.save, *record)) {
      std::fprintf(stderr, "playtest: cannot read the save record %s\n", play.save.c_str());
      return kExitFailed;
    }
  }

  // One screenshot command anywhere is enough to load the sprites' pixels and open an offscreen
  // display; other runs skip both unless --draw is given.
  bool pictures = play.draw;
  for (const auto& command : script.commands) pictures = pictures || command.name == "screenshot";

  SetLocalOffsetOverride(kPlayOffsetMinutes);
  AudioDevice::SetSilent(true);
  std::string error;
  auto assets = GameAssets::Load(error, pictures ? SpritePixels::HandToGpu : SpritePixels::None);
  if (!assets) {
    std::fprintf(stderr, "playtest: %s\n", error.c_str());
    return kExitFailed;
  }

  // Declared before the player so that it is destroyed after it: the game has closed its files by
  // the time the folder goes. A data folder named on the command line is used instead and outlives
  // the run.
  ScratchFolder scratch;
  playtest::PlayerSetup setup;
  setup.launch = parsed.options;
  if (!setup.launch.seed) setup.launch.seed = kDefaultSeed;
  if (setup.launch.dataDir.empty()) {
    if (scratch.path().empty()) {
      std::fprintf(stderr, "playtest: cannot make a temporary data folder\n");
      return kExitFailed;
    }
    setup.launch.dataDir = scratch.path() / "data";
  }
  setup.screenSize = setup.launch.windowSize.value_or(kDefaultScreen);
  setup.saveRecord = std::move(record);
  setup.drawEveryFrame = play.draw;
  setup.pictures = pictures;
  // Must be known before the player is built, because its constructor starts the backend and puts
  // the address in the game's settings.
  for (const auto& command : script.commands)
    setup.serveBackend = setup.serveBackend || command.name == "serve";

  playtest::Player player(setup, *assets, std::cout);
  if (!player.Start(error)) {
    std::fprintf(stderr, "playtest: %s\n", error.c_str());
    return kExitFailed;
  }
  int result = player.Run(script);
  // Written even when the script failed, so the frames up to the failure can be studied.
  if (!play.frames.empty()) {
    std::ofstream report(play.frames);
    report << player.FrameReport() << "\n";
    // A stream that did not open also fails its writes, so this one test covers both. A lost
    // report fails the run even if the script held.
    if (!report) {
      std::fprintf(stderr, "playtest: cannot write the frame report %s\n", play.frames.c_str());
      return kExitFailed;
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace keg;
  ReturnLargeBlocksWhenFreed();
  PlayOptions play;
  // These entries point into `play`, which must therefore exist before them and through the
  // parsing.
  const ExtraOption extras[] = {
      {"--save", "FILE.json", "Store this text as the player's save record first", &play.save},
      {"--frames", "FILE.json", "Write what the frames cost, by scene, to this file at the end",
       &play.frames},
      {.name = "--draw",
       .help = "Draw every frame offscreen, as the game's window would",
       .flag = &play.draw},
      {"script", "SCRIPT|-", "The script to play, or - for standard input", &play.script, true},
  };
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine("playtest", args, extras);
  // A request such as help ends with code 0 and prints to standard output; any other code becomes
  // kExitFailed, with the message on standard error.
  if (parsed.exit) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode == 0 ? 0 : kExitFailed;
  }
  // Catching here guarantees that the stack unwinds, so the scratch folder is removed even when an
  // exception ends the run; an uncaught one might skip that.
  try {
    return Play(parsed, play);
  } catch (const std::exception& failed) {
    std::fprintf(stderr, "playtest: %s\n", failed.what());
    return kExitFailed;
  }
}
