// The `state` line and `check`: what the game is doing, as one JSON object with keys in a fixed
// order. scene, frame and objects come from the world; every other key is the game's probe of
// that name (engine/core/probes.h), or null while nothing publishes it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/probes.h"
#include "playtest/script.h"

namespace keg {
class World;
}

namespace keg::playtest {

using StateEntries = std::vector<std::pair<std::string, ProbeValue>>;

StateEntries ReadState(World& world);
std::string StateLine(const StateEntries& state);

// `check KEY OP VALUE`: empty when it holds, else what was found instead. A KEY that is not in the
// state reads the probe of that name. OP is one of
// == != < <= > >=; VALUE is a number, true, false, null or text.
std::string Check(const StateEntries& state, std::string_view key, std::string_view op, const Word& value);

// States kept by `mark NAME`.
using Marks = std::map<std::string, StateEntries, std::less<>>;
// A VALUE written @NAME, @NAME+N or @NAME-N stands for KEY's number in the state marked NAME,
// moved by N: `check gold == @shop-1000` after paying 1000 in the shop. Any other VALUE stands as
// it is. An unknown mark, or a KEY that had no number there, is an error in `error`.
Word MarkedValue(const Marks& marks, std::string_view key, const Word& value, std::string& error);

}  // namespace keg::playtest
