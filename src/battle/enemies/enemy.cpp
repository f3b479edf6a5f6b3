/*
 * Keeps the enemy's hit points and runs what follows from losing them: popup, flash and pulse on
 * each accepted hit, and the death sequence at zero. Details for a popup arrive ahead of the hit
 * in one-shot fields, which TakeDamage uses up. Kills and damage to the player go to the run
 * controller that ResolveBinding picked; only its kind is stored, so the controller is looked up
 * afresh on each use. Death and the goal line share the isDead flag, which lets just one of them
 * happen.
 */
#include "battle/enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_flow.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/feedback/damage_popup.h"
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/point_burst_fx.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rounding.h"
#include "engine/physics/collider.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

// Seconds for which details from OnDamagePopup stay usable by the next hit.
constexpr float kPopupDetailsWindow = 0.2f;
// The strongest slow still leaves about 5% of the speed, so a slow alone never stops an enemy.
constexpr float kMaxSlow = 0.95f;
constexpr float kMinPulseStep = 0.01f;
constexpr float kMinFade = 0.0001f;
constexpr float kZeroAxis = 0.00001f;

// Halves go to the even neighbour; the product is formed in single precision.
int Scaled(int base, float mult) {
  // Base 5 at 0.5 forms 2.5 and gives 2, while base 7 at 0.5 forms 3.5 and gives 4.
  return RoundHalfEven(float(base) * mult);
}

bool ApproximatelyEqual(float a, float b) {
  // The tolerance grows with the larger value: around 0.4 it is about 0.0000004. The tiny floor
  // lets two zeros count as equal, since the comparison below is strict.
  float tolerance =
      std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::min());
  return std::abs(b - a) < tolerance;
}

RunController* ControllerOf(Enemy::FlowKind kind) {
  switch (kind) {
    case Enemy::FlowKind::SlotFlow:
      return RunControllers::SlotMachine();
    case Enemy::FlowKind::GameFlow:
      return RunControllers::CardShop();
    default:
      return nullptr;
  }
}

}  // namespace

// The first kind found sticks, and the slot machine wins when both controllers exist. While
// neither exists, every call tries again, so an enemy made before its controller can still bind
// later.
void Enemy::ResolveBinding() {
  if (_flowKind != FlowKind::None) return;
  if (RunControllers::SlotMachine()) {
    _flowKind = FlowKind::SlotFlow;
  } else if (RunControllers::CardShop()) {
    _flowKind = FlowKind::GameFlow;
  }
}

RunController* Enemy::Bound() {
  ResolveBinding();
  return ControllerOf(_flowKind);
}

GamePhase Enemy::BoundPhase() {
  RunController* controller = Bound();
  return controller ? controller->phase : GamePhase::Shop;
}

// Enemies not bound to the slot machine count as engaged. For one that is bound to it, a slot
// machine that has since gone reads as not engaged.
bool Enemy::BoundCombatEngaged() {
  ResolveBinding();
  if (_flowKind != FlowKind::SlotFlow) return true;
  RunController* live = RunControllers::SlotMachine();
  return live && live->combatEngaged;
}

const UnitDatabase* Enemy::Catalogue() {
  if (unitDatabase) return unitDatabase.get();
  RunController* controller = Bound();
  return controller && controller->unitDatabase ? controller->unitDatabase.get() : nullptr;
}

void Enemy::ReportKill() {
  if (RunController* controller = Bound()) controller->OnEnemyKilled();
}

void Enemy::DamagePlayer(int amount) {
  if (amount <= 0) return;
  if (RunController* controller = Bound()) controller->TakeDamage(amount);
}

void Enemy::Awake() {
  SceneObject& self = object();
  if (!animator) animator = self.GetComponentInChildren<Animator>(false);
  if (!sprite) sprite = self.GetComponentInChildren<SpriteRenderer>(false);
  // Has to be filled before hitScaleRoot, which falls back to it when there is no sprite.
  if (!visualRoot) visualRoot = &self;
  if (!hitScaleRoot) hitScaleRoot = sprite ? &sprite->object() : visualRoot.get();
  if (!dropIn) {
    dropIn = self.GetComponent<EnemyDropIn>();
    if (!dropIn) dropIn = self.GetComponentInChildren<EnemyDropIn>(true);
  }
  CacheSqr();
  CacheDrawingTargets();
  // Taken before any hit can pulse the enemy; later bar scales are computed from this value, so
  // rounding does not build up from hit to hit.
  if (hpBar) _hpBarBaseScale = hpBar->object().localScale();
}

