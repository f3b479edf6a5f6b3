/*
 * Reads just the ids out of the enemy file, in file order, and stops with an error naming the
 * entry at the first one that is empty, repeated or without a rig.
 */
#include "battle/enemies/enemy_ids.h"

#include <set>

#include "engine/core/asset_files.h"
#include "engine/core/json.h"

namespace keg {

ReadResult<std::vector<std::string>> LoadEnemyIds(std::string_view file) {
  ReadResult<std::vector<std::string>> result;
  std::optional<std::string> text = ReadAssetText(file);
  if (!text) {
    result.error = std::string(file) + ": cannot read " + AssetPath(file);
    return result;
  }
  JsonDocument document = JsonDocument::Parse(*text);
  if (!document.Ok()) {
    result.error = std::string(file) + ": " + document.Error();
    return result;
  }
  // Only the ids are read here: the other members of an entry belong to the enemy records.
  JsonElement enemies = document.Root()["enemies"];
  if (!enemies.IsArray()) {
    result.error = std::string(file) + ": $.enemies: expected an array";
    return result;
  }
  std::vector<std::string> ids;
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < enemies.Size(); ++i) {
    std::string at = std::string(file) + ": $.enemies[" + std::to_string(i) + "].id";
    std::optional<std::string> id = enemies[i]["id"].String();
    if (!id || id->empty()) {
      result.error = at + ": expected a non-empty id";
      return result;
    }
    // The insert reports false when the id is already in the set, so the later of two equal
    // entries is the one named in the error.
    if (!seen.insert(*id).second) {
      result.error = at + ": the id \"" + *id + "\" is used twice";
      return result;
    }
    if (!AssetExists("data/rigs/" + *id + ".json")) {
      result.error = at + ": no rig data/rigs/" + *id + ".json";
      return result;
    }
    ids.push_back(*id);
  }
  // The value is set only after every entry has passed, so a failed read carries an error and no
  // partial list.
  result.value = std::move(ids);
  return result;
}

}  // namespace keg
