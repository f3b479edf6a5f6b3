// Kegkeeper: reads the command line and runs the game.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/settings.h"
#include "platform/memory_stats.h"

int main(int argc, char** argv) {
  using namespace keg;
  ReturnLargeBlocksWhenFreed();
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine("kegkeeper", args);
  if (parsed.exit) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  try {
    return RunGame(parsed.options);
  } catch (const std::exception& failed) {
    // Whatever escapes the frame loop ends the game, but with a sentence instead of an abort.
    std::fprintf(stderr, "kegkeeper: %s\n", failed.what());
    return 1;
  }
}
