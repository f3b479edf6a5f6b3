// UnitDrawOrder: where a unit sits on screen and how it is drawn. Lower units draw in front (order
// from height, with a tie-breaker from x), lower units are drawn a little larger (perspective),
// the HP bar and the unit's shots draw just above it, and the unit is kept inside the view: during
// combat inside the band between 8 % and 82 % of the view's height, less a margin.
//
// Sorting and clamping run every second frame by default, staggered between units by id. The
// band is worked out by the first unit clamped in a frame and shared by all units after it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;
class SortingGroup;
class SpriteRenderer;
class Unit;

class UnitDrawOrder {
 public:
  explicit UnitDrawOrder(Unit& unit) : _unit(unit) {}

  // At wake: the unit's sorting group (else its sprites) and the HP bar's.
  void CacheTargets();
  // Last thing every frame, in every phase.
  void ApplySortingAndClamp();
  void ApplyYSortingAndPerspective();
  int ComputeOrderFromY(float y) const;
  int lastComputedBaseOrder() const { return _lastComputedBaseOrder; }
  void ApplyToProjectile(SceneObject* projectile, float yForOrder) const;

  void ClampToScreen();
  // The point as the clamp would leave it; unchanged when the unit does not clamp.
  Vec3 ClampedToScreen(Vec3 position) const;
  // The same, kept at least `margin` inside the band (never less than the clamp's own padding).
  Vec3 ClampedToScreen(Vec3 position, float margin) const;

 private:
  void ApplyOrder(SortingGroup* group, const std::vector<Ref<SpriteRenderer>>& sprites, int order) const;

  Unit& _unit;
  float _lastSortY = 999999;
  int _lastComputedBaseOrder = 0;
  Ref<SortingGroup> _cachedSG;
  std::vector<Ref<SpriteRenderer>> _cachedSRs;
  Ref<SortingGroup> _hpBarSG;
  std::vector<Ref<SpriteRenderer>> _hpBarSR;
};

}  // namespace keg
