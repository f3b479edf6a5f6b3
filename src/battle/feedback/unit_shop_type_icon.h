// UnitShopTypeIcon: the unit-type tag over a board unit while the shop is open (the live run's
// shop phase only), following the top of the unit's sprite at one size on screen whatever the
// unit's scale, and drawn just above it. Hidden while the unit is dead.
//
// The tag pictures belong to the shop's offer cards, which hand them over through
// SetTypeTagSpriteSource; until they do, the icon stays hidden.
#pragma once

#include <functional>
#include <optional>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;
class SpriteRenderer;
class Unit;
class UnitVisualController;
struct Sprite;

class UnitShopTypeIcon : public Component {
 public:
  using TagSpriteSource = std::function<const Sprite*(UnitDef::UnitType)>;

  Ref<Unit> unit;
  Ref<UnitVisualController> visualController;
  Ref<SpriteRenderer> iconRenderer;
  Ref<SceneObject> iconTransform;
  Ref<SpriteRenderer> trackedUnitRenderer;
  std::optional<UnitDef::UnitType> lastBoundType;
  bool lastVisibleState = false;

  static Vec3 GetDefaultIconLocalScale() { return {0.24f, 0.24f, 1}; }
  // Who finds the tag picture of a type; nullptr (the default) finds none.
  static void SetTypeTagSpriteSource(TagSpriteSource source);

  void RefreshIcon(bool forceSpriteRefresh);

 protected:
  void Awake() override;
  void LateUpdate() override { RefreshIcon(false); }

 private:
  void EnsureIcon();
  SpriteRenderer* FindTrackedSprite() const;
  void Place(const SpriteRenderer* tracked);
};

}  // namespace keg
