// Chain lightning: a unit that carries a ChainLightningSkillHandler can use ChainLightningOnHit
// skills. When one fires on a hit (its chance is drawn once, by the skill trigger), lightning
// jumps from the hit enemy to the nearest enemy not yet struck within the jump radius, then on
// from there, up to the skill's number of jumps. Every enemy reached takes the chain damage, its
// number shown a moment later, and every jump draws a jagged line that thins away over that
// moment. The hit enemy takes no chain damage, and no enemy is struck twice in one chain.
//
//   handler.TryExecute(skill, hitEnemy, hitDamage, grade, skillLevel);
#pragma once

#include <array>
#include <set>
#include <string>

#include "battle/feedback/hit_grade.h"
#include "engine/core/math.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;
class SceneObject;
class Unit;
struct ChainLightningOnHitData;
struct UnitSkillDef;

// How a chain's lines look for the striking unit's grade: rarer units throw wider bolts over a glow
// of their rarity's colour (no glow while its alpha is 0).
struct ChainLightningLook {
  float widthScale = 1;
  Color glow{0, 0, 0, 0};
  float glowWidth = 3;  // times the bolt's width
};

class ChainLightningSkillHandler : public Component {
 public:
  // Settings, authored per unit template.
  Ref<Unit> owner;  // set by the skill trigger's Bind; else the Unit on this object
  float minSearchRadius = 0.1f;
  int chainLightningSegments = 6;
  float chainLightningJitter = 0.18f;
  float chainLightningStartWidth = 0.18f;
  float chainLightningEndWidth = 0.05f;
  Ref<SceneObject> chainLightningVfxParent;  // the object tagged "VFXRoot" when empty
  Vec3 chainLightningWorldOffset{0, 0.2f, 0};
  std::string chainLightningSortingLayerName = "Default";
  int chainLightningOrderInLayer = 10;
  std::array<ChainLightningLook, 4> gradeLooks{};  // by HitGrade

  void Bind(Unit& unit);
  void TryExecute(const UnitSkillDef* def, Enemy* firstTarget, int baseDamage, HitGrade grade,
                  int skillLevel);
  // The enemy nearest to `from` within radius that is not excluded; the first found on a tie.
  Enemy* FindNearestChainTarget(Enemy* from, float radius, const std::set<Ref<Enemy>>& excluded) const;
  void SpawnChainLightningVfx(Enemy* from, Enemy* to, const ChainLightningOnHitData& data,
                              HitGrade grade = HitGrade::Normal);
  void DealSkillDamageWithPopup(Enemy* target, int damage, float popupDelay, bool isCrit, HitGrade grade);

 protected:
  void Awake() override;
};

// One jump's line: jagged between its ends, thinning linearly to nothing over its life, then gone.
class ChainLightningLineEffect : public Component {
 public:
  Ref<LineRenderer> lr;
  // A wider line under the bolt, along the same points, thinning with it.
  Ref<LineRenderer> glow;
  float glowWidth = 3;  // times the bolt's width

  void Play(int segments, ColorKey startKey, ColorKey midKey, ColorKey endKey, Vec3 start, Vec3 end,
            float duration, float widthStart, float widthEnd, float jitter);
  bool playing() const { return static_cast<bool>(_co); }

 protected:
  void Awake() override;

 private:
  void ShapeGlow();
  Routine CoPlay(float life, float widthStart, float widthEnd);
  RoutineHandle _co;
};

}  // namespace keg