void Enemy::OnEnable() {
  // A dead enemy enabled again while it waits to be destroyed must not become a registered enemy
  // once more.
  if (!isDead) EnemyRegistry::Register(this);
  _flowKind = FlowKind::None;
  ResolveBinding();
}

void Enemy::OnDisable() {
  // Death has already unregistered the enemy and OnDestroy does so again, so Unregister must
  // accept one that is no longer listed.
  EnemyRegistry::Unregister(this);
}

void Enemy::OnDestroy() {
  EnemyRegistry::Unregister(this);
}

void Enemy::Start() {
  ResolveBinding();
  if (enemyType == EnemyType::Siege) attackMode = AttackMode::SiegeAoe;
  // Only stats still at zero or below are filled from the base values, so what ApplyWaveScale or
  // CopyStateFrom set before the start is kept.
  if (hp <= 0) hp = std::max(1, baseHP);
  if (speed <= 0) speed = std::max(0.1f, baseSpeed);
  if (damageToUnit <= 0) damageToUnit = std::max(1, baseDamageToUnit);
  if (attackMode == AttackMode::Ranged && !projectilePrefab) {
    LogWarning("[" + object().name() + "] Ranged mode지만 projectilePrefab이 비어있어서 Melee로 전환합니다.");
    attackMode = AttackMode::Melee;
  }
  maxHpThisWave = std::max(1, hp);
  _started = true;
  RefreshHpBar();
  ApplyLockedZ();
  if (lockHpBarOrder) {
    ApplyHpBarOrder(lockedHpBarOrder);
    _hpBarOrderAppliedOnce = true;
  }
}

void Enemy::OnSettingsChanged() {
  CacheSqr();
  if (enemyType == EnemyType::Siege) attackMode = AttackMode::SiegeAoe;
  _rolePriorityMapBuilt = false;
}

// The source must be an Enemy, as the cast is not checked. Beyond the settings only the four stats
// are copied here: wiring, callbacks, targets, timers and isDead are not.
void Enemy::CopyStateFrom(const Component& source) {
  const auto& other = static_cast<const Enemy&>(source);
  static_cast<EnemySettings&>(*this) = other;
  hp = other.hp;
  speed = other.speed;
  damageToUnit = other.damageToUnit;
  maxHpThisWave = other.maxHpThisWave;
}

// Call it once per enemy: hp, speed and unit damage are worked out from their base values, but the
// siege damage is multiplied in place and would compound. The floors keep weak scales alive: base
// 10 at 0.04 forms 0.4, rounds to 0 and ends as 1 hp.
void Enemy::ApplyWaveScale(float hpMult, float speedMult, float damageMult) {
  hp = maxHpThisWave = std::max(1, Scaled(baseHP, hpMult));
  speed = std::max(0.1f, baseSpeed * speedMult);
  damageToUnit = std::max(1, Scaled(baseDamageToUnit, damageMult));
  // The template made every Siege-type enemy a siege attacker already (OnSettingsChanged).
  if (attackMode == AttackMode::SiegeAoe)
    aoeDamageToPlayer = std::max(1, Scaled(aoeDamageToPlayer, damageMult));
  RefreshHpBar();
}

float Enemy::GetCurrentHpRatio() const {
  if (hp <= 0) return 0;
  return float(hp) / float(std::max(1, maxHpThisWave));
}

int Enemy::TakeDamage(int dmg, Unit* attacker) {
  if (dmg <= 0 || isDead) return 0;
  double now = Time().time;
  bool critical = false;
  HitGrade grade = HitGrade::Normal;
  // Details sent at 10.0 s serve a hit up to 10.2 s; a later hit shows as normal and not critical.
  if (now <= _nextPopupValidUntil) {
    critical = _nextPopupIsCritical;
    grade = _nextPopupGrade;
  }
  // Cleared on the first accepted hit, so one request hides one popup. A hit refused above does
  // not use it up.
  bool suppressed = _suppressImmediatePopupOnce;
  _suppressImmediatePopupOnce = false;

  PlayHitFeedback();
  // Overkill is not counted: 30 damage on 12 hp removes 12, and the attacker's total, the popup
  // and the return value all say 12.
  int amount = std::min(hp, dmg);
  hp -= amount;
  if (attacker) attacker->AddDamageDealt(amount);
  if (!suppressed) SpawnPopup(amount, critical, grade);
  // The details belong to this hit alone; a second hit within the window must not inherit its
  // critical mark or grade.
  _nextPopupValidUntil = 0;
  _nextPopupGrade = HitGrade::Normal;
  _nextPopupIsCritical = false;
  RefreshHpBar();
  if (hp <= 0) {
    hp = 0;
    DieAndReward();
  }
  return amount;
}

