/*
 * Keeps two fusion widgets in step with the save and the board. The card works out its state in
 * Refresh, on enable and whenever the engine calls it: the save decides the lock, then the engine
 * decides readiness, and a locked card never counts as ready. Neither widget watches for changes,
 * so what it shows holds only until the next Refresh.
 */
#include "board/fusion/fusion_recipe_card.h"

#include "account/save_manager.h"
#include "board/fusion/unit_fusion_engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"

namespace keg {
namespace {

constexpr const char* kLockChildName = "Lock";

void ShowCheck(Image* check, bool on) {
  if (check) check->object().SetActive(on);
}

}  // namespace

void FusionRecipeCardUI::Awake() {
  if (!lockRoot) {
    // Only direct children are searched and the first match wins; with no match the card has no
    // lock picture to switch.
    for (SceneObject* child : object().children()) {
      if (child->name() != kLockChildName) continue;
      lockRoot = Ref<SceneObject>(child);
      break;
    }
  }
  engine = Ref<UnitFusionEngine>(World::Current().FindObjectOfType<UnitFusionEngine>(true));
}

bool FusionRecipeCardUI::IsOwnedUnlock() const {
  const UnitFusionRecipeDB::Recipe* recipe = engine ? engine->GetRecipeById(recipeId) : nullptr;
  if (!recipe || !SaveManager::I || !SaveManager::I->IsLoaded()) return false;
  if (lockByResultUnit) return SaveManager::I->HasUnit(recipe->resultUnitId);
  // Without this test a recipe with no ingredients would pass the loop below and count as
  // unlocked.
  if (recipe->needs.empty()) return false;
  for (const UnitFusionRecipeDB::Ingredient& need : recipe->needs)
    if (!SaveManager::I->HasUnit(need.unitId)) return false;
  return true;
}

void FusionRecipeCardUI::Refresh() {
  if (!engine || !engine->GetRecipeById(recipeId)) {
    SetLocked(true);
    SetActiveReady(false);
    return;
  }
  const bool unlocked = IsOwnedUnlock();
  // SetLocked can hide the ready marker but does not show it, so the marker is set afterwards.
  SetLocked(!unlocked);
  const bool ready = unlocked && engine->IsRecipeReadyById(recipeId);
  if (recallRoot) recallRoot->SetActive(ready);
  SetActiveReady(ready);
}

void FusionRecipeCardUI::SetLocked(bool locked) {
  if (lockRoot) lockRoot->SetActive(locked);
  if (locked && recallRoot) recallRoot->SetActive(false);
}

void FusionRecipeCardUI::SetActiveReady(bool ready) {
  for (const Ref<Button>& button : actionButtons)
    if (button) button->SetInteractable(ready);
  if (CanvasGroup* group = canvasGroup.get()) {
    group->interactable = ready;
    group->blocksRaycasts = ready;
    group->alpha = ready ? 1 : disabledAlpha;
  }
}

// Both ticks are cleared first, so a one-ingredient recipe leaves checkB off; an unknown recipe
// returns earlier and leaves both as they were.
void FusionOwnedCheckUI::Refresh() {
  if (!engine) engine = Ref<UnitFusionEngine>(World::Current().FindObjectOfType<UnitFusionEngine>());
  const UnitFusionRecipeDB::Recipe* recipe = engine ? engine->GetRecipeById(recipeId) : nullptr;
  if (!recipe) return;
  ShowCheck(checkA.get(), false);
  ShowCheck(checkB.get(), false);
  if (!recipe->needs.empty()) ShowCheck(checkA.get(), engine->HasIngredient_Public(recipe->needs[0]));
  if (recipe->needs.size() > 1) ShowCheck(checkB.get(), engine->HasIngredient_Public(recipe->needs[1]));
}

}  // namespace keg
