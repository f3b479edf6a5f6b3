/*
 * Runs a healer through the phases of a run: Update reads the phase each frame, handles a change
 * of it once, and in combat hands over to CombatTick. That keeps currentTarget fresh, then walks
 * towards it or, in range, calls TryHeal. The shot itself leaves in OnAttackHit, called by TryHeal
 * directly or through OnMessage. Timers are absolute times compared with Time().time. Awake must
 * come before combat, as it fills the squared ranges and animator flags that the tick uses.
 */
#include "battle/units/healer_unit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/feedback/hp_bar.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/units/heal_projectile.h"
#include "battle/units/unit.h"
#include "battle/units/unit_registry.h"
#include "board/links/board_effects.h"
#include "engine/core/rounding.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinFacingDx = 0.001f;
constexpr float kMinDirLength = 0.01f;
constexpr float kNeighbourMinSqr = 0.000001f;

// Built on first use, so it is ready for the first healer enabled. All() hands out this same list,
// so enabling or disabling a healer while looping over it changes the list under the loop.
std::vector<Ref<HealerUnit>>& Healers() {
  static std::vector<Ref<HealerUnit>> healers = [] {
    std::vector<Ref<HealerUnit>> list;
    list.reserve(64);
    return list;
  }();
  return healers;
}

Vec2 Xy(Vec3 v) {
  return {v.x, v.y};
}

int LevelScaled(int base, float perLevel, int level) {
  return std::max(1,
                  RoundHalfEven(static_cast<float>(base) * (1 + perLevel * static_cast<float>(level - 1))));
}

}  // namespace

const std::vector<Ref<HealerUnit>>& HealerUnit::All() {
  EraseDead(Healers());
  return Healers();
}

int HealerUnit::MaxHP() const {
  return LevelScaled(baseHP, hpMultPerLevel, level);
}

int HealerUnit::HealAmount() const {
  return LevelScaled(baseHeal, healMultPerLevel, level);
}

// CombatTick and MoveTowards compare squared lengths with these, which saves a square root. A new
// healRange or stopEpsilon set after Awake has no effect there until this runs again.
void HealerUnit::RefreshSquares() {
  _healRangeSqr = healRange * healRange;
  _stopEpsilonSqr = stopEpsilon * stopEpsilon;
}

void HealerUnit::OnEnable() {
  auto& healers = Healers();
  if (std::find(healers.begin(), healers.end(), this) == healers.end()) healers.emplace_back(this);
}

void HealerUnit::OnDisable() {
  std::erase_if(Healers(), [&](const Ref<HealerUnit>& h) { return h.id() == id(); });
}

void HealerUnit::Awake() {
  homePos = object().position();
  if (!animator) animator = object().GetComponentInChildren<Animator>(false);
  if (!sprite) sprite = object().GetComponentInChildren<SpriteRenderer>(false);
  if (!visualController) visualController = object().GetComponentInChildren<UnitVisualController>(false);
  if (!hpBar) hpBar = object().GetComponentInChildren<HPbar>(true);
  _attackTriggerHash = attackTriggerName.empty() ? 0 : Animator::StringToHash(attackTriggerName);
  _moveBoolHash = moveBoolName.empty() ? 0 : Animator::StringToHash(moveBoolName);
  RefreshSquares();
  const Animator* anim = animator.get();
  _hasAttackTriggerParam = anim && anim->HasParameter(attackTriggerName, ParameterType::Trigger);
  _hasMoveBoolParam = anim && anim->HasParameter(moveBoolName, ParameterType::Bool);
  if (hp <= 0) hp = std::max(1, baseHP);
}

void HealerUnit::Start() {
  if (hp <= 0) hp = std::max(1, baseHP);
  homePos = object().position();
  PushRatio();
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(level, false);
  SetMoving(false);
}

void HealerUnit::PushRatio() {
  if (HPbar* bar = hpBar.get()) bar->SetRatio(static_cast<float>(hp) / static_cast<float>(MaxHP()));
}

