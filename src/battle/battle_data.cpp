/*
 * Loads the battle data sets in order of need and stops at the first error, which goes back to the
 * caller in the result. Skills come before units and enemy ids before stages, because the later
 * loader takes the earlier result as its argument. A last pass checks the unit ids that stages
 * name, which needs both catalogues.
 */
#include "battle/battle_data.h"

#include <fmt/core.h>

namespace keg {
namespace {

// Stages name units for the starter, the tutorial's spins and the wave-clear rewards.
std::string CheckStageUnitIds(const StageCatalog& stages, const UnitDatabase& units) {
  for (const auto& [name, stage] : stages.stages) {
    const FlowBalanceProfile* flow = stage->flowBalance.get();
    if (!flow) continue;
    std::vector<std::pair<std::string, std::string>> named = {
        {flow->starter.starterUnitId, "starter.starterUnitId"},
        {flow->tutorial.forcedUnitId, "tutorial.forcedUnitId"}};
    for (const auto& id : flow->tutorial.spinPoolUnitIds) named.emplace_back(id, "tutorial.spinPoolUnitIds");
    for (const auto& id : flow->tutorial.unlockedSpinPoolUnitIds)
      named.emplace_back(id, "tutorial.unlockedSpinPoolUnitIds");
    for (const auto& reward : flow->waveClearGuaranteedRewards)
      named.emplace_back(reward.unitId, "waveClearGuaranteedRewards.unitId");
    for (const auto& [id, field] : named) {
      if (units.GetById(id)) continue;
      return fmt::format("data/stages.json: $.flowBalanceProfiles.{}.{}: no unit \"{}\" in data/units.json",
                         stage->flowBalance.name, field, id);
    }
  }
  // Empty means that no named id was missing; the caller tests for just that.
  return {};
}

}  // namespace

ReadResult<BattleData> LoadBattleData() {
  ReadResult<BattleData> result;
  BattleData data;
  auto skills = SkillDatabase::Load();
  if (!skills) {
    result.error = skills.error;
    return result;
  }
  data.skills = *skills;
  auto enemies = EnemyCatalog::Load();
  if (!enemies) {
    result.error = enemies.error;
    return result;
  }
  data.enemies = *enemies;
  data.enemyIds = data.enemies->Ids();
  auto units = UnitDatabase::Load(*data.skills);
  if (!units) {
    result.error = units.error;
    return result;
  }
  data.units = *units;
  auto stages = StageCatalog::Load(data.enemyIds);
  if (!stages) {
    result.error = stages.error;
    return result;
  }
  data.stages = *stages;
  result.error = CheckStageUnitIds(*data.stages, *data.units);
  if (!result.error.empty()) return result;
  // Published only after all checks have passed, so a failed load publishes nothing here. It has
  // to come before the move below, which may leave data.units null.
  UnitDatabase::SetLoaded(data.units);
  result.value = std::move(data);
  return result;
}

}  // namespace keg
