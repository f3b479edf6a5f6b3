// playtest: plays the game from a script. For now it reads its command line and stops.
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"

int main(int argc, char** argv) {
  using namespace keg;
  std::string save, script;
  const ExtraOption extras[] = {
      {"--save", "FILE.json", "Store this text as the player's save record first", &save},
      {"script", "SCRIPT|-", "The script to play, or - for standard input", &script, true},
  };
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine("playtest", args, extras);
  if (parsed.exit) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  return 0;
}
