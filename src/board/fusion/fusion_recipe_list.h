// The fusion panel's recipe list and its detail view. FusionRecipeScrollBuilder makes one item per
// recipe (result icon, lock, ready marker) and selects the first unlocked one; tapping an unlocked
// item shows its recipe in FusionRecipeDetailUI: the result's name, stats and text, the first two
// ingredients with a tick for each that stands on the board, and a summon button live while the
// recipe can be fused.
//
// Keep `contentRoot` under the list and the item template outside it: a rebuild destroys every
// child of `contentRoot`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Button;
class FusionRecipeDetailUI;
class Image;
class Label;
class SceneObject;
class Template;
class UnitDatabase;
class UnitFusionEngine;
struct UnitDef;
struct UnitFusionRecipeDB;

// A unit's picture on the fusion screens: its fusion icon, else its icon; empty for none.
std::string FusionIconOf(const UnitDef* def);

class FusionRecipeListItemUI : public Component {
 public:
  Ref<Button> button;
  Ref<Image> iconImage;
  Ref<SceneObject> selectedFrame;
  Ref<SceneObject> lockObject;
  Ref<SceneObject> recallObject;  // the ready marker
  std::string recipeId;
  Ref<FusionRecipeDetailUI> detailUI;
  bool isLocked = false;

  void Setup(std::string id, const std::string& icon, FusionRecipeDetailUI* detail, bool locked);
  void SetLocked(bool locked);
  void SetSelected(bool selected);
  void RefreshRecall();
  bool IsLocked() const { return isLocked; }
  const std::string& GetRecipeId() const { return recipeId; }
  void OnClick();
};

class FusionRecipeScrollBuilder : public Component {
 public:
  std::shared_ptr<const UnitFusionRecipeDB> recipeDB;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<FusionRecipeDetailUI> detailUI;
  Ref<UnitFusionEngine> fusionEngine;  // none: the scene's
  Ref<SceneObject> contentRoot;
  const Template* itemPrefab = nullptr;  // carries a FusionRecipeListItemUI
  bool rebuildOnEnable = true;
  bool autoSelectFirst = true;
  bool autoSelectFirstUnlockedOnly = true;
  std::vector<Ref<FusionRecipeListItemUI>> spawnedItems;

  void Rebuild();
  void NotifyItemClicked(FusionRecipeListItemUI* item);
  void SetSelectedItem(FusionRecipeListItemUI* item);
  void RefreshLockStates();
  void RefreshAllItemStates();

 protected:
  void OnEnable() override {
    if (rebuildOnEnable) Rebuild();
  }

 private:
  UnitFusionEngine* Engine();
  bool IsLocked(const std::string& id);
};

class FusionRecipeDetailUI : public Component {
 public:
  Ref<UnitFusionEngine> engine;  // none: the first active one in the scene
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<Label> nameText, hpText, atkText, descText;
  Ref<Image> resultImage, ingredientAImage, ingredientBImage;
  Ref<SceneObject> ingredientACheck, ingredientBCheck;
  Ref<Button> summonButton;
  std::string hpPrefix = "HP ";
  std::string atkPrefix = "ATK ";
  std::string currentRecipeId;

  void ShowRecipe(const std::string& recipeId);
  void RefreshCurrent() { ShowRecipe(currentRecipeId); }
  void OnClickSummonCurrent();
  const std::string& GetCurrentRecipeId() const { return currentRecipeId; }

 protected:
  void OnEnable() override {
    if (!currentRecipeId.empty()) ShowRecipe(currentRecipeId);
  }

 private:
  void Clear();
};

}  // namespace keg
