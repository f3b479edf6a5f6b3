// The enemy ids that stages may name, from data/enemies.json: { "enemies": [ { "id": "goblin" } ] }.
// An enemy's template is built from its rig, data/rigs/<id>.json, which must exist.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"

namespace keg {

ReadResult<std::vector<std::string>> LoadEnemyIds(std::string_view file = "data/enemies.json");

}  // namespace keg
