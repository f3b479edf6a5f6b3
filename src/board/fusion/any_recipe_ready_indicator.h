// AnyRecipeReadyIndicator: the fusion badge on the game screen. While some recipe can be fused on
// the board it shows, in the art of the best result rarity (falling back to the next lower art
// that is set). It polls on real time, a few times a second, so it follows the board while the
// game is paused, and touches the badge only when its state changes.
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "board/fusion/unit_fusion_engine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Image;
class SceneObject;
class UnitPlacer;

class AnyRecipeReadyIndicator : public Component {
 public:
  std::shared_ptr<const UnitFusionRecipeDB> recipeDB;
  Ref<UnitPlacer> unitPlacer;  // none: the scene's board
  Ref<SceneObject> targetObject;
  Ref<Image> targetImage;  // none at wake: the first image in the badge
  std::string spriteNormal, spriteRare, spriteHero, spriteLegend, spriteNone;
  FusionOwnership ownership;  // the badge's own copy of the engine's rules
  bool autoRefresh = true;
  float refreshInterval = 0.2f;  // real seconds
  bool debugLog = false;

  void ForceRefresh();
  bool ready() const { return _ready; }
  UnitRare best() const { return _best; }

  // The badge art for a rarity, with nothing ready giving `spriteNone`.
  const std::string& SpriteFor(bool ready, UnitRare best) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float _t = 0;
  bool _ready = false;
  UnitRare _best = UnitRare::normal;
  std::string _shownSprite;
  bool _spriteShown = false;
};

}  // namespace keg