void Enemy::SpawnPopup(int amount, bool critical, HitGrade grade) {
  if (!damagePopupPrefab) return;
  SceneObject* made = damagePopupPrefab->Instantiate(nullptr, object().position() + damagePopupOffset);
  if (DamagePopup* popup = made ? made->GetComponent<DamagePopup>() : nullptr)
    popup->InitScaled(amount, critical, grade, Unit::GetMaxPlacedBaseDamage());
}

void Enemy::OnDamagePopup(const DamagePopupPayload* payload) {
  if (!payload) return;
  _nextPopupIsCritical = payload->isCritical;
  _nextPopupGrade = payload->grade;
  _nextPopupValidUntil = Time().time + kPopupDetailsWindow;
}

bool Enemy::ReceivePopupPayload(std::string_view handlerName, const DamagePopupPayload& payload) {
  if (handlerName != kDamagePopupHandler) return false;
  OnDamagePopup(&payload);
  return true;
}

// An empty value tells the sender that the message was handled, nullopt that the name is unknown
// here.
std::optional<MessageValue> Enemy::OnMessage(std::string_view name, const MessageValue& /*arg*/) {
  if (name == "OnAttackHit") {
    OnAttackHit();
    return MessageValue{};
  }
  return std::nullopt;
}

void Enemy::ShowDamagePopupDelayed(int dmg, bool isCrit, HitGrade grade, float delay) {
  if (!object().activeInHierarchy()) return;
  StartRoutine(CoDelayedPopup(dmg, isCrit, grade, delay));
}

Routine Enemy::CoDelayedPopup(int dmg, bool isCrit, HitGrade grade, float delay) {
  co_await Seconds(delay);
  // Checked again because the enemy may have been disabled during the wait. The position is also
  // read now, so the popup appears where the enemy stands after the delay.
  if (!object().activeInHierarchy() || !damagePopupPrefab) co_return;
  SceneObject* made = damagePopupPrefab->Instantiate(nullptr, object().position() + damagePopupOffset);
  if (DamagePopup* popup = made ? made->GetComponent<DamagePopup>() : nullptr)
    popup->InitScaled(dmg, isCrit, grade, Unit::GetMaxPlacedBaseDamage());
}

void Enemy::PlayHitFeedback() {
  if (hitSparkPrefab) hitSparkPrefab->Instantiate(nullptr, object().position() + hitSparkOffset);

  if (useHitTint) {
    // Read before the stop below, after which the handle could no longer tell whether the
    // renderers still carry tinted colours.
    bool running = _tintRoutine.running();
    if (_tintRoutine) StopRoutine(_tintRoutine);
    // A hit during a running flash keeps the colours from before the first hit as the base.
    if (!running) {
      _tintTargets.clear();
      _tintBase.clear();
      if (!_renderers.empty()) {
        _tintTargets = _renderers;
      } else if (sprite) {
        _tintTargets.push_back(sprite);
      }
      // A missing target still gets an entry, since CoTint pairs the two lists by index.
      for (const Ref<SpriteRenderer>& target : _tintTargets)
        _tintBase.push_back(target ? target->color : Color());
    }
    if (!_tintTargets.empty()) _tintRoutine = StartRoutine(CoTint(_tintBase));
  }

  if (useHitScalePulse && hitScaleRoot) {
    bool running = _pulseRoutine.running();
    if (_pulseRoutine) StopRoutine(_pulseRoutine);
    // Taking the scale in mid-pulse would make the enlarged size the new resting size, and the
    // enemy would grow with every quick hit.
    if (!running) _pulseBase = hitScaleRoot->localScale();
    _pulseRoutine = StartRoutine(CoPulse(_pulseBase));
  }
}

// The base colours are passed by value so that the coroutine owns them across its waits, whatever
// happens to _tintBase meanwhile.
Routine Enemy::CoTint(std::vector<Color> base) {
  for (const Ref<SpriteRenderer>& target : _tintTargets)
    if (target) target->color = hitTintColor;
  co_await Seconds(hitTintHoldDuration);
  float fade = std::max(kMinFade, hitTintFadeDuration);
  co_await Tween(fade, Clock::Game, [this, &base](float t) {
    for (size_t i = 0; i < _tintTargets.size(); ++i)
      if (_tintTargets[i]) _tintTargets[i]->color = Lerp(hitTintColor, base[i], t);
  });
  // Ends on the exact base colours instead of relying on the last blended step.
  for (size_t i = 0; i < _tintTargets.size(); ++i)
    if (_tintTargets[i]) _tintTargets[i]->color = base[i];
}

