/*
 * Keeps a unit inside the view and turns its height into a drawing order and a scale. CacheTargets
 * finds the renderers to write to, and ApplySortingAndClamp then moves the unit into the allowed
 * band before it sorts by height. The order goes to the unit and, with an offset, to its HP bar;
 * the last one is kept for shots fired while sorting by height is off. Units clamped in the same
 * frame share one band through s_band.
 */
#include "battle/units/unit_draw_order.h"

#include <algorithm>
#include <cmath>

#include "battle/feedback/hp_bar.h"
#include "battle/run_controllers.h"
#include "battle/units/homing_projectile.h"
#include "battle/units/unit.h"
#include "battle/units/unit_placement.h"
#include "battle/units/unit_steering.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// A squared distance: corrections shorter than 0.00001 units are neither logged nor applied.
constexpr float kClampLogSqr = 0.0000000001f;
constexpr float kMinSortStep = 0.01f;

// The allowed band of the view, shared by every unit clamped in the same frame.
struct CameraBand {
  // Both pointers are only compared, never followed, so they may outlive what they point at.
  const World* world = nullptr;
  const Camera* camera = nullptr;
  int64_t frame = -1;
  // Worlds and cameras can come back at the same address (tests): the view and phase are part of
  // the key as well.
  Rect view;
  bool combatPhase = false;
  Vec2 min{0, 0};
  Vec2 max{0, 0};
};
CameraBand s_band;

}  // namespace

void UnitDrawOrder::CacheTargets() {
  const SceneObject& self = _unit.object();
  _cachedSG = self.GetComponentInChildren<SortingGroup>(false);
  _cachedSRs.clear();
  // When there is a group it alone carries the order, so single sprites are collected only without
  // one.
  if (!_cachedSG)
    for (SpriteRenderer* renderer : self.GetComponentsInChildren<SpriteRenderer>(true))
      _cachedSRs.emplace_back(renderer);
  // Emptied first, so that a second call after the bar has gone leaves no old targets behind.
  _hpBarSG.Reset();
  _hpBarSR.clear();
  if (const HPbar* bar = _unit.hpBar.get()) {
    _hpBarSG = bar->object().GetComponentInChildren<SortingGroup>(false);
    if (!_hpBarSG)
      if (SpriteRenderer* renderer = bar->object().GetComponentInChildren<SpriteRenderer>(false))
        _hpBarSR.emplace_back(renderer);
  }
}

void UnitDrawOrder::ApplySortingAndClamp() {
  const UnitSettingGroups& cfg = _unit.cfg();
  int idMod = _unit._steering.idMod();
  // Clamping comes before sorting, so a sort in the same frame uses the corrected height.
  if (cfg.clamp.clampToScreen && OnThrottleFrame(idMod, cfg.perf.clampEveryNFrames)) ClampToScreen();
  if (!cfg.render.useYSortingInCombat || !OnThrottleFrame(idMod, cfg.perf.sortingEveryNFrames)) return;
  float y = _unit.object().position().y;
  // _lastSortY is the height of the last sort, not of the last frame, so a slow drift adds up: at
  // 0.004 per check the third check sorts again. A move in x alone does not, so the tie-breaker
  // digit waits for the next change of height.
  if (std::abs(y - _lastSortY) <= kMinSortStep) return;
  _lastSortY = y;
  ApplyYSortingAndPerspective();
}

int UnitDrawOrder::ComputeOrderFromY(float y) const {
  return SortingOrderFromY(y, _unit.object().position().x, _unit.cfg().render);
}

void UnitDrawOrder::ApplyOrder(SortingGroup* group, const std::vector<Ref<SpriteRenderer>>& sprites,
                               int order) const {
  const RenderSettings& render = _unit.cfg().render;
  bool forceLayer = render.forceSortingLayer && !render.sortingLayerName.empty();
  // The 0 is never written: without a forced layer the targets keep the layer they have.
  int layer = forceLayer ? SortingLayers::Id(render.sortingLayerName) : 0;
  if (group) {
    group->sortingOrder = order;
    if (forceLayer) group->sortingLayer = layer;
    return;
  }
  for (const Ref<SpriteRenderer>& ref : sprites) {
    SpriteRenderer* renderer = ref.get();
    // Sprites destroyed since they were collected read as null.
    if (!renderer) continue;
    renderer->sortingOrder = order;
    if (forceLayer) renderer->sortingLayer = layer;
  }
}

