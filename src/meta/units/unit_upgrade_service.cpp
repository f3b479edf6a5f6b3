/*
 * Performs one level-up against the save: it checks, spends shards, spends gold, raises the level,
 * and then refreshes matching units in the current world. The save holds all the lasting state;
 * the service keeps none between calls.
 */
#include "meta/units/unit_upgrade_service.h"

#include <algorithm>
#include <vector>

#include "account/save_manager.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// The result points into `owned`, so that list must outlive it; TryUpgrade keeps its copy in a
// local for this.
const OwnedUnitState* FindOwned(const std::vector<OwnedUnitState>& owned, std::string_view unitId) {
  auto found = std::ranges::find(owned, unitId, &OwnedUnitState::id);
  return found == owned.end() ? nullptr : &*found;
}

// Units already on a board take the new upgrade level now, keeping their fusion level and HP.
void RelevelUnitsInPlay(std::string_view unitId) {
  for (UnitStats* stats : World::Current().FindObjectsOfType<UnitStats>()) {
    const Unit* unit = stats->object().GetComponentInParent<Unit>();
    if (unit && unit->unitId == unitId) stats->SetLevel(stats->level, false);
  }
}

}  // namespace

void UnitUpgradeService::Awake() {
  KeepFirstInstance(I, *this);
}

void UnitUpgradeService::OnDestroy() {
  if (I.get() == this) I.Reset();
}

bool UnitUpgradeService::TryUpgrade(std::string_view unitId, std::string& fail) {
  fail.clear();
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    fail = "SaveManager 없음";
    return false;
  }
  const std::vector<OwnedUnitState> owned = save->GetOwnedUnitStates();
  const OwnedUnitState* record = FindOwned(owned, unitId);
  if (!record) {
    fail = "유닛 미보유";
    return false;
  }
  // A stored level below 1 counts as 1, so a unit at 0 pays the level 1 cost and becomes level 2.
  const int level = std::max(1, record->level);
  int shards = 0, gold = 0;
  // The spends are themselves conditions, so reaching a branch means the earlier spends succeeded.
  // A failed gold spend therefore returns only the shards, a failed level change both.
  if (level >= save->GetMaxOwnedUnitLevel()) {
    fail = "MAX";
  } else if (!save->TryGetLevelUpCost(level, shards, gold)) {
    fail = "최대 레벨입니다.";
  } else if (record->shards < shards) {
    fail = "조각이 부족합니다";
  } else if (save->GetGold() < gold) {
    fail = "골드가 부족합니다";
  } else if (!save->TrySpendShards(unitId, shards)) {
    fail = "오류가 발생했습니다";
  } else if (!save->TrySpendGold(gold)) {
    save->AddShards(unitId, shards);
    fail = "오류가 발생했습니다";
  } else if (!save->TrySetUnitLevel(unitId, level + 1)) {
    save->AddShards(unitId, shards);
    save->AddGoldInstant(gold);
    fail = "레벨 설정 실패";
  }
  // The text doubles as the failure flag, so each failing branch must set a non-empty one.
  if (!fail.empty()) return false;
  RelevelUnitsInPlay(unitId);
  return true;
}

}  // namespace keg
