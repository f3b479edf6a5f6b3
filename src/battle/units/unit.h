// Unit: the battle actor of a board unit. Beside it on the object sit UnitStats (the numbers),
// UnitAttack (the attack module), usually a UnitSkillTrigger, and the look: a child visual root
// holding the animated figure, an HP bar and the shop type icon.
//
// Once per frame, while a run controller exists (the live one, else the card shop's), the unit
// follows its phase:
//   combat, gate closed   advance from the slot and report arrival once
//   combat, gate open     the attack module steers (alive units only)
//   any other phase       walk home; leaving combat teleports home with full HP, and revives when
//                         both revive switches (the unit's and AllowReviveOnShopStart_Global) allow
// The first frame always counts as a phase change. Without a run controller the unit idles. The
// card shop's controller has no engage gate, and its damage multiplier reaches no unit.
//
// It is also the HP, level and damage facade over UnitStats (fallbacks 1, 1, 1, ratio 0 without
// stats), owns the dead state, turns a fresh copy into a weaker translucent skill clone, and counts
// the damage it has dealt. Its other state lives in collaborators, one per topic:
//   UnitAdvance        the advance from the slot and the arrival report
//   UnitSteering       walking, separation and avoidance, going home, the body lock, facing
//   UnitDrawOrder      drawing order by height, the perspective scale, the screen clamp
//   UnitDeathDisplay   the dead sprite or dropped tombstone, and the alive look put back
//   UnitAnimatorLink   the attack trigger and the walk flag
//
// Units stand on depth 0.4: every movement step puts them there; only teleporting home keeps the
// home position's own depth.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_controllers.h"
#include "battle/units/damage_popup_payload.h"
#include "battle/units/unit_advance.h"
#include "battle/units/unit_animator_link.h"
#include "battle/units/unit_death_display.h"
#include "battle/units/unit_draw_order.h"
#include "battle/units/unit_settings.h"
#include "battle/units/unit_steering.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Animator;
class Collider;
class Enemy;
class HPbar;
class SceneObject;
class SpriteRenderer;
class UnitAttack;
class UnitSkillTrigger;
class UnitStats;
class UnitVisualController;
struct UnitDef;

class Unit : public Component {
 public:
  using AttackMode = UnitAttackMode;
  using UnitCardType = keg::UnitCardType;
  using HealCastStyle = keg::HealCastStyle;
  using PreCombatMoveState = UnitAdvance::State;
  using DamagePopupPayload = keg::DamagePopupPayload;

  // Every movement step puts a unit on this depth.
  static constexpr float kDepth = 0.4f;

  // Identity and links, set by the template and the board.
  std::string unitId;                // set by the template, so that it is known when the stats wake
  const UnitDef* unitDef = nullptr;  // a catalogue row; the catalogue outlives every scene
  UnitSettings settings;             // the authored record; behaviour reads cfg()
  Ref<UnitStats> stats;              // found on the object or below it when first needed
  Ref<UnitVisualController> visualController;
  Ref<HPbar> hpBar;
  Vec3 homePos{0, 0, 0};

  // The global revive gate, written by the run controller at every shop entry.
  static inline bool AllowReviveOnShopStart_Global = true;

  Unit();
  ~Unit() override;

  // The values behaviour reads, resolved from `settings` as the unit wakes.
  const UnitSettingGroups& cfg() const { return _cfg; }
  AttackMode attackMode() const { return settings.attackMode; }
  UnitCardType cardType() const { return _cfg.card.cardType; }
  bool IsMeleeLike() const { return keg::IsMeleeLike(settings.attackMode); }
  bool IsRangedLike() const { return keg::IsRangedLike(settings.attackMode); }
  bool IsHealerMode() const { return settings.attackMode == AttackMode::HealRanged; }
  bool IsHealModeUI() const { return IsHealerMode(); }
  UnitAttack* AttackModule() const;
  UnitSkillTrigger* SkillTrigger() const;

  // Run-time state.
  bool IsDead() const { return _isDead; }
  bool isSkillClone() const { return _isSkillClone; }
  float SkillCloneStatMultiplier() const { return _skillCloneStatMultiplier; }
  float SkillCloneVisualScale() const { return _skillCloneVisualScale; }
  float SkillCloneAlpha() const { return _skillCloneAlpha; }
  double StopMoveUntil() const { return _stopMoveUntil; }
  void SetStopMoveUntil(double gameTime) { _stopMoveUntil = gameTime; }
  std::optional<GamePhase> lastPhase() const { return _lastPhase; }
  PreCombatMoveState preMoveState() const { return _advance.state(); }
  const UnitAdvance& advance() const { return _advance; }
  const UnitDrawOrder& drawOrder() const { return _drawOrder; }
  const UnitDeathDisplay& deathDisplay() const { return _death; }
  SceneObject* visualRoot() const;
  SpriteRenderer* mainSprite() const;
  Animator* animator() const { return _anim.animator(); }
  bool hasMoveBoolParam() const { return _anim.hasMoveBoolParam(); }

  // HP, level and damage.
  int MaxHP() const;
  int hp() const;
  // Sets HP exactly, refilling a unit at 0 first; a lowering skips the damage-taken multiplier,
  // and reaching 0 kills. The dead flag is left alone.
  void SetHp(int value);
  int level() const;
  void SetLevel(int value);
  int Damage() const;
  float HpRatio() const;
  void TakeDamage(int dmg);
  void Heal(int amount);
  bool TryUpgrade(int maxLevel);
  UnitStats* EnsureStats();
  UnitStats* EnsureStats_Public() { return EnsureStats(); }
  void PushStatsToUI();

