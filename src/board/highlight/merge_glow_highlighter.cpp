/*
 * Turns a dragged unit, or a bare unit id and level, into a set of glowing board units. A request
 * first drops the former set, then walks the board's cells and asks the board's merge test about
 * their occupants; those that pass get a glow object, a sprite outline, or both. Three lists
 * remember what was lit, and Clear works from them alone, so whatever gets lit must be recorded
 * there. Glows kept under the shared root don't move with their units, so the late update copies
 * the positions over.
 */
#include "board/highlight/merge_glow_highlighter.h"

#include <algorithm>

#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {

void MergeGlowHighlighter::ShowCandidates(SceneObject* dragged) {
  UnitPlacer::AnyUnit any;
  if (!UnitPlacer::TryGetAnyUnit(dragged, any)) {
    Clear();
    return;
  }
  const std::string id = any.UnitId();
  if (id.empty()) {
    Clear();
    return;
  }
  ShowCandidatesByInfo(id, any.Level(), dragged);
}

void MergeGlowHighlighter::ShowCandidatesByInfo(std::string_view unitId, int level, SceneObject* dragged) {
  // Clearing comes before the checks, so a missing board or an empty id leaves nothing glowing
  // from an earlier drag.
  Clear();
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board || unitId.empty()) return;
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    BuildSlotUI* cell = slot.get();
    SceneObject* occupant = cell ? cell->OccupiedUnit() : nullptr;
    // The dragged unit may still hold its own cell, where its equal id and level could pass the
    // merge test.
    if (!occupant || occupant == dragged) continue;
    bool isEmpty = false;
    // The test can pass with isEmpty set; that is a move and not a merge, so it gets no glow.
    if (board->CanMergeIntoSlot(unitId, level, cell, isEmpty) && !isEmpty) AttachGlow(*occupant);
  }
}

SceneObject& MergeGlowHighlighter::RuntimeRoot() {
  // Looking the root up by name before creating it lets highlighters with the same root name share
  // one object.
  if (!glowRuntimeRoot) {
    SceneObject* found = World::Current().FindObjectByName(glowRuntimeRootName, true);
    glowRuntimeRoot = Ref<SceneObject>(found ? found : SceneObject::Create(glowRuntimeRootName));
  }
  return *glowRuntimeRoot;
}

void MergeGlowHighlighter::ApplyWorldGlowTransform(SceneObject& unit, SceneObject& glow) const {
  const Vec3 p = unit.position();
  glow.SetPosition(Vec3(p.x, p.y, p.z + zOffset));
  if (forceIdentityRotation) glow.SetRotation(0);
  glow.SetLocalScale(worldScale);
}

void MergeGlowHighlighter::AttachGlow(SceneObject& unit) {
  // The unit is listed even without a glow prefab, so Glowing also answers for a setup that only
  // uses outlines.
  const bool known = std::any_of(_glowing.begin(), _glowing.end(),
                                 [&](const Ref<SceneObject>& u) { return u.get() == &unit; });
  if (!known) _glowing.emplace_back(&unit);
  const bool hasGlow = std::any_of(_active.begin(), _active.end(),
                                   [&](const auto& pair) { return pair.first.get() == &unit; });
  if (glowPrefab && !hasGlow) {
    SceneObject* glow = nullptr;
    if (useWorldFixedScale) {
      glow = glowPrefab->Instantiate(&RuntimeRoot());
      ApplyWorldGlowTransform(unit, *glow);
    } else {
      // As a child, the glow follows the unit by itself, and its position, rotation and scale are
      // relative to the unit's.
      glow = glowPrefab->Instantiate(&unit);
      glow->SetLocalPosition(Vec3(0, 0, zOffset));
      glow->SetLocalRotation(0);
      glow->SetLocalScale(localScale);
    }
    for (SpriteRenderer* sprite : glow->GetComponentsInChildren<SpriteRenderer>(true))
      sprite->sortingOrder = glowSortingOrder;
    _active.emplace_back(Ref<SceneObject>(&unit), Ref<SceneObject>(glow));
  }
  if (!useSpriteGlowEffect) return;
  std::vector<SpriteRenderer*> sprites = includeChildSpriteGlows
                                             ? unit.GetComponentsInChildren<SpriteRenderer>(true)
                                             : unit.GetComponents<SpriteRenderer>();
  for (SpriteRenderer* sprite : sprites) {
    sprite->effect.glowColor = glowColor;
    sprite->effect.glowBrightness = glowBrightness;
    sprite->effect.glowWidth = static_cast<float>(outlineWidth);
    sprite->effect.glowThreshold = alphaThreshold;
    sprite->effect.glowOutside = drawOutside;
    const bool recorded = std::any_of(_activeEffects.begin(), _activeEffects.end(),
                                      [&](const Ref<SpriteRenderer>& s) { return s.get() == sprite; });
    if (!recorded) _activeEffects.emplace_back(sprite);
  }
}

void MergeGlowHighlighter::Clear() {
  // A glow parented to a unit can be gone before this runs, hence the check on each reference.
  for (auto& [unit, glow] : _active)
    if (glow) World::Current().Destroy(*glow);
  _active.clear();
  _glowing.clear();
  for (const Ref<SpriteRenderer>& sprite : _activeEffects)
    if (sprite) sprite->effect.glowWidth = 0;
  _activeEffects.clear();
}

std::vector<SceneObject*> MergeGlowHighlighter::Glowing() const {
  std::vector<SceneObject*> units;
  for (const Ref<SceneObject>& unit : _glowing)
    if (unit) units.push_back(unit.get());
  return units;
}

void MergeGlowHighlighter::LateUpdate() {
  if (!useWorldFixedScale || !followTarget) return;
  for (auto& [unit, glow] : _active)
    if (unit && glow) ApplyWorldGlowTransform(*unit, *glow);
}

}  // namespace keg
