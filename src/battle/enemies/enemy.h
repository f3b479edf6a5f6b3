// Enemy: the component on every enemy. The wave spawner makes it from a template, scales it for
// the wave, hands it a death callback and drops it into a lane (EnemyDropIn switches this
// component off for the fall, so a falling enemy is in no registry and does nothing).
//
// From then on, while the run controller it is bound to is in Combat:
//   not engaged yet     stands idle, keeping its drawing order
//   engaged             siege enemies walk to the tower and strike it from range; bosses walk to
//                       the tower and strike units they pass; the rest pick a unit by role
//                       priority within their search radius, chase it and hit it in melee or with
//                       missiles, or walk down to the tower when no unit is in reach
//   stunned             keeps its drawing order only
// It leaves the field in one of two ways. It dies: quest progress, death sound, out of the
// registry, the controller's kill report, the point burst, the boss report, onDeath, the death
// animation, and the object goes destroyDelayAfterDie later. Or it reaches the goal line: the
// tower loses damageToPlayer HP, onDeath runs and the object goes at once, with no kill.
//
// Per-frame behaviour is in enemy_behaviour.cpp; damage, feedback and death in enemy.cpp.
// Distances are measured in x and y only; enemies stand at depth lockedZ (0.4).
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/enemy_registry.h"
#include "battle/enemies/enemy_settings.h"
#include "battle/run_controllers.h"
#include "battle/units/damage_popup_payload.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Animator;
class Canvas;
class EnemyDropIn;
class HPbar;
class RunController;
class SceneObject;
class SortingGroup;
class SpriteRenderer;
class Template;
class Unit;
class UnitDatabase;
struct Sprite;

class Enemy : public Component, public EnemySettings, public DamagePopupReceiver {
 public:
  using EnemyType = keg::EnemyType;
  using AttackMode = EnemyAttackMode;
  using RolePriority = keg::RolePriority;
  enum class FlowKind { None = 0, GameFlow = 1, SlotFlow = 2 };

  // Raised at the first step of every death, where the daily quests count a kill.
  static inline Signal<> killedForQuests;
  // Whether the victory screen exists, for the boss death's log line; nothing sets it until the
  // run's screens do.
  static inline std::function<bool()> victoryScreenPresent;

  // Wiring, set by the template. Empty references are filled from the children as it wakes.
  const Sprite* previewIcon = nullptr;
  std::shared_ptr<const UnitDatabase> unitDatabase;  // none: the bound controller's catalogue
  Ref<HPbar> hpBar;
  Ref<Animator> animator;
  Ref<SpriteRenderer> sprite;
  Ref<SceneObject> visualRoot;    // scaled for perspective
  Ref<SceneObject> hitScaleRoot;  // pulses on a hit
  const Template* hitSparkPrefab = nullptr;
  const Template* damagePopupPrefab = nullptr;
  const Template* pointBurstPrefab = nullptr;
  Ref<Canvas> fxCanvas;  // receives UI burst pieces; found in the scene when needed
  const Template* projectilePrefab = nullptr;
  Ref<SceneObject> projectileSpawn;
  Ref<EnemyDropIn> dropIn;
  std::function<void()> onDropInArrived;

  // Run-time state. The stats start at 0; the spawner's scaling or the start sets them.
  int hp = 0;
  float speed = 0;
  int damageToUnit = 0;
  int maxHpThisWave = 0;
  bool isDead = false;
  std::function<void()> onDeath;  // set by the spawner; run once, on death or at the goal line
  float currentSlowPercent = 0;
  double slowEndTime = 0;
  double stopMoveUntil = 0;
  bool isStunned = false;

  // Targeting state (enemy_behaviour.cpp).
  Ref<Unit> targetAny;
  Ref<Unit> lastTarget;
  Vec3 targetOffset{0, 0, 0};
  Ref<Unit> pendingAttackTarget;
  int pendingAttackSequence = 0;
  double nextUnitAttackTime = 0;
  double nextTargetSearchTime = 0;
  double nextPriorityRefreshTime = 0;
  double nextOffsetRefreshTime = 0;
  double nextTowerSearchTime = 0;
  Ref<SceneObject> towerTarget;

  // Damage and feedback.
  void ApplyWaveScale(float hpMult, float speedMult, float damageMult);
  int TakeDamage(int dmg) { return TakeDamage(dmg, nullptr); }
  // The HP removed; 0 when refused (no damage, or already dead).
  int TakeDamage(int dmg, Unit* attacker);
  void OnDamagePopup(const DamagePopupPayload* payload);
  // A unit hands its payload over by handler name before a direct hit.
  bool ReceivePopupPayload(std::string_view handlerName, const DamagePopupPayload& payload) override;
  void SuppressImmediatePopupOnce() { _suppressImmediatePopupOnce = true; }
  void ShowDamagePopupDelayed(int dmg, bool isCrit, HitGrade grade, float delay);
  void ApplySlow(float slowPercent, float duration);
  void ApplyStun(float duration);
  void ReachedGoalLine();
  int CurrentHP() const { return hp; }
  int MaxHP() const { return maxHpThisWave > 1 ? maxHpThisWave : 1; }
  float GetCurrentHpRatio() const;
  float GetCurrentMoveSpeed();

