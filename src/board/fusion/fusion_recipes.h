// Fusion recipes: a listed set of board units turns into one new unit. These are the authored
// records and the pure rules on them (which board units a recipe takes); UnitFusionEngine applies
// them and the fusion screens show them.
//
//   auto recipes = UnitFusionRecipeDB::Load(*units);    // data/recipes.json, every id checked
//   if (auto taken = AssignIngredients(recipe, items)) ...  // indices into items, in taking order
//
// Ingredient ids compare exactly. Matching is first fit with no backtracking: an earlier
// ingredient that takes any level can take the unit a later, level-bound one needed.
#pragma once

#include <boost/describe/class.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"

namespace keg {

class UnitDatabase;

struct UnitFusionRecipeDB {
  struct Ingredient {
    std::string unitId;
    int count = 1;          // below 1 counts as 1 when a recipe is tested or applied
    int requiredLevel = 0;  // 0 or less: any level

    bool Match(std::string_view id, int level) const {
      if (unitId.empty() || unitId != id) return false;
      return requiredLevel <= 0 || requiredLevel == level;
    }
  };
  struct Recipe {
    std::string recipeId;
    std::vector<Ingredient> needs;
    std::string resultUnitId;
    int resultLevel = 1;
    // Off: the result goes to the first free, unblocked cell (the first consumed one when none is).
    bool spawnOnFirstConsumedSlot = true;

    bool IsValid() const { return !needs.empty() && !resultUnitId.empty(); }
  };

  std::vector<Recipe> recipes;

  const std::vector<Recipe>& Recipes() const { return recipes; }
  // The first recipe with exactly this id; nullptr for an empty id.
  const Recipe* GetById(std::string_view recipeId) const;

  // Strict, and every unit id it names must be in the catalogue.
  static ReadResult<std::shared_ptr<const UnitFusionRecipeDB>> Load(
      const UnitDatabase& units, std::string_view file = "data/recipes.json");
};
BOOST_DESCRIBE_STRUCT(UnitFusionRecipeDB::Ingredient, (), (unitId, count, requiredLevel))
BOOST_DESCRIBE_STRUCT(UnitFusionRecipeDB::Recipe, (),
                      (recipeId, needs, resultUnitId, resultLevel, spawnOnFirstConsumedSlot))
BOOST_DESCRIBE_STRUCT(UnitFusionRecipeDB, (), (recipes))

// One fusable board unit as the matching sees it. `present` is false for a cell that is gone.
struct FusionCandidate {
  bool present = true;
  std::string unitId;
  int level = 1;
};

// The candidates a recipe takes, as indices in taking order (the first ingredient's units first,
// each in board order); nullopt when the recipe is not complete.
std::optional<std::vector<size_t>> AssignIngredients(const UnitFusionRecipeDB::Recipe& recipe,
                                                     const std::vector<FusionCandidate>& board);

// How many candidates match one ingredient on its own; the raw count (0 or less is always met).
bool HasIngredient(const UnitFusionRecipeDB::Ingredient& ingredient,
                   const std::vector<FusionCandidate>& board);

}  // namespace keg