Routine Enemy::CoPulse(Vec3 start) {
  Vec3 peak = start * hitScaleMultiplier;
  // The root is tested on every step because it may be destroyed between frames.
  auto setScale = [this, start](Vec3 scale) {
    if (!hitScaleRoot) return;
    hitScaleRoot->SetLocalScale(scale);
    KeepHpBarSize(start, scale);
  };
  co_await Tween(std::max(kMinPulseStep, hitScaleUpDuration), Clock::Game,
                 [&](float t) { setScale(start + (peak - start) * t); });
  co_await Tween(std::max(kMinPulseStep, hitScaleDownDuration), Clock::Game,
                 [&](float t) { setScale(peak + (start - peak) * t); });
  setScale(start);
  if (hpBar) hpBar->object().SetLocalScale(_hpBarBaseScale);
}

// The bar under the pulsing root keeps its size on screen while the enemy grows and shrinks.
void Enemy::KeepHpBarSize(Vec3 start, Vec3 current) {
  // Only a bar beneath the pulsing root inherits its scale and needs the correction.
  if (!hpBar || !hitScaleRoot || !hpBar->object().IsChildOf(*hitScaleRoot)) return;
  Vec3 factor;
  for (int axis = 0; axis < 3; ++axis) {
    // An axis close to zero keeps factor 1 to avoid dividing by it. Otherwise the factor undoes
    // the pulse: from 1 to 1.25 it is 0.8, and 0.8 times 1.25 is 1 again.
    bool flat = std::abs(start[axis]) <= kZeroAxis || std::abs(current[axis]) <= kZeroAxis;
    factor[axis] = flat ? 1 : start[axis] / current[axis];
  }
  hpBar->object().SetLocalScale(_hpBarBaseScale * factor);
}

// Reading the speed also clears a slow that has run out. Speed 2 under a 0.4 slow gives 1.2.
float Enemy::GetCurrentMoveSpeed() {
  if (Time().time >= slowEndTime) {
    currentSlowPercent = 0;
    return speed;
  }
  return speed * (1 - currentSlowPercent);
}

void Enemy::ApplySlow(float slowPercent, float duration) {
  if (!object().activeInHierarchy()) return;
  double now = Time().time;
  // An expired slow is dropped first, or its strength would win the maximum below and carry over
  // into a weaker new one.
  if (now >= slowEndTime) currentSlowPercent = 0;
  // Strength and end time are each kept at their maximum: 30% for 5 s followed at once by 50% for
  // 1 s gives 50% for the whole 5 s.
  currentSlowPercent = std::max(currentSlowPercent, std::clamp(slowPercent, 0.0f, kMaxSlow));
  slowEndTime = std::max(slowEndTime, now + duration);
}

void Enemy::ApplyStun(float duration) {
  if (!object().activeInHierarchy()) return;
  pendingAttackTarget.Reset();
  // A short stun cannot cut short a longer stop already in force.
  stopMoveUntil = std::max(stopMoveUntil, Time().time + duration);
  // Without this, the earlier routine would clear isStunned in the middle of the new stun.
  if (_stunRoutine) StopRoutine(_stunRoutine);
  _stunRoutine = StartRoutine(CoStun(duration));
}

Routine Enemy::CoStun(float duration) {
  isStunned = true;
  co_await Seconds(duration);
  isStunned = false;
}

void Enemy::DieAndReward() {
  if (isDead) return;
  // Set before anyone hears of the death, so a listener that hits this enemy again gets 0 from
  // TakeDamage and cannot start a second death.
  isDead = true;
  killedForQuests.Emit();
  AudioFlow::PlayEnemyDie();
  EnemyRegistry::Unregister(this);
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  // The enemy stays in the scene for destroyDelayAfterDie; with infinity here, the maximum taken
  // in ApplyStun cannot bring the stop time forward.
  stopMoveUntil = std::numeric_limits<double>::infinity();
  pendingAttackTarget.Reset();
  targetAny.Reset();
  ReportKill();
  SpawnPointBurst();
  if (enemyType == EnemyType::Boss && countsAsBossKillReward) {
    bool victory = victoryScreenPresent && victoryScreenPresent();
    LogInfo("[BOSS DEAD] " + object().name() + " / VictoryCanvasUI.I = " + (victory ? "OK" : "NULL"));
    // Asks for the slot machine directly, not through Bound(), so the boss is reported to it
    // whichever controller the enemy is bound to.
    if (RunController* live = RunControllers::SlotMachine()) live->NotifyBossKilled();
  }
  if (onDeath) onDeath();
  if (animator) animator->SetTrigger(dieTriggerName);
  Destroy(object(), destroyDelayAfterDie);
}