void HealerUnit::Update() {
  RunController* flow = RunControllers::CardShop();
  if (!flow) return;
  GamePhase phase = flow->phase;
  if (!lastPhase || *lastPhase != phase) {
    // Kept because lastPhase is overwritten next, and only a healer coming out of combat is sent
    // home. On the first tick it is empty, so the phase counts as changed but no trip home is
    // made.
    std::optional<GamePhase> previous = lastPhase;
    lastPhase = phase;
    if (phase == GamePhase::Combat) {
      if (useCombatStartOffset && combatStartYOffset > 0) {
        object().SetPosition(Vec3(homePos.x, homePos.y - combatStartYOffset, homePos.z));
        if (clampToScreen) ClampToScreen();
      }
      currentTarget.Reset();
      nextAttackTime = 0;
      stopMoveUntil = 0;
    } else {
      if (previous == GamePhase::Combat) TeleportHome();
      SetMoving(false);
    }
  }
  if (phase == GamePhase::Combat) {
    CombatTick();
    return;
  }
  if (returnHomeWhenNoTarget && clampToScreen) ClampToScreen();
  SetMoving(false);
}

bool HealerUnit::IsValidTarget(const Unit* unit) const {
  if (!unit || !unit->object().activeInHierarchy() || unit->hp() <= 0) return false;
  return !ignoreFullHp || unit->hp() < unit->MaxHP();
}

Unit* HealerUnit::PickTarget() const {
  Unit* neediest = nullptr;
  // Lower means needier. By ratio, 10 of 40 HP (0.25) beats 8 of 10 (0.8); by plain HP the 8 wins.
  // On a tie the earlier unit in the registry stays.
  float best = useHpRatio ? 1.0f : static_cast<float>(INT_MAX);
  for (const Ref<Unit>& ref : UnitRegistry::Units()) {
    Unit* unit = ref.get();
    if (!unit || !unit->object().activeInHierarchy() || unit->hp() <= 0 || unit->hp() >= unit->MaxHP())
      continue;
    float need = useHpRatio ? static_cast<float>(unit->hp()) / static_cast<float>(unit->MaxHP())
                            : static_cast<float>(unit->hp());
    if (need < best) {
      best = need;
      neediest = unit;
    }
  }
  if (neediest) return neediest;
  Unit* nearest = nullptr;
  float nearestSqr = 0;
  for (const Ref<Unit>& ref : UnitRegistry::Units()) {
    Unit* unit = ref.get();
    if (!unit || !unit->object().activeInHierarchy() || unit->hp() <= 0) continue;
    Vec3 d = unit->object().position() - object().position();
    float sqr = glm::dot(d, d);
    if (!nearest || sqr < nearestSqr) {
      nearest = unit;
      nearestSqr = sqr;
    }
  }
  return nearest;
}

void HealerUnit::CombatTick() {
  double now = Time().time;
  // With ignoreFullHp on, a target at full HP fails the check, so the healer picks again on the
  // next tick instead of waiting out reacquireInterval. While nobody is hurt, that means every
  // tick.
  if (now >= nextReacquireAt || !IsValidTarget(currentTarget.get())) {
    currentTarget = PickTarget();
    nextReacquireAt = now + reacquireInterval;
  }
  Unit* target = currentTarget.get();
  if (!target || !target->object().activeInHierarchy() || target->hp() <= 0) {
    SetMoving(false);
    if (returnHomeWhenNoTarget && clampToScreen) ClampToScreen();
    return;
  }
  Vec3 at = target->object().position();
  float dx = at.x - object().position().x;
  if (SpriteRenderer* s = sprite.get(); s && std::abs(dx) >= kMinFacingDx) s->flipX = dx > 0;
  Vec2 d = Xy(at) - Xy(object().position());
  if (glm::dot(d, d) <= _healRangeSqr) {
    SetMoving(false);
    TryHeal();
  } else if (now < stopMoveUntil) {
    SetMoving(false);
  } else {
    SetMoving(true);
    MoveTowards(at);
  }
}

