// Everything battle reads from data/ at start: skills, enemies, the unit catalogue and stages.
//
//   auto data = LoadBattleData();
//   if (!data) { report data.error; stop }    // the file, the path within it and what was wrong
//
// A successful load also publishes the catalogue for components that find none of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/enemy_catalog.h"
#include "battle/skills/skill_database.h"
#include "battle/units/unit_def.h"
#include "battle/waves/stage_catalog.h"
#include "engine/core/records.h"

namespace keg {

struct BattleData {
  std::shared_ptr<const SkillDatabase> skills;
  std::shared_ptr<const EnemyCatalog> enemies;
  std::vector<std::string> enemyIds;  // the enemies' ids, in file order
  std::shared_ptr<const UnitDatabase> units;
  std::shared_ptr<const StageCatalog> stages;
};

ReadResult<BattleData> LoadBattleData();

}  // namespace keg
