// UnitFusionEngine: applies fusion recipes to the board. Each request rescans the board: the
// recipe's units leave their cells and the result is placed by index (UnitPlacer), whose
// placement sends the board's notices. A result with a legend banner waits for the banner first.
// It also runs the fusion panel (open, close, the recipe-ready marker) and refreshes every fusion
// screen after a fusion.
//
//   engine.OnClickFuse();                     // the panel's fuse button: every complete recipe, chained
//   engine.OnClickFuseRecipeOnce("axe_pair"); // one chosen recipe
//
// Keep the engine on an always-active object outside its panel: the banner's wait runs on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/fusion/fusion_recipes.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class BuildSlotUI;
class RectTransform;
class SceneObject;
class Template;
class UIJuice;
class UnitDatabase;
class UnitPlacer;

// Who may fuse what. The engine and the ready badge each hold their own copy; the hand-placed
// recipe card has a stricter test of its own.
struct FusionOwnership {
  bool onlyOwnedUnitsCanFuse = true;
  bool treatNotLoadedAsNotOwned = true;
  bool lockRecipeIfResultUnitNotOwned = true;
  bool treatRecipeUnlockNotLoadedAsLocked = true;

  // A board unit counts as an ingredient.
  bool IsOwned(std::string_view unitId) const;
  bool IsRecipeUnlocked(const UnitFusionRecipeDB::Recipe* recipe) const;
};

class UnitFusionEngine : public Component {
 public:
  struct BoardItem {
    Ref<BuildSlotUI> slot;
    Ref<SceneObject> go;
    std::string unitId;
    int level = 1;
  };

  std::shared_ptr<const UnitFusionRecipeDB> recipeDB;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // none: the panel's rect
  bool playJuiceOnOpen = true;
  Ref<SceneObject> recallRoot;  // the recipe-ready marker
  bool recallWhenAnyRecipeReady = true;
  std::string watchRecipeId;  // watched alone when the above is off
  bool fuseAllPossible = true;
  int maxChainSteps = 20;  // 0 or less: no chained requests
  Ref<SceneObject> combiPanelRoot;
  FusionOwnership ownership;
  float legendBannerDelay = 1.2f;  // game seconds between the banner and the placement
  // The legend banner: the picture a result id shows (nullopt: none), and showing it. The run's
  // banner and its table connect here; with either unset results are placed at once.
  std::function<std::optional<std::string>(std::string_view unitId)> legendBannerSpriteFor;
  std::function<void(const std::string& sprite)> showLegendBanner;

  void OnClickFuse();
  bool TryFuseAll();
  bool TryFuseOnce();
  void OnClickFuseRecipeOnce(const std::string& recipeId);
  void OnClickFuseRecipeAll(const std::string& recipeId);
  // The recipe when the engine can run and it is valid and unlocked; else why not, logged.
  const UnitFusionRecipeDB::Recipe* UsableRecipe(const std::string& recipeId) const;
  bool TryFuseRecipeOnce_Internal(const std::string& recipeId);
  bool TryFuseRecipeAll_Internal(const std::string& recipeId);
  void OpenFusionPanel();
  void CloseFusionPanel();
  void RefreshAll();
  void RefreshGlobalRecall();
  void RefreshAllRecipeCards();

  const UnitFusionRecipeDB::Recipe* GetRecipeById(std::string_view recipeId) const;
  const UnitFusionRecipeDB::Recipe* GetRecipeById_Public(std::string_view recipeId) const {
    return GetRecipeById(recipeId);
  }
  bool IsRecipeReadyById(std::string_view recipeId);
  bool IsRecipeUnlockedById(std::string_view recipeId) const;
  bool IsRecipeUnlocked(const UnitFusionRecipeDB::Recipe* recipe) const;
  bool HasIngredient_Public(const UnitFusionRecipeDB::Ingredient& ingredient);
  // Strict: false before the save is loaded.
  static bool IsOwnedUnitId(std::string_view unitId);

  // The board's fusable units in cell order: a Unit, else a HealerUnit, with an id, a level of
  // at least 1 and owned as `rules` say. Spell totems are never ingredients.
  static std::vector<BoardItem> ScanBoard(const UnitPlacer* board, const FusionOwnership& rules);
  static std::vector<FusionCandidate> Candidates(const std::vector<BoardItem>& items);

 protected:
  void Awake() override;
  void OnEnable() override { RefreshAll(); }

 private:
  bool ValidateBasics() const;
  bool IsRecipeReady(const UnitFusionRecipeDB::Recipe* recipe);
  bool TryApplyRecipe(const UnitFusionRecipeDB::Recipe& recipe);
  bool PlaceResult(int slotIndex, const std::string& unitId, const Template* prefab, int level);
  void PlayFusionSpawnEffect(const std::string& unitId, int slotIndex, int level);
  bool TutorialBlocks() const;
  Routine PlaceAfterLegendBanner(std::string sprite, int slotIndex, std::string unitId,
                                 const Template* prefab, int level);
};

}  // namespace keg