void HealerUnit::TryHeal() {
  double now = Time().time;
  if (now < nextAttackTime) return;
  nextAttackTime = now + healInterval;
  // This matters only if the target leaves the range: with the defaults the healer may follow
  // after 0.2 s, but heals again only after 0.9 s.
  stopMoveUntil = now + attackStopDuration;
  SetMoving(false);
  Animator* anim = animator.get();
  // With no trigger to set, no animation would call back, so the shot leaves at once.
  if (!anim || !_hasAttackTriggerParam) {
    OnAttackHit();
    return;
  }
  if (_attackTriggerHash != 0)
    anim->SetTrigger(_attackTriggerHash, attackTriggerName);
  else
    anim->SetTrigger(attackTriggerName);
}

void HealerUnit::OnAttackHit() {
  Unit* target = currentTarget.get();
  // Checked again because time may have passed since TryHeal set the trigger, and the target may
  // have died.
  if (!target || !target->object().activeInHierarchy() || target->hp() <= 0 || !healProjectilePrefab) return;
  Vec3 from = projectileSpawn ? projectileSpawn->position() : object().position();
  Vec2 dir;
  if (aimAtTarget) {
    dir = Xy(target->object().position()) - Xy(from);
  } else {
    // The sprite is flipped exactly when it faces a target on its right: shots leave that way.
    const SpriteRenderer* s = sprite.get();
    dir = s && s->flipX ? Vec2(1, 0) : Vec2(-1, 0);
  }
  // A target on the spawn point gives a length near 0, which normalize cannot turn into a
  // direction.
  if (glm::length(dir) < kMinDirLength) dir = Vec2(1, 0);
  dir = glm::normalize(dir);
  SceneObject* shot = healProjectilePrefab->Instantiate(nullptr, from);
  if (auto* heal = shot->GetComponent<HealProjectile>()) {
    heal->Init(target, dir, projectileSpeed, HealAmount());
    heal->shooter = Ref<HealerUnit>(this);
  } else if (auto* body = shot->GetComponent<Rigidbody>()) {
    body->velocity = dir * projectileSpeed;
  }
}

std::optional<MessageValue> HealerUnit::OnMessage(std::string_view name, const MessageValue& /*arg*/) {
  if (name != "OnAttackHit") return std::nullopt;
  OnAttackHit();
  return MessageValue{};
}

void HealerUnit::TakeDamage(int dmg) {
  if (dmg <= 0 || hp <= 0) return;
  hp -= dmg;
  PushRatio();
  if (hp <= 0) Die();
}

void HealerUnit::Die() {
  // Zeroed before the callback: TakeDamage and Heal both turn away a healer without HP, so neither
  // can hurt or revive it from inside onDeath.
  hp = 0;
  if (HPbar* bar = hpBar.get()) bar->SetRatio(0);
  if (onDeath) onDeath();
  if (destroyOnDeath)
    Destroy(object());
  else
    object().SetActive(false);
}

void HealerUnit::Heal(int amount) {
  if (amount <= 0 || hp <= 0) return;
  hp = std::clamp(hp + amount, 1, MaxHP());
  PushRatio();
}

bool HealerUnit::TryUpgrade(int maxLevel) {
  if (level >= maxLevel) return false;
  // MaxHP depends on level, so the old value must be read before the increment. Going from 30 to
  // 39 with 12 HP left gives 39 when healing to full, otherwise 12 + 9 = 21.
  int oldMax = MaxHP();
  ++level;
  int newMax = MaxHP();
  hp = healToFullOnUpgrade ? newMax : std::clamp(hp + (newMax - oldMax), 1, newMax);
  PushRatio();
  if (UnitVisualController* visual = visualController.get()) visual->SetLevel(level, true);
  return true;
}

