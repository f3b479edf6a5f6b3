/*
 * Builds the list items from the recipe records and shows the chosen recipe in the detail view.
 * Rebuild asks the engine for each recipe's lock, sets up an item with it and may select one; a
 * click then goes from the item to the detail view and on to the list, which moves the selection
 * frame. The items hold copies of the lock and ready state, so they need a refresh when the save
 * or the board changes.
 */
#include "board/fusion/fusion_recipe_list.h"

#include "battle/units/unit_def.h"
#include "board/fusion/unit_fusion_engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

// An empty name both drops the sprite and disables the image, so a slot without a picture shows
// nothing; a later name enables it again.
void SetPicture(Image* image, const std::string& sprite) {
  if (!image) return;
  if (sprite.empty()) {
    image->SetSprite(static_cast<const Sprite*>(nullptr));
  } else {
    image->SetSprite(sprite);
  }
  image->SetEnabled(!sprite.empty());
}

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void SetActive(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

std::string IconOfId(const UnitDatabase* units, const std::string& id) {
  return FusionIconOf(units ? units->GetById(id) : nullptr);
}

}  // namespace

std::string FusionIconOf(const UnitDef* def) {
  return def ? def->FusionIconOrIcon() : std::string();
}

// The old listeners go first, so setting an item up again does not make one tap fire twice.
// RefreshRecall comes after SetLocked because it reads isLocked.
void FusionRecipeListItemUI::Setup(std::string id, const std::string& icon, FusionRecipeDetailUI* detail,
                                   bool locked) {
  recipeId = std::move(id);
  detailUI = Ref<FusionRecipeDetailUI>(detail);
  SetPicture(iconImage.get(), icon);
  if (button) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &FusionRecipeListItemUI::OnClick);
  }
  SetLocked(locked);
  RefreshRecall();
  SetSelected(false);
}

// Locking hides the ready marker at once, but unlocking does not bring it back: that takes a
// RefreshRecall afterwards.
void FusionRecipeListItemUI::SetLocked(bool locked) {
  isLocked = locked;
  SetActive(lockObject.get(), locked);
  if (button) button->SetInteractable(!locked);
  if (locked) SetActive(recallObject.get(), false);
}

void FusionRecipeListItemUI::SetSelected(bool selected) {
  SetActive(selectedFrame.get(), selected);
}

void FusionRecipeListItemUI::RefreshRecall() {
  if (!recallObject) return;
  UnitFusionEngine* engine = World::Current().FindObjectOfType<UnitFusionEngine>(true);
  recallObject->SetActive(!isLocked && engine && engine->IsRecipeReadyById(recipeId));
}

void FusionRecipeListItemUI::OnClick() {
  if (isLocked) return;
  if (detailUI) detailUI->ShowRecipe(recipeId);
  if (auto* list = object().GetComponentInParent<FusionRecipeScrollBuilder>(true))
    list->NotifyItemClicked(this);
}

UnitFusionEngine* FusionRecipeScrollBuilder::Engine() {
  if (!fusionEngine)
    fusionEngine = Ref<UnitFusionEngine>(World::Current().FindObjectOfType<UnitFusionEngine>(true));
  return fusionEngine.get();
}

bool FusionRecipeScrollBuilder::IsLocked(const std::string& id) {
  UnitFusionEngine* engine = Engine();
  return !engine || !engine->IsRecipeUnlockedById(id);
}

// The old items go before the checks, so missing data leaves an empty list, not an outdated one.
void FusionRecipeScrollBuilder::Rebuild() {
  for (const Ref<FusionRecipeListItemUI>& item : spawnedItems)
    if (item) Destroy(item->object());
  spawnedItems.clear();
  // The loop walks a copy of the child list, because destroying a child may change the original
  // while it is being read.
  if (contentRoot)
    for (SceneObject* child : std::vector<SceneObject*>(contentRoot->children())) Destroy(*child);

  if (!recipeDB || recipeDB->recipes.empty()) {
    LogWarning("[FusionRecipeScrollBuilder] RecipeDB empty.");
    return;
  }
  if (!unitDatabase) {
    LogWarning("[FusionRecipeScrollBuilder] UnitDatabase missing.");
    return;
  }
  if (!contentRoot || !itemPrefab) {
    LogWarning("[FusionRecipeScrollBuilder] contentRoot or itemPrefab missing.");
    return;
  }
  FusionRecipeListItemUI* first = nullptr;
  FusionRecipeListItemUI* firstUnlocked = nullptr;
  for (const UnitFusionRecipeDB::Recipe& recipe : recipeDB->recipes) {
    if (recipe.recipeId.empty() || recipe.resultUnitId.empty()) continue;
    const bool locked = IsLocked(recipe.recipeId);
    SceneObject* made = itemPrefab->Instantiate(contentRoot.get());
    auto* item = made->GetComponent<FusionRecipeListItemUI>();
    if (!item) continue;
    item->Setup(recipe.recipeId, IconOfId(unitDatabase.get(), recipe.resultUnitId), detailUI.get(), locked);
    spawnedItems.emplace_back(item);
    if (!first) first = item;
    if (!firstUnlocked && !locked) firstUnlocked = item;
  }
  if (!autoSelectFirst || !detailUI) return;
  // If recipe 0 is locked and recipe 1 is not, item 1 is chosen. If all are locked,
  // autoSelectFirstUnlockedOnly leaves nothing selected; with it off, item 0 is shown although
  // locked.
  FusionRecipeListItemUI* chosen =
      firstUnlocked ? firstUnlocked : (autoSelectFirstUnlockedOnly ? nullptr : first);
  if (!chosen) return;
  detailUI->ShowRecipe(chosen->recipeId);
  SetSelectedItem(chosen);
}