void UnitDrawOrder::ApplyYSortingAndPerspective() {
  const RenderSettings& render = _unit.cfg().render;
  float y = _unit.object().position().y;
  int order = ComputeOrderFromY(y);
  // Kept for ApplyToProjectile, which falls back on it when sorting by height is off.
  _lastComputedBaseOrder = order;
  ApplyOrder(_cachedSG.get(), _cachedSRs, order);
  if (_unit.hpBar) ApplyOrder(_hpBarSG.get(), _hpBarSR, order + render.hpBarExtraOrder);

  SceneObject* root = _unit.visualRoot();
  // The unit's own object is never scaled here, only a separate visual root.
  if (!render.usePerspectiveScale || !root || root == &_unit.object()) return;
  float scale = PerspectiveScale(y, render) * (_unit.isSkillClone() ? _unit.SkillCloneVisualScale() : 1.0f);
  root->SetLocalScale(Vec3(scale, scale, 1));
}

void UnitDrawOrder::ApplyToProjectile(SceneObject* projectile, float yForOrder) const {
  if (!projectile) return;
  const RenderSettings& render = _unit.cfg().render;
  // The height is the caller's, but the tie-breaker still uses the x of the unit that fires. With
  // sorting off the base is the last stored order, 0 if the unit was never sorted.
  int base = render.useYSortingInCombat ? ComputeOrderFromY(yForOrder) : _lastComputedBaseOrder;
  int order = base + render.projectileExtraOrder;
  if (render.disableProjectileTopmostIfExists)
    if (HomingProjectile* shot = projectile->GetComponent<HomingProjectile>()) shot->forceTopmost = false;
  std::vector<Ref<SpriteRenderer>> sprites;
  SortingGroup* group = projectile->GetComponentInChildren<SortingGroup>(false);
  if (!group)
    for (SpriteRenderer* renderer : projectile->GetComponentsInChildren<SpriteRenderer>(true))
      sprites.emplace_back(renderer);
  ApplyOrder(group, sprites, order);
}

Vec3 UnitDrawOrder::ClampedToScreen(Vec3 position) const {
  return ClampedToScreen(position, 0);
}

Vec3 UnitDrawOrder::ClampedToScreen(Vec3 position, float margin) const {
  const ClampSettings& clamp = _unit.cfg().clamp;
  if (!clamp.clampToScreen) return position;
  const Camera* camera = Camera::Main();
  if (!camera) return position;
  const World* world = World::CurrentOrNull();
  int64_t frame = Time().frameCount;
  const RunController* live = RunControllers::Live();
  bool combatPhase = live && live->phase == GamePhase::Combat;
  Rect view = camera->worldView();
  if (s_band.frame != frame || s_band.world != world || s_band.camera != camera || !(s_band.view == view) ||
      s_band.combatPhase != combatPhase) {
    // Outside combat, or with the setting off, the band is the full height of the view, 0 to 1.
    bool combatBand = clamp.useCombatClampViewport && combatPhase;
    s_band.world = world;
    s_band.camera = camera;
    s_band.frame = frame;
    s_band.view = view;
    s_band.combatPhase = combatPhase;
    // The view is orthographic, so the depth distance plays no part in the corners.
    s_band.min = camera->ViewportToWorld({0, combatBand ? clamp.combatClampBottomViewport : 0.0f});
    s_band.max = camera->ViewportToWorld({1, combatBand ? clamp.combatClampTopViewport : 1.0f});
  }
  // Padding is applied after the cache, so calls with different margins can share one band. With a
  // screenPadding of 0.5, a margin of 0.2 still keeps 0.5.
  return ClampToBand(position, s_band.min, s_band.max, std::max(clamp.screenPadding, margin));
}

void UnitDrawOrder::ClampToScreen() {
  if (!_unit.cfg().clamp.clampToScreen) return;
  Vec3 position = _unit.object().position();
  Vec3 clamped = ClampedToScreen(position);
  Vec3 d = clamped - position;
  if (glm::dot(d, d) < kClampLogSqr) return;
  LogInfo(Format("[Unit][Clamp] {0} {1} -> {2}", _unit.object().name(), position, clamped));
  _unit.object().SetPosition(clamped);
}

}  // namespace keg
