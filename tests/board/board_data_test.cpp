/*
 * Loads the battle data and then the board data built on it, and checks that together they hold
 * the variety the game's screens depend on. It collects the distinct kinds found in sets, so the
 * checks survive added rows but fail when a kind disappears or a new one turns up.
 */
#include "board/board_data.h"

#include <gtest/gtest.h>

#include <set>

#include "account/save_data.h"
#include "battle/battle_data.h"

namespace keg {
namespace {

TEST(ShippedBoardData, ReadsWithEveryKindTheScreensShow) {
  auto battle = LoadBattleData();
  ASSERT_TRUE(battle) << battle.error;
  // Clears the globally loaded database, so the board data has to load from the units passed in
  // and not from what an earlier test left behind.
  UnitDatabase::SetLoaded(nullptr);
  auto board = LoadBoardData(*battle->units, *battle->skills);
  ASSERT_TRUE(board) << board.error;

  // A new player owns only the three starters, so one recipe must work with those alone; every
  // legend has its recipe.
  const std::set<std::string> starters = {"NormalViking", "archer", "oak"};
  std::set<std::string> results;
  bool starterRecipe = false;
  for (const UnitFusionRecipeDB::Recipe& recipe : board->recipes->recipes) {
    EXPECT_EQ(recipe.needs.size(), 2u) << recipe.recipeId << ": the screens show two ingredients";
    results.insert(recipe.resultUnitId);
    // The result must be a starter as well as both ingredients; one outsider rules the recipe out.
    bool within = starters.contains(recipe.resultUnitId);
    for (const auto& need : recipe.needs) within = within && starters.contains(need.unitId);
    starterRecipe = starterRecipe || within;
  }
  EXPECT_TRUE(starterRecipe);
  for (const UnitDef& unit : battle->units->units)
    if (unit.su == UnitRare::legend) EXPECT_TRUE(results.contains(unit.id)) << unit.id;

  std::set<SynergyDefinition::TargetMode> modes;
  bool grants = false;
  for (const SynergyDefinition& synergy : board->synergies->synergies) {
    modes.insert(synergy.targetMode);
    grants = grants || !synergy.grantedSkills.empty();
  }
  EXPECT_EQ(modes.size(), 3u);
  EXPECT_TRUE(grants);

  std::set<UnitType> types;
  for (const auto& rule : board->typeRules) types.insert(rule.type);
  EXPECT_EQ(types.size(), 4u);

  std::set<int> lengths;
  for (const BoardEffectDef& effect : board->linkEffects) lengths.insert(effect.linkLength);
  EXPECT_EQ(lengths, (std::set<int>{2, 3}));
}

}  // namespace
}  // namespace keg