  // Behaviour.
  void OnAttackHit();
  int ComputeOrderForExternal(float y) const { return ComputeOrder(y); }
  float CurrentAttackRangeSqr() const;
  float GetPriorityRadiusSqr() const { return _aggroSqr; }
  void CacheSqr();
  // After an authored change to the settings: the radii, the siege mode and the role map follow.
  void OnSettingsChanged();

  // The enemy-side entry to a drop; the spawner calls the drop-in itself.
  void BeginDropIn(SceneObject* target, float arriveDistance, float dropMoveSpeedMult);

  // The bound controller's view: Shop when unbound or gone; engaged unless the live one says not.
  FlowKind flowKind() const { return _flowKind; }
  GamePhase BoundPhase();
  bool BoundCombatEngaged();
  bool hpBarOrderAppliedOnce() const { return _hpBarOrderAppliedOnce; }

  // A copy carries its scaled stats over.
  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue& arg) override;

 private:
  // Binding (enemy.cpp).
  void ResolveBinding();
  RunController* Bound();
  const UnitDatabase* Catalogue();
  void ReportKill();
  void DamagePlayer(int amount);

  // Feedback and death (enemy.cpp).
  void PlayHitFeedback();
  void SpawnPopup(int amount, bool critical, HitGrade grade);
  void SpawnPointBurst();
  void DieAndReward();
  void RefreshHpBar();
  void ApplyLockedZ();
  Routine CoTint(std::vector<Color> base);
  Routine CoPulse(Vec3 start);
  Routine CoStun(float duration);
  Routine CoDelayedPopup(int dmg, bool isCrit, HitGrade grade, float delay);
  void KeepHpBarSize(Vec3 start, Vec3 current);

  // Behaviour (enemy_behaviour.cpp).
  void CacheDrawingTargets();
  int ComputeOrder(float y) const;
  void UpdateSortingAndPerspective();
  void ApplyOrder(int order);
  void ApplyHpBarOrder(int order);
  void AcquireTarget();
  void ChaseOrAttack();
  void SetTarget(Unit* unit);
  Unit* SearchTarget(float radiusSqr) const;
  int PriorityOf(const Unit* unit) const;
  bool RolePriorityInForce() const;
  void WalkToTowerGoal();
  void ReacquireTower();
  void SiegeStep();
  void BossStep();
  void TryAttackUnit(Unit* unit);
  void SiegeHit();
  void FireAt(Unit& unit);
  Routine CoFallbackHit(int sequence, float delay);
  void Face(Vec2 dir);
  // Walks to `next` on the ground, keeping the depth.
  void StepTo(Vec2 next);
  Vec2 Avoidance(Vec2 desired) const;
  Vec2 Separation() const;
  Vec2 AimPoint(const Unit& unit) const;

  FlowKind _flowKind = FlowKind::None;
  bool _nextPopupIsCritical = false;
  HitGrade _nextPopupGrade = HitGrade::Normal;
  double _nextPopupValidUntil = 0;
  bool _suppressImmediatePopupOnce = false;
  Vec3 _hpBarBaseScale{1, 1, 1};
  RoutineHandle _tintRoutine;
  RoutineHandle _pulseRoutine;
  RoutineHandle _stunRoutine;
  // A flash or pulse restarted by a quick second hit returns to the look from before the first.
  std::vector<Ref<SpriteRenderer>> _tintTargets;
  std::vector<Color> _tintBase;
  Vec3 _pulseBase{1, 1, 1};
  bool _started = false;

  float _aggroSqr = 0, _meleeSqr = 0, _rangedSqr = 0, _siegeSqr = 0, _aoeSqr = 0, _sepActivateSqr = 0,
        _sepSqr = 0;
  Ref<SortingGroup> _sortingGroup;
  std::vector<Ref<SpriteRenderer>> _renderers;
  Ref<SortingGroup> _hpBarGroup;
  Ref<SpriteRenderer> _hpBarRenderer;
  bool _hpBarOrderAppliedOnce = false;
  int _lastSortingOrder = std::numeric_limits<int>::min();
  float _lastPerspectiveY = std::numeric_limits<float>::max();
  mutable std::map<UnitRole, int> _rolePriorityMap;
  mutable bool _rolePriorityMapBuilt = false;
};

}  // namespace keg
