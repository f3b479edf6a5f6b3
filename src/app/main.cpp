// Kegkeeper: parses the command line, opens the outside services and starts the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/services.h"
#include "app/settings.h"
#include "app/startup.h"
#include "battle/battle_data.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

int main(int argc, char** argv) {
  using namespace keg;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine("kegkeeper", args);
  if (parsed.exit) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }

  std::string error;
  auto services = Services::Open(parsed.options, error);
  if (!services) {
    std::fprintf(stderr, "kegkeeper: %s\n", error.c_str());
    return 1;
  }
  LogInfo("Kegkeeper: data folder " + services->dataFolder().string());
  // Bad authored data stops the start here, naming the file and the place in it.
  auto battleData = LoadBattleData();
  if (!battleData) {
    std::fprintf(stderr, "kegkeeper: %s\n", battleData.error.c_str());
    services->Quit();
    return 1;
  }
  LogInfo("Kegkeeper: would start " + DescribeLaunch(parsed.options));
  World world;
  RunStartupHooks(world);
  // The window and the frame loop start here once they exist.
  world.Quit();
  services->Quit();
  return 0;
}