  // Timing and range.
  float GetInterval() const;
  float GetEffectiveIntervalUI() const { return GetInterval(); }
  float GetIntervalUI() const { return GetInterval(); }
  float GetHealPercentUI() const;
  float GetActualRangeRadius() const;
  float GetRangeSqr() const { return IsHealerMode() ? _healRangeSqr : _rangeSqr; }
  float GetRangeSqr_Public() const { return GetRangeSqr(); }
  float GetStopDuration() const;
  float GetStopDuration_Public() const { return GetStopDuration(); }
  float stopEpsilonSqr() const { return _stopEpsilonSqr; }
  void RefreshCachedSquares();
  void SetMoveSpeedMult(float mult);
  void SetAttackSpeedMult(float mult);

  // From the board and the run.
  void OnShopStart();
  void ForceShowOnSpawn();
  void ReviveNow();

  // Damage meter: what this unit's hits actually removed.
  void AddDamageDealt(int amount) {
    if (amount > 0) _totalDamageDealt += amount;
  }
  int64_t GetTotalDamageDealt() const { return _totalDamageDealt; }
  void ResetDamageStats() { _totalDamageDealt = 0; }

  // Skill clones, on a fresh copy of the owner.
  void ConfigureAsSkillClone(float statMultiplier, float alpha, float visualScale);
  Vec3 GetVisualCenterWorld() const;
  float GetVisualHalfWidthWorld() const;

  // Attack support.
  void NotifyPopupPayload(Enemy* target, int finalDamage, bool isCrit, int baseDamage);
  void NotifyPopupPayload_Public(Enemy* target, int finalDamage, bool isCrit, int baseDamage) {
    NotifyPopupPayload(target, finalDamage, isCrit, baseDamage);
  }
  void TriggerAttackAnim_Public() { _anim.TriggerAttack(); }
  bool HasAttackTriggerParam_Public() const { return _anim.hasAttackTriggerParam(); }
  void FitMeleeHitboxToUnit_Public(SceneObject* hitbox);
  // The largest base damage among live registered units this frame, at least 1.
  static int GetMaxPlacedBaseDamage();

  // Movement, facing and drawing, through the collaborators.
  void MoveTowards(Vec3 target) { _steering.MoveTowards(target); }
  void MoveTowards_Public(Vec3 target) { MoveTowards(target); }
  void ReturnHomeTick() { _steering.ReturnHomeTick(); }
  void ReturnHomeTick_Public() { ReturnHomeTick(); }
  void FaceToTarget(Vec3 target) { _steering.FaceToTarget(target); }
  void FaceToTarget_Public(Vec3 target) { FaceToTarget(target); }
  // True once the figure was last turned towards a target on its right; figures face left.
  bool facingRight() const { return _steering.facingRight(); }
  void SetMoving(bool on) { _anim.SetMoving(on); }
  void SetMoving_Public(bool on) { SetMoving(on); }
  bool IsMovingForFootstep() const { return _anim.isMovingAnim(); }
  Vec2 GetUnitSeparationOffset_Throttled() const { return _steering.SeparationOffset(); }
  Vec2 GetUnitSeparationOffset_Public() const { return GetUnitSeparationOffset_Throttled(); }
  Vec2 GetAllyAvoidanceVector(Vec2 desiredDir) const { return _steering.AvoidanceVector(desiredDir); }
  void ApplySortingToProjectile_Public(SceneObject* projectile, float yForOrder) {
    _drawOrder.ApplyToProjectile(projectile, yForOrder);
  }
  int ComputeOrderFromY(float y) const { return _drawOrder.ComputeOrderFromY(y); }
  void SetHomePosition(Vec3 home) { homePos = home; }
  // Keeps the unit inside the view (the combat band during combat) when its settings say so.
  void ClampToScreen() { _drawOrder.ClampToScreen(); }
  // Puts the unit on a point at the battle depth.
  void PlaceAt(Vec2 point);

  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  friend class UnitAdvance;
  friend class UnitSteering;
  friend class UnitDrawOrder;
  friend class UnitDeathDisplay;

  void ResolveLinks(bool includeInactive);
  void SubscribeStats();
  void OnStatsStatusChanged(float ratio, int newLevel);
  void OnStatsDied();
  void OnPhaseChanged(std::optional<GamePhase> previous, GamePhase next);
  void TeleportHome();
  void EnterDeadState(bool showBriefly);
  void SetCollidersEnabled(bool on);
  void CacheColliders();
  void SetVisualActive(bool on);
  void SetHpBarActive(bool on);
  void ShowFullHpBar();
  bool AliveForCombat() const;

  UnitSettingGroups _cfg;
  Ref<UnitAttack> _attackModule;
  Ref<UnitSkillTrigger> _skillTrigger;
  Ref<SceneObject> _visualRoot;
  Ref<SpriteRenderer> _sprite;
  std::string _dbgName;

  bool _isDead = false;
  int64_t _totalDamageDealt = 0;
  bool _isSkillClone = false;
  float _skillCloneStatMultiplier = 1;
  float _skillCloneVisualScale = 1;
  float _skillCloneAlpha = 1;
  std::optional<GamePhase> _lastPhase;
  double _stopMoveUntil = 0;
  std::vector<Ref<Collider>> _cachedCols;
  float _rangeSqr = 0;
  float _healRangeSqr = 0;
  float _stopEpsilonSqr = 0;

  UnitAnimatorLink _anim;
  UnitAdvance _advance;
  UnitSteering _steering;
  UnitDrawOrder _drawOrder;
  UnitDeathDisplay _death;
};

}  // namespace keg
