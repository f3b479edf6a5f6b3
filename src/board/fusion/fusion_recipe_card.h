// Two hand-placed fusion widgets. FusionRecipeCardUI shows one recipe as a card: a lock while
// the player does not own what the recipe needs, a ready marker, and its buttons live only while
// the recipe can be fused. FusionOwnedCheckUI ticks a recipe's first two ingredients that stand on
// the board. The fusion engine refreshes both after every fusion.
//
// The card's unlock test is its own and stricter than the engine's: never before the save is
// loaded, and with `lockByResultUnit` off it wants every ingredient owned.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Button;
class CanvasGroup;
class Image;
class SceneObject;
class UnitFusionEngine;

class FusionRecipeCardUI : public Component {
 public:
  std::string recipeId;
  Ref<SceneObject> recallRoot;
  Ref<SceneObject> lockRoot;  // none at wake: the child named "Lock"
  bool lockByResultUnit = true;
  std::vector<Ref<Button>> actionButtons;
  Ref<CanvasGroup> canvasGroup;
  float disabledAlpha = 0.45f;
  Ref<UnitFusionEngine> engine;  // the scene's, found at wake

  void Refresh();
  bool IsOwnedUnlock() const;

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }

 private:
  void SetLocked(bool locked);
  void SetActiveReady(bool ready);
};

class FusionOwnedCheckUI : public Component {
 public:
  Ref<UnitFusionEngine> engine;  // none: the first active one in the scene
  std::string recipeId;
  Ref<Image> checkA, checkB;

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace keg
