// A unit in healer mode: it picks the ally most in need, walks to it and heals on its interval.
#include <algorithm>
#include <climits>

#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/attack_math.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "battle/units/unit_registry.h"
#include "battle/units/unit_stats.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Shortest wait in seconds between two timed searches, used when healerReacquireInterval is
// smaller, zero or negative.
constexpr float kMinReacquire = 0.02f;
// An area radius up to this size heals the current target alone.
constexpr float kPointAoe = 0.01f;
// In seconds; an effect with a healVfxLifeTime of zero or less still lasts this long.
constexpr float kMinHealVfxLife = 0.05f;

// Ignores depth and stays squared, so callers compare it with squared ranges and need no square
// root.
float DistanceSqr(Vec3 a, Vec3 b) {
  Vec2 d{a.x - b.x, a.y - b.y};
  return glm::dot(d, d);
}

// How much an ally needs healing: lower is needier.
float Need(const Unit& ally, bool byRatio) {
  // By points, 200 of 400 is needier than 300 of 1000; by ratio the second is, with 0.3 against
  // 0.5.
  if (!byRatio) return static_cast<float>(ally.hp());
  return static_cast<float>(ally.hp()) / static_cast<float>(std::max(1, ally.MaxHP()));
}

}  // namespace

bool UnitAttack::IsValidHealTarget(const Unit* ally) const {
  // Healers never heal healers.
  return ally && ally->object().activeInHierarchy() && ally->hp() > 0 && !ally->IsHealerMode();
}

// CombatTick_Healer uses this stricter test to decide whether to search early; following and
// healing an ally need only IsValidHealTarget.
bool UnitAttack::IsStrictlyValidHealTarget(const Unit* ally) const {
  if (!IsValidHealTarget(ally)) return false;
  const HealerSettings& healer = owner->cfg().healer;
  if (healer.healerExcludeSelf && ally == owner.get()) return false;
  return !healer.ignoreFullHp || ally->hp() < ally->MaxHP();
}

// Walks the live list twice: first for the neediest hurt ally, then, if there is none, for the
// nearest one. The result is nullptr when no ally qualifies at all.
Unit* UnitAttack::FindHealTarget() const {
  const Unit* self = owner.get();
  const HealerSettings& healer = self->cfg().healer;
  auto candidate = [&](const Unit* ally) {
    return IsValidHealTarget(ally) && !(healer.healerExcludeSelf && ally == self);
  };
  Unit* neediest = nullptr;
  float best = healer.healerUseHpRatio ? 1.0f : static_cast<float>(INT_MAX);
  for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
    Unit* ally = ref.get();
    if (!candidate(ally) || ally->MaxHP() <= 0 || ally->hp() >= ally->MaxHP()) continue;
    float need = Need(*ally, healer.healerUseHpRatio);
    // The strict comparison gives ties to the ally that was enabled first.
    if (need < best) {
      best = need;
      neediest = ally;
    }
  }
  if (neediest) return neediest;

  // Nobody is hurt: stay by the nearest ally, so the first hurt one is close.
  Unit* nearest = nullptr;
  float nearestSqr = 0;
  for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
    Unit* ally = ref.get();
    if (!candidate(ally)) continue;
    float d = DistanceSqr(ally->object().position(), self->object().position());
    if (!nearest || d < nearestSqr) {
      nearest = ally;
      nearestSqr = d;
    }
  }
  return nearest;
}

// With a unit present, a tick ends in one of four ways: no ally, so it stands or goes home; ally
// in range, so it stands and tries to heal; held by its last cast, so it stands; otherwise it
// walks to the ally.
void UnitAttack::CombatTick_Healer() {
  Unit* unit = owner.get();
  if (!unit) return;
  const HealerSettings& healer = unit->cfg().healer;
  double now = Time().time;
  // With ignoreFullHp set, an unhurt ally fails the strict test, so a healer waiting beside one
  // searches every tick and turns to a hurt ally at once. A hurt target is kept until the interval
  // ends, even if another becomes needier.
  if (now >= nextReacquireAt || !IsStrictlyValidHealTarget(currentHealTarget.get())) {
    currentHealTarget = FindHealTarget();
    nextReacquireAt = now + std::max(kMinReacquire, healer.healerReacquireInterval);
  }

  Unit* ally = currentHealTarget.get();
  // The looser test lets the healer follow an unhurt ally that the second pass of FindHealTarget
  // returned.
  if (!IsValidHealTarget(ally)) {
    unit->SetMoving(false);
    if (healer.healerReturnHomeWhenNoTarget) unit->ReturnHomeTick();
    return;
  }
  Vec3 allyPos = ally->object().position();
  unit->FaceToTarget(allyPos);
  // Range is tested before the stop time, so a healer still held by its last cast can begin the
  // next one.
  if (DistanceSqr(allyPos, unit->object().position()) <= unit->GetRangeSqr()) {
    unit->SetMoving(false);
    TryStartHeal(*ally);
    return;
  }
  if (now < unit->StopMoveUntil()) {
    unit->SetMoving(false);
    return;
  }
  unit->SetMoving(true);
  unit->MoveTowards(allyPos);
}