void HealerUnit::SetHomePosition(Vec3 home) {
  homePos = home;
  if (World* world = World::CurrentOrNull())
    if (BoardEffectSystem* effects = world->FindObjectOfType<BoardEffectSystem>(true))
      effects->RecalculateAndApply();
}

void HealerUnit::SetMoving(bool on) {
  Animator* anim = animator.get();
  if (!anim || _isMovingAnim == on) return;
  // Set even when the animator lacks the parameter, since IsMovingForFootstep reads it. Repeated
  // values have returned above, so the animator hears only of changes.
  _isMovingAnim = on;
  if (!_hasMoveBoolParam) return;
  if (_moveBoolHash != 0)
    anim->SetBool(_moveBoolHash, on, moveBoolName);
  else
    anim->SetBool(moveBoolName, on);
}

void HealerUnit::MoveTowards(Vec3 target) {
  Vec2 point = Xy(target);
  // Separation shifts the goal, not the position, so the healer bends away from neighbours without
  // exceeding moveSpeed.
  if (useSeparation) point += SeparationOffset();
  Vec3 p = object().position();
  Vec2 to = point - Xy(p);
  if (glm::dot(to, to) <= _stopEpsilonSqr) {
    object().SetPosition(Vec3(point, p.z));
  } else {
    float step = moveSpeed * Time().deltaTime;
    float length = glm::length(to);
    // A step that would pass the goal lands on it instead, so the healer does not swing back and
    // forth across it.
    Vec2 next = step >= length ? point : Xy(p) + to / length * step;
    object().SetPosition(Vec3(next, p.z));
  }
  if (clampToScreen) ClampToScreen();
}

Vec2 HealerUnit::SeparationOffset() const {
  Vec2 self = Xy(object().position());
  Vec2 sum(0);
  int count = 0;
  auto add = [&](Vec3 other) {
    Vec2 away = self - Xy(other);
    float sqr = glm::dot(away, away);
    // A neighbour on the same spot gives no direction to push in and would divide by zero. One
    // beyond sepRadius must not count, or it would weaken the average.
    if (sqr <= kNeighbourMinSqr || sqr > sepRadius * sepRadius) return;
    float dist = std::sqrt(sqr);
    // The push fades to nothing at sepRadius. With the defaults, one neighbour 0.3 away gives 1 -
    // 0.3 / 0.6 = 0.5, times 1.2 is 0.6, which sepMaxOffset cuts to 0.4.
    sum += away / dist * (1 - dist / sepRadius);
    ++count;
  };
  for (const Ref<Unit>& ref : UnitRegistry::Units())
    if (const Unit* unit = ref.get()) add(unit->object().position());
  for (const Ref<HealerUnit>& ref : All())
    if (const HealerUnit* healer = ref.get(); healer && healer != this) add(healer->object().position());
  if (count == 0) return Vec2(0);
  Vec2 offset = sum / static_cast<float>(count) * sepStrength;
  float length = glm::length(offset);
  return length > sepMaxOffset ? offset / length * sepMaxOffset : offset;
}

void HealerUnit::ClampToScreen() {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  Vec2 lo = camera->ViewportToWorld({0, 0});
  Vec2 hi = camera->ViewportToWorld({1, 1});
  Vec3 p = object().position();
  // The lower edge is applied last, so it wins when the view is narrower than twice the padding.
  // In a view from -8 to 8 with padding 0.2, x = 9 becomes 7.8.
  p.x = std::max(lo.x + screenPadding, std::min(p.x, hi.x - screenPadding));
  p.y = std::max(lo.y + screenPadding, std::min(p.y, hi.y - screenPadding));
  object().SetPosition(p);
}

void HealerUnit::TeleportHome() {
  currentTarget.Reset();
  stopMoveUntil = 0;
  object().SetPosition(homePos);
  if (clampToScreen) ClampToScreen();
  SetMoving(false);
}

}  // namespace keg
