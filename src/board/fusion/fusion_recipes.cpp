/*
 * Loads the recipe records, rejects a file with bad ids, and works out which board units a recipe
 * would take. The matching functions only read the candidate list; removing units is up to the
 * caller, who acts on the returned indices.
 */
#include "board/fusion/fusion_recipes.h"

#include <algorithm>

#include "battle/units/unit_def.h"
#include "engine/core/asset_files.h"
#include "engine/core/format.h"

namespace keg {
namespace {

// A recipe that names a unit the catalogue lacks could never be fused or shown.
std::string CheckUnitIds(const UnitFusionRecipeDB& db, const UnitDatabase& units, std::string_view file) {
  for (size_t r = 0; r < db.recipes.size(); ++r) {
    const UnitFusionRecipeDB::Recipe& recipe = db.recipes[r];
    const std::string at = Format("{0}: $.recipes[{1}]", file, r);
    if (recipe.recipeId.empty()) return at + ".recipeId: empty";
    // Comparing with the earlier recipes is enough to find a repeated id, and the later one is
    // reported. Ids must be unique because GetById stops at the first match.
    for (size_t other = 0; other < r; ++other)
      if (db.recipes[other].recipeId == recipe.recipeId)
        return Format("{0}.recipeId: \"{1}\" is used twice", at, recipe.recipeId);
    if (!units.GetById(recipe.resultUnitId))
      return Format("{0}.resultUnitId: no unit \"{1}\" in data/units.json", at, recipe.resultUnitId);
    if (recipe.needs.empty()) return at + ".needs: a recipe needs at least one ingredient";
    for (size_t n = 0; n < recipe.needs.size(); ++n)
      if (!units.GetById(recipe.needs[n].unitId))
        return Format("{0}.needs[{1}].unitId: no unit \"{2}\" in data/units.json", at, n,
                      recipe.needs[n].unitId);
  }
  return {};
}

}  // namespace

// The pointer leads into recipes, so it holds only while the database lives and that vector is
// unchanged.
const UnitFusionRecipeDB::Recipe* UnitFusionRecipeDB::GetById(std::string_view recipeId) const {
  if (recipeId.empty()) return nullptr;
  for (const Recipe& recipe : recipes)
    if (recipe.recipeId == recipeId) return &recipe;
  return nullptr;
}

ReadResult<std::shared_ptr<const UnitFusionRecipeDB>> UnitFusionRecipeDB::Load(const UnitDatabase& units,
                                                                               std::string_view file) {
  ReadResult<std::shared_ptr<const UnitFusionRecipeDB>> result;
  auto read = LoadAssetRecord<UnitFusionRecipeDB>(file);
  if (!read) {
    result.error = read.error;
    return result;
  }
  result.error = CheckUnitIds(*read, units, file);
  // value is filled only when the check returned an empty error, so a database that failed it is
  // not handed out.
  if (result.error.empty()) result.value = std::make_shared<const UnitFusionRecipeDB>(std::move(*read));
  return result;
}

// taken keeps one unit from serving two ingredients. For needs A x2 then B x1 on a board A, B, A
// the result is 0, 2, 1. A recipe without needs gives an empty list on a non-empty board, so a
// caller that reads the first index must rule that out.
std::optional<std::vector<size_t>> AssignIngredients(const UnitFusionRecipeDB::Recipe& recipe,
                                                     const std::vector<FusionCandidate>& board) {
  if (board.empty()) return std::nullopt;
  std::vector<bool> taken(board.size(), false);
  std::vector<size_t> order;
  for (const UnitFusionRecipeDB::Ingredient& ingredient : recipe.needs) {
    int need = std::max(ingredient.count, 1);
    for (size_t i = 0; i < board.size() && need > 0; ++i) {
      if (taken[i] || !board[i].present || !ingredient.Match(board[i].unitId, board[i].level)) continue;
      taken[i] = true;
      order.push_back(i);
      --need;
    }
    if (need > 0) return std::nullopt;
  }
  return order;
}

// Nothing is reserved here: with two ingredients that each want one A, a single A meets both,
// while AssignIngredients refuses the recipe.
bool HasIngredient(const UnitFusionRecipeDB::Ingredient& ingredient,
                   const std::vector<FusionCandidate>& board) {
  const auto matching = std::count_if(board.begin(), board.end(), [&](const FusionCandidate& c) {
    return c.present && ingredient.Match(c.unitId, c.level);
  });
  return matching >= ingredient.count;
}

}  // namespace keg