// The target is not stored: HandleHealHit reads currentHealTarget, so a search between cast and
// hit can send the heal to another ally.
void UnitAttack::TryStartHeal(Unit& /*target*/) {
  Unit* unit = owner.get();
  double now = Time().time;
  if (now < nextAttackTime) return;
  const UnitSkillTrigger* trigger = unit->SkillTrigger();
  AttackTiming timing =
      AttackTimingFor(unit->GetInterval(), trigger ? trigger->GetAttackSpeedMultiplier() : 1, attackHitDelay);
  // The cooldown is charged at the start, so a cast whose target dies before the hit still costs
  // it.
  nextAttackTime = now + timing.cooldown;
  unit->SetStopMoveUntil(now + std::max(0.0f, unit->GetStopDuration()));
  unit->SetMoving(false);

  // What the previous attack left is cleared before the clip is triggered. ArmFallback has to come
  // after this, or clearing fallbackArmed would undo it.
  ClearPendingTargets();
  hitsThisAttack = 0;
  lastHitTime = -999;
  attackHitScheduled = false;
  attackHitTime = 0;
  fallbackArmed = false;
  attackHitReceivedThisAttack = false;

  // Heals land on the clip's hit event (or its fallback), never on the code-driven timer.
  if (unit->animator() && unit->HasAttackTriggerParam_Public()) {
    unit->TriggerAttackAnim_Public();
    ArmFallback(1);
    return;
  }
  // With no clip to wait for, the heal lands in this same tick.
  OnAttackHit();
}

int UnitAttack::HealAmountFor(const Unit* ally) const {
  if (!ally) return 0;
  const Unit* unit = owner.get();
  const HealerSettings& healer = unit->cfg().healer;
  const UnitSkillTrigger* trigger = unit->SkillTrigger();
  int level = unit->stats ? unit->level() : 1;
  // The keg:: is needed: inside the class the plain name finds this member and hides the free
  // function.
  return keg::HealAmountFor(ally->MaxHP(), level, healer.baseHealPercentOfTargetMaxHp,
                            healer.healPercentAddPerFusionLevel,
                            trigger ? trigger->GetHealAmountMultiplier() : 1, trigger != nullptr);
}

void UnitAttack::HandleHealHit() {
  Unit* unit = owner.get();
  const HealerSettings& healer = unit->cfg().healer;
  // Cancelled before anything else, so the fallback does not deliver the same hit again.
  if (unit->settings.useAttackHitFallback) CancelFallback();
  Unit* target = currentHealTarget.get();
  // The ally may have died since the cast. Then the whole cast is lost, even in the styles that
  // heal several allies.
  if (!IsValidHealTarget(target)) return;

  auto candidate = [&](const Unit* ally) {
    return IsValidHealTarget(ally) && !(healer.healerExcludeSelf && ally == unit);
  };
  switch (healer.healCastStyle) {
    case HealCastStyle::Projectile:
      FireHealShot(*target, HealAmountFor(target));
      return;
    // Shots go to the k neediest allies, which need not include the current target. With ratios
    // 0.9, 0.2 and 0.5 and k = 2, they go to 0.2 and then 0.5.
    case HealCastStyle::MarkMulti: {
      int k = std::max(1, healer.healTargetsPerCast);
      std::vector<Unit*> ranked;
      for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
        Unit* ally = ref.get();
        if (!candidate(ally) || ally->MaxHP() <= 0) continue;
        if (!healer.includeFullHpAsFallbackTargets && ally->hp() >= ally->MaxHP()) continue;
        ranked.push_back(ally);
      }
      // Allies of equal need keep their order in the list.
      std::stable_sort(ranked.begin(), ranked.end(), [&](const Unit* a, const Unit* b) {
        return Need(*a, healer.healerUseHpRatio) < Need(*b, healer.healerUseHpRatio);
      });
      if (static_cast<int>(ranked.size()) > k) ranked.resize(k);
      // Held as Refs, so an ally destroyed by an earlier shot's effects reads as null and is
      // skipped.
      std::vector<Ref<Unit>> marked(ranked.begin(), ranked.end());
      for (const Ref<Unit>& ally : marked)
        if (Unit* a = ally.get()) FireHealShot(*a, HealAmountFor(a));
      return;
    }
    case HealCastStyle::AoeRadius: {
      Vec3 center = healer.healAoeCenterOnHealer ? unit->object().position() : target->object().position();
      float r = std::max(0.0f, healer.healAoeRadius);
      if (r <= kPointAoe) {
        InstantHeal(*target, HealAmountFor(target));
        return;
      }
      // Unhurt allies are passed over only when ignoreFullHp is on and the full-health fallback is
      // off.
      bool skipFull = healer.ignoreFullHp && !healer.includeFullHpAsFallbackTargets;
      // Collected before anyone is healed, because the snapshot is the live list and may change
      // while heals run.
      std::vector<Ref<Unit>> inReach;
      for (const Ref<Unit>& ref : UnitRegistry::GetAliveSnapshot()) {
        Unit* ally = ref.get();
        if (!candidate(ally) || DistanceSqr(ally->object().position(), center) > r * r) continue;
        if (skipFull && ally->hp() >= ally->MaxHP()) continue;
        inReach.push_back(ref);
      }
      for (const Ref<Unit>& ally : inReach)
        if (Unit* a = ally.get()) InstantHeal(*a, HealAmountFor(a));
      return;
    }
  }
}

void SpawnHealVfx(const HealerSettings& healer, Unit& ally) {
  // The heal has already been applied, so a template that is not found costs only the picture.
  const Template* prefab = TemplateLibrary::Find(healer.healVfxPrefab);
  if (!prefab) return;
  SceneObject* effect = prefab->Instantiate(nullptr, ally.object().position() + healer.healVfxOffset);
  if (healer.healVfxFollowTarget) effect->SetParent(&ally.object(), true);
  World::Current().Destroy(*effect, std::max(kMinHealVfxLife, healer.healVfxLifeTime));
}

void UnitAttack::InstantHeal(Unit& ally, int amount) {
  UnitStats* stats = ally.EnsureStats();
  // An amount of zero or less neither heals nor shows an effect.
  if (amount <= 0 || !stats) return;
  stats->Heal(amount);
  SpawnHealVfx(owner->cfg().healer, ally);
}

}  // namespace keg
