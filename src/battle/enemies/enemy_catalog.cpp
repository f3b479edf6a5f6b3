/*
 * Loads the enemy records and stops at the first entry that cannot work, with an error that gives
 * the entry's position and id. Load reads the whole file, passes each record through CheckEnemy,
 * refuses repeated ids and then shares the catalogue as const. Find and Ids work on the finished
 * list.
 */
#include "battle/enemies/enemy_catalog.h"

#include <set>

#include "engine/core/asset_files.h"

namespace keg {
namespace {

std::string At(std::string_view file, size_t index, const EnemyRecord& enemy) {
  return std::string(file) + ": $.enemies[" + std::to_string(index) + "] (\"" + enemy.id + "\")";
}

// What the enemy component cannot make work on its own, said at load rather than in a fight.
std::string CheckEnemy(const EnemyRecord& enemy) {
  // The id comes first because the rig and icon paths checked next are built from it.
  if (enemy.id.empty()) return ".id: expected a non-empty id";
  if (!AssetExists(enemy.RigFile())) return ": no rig " + enemy.RigFile();
  if (!SpriteExists(enemy.PreviewIcon())) return ": no picture named \"" + enemy.PreviewIcon() + "\"";
  if (enemy.enemyTitle.empty()) return ".enemyTitle: expected the name the preview shows";
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(enemy.size > 0)) return ".size: expected a positive scale";
  if (!(enemy.bodyRadius > 0)) return ".bodyRadius: expected a positive radius";
  if (!enemy.projectile.empty() && !SpriteExists(enemy.projectile))
    return ".projectile: no picture named \"" + enemy.projectile + "\"";
  if (enemy.attackMode == EnemyAttackMode::Ranged && enemy.projectile.empty())
    return ".projectile: a ranged enemy needs a missile picture";
  // Siege is told by enemyType, since Load sets attackMode only after this check. With
  // siegeAttackRange 1.5 and aoeRadius 1, an enemy stopping at 1.4 would strike without reaching
  // the tower.
  if (enemy.enemyType == EnemyType::Siege && enemy.aoeRadius < enemy.siegeAttackRange)
    return ".aoeRadius: a siege strike must reach the tower from siegeAttackRange";
  return {};
}

}  // namespace

// The pointer leads into the enemies vector and holds only while that vector is alive and
// unchanged; an unknown id gives null.
const EnemyRecord* EnemyCatalog::Find(std::string_view id) const {
  for (const EnemyRecord& enemy : enemies)
    if (enemy.id == id) return &enemy;
  return nullptr;
}

std::vector<std::string> EnemyCatalog::Ids() const {
  std::vector<std::string> ids;
  ids.reserve(enemies.size());
  for (const EnemyRecord& enemy : enemies) ids.push_back(enemy.id);
  return ids;
}

ReadResult<std::shared_ptr<const EnemyCatalog>> EnemyCatalog::Load(std::string_view file) {
  ReadResult<std::shared_ptr<const EnemyCatalog>> result;
  ReadResult<EnemyCatalog> read = LoadAssetRecord<EnemyCatalog>(file);
  if (!read) {
    result.error = read.error;
    return result;
  }
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < read->enemies.size(); ++i) {
    EnemyRecord& enemy = read->enemies[i];
    if (std::string fault = CheckEnemy(enemy); !fault.empty()) {
      result.error = At(file, i, enemy) + fault;
      return result;
    }
    if (!seen.insert(enemy.id).second) {
      result.error = At(file, i, enemy) + ".id: the id is used twice";
      return result;
    }
    // Siege enemies strike the tower in an area; the wave scaling of that strike depends on it.
    if (enemy.enemyType == EnemyType::Siege) enemy.attackMode = EnemyAttackMode::SiegeAoe;
  }
  result.value = std::make_shared<const EnemyCatalog>(std::move(*read));
  return result;
}

}  // namespace keg
