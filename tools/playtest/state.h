// The `state` line and `check`: what the game is doing, as one JSON object with keys in a fixed
// order. scene, frame and objects come from the world; every other key is the game's probe of
// that name (engine/core/probes.h), or null while nothing publishes it.
#pragma once

#include <optional>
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

// The value of KEY as `check` reads it; nothing when neither the state nor a probe has it.
std::optional<ProbeValue> ReadKey(const StateEntries& state, std::string_view key);

// `change KEY OP VALUE`: as `check`, on how far the number KEY has moved since `noted`.
std::string CheckChange(const StateEntries& state, std::string_view key, const ProbeValue& noted,
                        std::string_view op, const Word& value);

}  // namespace keg::playtest
