/*
 * Checks the rules that set up and steer a run, without building a world or a run: settings read
 * through a stage's balance profile, stage key lookup, the gate that starts a fight, damage
 * factors, obstacle cells and the spin pool. Each test builds its own plain objects and calls the
 * rule directly. Much of what is pinned here is fallback order, such as profile before inline
 * group, and the floors that keep bad numbers out of a run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/random.h"
#include "run/engage_gate.h"
#include "run/run_rules.h"
#include "run/run_settings.h"
#include "run/spin_pool.h"
#include "run/stage_keys.h"

namespace keg::test {
namespace {

// The stage's balance reference pairs a name with the profile pointer. The pointer is moved in, so
// a caller that wants to change the profile later has to keep its own copy.
std::shared_ptr<StageDefinition> StageWithProfile(std::shared_ptr<FlowBalanceProfile> profile) {
  auto stage = std::make_shared<StageDefinition>();
  stage->flowBalance = {"profile", std::move(profile)};
  return stage;
}

TEST(RunConfigTest, TheProfileWinsOverTheInlineGroupsAndIsReadAnew) {
  SlotMachineFlowSettings settings;
  settings.cost.baseSpinCost = 4;
  settings.rareBoost.maxLevel = 2;
  EXPECT_EQ(settings.Config_SpinBaseCost(), 4);
  EXPECT_FLOAT_EQ(settings.Config_RareBoostDeltaNormal()[5], -0.35f) << "the inline table";
  EXPECT_FALSE(settings.Config_UseStageRarityChance());
  EXPECT_EQ(settings.Config_StageNormalChance(), 0);
  EXPECT_EQ(settings.Config_RandomObstacleSlotCount(), 0);
  EXPECT_EQ(settings.Config_ClearWaveTarget(), 80);

  auto profile = std::make_shared<FlowBalanceProfile>();
  profile->spin.baseSpinCost = 7;
  profile->gameOver.gameOverOnClearWave = 30;
  // The same settings object now answers from the profile: nothing read above was cached. The max
  // level becomes the profile's 5 although the inline group says 2.
  settings.stageDefinition = StageWithProfile(profile);
  EXPECT_EQ(settings.Config_SpinBaseCost(), 7);
  EXPECT_EQ(settings.Config_RareBoostMaxLevel(), 5);
  EXPECT_FLOAT_EQ(settings.Config_RareBoostDeltaNormal()[5], -0.25f) << "the profile's own table";
  EXPECT_EQ(settings.Config_ClearWaveTarget(), 30);
  EXPECT_TRUE(settings.Config_EnableBossHeroSummonReward());

  settings.stageDefinition = std::make_shared<StageDefinition>();
  EXPECT_EQ(settings.Config_SpinBaseCost(), 4) << "a stage without a profile reads the inline group";
}

TEST(RunConfigTest, ClampsAndFloors) {
  struct Case {
    int maxUnitLevel;
    int starterLevel;
    int wantMax;
    int wantStarter;
  };
  // The maximum is held within 1 to 3, and the starter level within 1 to that clamped maximum. In
  // the last case a starter of 3 under a maximum of 2 becomes 2.
  const Case cases[] = {{0, 1, 1, 1}, {7, 1, 3, 1}, {3, 0, 3, 1}, {2, 3, 2, 2}};
  for (const Case& c : cases) {
    SlotMachineFlowSettings settings;
    settings.levelWeights.maxUnitLevel = c.maxUnitLevel;
    settings.starter.starterUnitLevel = c.starterLevel;
    EXPECT_EQ(settings.Config_MaxUnitLevel(), c.wantMax) << c.maxUnitLevel;
    EXPECT_EQ(settings.Config_StarterUnitLevel(), c.wantStarter) << c.starterLevel;
  }
  SlotMachineFlowSettings settings;
  settings.levelWeights.level2Weight = -1;
  EXPECT_EQ(settings.Config_Level2Weight(), 0);
  auto stage = std::make_shared<StageDefinition>();
  stage->randomObstacleSlotCount = -2;
  settings.stageDefinition = stage;
  EXPECT_EQ(settings.Config_RandomObstacleSlotCount(), 0);
}

TEST(RunConfigTest, StageKeysResolveAndMatchAsTheTwoLookupsDo) {
  // The first key that is not blank after trimming wins, and the last argument is the final
  // fallback.
  EXPECT_EQ(StageResolveKey("  stage_02 ", "stage_01", "Game"), "stage_02");
  EXPECT_EQ(StageResolveKey(" ", "stage_01 ", "Game"), "stage_01");
  EXPECT_EQ(StageResolveKey("", "", "Game"), "Game");

  auto first = std::make_shared<StageDefinition>();
  auto second = std::make_shared<StageDefinition>();
  const std::vector<StageDefinitionEntry> entries{{" Stage_01", {"a", first}},
                                                  {"stage_02", {"b", first}},
                                                  {"STAGE_02", {"c", second}},
                                                  {"", {"d", second}}};
  EXPECT_EQ(FindStageAtCreation(entries, "stage_01"), nullptr) << "entry keys are not trimmed here";
  // This lookup trims both sides and ignores case, so "stage_01 " finds " Stage_01". The result
  // points into the caller's vector and is valid only as long as that vector is unchanged.
  EXPECT_EQ(FindStageByKey(entries, "stage_01 "), &entries[0]);
  EXPECT_EQ(FindStageAtCreation(entries, "stage_02"), &entries[1]) << "the first of two equal keys";
  // An empty key matches nothing, even though the last entry's key is empty too.
  EXPECT_EQ(FindStageByKey(entries, ""), nullptr);
}

TEST(RunConfigTest, TheEngageGateOpensOnlyWithBothSidesReady) {
  EngageGate gate;
  gate.Begin();
  gate.RegisterUnits(2);
  gate.NotifyOneUnitArrived();
  // Enemies are ready but only 1 of 2 units has arrived, so the gate stays shut. Either side may
  // finish last; here the second arrival opens it.
  gate.NotifyEnemiesReady();
  EXPECT_FALSE(gate.engaged());
  gate.NotifyOneUnitArrived();
  EXPECT_TRUE(gate.engaged());
  gate.NotifyOneUnitArrived();
  EXPECT_EQ(gate.unitsArrived(), 2) << "arrivals past the count are ignored";

  // Begin clears the earlier fight's state. With 0 units registered the unit side is ready at
  // once, and the gate waits for the enemies alone.
  gate.Begin();
  gate.RegisterUnits(0);
  EXPECT_TRUE(gate.unitsReady());
  EXPECT_FALSE(gate.engaged());
  gate.NotifyEnemiesReady();
  EXPECT_TRUE(gate.engaged());
}

TEST(RunConfigTest, DamageSourcesMultiplyWithFloors) {
  DamageMultipliers damage;
  damage.SetBoard(0);
  EXPECT_FLOAT_EQ(damage.board, 0.01f);
  // NaN falls back to the neutral 1, not to the 0.01 floor; left in, it would turn every product
  // it enters into NaN.
  damage.SetBoard(std::nanf(""));
  EXPECT_FLOAT_EQ(damage.board, 1);
  damage.AddKillReward(0.5f);
  damage.SetBoard(2);
  // Kill rewards add onto a base of 1, then the sources multiply: 2 * (1 + 0.5) = 3.
  EXPECT_FLOAT_EQ(damage.Global(), 3);
  // An infinite product has no int value, and converting it would be undefined behaviour, so the
  // gain is 0.
  EXPECT_EQ(PointGain(10, std::numeric_limits<float>::infinity()), 0);
}

TEST(RunConfigTest, ObstaclesAndFreeCells) {
  const CellState cells[] = {
      {true, false, false}, {true, false, true}, {true, true, false}, {false, false, false}};
  EXPECT_EQ(EmptyCellIndices(cells), std::vector<int>{0});
  Random rng(1);
  // Five are asked for but two cells qualify, so two come back. They arrive in random order, hence
  // the sort before comparing.
  std::vector<int> picked = PickObstacleCells(cells, 5, rng);
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<int>{0, 2})) << "cells without a unit, blocked or not";
  EXPECT_TRUE(PickObstacleCells(cells, 0, rng).empty());
}

TEST(RunConfigTest, TheSpinPoolTakesTheTutorialListElseTheDeckElseEverything) {
  UnitDatabase catalogue;
  for (const char* id : {"NormalViking", "archer", "oak", "hidden"}) {
    UnitDef unit;
    unit.id = id;
    unit.pos = std::string(id) == "hidden" ? 0 : 5;
    catalogue.units.push_back(unit);
  }
  // The blank and the unknown id are dropped, leaving archer alone. The source keeps bare pointers
  // to the catalogue and the deck, so both must outlive each build.
  const std::vector<std::string> deck{"archer", "", "nobody"};
  SpinPoolSource source;
  source.catalogue = &catalogue;
  source.hasTemplate = [](const UnitDef&) { return true; };
  source.deck = &deck;
  SpinPool pool;
  BuildSpinPool(pool, source);
  ASSERT_EQ(pool.units().size(), 1u);
  EXPECT_EQ(pool.units()[0]->id, "archer");
  EXPECT_EQ(pool.WeightOf(pool.units()[0]), 5);
  EXPECT_EQ(pool.WeightOf(&catalogue.units[3]), 1) << "outside the pool a unit weighs 1";

  const std::vector<std::string> empty;
  source.deck = &empty;
  BuildSpinPool(pool, source);
  // Four units less "hidden", whose pos of 0 keeps it out. Rebuilding the same pool replaces its
  // former content.
  EXPECT_EQ(pool.units().size(), 3u) << "an empty deck falls back to every usable unit";
  source.fallbackToAll = false;
  BuildSpinPool(pool, source);
  EXPECT_TRUE(pool.empty());

  TutorialConfig tutorial;
  tutorial.spinPoolUnitIds = {" oak ", "oak", "nobody"};
  tutorial.unlockSpinPoolAtStepIndex = 3;
  // Step 1 is before the unlock step 3, so the list applies. The deck is still empty and the
  // fallback off, so oak can come from the tutorial list alone.
  source.tutorialPoolIds = TutorialPoolIds(tutorial, 1);
  BuildSpinPool(pool, source);
  ASSERT_EQ(pool.units().size(), 1u) << "listed twice, pooled once";
  EXPECT_EQ(pool.units()[0]->id, "oak");
  EXPECT_EQ(TutorialPoolIds(tutorial, 3), std::nullopt) << "unlocked without a second list";
  tutorial.forceSpawn = true;
  EXPECT_EQ(ForcedTutorialUnit(tutorial, 1), "NormalViking");
  EXPECT_EQ(ForcedTutorialUnit(tutorial, 3), std::nullopt);
}

}  // namespace
}  // namespace keg::test
