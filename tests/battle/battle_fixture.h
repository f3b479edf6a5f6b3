// A world per test with the neighbours the battle rules ask: a small catalogue, a stand-in live
// run controller, the save and the in-run upgrade panel, each made only when a test wants it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/save_manager.h"
#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_stats.h"
#include "engine/scene/world.h"
#include "run/upgrade_po.h"

namespace keg::test {

// Records what reaches it; answers TrySpend from its points.
class FakeRunController : public RunController {
 public:
  explicit FakeRunController(Kind kind) : RunController(kind) {}

  std::vector<std::string> calls;

  void OnEnemyKilled() override { calls.push_back("kill"); }
  void OnWaveCleared() override { calls.push_back("clear"); }
  void TakeDamage(int dmg) override { calls.push_back("damage " + std::to_string(dmg)); }
  void AddPoints(int amount) override { calls.push_back("points " + std::to_string(amount)); }
  bool TrySpend(int cost) override {
    calls.push_back("spend " + std::to_string(cost));
    if (points < cost) return false;
    points -= cost;
    return true;
  }
  void NotifyBoardChanged() override { calls.push_back("board"); }
  void OnUnitPlaced() override { calls.push_back("placed"); }
  void ApplyRunBonusesTo(SceneObject*) override { calls.push_back("bonuses"); }
  void SetBoardDamageMult(float) override {}
  void NotifyEnemiesReady() override { calls.push_back("ready"); }
  void NotifyBossKilled() override { calls.push_back("boss"); }
  void QueueBossKillHeroReward(int level) override { calls.push_back("hero " + std::to_string(level)); }

 protected:
  void Awake() override { Publish(); }
};

class FixedUpgradePo : public UpgradePo {
 public:
  float grade = 0;
  float GetGradeAtkPct(UnitDef::Rare) const override { return grade; }
};

inline UnitDef Row(std::string id, UnitDef::Rare rare = UnitDef::Rare::normal,
                   UnitDef::Role role = UnitDef::Role::Melee) {
  UnitDef row;
  row.id = std::move(id);
  row.title = row.id;
  row.su = rare;
  row.role = role;
  return row;
}

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    auto catalogue = std::make_shared<UnitDatabase>();
    catalogue->units.push_back(Row("viking"));
    UnitDef healer = Row("shaman", UnitDef::Rare::rare, UnitDef::Role::Support);
    healer.baseHeal = 50;
    catalogue->units.push_back(healer);
    catalogue->units.push_back(Row("hero", UnitDef::Rare::legend));
    UnitDef tough = Row("shield");
    tough.lv3PassiveEnabled = true;
    tough.lv3DamageTakenMult = 0.5f;
    catalogue->units.push_back(tough);
    catalogue->units.push_back(Row("  padded "));
    database = catalogue;
  }
  ~BattleTest() override { UnitDatabase::SetLoaded(nullptr); }

  void Step(float seconds = 1.0f / 60) { world.Step(seconds); }

  // A unit object carrying `id`, with stats bound to the test catalogue.
  UnitStats& MakeStats(const std::string& id, int fusionLevel = 1) {
    SceneObject* object = SceneObject::Create(id);
    object->AddComponent<Unit>().unitId = id;
    // The stats wake after the id is known, as a template carries its own id.
    UnitDatabase::SetLoaded(database);
    UnitStats& stats = object->AddComponent<UnitStats>();
    if (fusionLevel != 1) stats.SetLevel(fusionLevel, true);
    return stats;
  }

  FakeRunController& MakeLiveController(GamePhase phase, bool engaged = true) {
    auto& live =
        SceneObject::Create("Flow")->AddComponent<FakeRunController>(RunController::Kind::SlotMachineFlow);
    live.phase = phase;
    live.combatEngaged = engaged;
    return live;
  }

  SaveManager& MakeSave(std::vector<OwnedUnitState> owned) {
    auto& save = SceneObject::Create("Save")->AddComponent<SaveManager>();
    SaveData record;
    record.ownedUnits = std::move(owned);
    save.SetLoadedRecord(record);
    return save;
  }

  World world;
  std::shared_ptr<const UnitDatabase> database;
};

}  // namespace keg::test