void Enemy::SpawnPointBurst() {
  if (!pointBurstPrefab) {
    LogWarning("[SpawnPointBurst] pointBurstPrefab is null!");
    return;
  }
  Vec3 world = object().position();
  Vec2 screen = Canvas::screen().WorldToScreen(Vec2(world));
  LogInfo(Format("[SpawnPointBurst] Spawning {0} effects at screenPos: {1}, worldPos: {2}", pointBurstCount,
                 screen, world));
  // The prototype decides once, before any piece is made, whether the whole burst belongs on a
  // canvas.
  const PointBurstFx* prototype = pointBurstPrefab->Prototype<PointBurstFx>();
  bool ui = prototype && prototype->HasUiIcon();
  if (ui && !fxCanvas) {
    Canvas* found = World::Current().FindObjectOfType<Canvas>();
    if (!found) {
      LogWarning("[SpawnPointBurst] No Canvas found for UI point burst!");
      return;
    }
    // Kept in the field, so later bursts of this enemy skip the search.
    fxCanvas = found;
    LogInfo(Format("[SpawnPointBurst] Auto-found Canvas: {0}, RenderMode: {1}", found->object().name(),
                   found->mode() == Canvas::Mode::Overlay ? "ScreenSpaceOverlay" : "ScreenSpaceCamera"));
  }
  Random& rng = GameRandom();
  // A count of zero or less skips the loop, and with it the division by count.
  int count = std::max(0, pointBurstCount);
  for (int i = 0; i < count; ++i) {
    // Pieces are spaced evenly and then jittered: a spread of 360 with 4 pieces starts from 0, 90,
    // 180 and 270 degrees.
    float angle = pointBurstSpread / float(count) * float(i) +
                  rng.Range(-pointBurstAngleRandomness, pointBurstAngleRandomness);
    Vec2 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
    SceneObject* parent = ui && fxCanvas ? &fxCanvas->object() : nullptr;
    SceneObject* piece = pointBurstPrefab->Instantiate(parent);
    PointBurstFx* fx = piece ? piece->GetComponent<PointBurstFx>() : nullptr;
    if (!fx) continue;
    fx->SetScaleMultiplier(1 + rng.Range(-pointBurstScaleRandomness, pointBurstScaleRandomness));
    fx->Play(world, screen, dir);
  }
}

void Enemy::ReachedGoalLine() {
  if (isDead) return;
  DamagePlayer(damageToPlayer);
  // Set before onDeath runs, so that the callback cannot lead to a second exit through
  // DieAndReward.
  isDead = true;
  if (onDeath) onDeath();
  Destroy(object());
}

void Enemy::RefreshHpBar() {
  // The floor of 1 avoids a division by zero while maxHpThisWave is still unset.
  if (hpBar) hpBar->SetRatio(std::clamp(float(hp) / float(std::max(1, maxHpThisWave)), 0.0f, 1.0f));
}

void Enemy::ApplyLockedZ() {
  if (!lockZPosition) return;
  Vec3 p = object().position();
  // Writes the position only when the depth has really drifted.
  if (!ApproximatelyEqual(lockedZ, p.z)) object().SetPosition(Vec3(p.x, p.y, lockedZ));
}

void Enemy::BeginDropIn(SceneObject* target, float arriveDistance, float dropMoveSpeedMult) {
  if (!dropIn) {
    // With nothing to fall with, arrival is reported at once, so whoever waits for it is not left
    // waiting.
    if (onDropInArrived) onDropInArrived();
    return;
  }
  dropIn->arriveDistance = std::max(0.0001f, arriveDistance);
  // The callback holds a Ref and tests it, because the enemy may be gone before the fall ends.
  Ref<Enemy> self(this);
  // The speed is read at this moment, so scaling has to come first: an enemy whose speed is still
  // 0 would fall at the 0.01 floor times the multiplier.
  dropIn->BeginDropIn(target, std::max(0.01f, dropMoveSpeedMult) * std::max(0.01f, speed), [self] {
    if (self && self->onDropInArrived) self->onDropInArrived();
  });
}

}  // namespace keg