void FusionRecipeScrollBuilder::NotifyItemClicked(FusionRecipeListItemUI* item) {
  if (item && !item->IsLocked()) SetSelectedItem(item);
}

// One pass sets and clears the frames, so at most one item is framed; null, or an item not in the
// list, clears them all.
void FusionRecipeScrollBuilder::SetSelectedItem(FusionRecipeListItemUI* item) {
  for (const Ref<FusionRecipeListItemUI>& each : spawnedItems)
    if (each) each->SetSelected(each.get() == item);
}

void FusionRecipeScrollBuilder::RefreshLockStates() {
  for (const Ref<FusionRecipeListItemUI>& item : spawnedItems)
    if (item) item->SetLocked(IsLocked(item->recipeId));
}

void FusionRecipeScrollBuilder::RefreshAllItemStates() {
  for (const Ref<FusionRecipeListItemUI>& item : spawnedItems) {
    if (!item) continue;
    item->SetLocked(IsLocked(item->recipeId));
    item->RefreshRecall();
  }
}

void FusionRecipeDetailUI::Clear() {
  SetText(nameText.get(), "");
  SetText(hpText.get(), "");
  SetText(atkText.get(), "");
  SetText(descText.get(), "");
  SetPicture(resultImage.get(), "");
  SetPicture(ingredientAImage.get(), "");
  SetPicture(ingredientBImage.get(), "");
  SetActive(ingredientACheck.get(), false);
  SetActive(ingredientBCheck.get(), false);
  if (summonButton) {
    summonButton->SetInteractable(false);
    summonButton->onClick.RemoveAllListeners();
  }
}

void FusionRecipeDetailUI::ShowRecipe(const std::string& recipeId) {
  // The id is kept even if the lookup fails, so a later RefreshCurrent or enable tries it again.
  currentRecipeId = recipeId;
  if (!engine) engine = Ref<UnitFusionEngine>(World::Current().FindObjectOfType<UnitFusionEngine>());
  const UnitFusionRecipeDB::Recipe* recipe = engine ? engine->GetRecipeById(recipeId) : nullptr;
  const UnitDef* result = recipe && unitDatabase ? unitDatabase->GetById(recipe->resultUnitId) : nullptr;
  // A result here implies that engine, recipe and unitDatabase were all found, which is why the
  // code below uses them unchecked.
  if (!result) {
    Clear();
    return;
  }
  SetText(nameText.get(), result->title);
  SetText(descText.get(), result->description);
  // With the default prefix a baseHP of 120 reads "HP 120"; zero or less leaves the label blank.
  SetText(hpText.get(), result->baseHP > 0 ? hpPrefix + std::to_string(result->baseHP) : "");
  SetText(atkText.get(), result->baseATK > 0 ? atkPrefix + std::to_string(result->baseATK) : "");
  SetPicture(resultImage.get(), FusionIconOf(result));

  // An index past the end empties the picture and the tick, so nothing lingers from the previous
  // recipe. Each tick is judged alone, so two ticks do not promise that the recipe is ready.
  const auto showIngredient = [&](size_t index, Image* image, SceneObject* check) {
    if (index >= recipe->needs.size()) {
      SetPicture(image, "");
      SetActive(check, false);
      return;
    }
    const UnitFusionRecipeDB::Ingredient& need = recipe->needs[index];
    SetPicture(image, IconOfId(unitDatabase.get(), need.unitId));
    SetActive(check, engine->HasIngredient_Public(need));
  };
  showIngredient(0, ingredientAImage.get(), ingredientACheck.get());
  showIngredient(1, ingredientBImage.get(), ingredientBCheck.get());

  if (summonButton) {
    summonButton->SetInteractable(engine->IsRecipeReadyById(recipeId));
    summonButton->onClick.RemoveAllListeners();
    summonButton->onClick.AddListener(*this, &FusionRecipeDetailUI::OnClickSummonCurrent);
  }
}

void FusionRecipeDetailUI::OnClickSummonCurrent() {
  if (!engine || currentRecipeId.empty()) return;
  engine->OnClickFuseRecipeOnce(currentRecipeId);
  // Fusing uses up board units, so the ticks and the button are read again. The argument is
  // currentRecipeId itself, and the self-assignment in ShowRecipe leaves it unchanged.
  ShowRecipe(currentRecipeId);
}

}  // namespace keg
