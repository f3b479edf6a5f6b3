// The acting half of UnitSkillTrigger: what each unlocked skill does on a hit, on a kill, when the
// unit is hurt or healed, and what the attack and the stats ask of it.
#include <algorithm>
#include <cmath>

#include "account/save_manager.h"
#include "battle/enemies/enemy.h"
#include "battle/run_controllers.h"
#include "battle/skills/chain_lightning.h"
#include "battle/skills/skill_fx.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rounding.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Handed to OverlapCircle by AreaSearch, so splash and explosion share the one value.
constexpr size_t kAreaSearchBufferSize = 32;
// An effect scale within this distance of 1 is taken as exactly 1 when an explosion is drawn.
constexpr float kEffectScaleEpsilon = 0.0001f;
constexpr float kCloneVerticalJitter = 0.05f;
// Each further pair of clones stands this share of the drawn distance further out than the pair
// before it.
constexpr float kClonePairSpread = 0.35f;
constexpr const char* kCloneSuffix = "_SkillClone";

// What the hits look like: the reach of area skills, and the heal on the unit.
constexpr Color kSplashRingTint{1, 0.85f, 0.45f, 0.9f};
constexpr Color kBlastRingTint{1, 0.5f, 0.25f, 0.95f};
constexpr const char* kHealGlowFx = "fx/heal_plus";
constexpr const char* kStunFx = "fx/star";
constexpr const char* kExecuteFx = "fx/slash";
constexpr float kHitFxLife = 0.45f;
constexpr float kStunFxHeight = 0.55f;

// Turns a negative value from skill data into 0, so a multiplier or radius cannot flip a hit into
// a heal. NaN also gives 0, because its comparison with 0 is false.
float NonNegative(float value) {
  return value > 0 ? value : 0;
}

// Ties go to the even number: 12.5 gives 12 and 13.5 gives 14. A share of 0.5 or less therefore
// becomes 0, which is why damage amounts are lifted to at least 1 after rounding.
int Round(float value) {
  return RoundHalfEven(value);
}

// The comparison is inclusive, and each call uses up one roll of the shared generator. Callers
// test the duration or damage first, so an effect that could do nothing takes no roll.
bool Draw(float chance) {
  return GameRandom().Float01() <= chance;
}

bool Active(const Enemy* enemy) {
  return enemy && enemy->object().activeInHierarchy();
}

// Goes by the numeric values 1 to 9 of the enum, so renumbering SkillEffectType changes which
// skills OnHitEnemy fires. CloneSelfOnAttack is named apart from the range.
bool IsOnHitType(SkillEffectType type) {
  int value = static_cast<int>(type);
  return (value >= 1 && value <= 9) || type == SkillEffectType::CloneSelfOnAttack;
}

// The same numeric test for kills, over 10 to 14, with TeamHealOnKill named apart. A type that
// matches neither test is not run by the two event methods and has to be read by one of the
// getters or the emergency heal.
bool IsOnKillType(SkillEffectType type) {
  int value = static_cast<int>(type);
  return (value >= 10 && value <= 14) || type == SkillEffectType::TeamHealOnKill;
}

// The skills to run, taken before any of them runs: an effect may add or remove units, and with
// them states elsewhere.
struct Firing {
  // The definition and level are copied out, so the firing loop never reads runtimeSkills again,
  // even if an effect makes that list grow or shrink.
  const UnitSkillDef* def;
  int level;
};

}  // namespace

// HP is held between 0 and the maximum, and the maximum to at least 1, so the result stays within
// 0 to 1 with no division by zero: 30 of 120 gives 0.25. Without an owner it is 1, full health,
// which keeps skills with a lower HP threshold off.
float UnitSkillTrigger::GetOwnerHpRatio() const {
  const Unit* unit = owner.get();
  if (!unit) return 1;
  int maxHp = std::max(1, unit->MaxHP());
  return static_cast<float>(std::clamp(unit->hp(), 0, maxHp)) / static_cast<float>(maxHp);
}

// Checks the unit's level or HP, not the level of the skill. A unit without stats counts as level
// 1, and a required level below 1 is read as 1. The HP condition includes the threshold itself, so
// 0.3 passes at exactly 30 percent.
bool UnitSkillTrigger::CanActivateEffect(const UnitSkillDef& def) const {
  const Unit* unit = owner.get();
  if (!unit) return false;
  const int level = unit->stats ? unit->stats->level : 1;
  const int required = std::max(1, def.requiredLevel);
  switch (def.conditionType) {
    case SkillConditionType::ExactLevel:
      return level == required;
    case SkillConditionType::MinLevel:
      return level >= required;
    case SkillConditionType::HpBelowPercent:
      return GetOwnerHpRatio() <= Clamp01(def.hpThreshold);
    case SkillConditionType::None:
      return true;
  }
  // Reached only by a condition value that none of the cases names; such a skill is let through.
  return true;
}

// Works in two passes: collect the unlocked on-hit skills, then run them in list order. Skill
// clones stop at the first test, so a clone's hits cannot spawn further clones. OnKillEnemy has no
// such test, so a clone's kills do run its kill skills.
void UnitSkillTrigger::OnHitEnemy(Enemy& target, int damage) {
  Unit* unit = owner.get();
  if (!unit || runtimeSkills.empty() || unit->isSkillClone()) return;
  std::vector<Firing> firing;
  for (const RuntimeSkillState& state : runtimeSkills)
    if (state.IsUnlocked() && IsOnHitType(state.def->effectType))
      firing.push_back({state.def, state.CurrentSkillLevel()});
  // Held as a Ref and tested before each skill, because an earlier effect in the same pass may
  // have destroyed the enemy.
  Ref<Enemy> hit = &target;
  // Each condition is read as its turn comes: a heal before it may have lifted the unit past it.
  for (const Firing& f : firing) {
    if (!hit || !owner) return;
    if (CanActivateEffect(*f.def)) ExecuteEffect(*f.def, *hit, damage, f.level);
  }
}

// Runs in the same two passes as OnHitEnemy. It passes 0 as the damage, which none of the kill
// effects in ExecuteEffect reads, so a new kill effect must take its amount from the skill data or
// from the unit.
void UnitSkillTrigger::OnKillEnemy(Enemy& target) {
  if (!owner || runtimeSkills.empty()) return;
  std::vector<Firing> firing;
  for (const RuntimeSkillState& state : runtimeSkills)
    if (state.IsUnlocked() && IsOnKillType(state.def->effectType))
      firing.push_back({state.def, state.CurrentSkillLevel()});
  Ref<Enemy> killed = &target;
  for (const Firing& f : firing) {
    if (!killed || !owner) return;
    if (CanActivateEffect(*f.def)) ExecuteEffect(*f.def, *killed, 0, f.level);
  }
}

// One switch serves both hits and kills. Each case reads only the data block that belongs to its
// effect type, and values depend on the skill level that was captured when the event began.
void UnitSkillTrigger::ExecuteEffect(const UnitSkillDef& def, Enemy& target, int damage, int level) {
  Unit* unit = owner.get();
  if (!unit) return;
  // Read before any damage is dealt, so that rings, effects and the area search stay centred on
  // where the enemy stood.
  const Vec3 at = target.object().position();
  using T = SkillEffectType;
  switch (def.effectType) {
    case T::BonusDamageOnHit: {
      const BonusDamageOnHitData& d = def.bonusDamageOnHit;
      // A flat amount above 0 wins outright and the multiplier is then ignored. Otherwise the hit
      // is a share of the unit's Damage(), not of the hit that set it off: 0.5 of 25 is 12.5,
      // rounded to 12, and never less than 1.
      int flat = d.GetFlatDamage(level);
      int amount =
          flat > 0
              ? flat
              : std::max(1, Round(NonNegative(d.GetMultiplier(level)) * static_cast<float>(unit->Damage())));
      DealSkillDamageWithPopup(target, amount, d.popupDelay, false);
      break;
    }
    // The amount is a share of the hit that landed, so 0.3 of 40 deals 12 to each neighbour. The
    // struck enemy is skipped, since it has already taken the full hit.
    case T::SplashDamageOnHit: {
      const SplashDamageOnHitData& d = def.splashDamageOnHit;
      int amount = std::max(1, Round(NonNegative(d.GetMultiplier(level)) * static_cast<float>(damage)));
      float radius = NonNegative(d.GetRadius(level));
      SpawnSkillRing(at, radius, kSplashRingTint);
      for (const Ref<Enemy>& other : AreaSearch(at, radius))
        if (other && other.get() != &target) DealSkillDamageWithPopup(*other, amount, d.popupDelay, false);
      break;
    }
    case T::HealSelfOnHit: {
      const HealSelfOnHitData& d = def.healSelfOnHit;
      // Unlike the damage cases there is no floor of 1 here: a share that rounds to 0 reaches
      // ApplySelfHeal as 0 and heals nothing.
      int flat = d.GetFlatHeal(level);
      ApplySelfHeal(flat > 0 ? flat
                             : Round(NonNegative(d.GetMultiplier(level)) * static_cast<float>(damage)));
      break;
    }
    case T::StunOnHit: {
      const StunOnHitData& d = def.stunOnHit;
      float duration = d.GetDuration(level);
      if (duration <= 0 || !Draw(d.GetChance(level))) break;
      target.ApplyStun(duration);
      // The star follows the enemy and its life is capped at 1, so on a longer stun it ends before
      // the stun does.
      SpawnSkillFx(kStunFx, at + Vec3(0, kStunFxHeight, 0), &target.object(), 0.7f, std::min(duration, 1.0f));
      break;
    }
    case T::SlowOnHit: {
      const SlowOnHitData& d = def.slowOnHit;
      float duration = d.GetDuration(level);
      if (duration <= 0 || !Draw(d.GetChance(level))) break;
      target.ApplySlow(d.GetSlowPercent(level), duration);
      // The effect is tied to the enemy only when the data asks for it; otherwise it stays at the
      // place of the hit.
      SpawnSkillFx(d.applyEffectPrefab, at + d.effectOffset,
                   d.attachEffectToEnemy ? &target.object() : nullptr, 1, d.effectAutoDestroy);
      break;
    }
    case T::ExecuteOnHit: {
      const ExecuteOnHitData& d = def.executeOnHit;
      // Three outcomes. With the threshold rule on and the enemy above it, only the fallback
      // damage is dealt, or nothing if that is 0. At or below the threshold, or with the rule off,
      // the hit equals all HP the enemy has left: 37 HP takes 37.
      if (d.executeOnlyBelowThreshold && target.GetCurrentHpRatio() > d.GetThreshold(level)) {
        int fallback = d.GetFallbackDamage(level);
        if (fallback > 0) DealSkillDamageWithPopup(target, fallback, d.popupDelay, false);
        break;
      }
      SpawnSkillFx(kExecuteFx, at, nullptr, 1.2f, kHitFxLife);
      DealSkillDamageWithPopup(target, std::max(1, target.hp), d.popupDelay, false);
      break;
    }
    case T::LifeStealOnHit: {
      if (damage <= 0) break;
      // Rounds down where HealSelfOnHit rounds to nearest: 0.25 of 11 is 2.75 and heals 2.
      // Anything under 1 becomes 0 and is dropped by ApplySelfHeal.
      float steal = NonNegative(def.lifeStealOnHit.GetStealPercent(level)) * static_cast<float>(damage);
      ApplySelfHeal(FloorToInt(steal));
      break;
    }
    case T::CriticalDoubleDamageOnHit: {
      const CriticalDoubleDamageOnHitData& d = def.criticalDoubleDamageOnHit;
      if (damage <= 0 || !Draw(d.GetChance(level))) break;
      // The doubling is done as a second hit of the same size: a hit of 40 is followed by another
      // 40, shown as a critical.
      DealSkillDamageWithPopup(target, damage, d.popupDelay, true);
      break;
    }
    case T::ChainLightningOnHit: {
      // The handler is looked up in Bind. Without one the skill does nothing and takes no roll.
      ChainLightningSkillHandler* handler = chainLightningHandler.get();
      if (!handler || !Draw(def.chainLightningOnHit.GetChance(level))) break;
      handler->TryExecute(&def, &target, damage, unit->cfg().card.grade, level);
      break;
    }
    case T::CloneSelfOnAttack:
      TrySpawnSkillClones(def, level);
      break;
    case T::HealSelfOnKill:
      ApplySelfHeal(def.healSelfOnKill.GetFlatHeal(level));
      break;
    case T::GainGoldOnKill:
      if (SaveManager* save = SaveManager::I.get())
        save->AddGoldInstant(std::max(0, def.gainGoldOnKill.GetGoldAmount(level)));
      break;
    case T::GainPointOnKill: {
      const GainPointOnKillData& d = def.gainPointOnKill;
      if (Draw(Clamp01(d.GetChance(level)))) AddPoint(d.GetPointAmount(level));
      break;
    }
    case T::ExplodeOnKill: {
      const ExplodeOnKillData& d = def.explodeOnKill;
      // The kill stacks are folded in first, then the explosion's own multiplier, with a rounding
      // after each: Damage() 20 at 1.25 gives 25, and 0.5 of that is 12.5, so 12. An
      // AttackPowerBuffOnKill skill earlier in the list has already added this kill's stack.
      int base = std::max(1, Round(GetAttackDamageMultiplier() * static_cast<float>(unit->Damage())));
      int amount = std::max(1, Round(NonNegative(d.GetMultiplier(level)) * static_cast<float>(base)));
      float radius = NonNegative(d.GetRadius(level));
      float scale = std::abs(d.effectScale - 1) > kEffectScaleEpsilon ? d.effectScale : 1;
      SpawnSkillFx(d.explodeEffectPrefab, at + d.effectOffset,
                   d.attachEffectToKilledEnemy ? &target.object() : nullptr, scale, d.effectAutoDestroy);
      SpawnSkillRing(at, radius, kBlastRingTint);
      // Unlike splash, the killed enemy is not left out by name; AreaSearch leaves it out once its
      // object is inactive.
      for (const Ref<Enemy>& other : AreaSearch(at, radius))
        if (other) DealSkillDamageWithPopup(*other, amount, d.popupDelay, false);
      break;
    }
    case T::AttackPowerBuffOnKill:
      // One counter is shared by all skills of this type on the unit. The cap of each skill is
      // applied when GetAttackDamageMultiplier reads the counter, not here.
      ++attackBuffKillStacks;
      break;
    case T::TeamHealOnKill: {
      SceneObject* container = UnitContainer();
      if (!container) break;
      const TeamHealOnKillData& d = def.teamHealOnKill;
      // The allies are gathered first and healed afterwards, so the walk over the container's
      // children is finished before a heal can change anything in it.
      std::vector<Ref<Unit>> allies;
      for (SceneObject* child : container->children()) {
        if (!child->activeInHierarchy()) continue;
        // The Unit may sit on the container's direct child or somewhere below it, so both places
        // are searched.
        Unit* ally = child->GetComponent<Unit>();
        if (!ally) ally = child->GetComponentInChildren<Unit>(false);
        if (ally) allies.emplace_back(ally);
      }
      for (const Ref<Unit>& ref : allies) {
        Unit* ally = ref.get();
        UnitStats* stats = ally ? ally->EnsureStats() : nullptr;
        if (!stats) continue;
        // The percentage is taken from the ally's own maximum: flat 10 plus 0.05 of 200 heals 20.
        // It is rounded here, before the ally's multiplier, and rounded again after it.
        int heal = d.GetFlatHeal(level) +
                   Round(d.GetMaxHpHealPercent(level) * static_cast<float>(std::max(1, ally->MaxHP())));
        if (heal <= 0) continue;
        // The receiver's heal boost applies, not that of the unit that made the kill. An ally
        // without a trigger heals at factor 1.
        const UnitSkillTrigger* trigger = ally->SkillTrigger();
        float mult = trigger ? trigger->GetHealAmountMultiplier() : 1;
        if (stats->hp > 0)
          SpawnSkillFx(kHealGlowFx, ally->object().position(), &ally->object(), 0.8f, kHitFxLife);
        stats->Heal(std::max(1, Round(mult * static_cast<float>(heal))));
      }
      break;
    }
    default:
      break;
  }
}

// The single way skill damage is dealt in ExecuteEffect. The popup that TakeDamage would show must
// be suppressed before the call, so that the delayed one, coloured by card grade and critical
// flag, takes its place. Amounts of 0 or less stop before that, so no suppression is left waiting
// for a later hit.
void UnitSkillTrigger::DealSkillDamageWithPopup(Enemy& target, int amount, float popupDelay, bool isCrit) {
  Unit* unit = owner.get();
  if (!unit || amount <= 0) return;
  // TakeDamage may destroy the enemy, so the popup goes through the Ref and is skipped if the
  // enemy is gone.
  Ref<Enemy> hit = &target;
  target.SuppressImmediatePopupOnce();
  target.TakeDamage(amount);
  if (hit) hit->ShowDamagePopupDelayed(amount, isCrit, unit->cfg().card.grade, popupDelay);
}

// Callers pass the amount before any heal boost; the boost is applied here once, so a caller that
// also applied it would count it twice. With a boost of 0.25, 10 becomes 12.5 and heals 12. The
// glow is shown only to a living unit that has HP missing.
void UnitSkillTrigger::ApplySelfHeal(int amount) {
  Unit* unit = owner.get();
  UnitStats* stats = unit ? unit->stats.get() : nullptr;
  if (!stats || amount <= 0) return;
  // Straight on the stats: a skill's own heal does not re-arm the emergency heal.
  if (stats->hp > 0 && stats->hp < stats->MaxHP())
    SpawnSkillFx(kHealGlowFx, unit->object().position(), &unit->object(), 0.8f, kHitFxLife);
  stats->Heal(std::max(1, Round(GetHealAmountMultiplier() * static_cast<float>(amount))));
}

// Outside a slot machine run there is no controller and the points are dropped. The gain
// multiplier is applied here, so callers pass the plain amount.
void UnitSkillTrigger::AddPoint(int amount) {
  RunController* live = RunControllers::SlotMachine();
  if (amount < 1 || !live) return;
  live->AddPoints(std::max(1, Round(GetPointGainMultiplier() * static_cast<float>(amount))));
}

// Finds colliders on the layer taken from the unit's configuration and climbs from each to its
// Enemy, since the collider may sit on a child object. The result holds Refs because damaging one
// enemy may destroy another further on; callers test each before use.
std::vector<Ref<Enemy>> UnitSkillTrigger::AreaSearch(Vec3 at, float radius) const {
  // No de-duplication: an enemy with two colliders in the circle is found twice.
  std::vector<Ref<Enemy>> found;
  for (Collider* collider :
       PhysicsWorld::OverlapCircle({at.x, at.y}, radius, aoeEnemyLayer, true, kAreaSearchBufferSize)) {
    Enemy* enemy = collider->object().GetComponentInParent<Enemy>();
    if (Active(enemy)) found.emplace_back(enemy);
  }
  return found;
}

void UnitSkillTrigger::ApplyEmergencyHealBelowHp(const UnitSkillDef& def, int level, int maxHp) {
  const EmergencyHealBelowHpData& d = def.emergencyHealBelowHp;
  ApplySelfHeal(d.GetFlatHeal(level) +
                Round(d.GetMaxHpHealPercent(level) * static_cast<float>(std::max(1, maxHp))));
}

// Expects a living owner reference and a state with a definition; both callers check this first.
// The order matters: heal, mark as used, then see whether the heal alone reached the rearm level.
// From 10 of 100, a heal of 60 gives 0.7, so with a rearm level of 0.5 the skill is ready again.
// The check is needed here because the heal bypasses OnOwnerHealed.
void UnitSkillTrigger::FireEmergencyHeal(RuntimeSkillState& state, float rearmLevel) {
  Unit* unit = owner.get();
  const int maxHp = std::max(1, unit->MaxHP());
  const UnitSkillDef& def = *state.def;
  ApplyEmergencyHealBelowHp(def, state.CurrentSkillLevel(), maxHp);
  state.emergencyHealConsumed = true;
  if (def.emergencyHealBelowHp.canRearmAfterRecovery && GetOwnerHpRatio() >= rearmLevel)
    state.emergencyHealConsumed = false;
}

// Acts only when the coming damage would take HP to 0 or below: 50 HP against 50 fires, against 49
// does not. The skill's HP threshold is not consulted, since a deadly hit is reason enough. The
// test is made once, so several ready skills all fire. True means that a heal happened, not that
// the unit will survive.
bool UnitSkillTrigger::TryEmergencyHealBeforeIncomingDamage(int incomingDamage) {
  Unit* unit = owner.get();
  if (!unit || !unit->stats || incomingDamage <= 0 || runtimeSkills.empty()) return false;
  // Widened to 64 bits so that the subtraction cannot overflow.
  if (static_cast<int64_t>(unit->hp()) - incomingDamage > 0) return false;
  bool fired = false;
  for (RuntimeSkillState& state : runtimeSkills) {
    if (!state.IsUnlocked() || state.def->effectType != SkillEffectType::EmergencyHealBelowHp) continue;
    if (!CanActivateEffect(*state.def)) continue;
    const EmergencyHealBelowHpData& d = state.def->emergencyHealBelowHp;
    const float rearm = d.GetRearmHpThreshold();
    // Rearming comes before the used check, so a skill spent earlier can answer this hit if the
    // unit has recovered since.
    if (d.canRearmAfterRecovery && GetOwnerHpRatio() >= rearm) state.emergencyHealConsumed = false;
    if (state.emergencyHealConsumed) continue;
    FireEmergencyHeal(state, rearm);
    fired = true;
  }
  return fired;
}

// Handles hits the unit survived; a drop to 0 is left to TryEmergencyHealBeforeIncomingDamage.
// From 120 to 50 of 200 the ratio is 0.25, which fires a skill with a threshold of 0.3.
void UnitSkillTrigger::OnOwnerDamaged(int hpBefore, int hpAfter) {
  Unit* unit = owner.get();
  if (!unit || !unit->stats || hpAfter <= 0 || hpAfter >= hpBefore || runtimeSkills.empty()) return;
  // Taken once from the HP after the hit, so a second emergency skill is measured against the same
  // ratio even if the first has just healed.
  const float ratio = Clamp01(static_cast<float>(hpAfter) / static_cast<float>(std::max(1, unit->MaxHP())));
  for (RuntimeSkillState& state : runtimeSkills) {
    if (!state.IsUnlocked() || state.def->effectType != SkillEffectType::EmergencyHealBelowHp) continue;
    if (!CanActivateEffect(*state.def)) continue;
    const EmergencyHealBelowHpData& d = state.def->emergencyHealBelowHp;
    const float rearm = d.GetRearmHpThreshold();
    if (d.canRearmAfterRecovery && ratio >= rearm) state.emergencyHealConsumed = false;
    if (!state.emergencyHealConsumed && ratio <= d.GetHpThreshold()) FireEmergencyHeal(state, rearm);
  }
}

// Only rearms and never heals, so it cannot set off a chain of heals. The activation condition is
// not asked, so a used skill recovers even while its condition does not hold.
void UnitSkillTrigger::OnOwnerHealed(int hpBefore, int hpAfter) {
  Unit* unit = owner.get();
  if (!unit || !unit->stats || hpAfter <= hpBefore || runtimeSkills.empty()) return;
  const float ratio = Clamp01(static_cast<float>(hpAfter) / static_cast<float>(std::max(1, unit->MaxHP())));
  for (RuntimeSkillState& state : runtimeSkills) {
    if (!state.IsUnlocked() || state.def->effectType != SkillEffectType::EmergencyHealBelowHp) continue;
    const EmergencyHealBelowHpData& d = state.def->emergencyHealBelowHp;
    if (d.canRearmAfterRecovery && ratio >= d.GetRearmHpThreshold()) state.emergencyHealConsumed = false;
  }
}

// Shares of all such skills add up before the 1 is added: three stacks at 0.05 give 1.15. A
// maxStacks of 0 or less means no cap.
float UnitSkillTrigger::GetAttackDamageMultiplier() const {
  // The placed-unit bonus is already a percentage of Unit.Damage(); it is not counted again here.
  float sum = 0;
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::AttackPowerBuffOnKill) continue;
    const AttackPowerBuffOnKillData& d = s.def->attackPowerBuffOnKill;
    int stacks = d.maxStacks > 0 ? std::min(attackBuffKillStacks, d.maxStacks) : attackBuffKillStacks;
    sum += NonNegative(d.GetEffectPercent(s.CurrentSkillLevel())) * static_cast<float>(stacks);
  }
  return std::max(0.01f, 1 + sum);
}

// Every call rolls afresh, so take the value once for each attack and keep it. Several skills
// multiply with each other: 1.5 and 0.5 give 0.75.
float UnitSkillTrigger::GetRandomAttackDamageMultiplier() {
  float product = 1;
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::RandomAttackPowerOnAttack)
      product *= s.def->randomAttackPowerOnAttack.RollMultiplier(s.CurrentSkillLevel(), GameRandom());
  return std::max(0.01f, product);
}

// Each skill rolls on its own. Projectile counts add up, but the widest spread wins: 2 at 15
// degrees and 1 at 30 give 3 at 30. Both outputs are cleared first, so nothing of the caller's old
// values remains.
bool UnitSkillTrigger::TryGetExtraProjectileAttack(int& extraProjectileCount, float& spreadAngleDeg) {
  extraProjectileCount = 0;
  spreadAngleDeg = 0;
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::ExtraProjectileOnAttack) continue;
    const ExtraProjectileOnAttackData& d = s.def->extraProjectileOnAttack;
    const int level = s.CurrentSkillLevel();
    if (!Draw(d.GetChance(level))) continue;
    extraProjectileCount += d.GetExtraProjectileCount(level);
    spreadAngleDeg = std::max(spreadAngleDeg, d.GetSpreadAngle(level));
  }
  return extraProjectileCount > 0;
}

float UnitSkillTrigger::GetAttackSpeedMultiplier() const {
  float sum = 0;
  const float ratio = GetOwnerHpRatio();
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::AttackSpeedBoostBelowHp) continue;
    const AttackSpeedBoostBelowHpData& d = s.def->attackSpeedBoostBelowHp;
    if (Clamp01(d.hpThreshold) >= ratio) sum += NonNegative(d.GetEffectPercent(s.CurrentSkillLevel()));
  }
  return std::max(0.01f, 1 + sum);
}

float UnitSkillTrigger::GetHealAmountMultiplier() const {
  float sum = 0;
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::HealAmountBoost)
      sum += NonNegative(s.def->healAmountBoost.GetEffectPercent(s.CurrentSkillLevel()));
  return std::max(0.01f, 1 + sum);
}

float UnitSkillTrigger::GetDamageReductionMultiplier() const {
  float sum = 0;
  const float ratio = GetOwnerHpRatio();
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::DamageReductionBelowHp) continue;
    const DamageReductionBelowHpData& d = s.def->damageReductionBelowHp;
    if (Clamp01(d.hpThreshold) >= ratio) sum += NonNegative(d.GetEffectPercent(s.CurrentSkillLevel()));
  }
  return Clamp01(sum);
}

// Multiplies where the other boosts add: 2 and 1.5 give 3. Factors under 1 are raised to 1, so a
// skill can never reduce the points gained.
float UnitSkillTrigger::GetPointGainMultiplier() const {
  float product = 1;
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::PointGainMultiplier)
      product *= std::max(1.0f, s.def->pointGainMultiplier.GetMultiplier(s.CurrentSkillLevel()));
  return std::max(1.0f, product);
}

// The caller supplies the HP ratio, and the result is a bare sum with 0 as neutral, without the
// added 1 of the multiplier getters.
float UnitSkillTrigger::GetAttackPowerBoostBelowHpPct(float hpRatio) const {
  float sum = 0;
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::AttackPowerBoostBelowHp) continue;
    const AttackPowerBoostBelowHpData& d = s.def->attackPowerBoostBelowHp;
    if (Clamp01(d.hpThreshold) >= hpRatio) sum += NonNegative(d.GetEffectPercent(s.CurrentSkillLevel()));
  }
  return sum;
}

// Each skill's share is added as it comes, without the clamp to 0 used by its neighbours. The wave
// count starts at Bind.
float UnitSkillTrigger::GetWaveScalingPowerPct() const {
  float sum = 0;
  const int waves = GetElapsedWaveCountSinceSummon();
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::WaveScalingPower)
      sum += s.def->waveScalingPower.GetEffectPercent(s.CurrentSkillLevel(), waves);
  return sum;
}

float UnitSkillTrigger::GetPlacedUnitCountAttackPowerBuffPct() const {
  float sum = 0;
  int counted = -1;  // the placed units are counted once per call
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.IsUnlocked() || s.def->effectType != SkillEffectType::PlacedUnitCountAttackPower) continue;
    const PlacedUnitCountAttackPowerData& d = s.def->placedUnitCountAttackPower;
    // The const_cast is there because GetPlacedUnitCount stores the container it finds. With 5
    // units placed, the owner left out and a cap of 3, n goes from 5 to 4 to 3.
    if (counted < 0) counted = const_cast<UnitSkillTrigger*>(this)->GetPlacedUnitCount();
    int n = d.includeSelf ? counted : std::max(0, counted - 1);
    if (d.maxCount > 0) n = std::min(n, d.maxCount);
    sum += d.GetEffectPercentPerUnit(s.CurrentSkillLevel()) * static_cast<float>(n);
  }
  return NonNegative(sum);
}

float UnitSkillTrigger::GetPointBasedAttackPowerBuffPct() const {
  float sum = 0;
  const int points = GetCurrentPointFromSlotMachineFlow();
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::PointBasedAttackPower)
      sum += NonNegative(s.def->pointBasedAttackPower.GetTotalEffectPercent(s.CurrentSkillLevel(), points));
  return NonNegative(sum);
}

// Destroyed clones are dropped from the list before room is counted, or they would go on taking up
// places. With a limit of 3 and 2 alive, a request for 2 yields 1. A limit below 1 is read as 1.
void UnitSkillTrigger::TrySpawnSkillClones(const UnitSkillDef& def, int level) {
  Unit* unit = owner.get();
  if (!unit || unit->isSkillClone()) return;
  const CloneSelfOnAttackData& d = def.cloneSelfOnAttack;
  const float chance = d.GetChance(level);
  if (chance <= 0 || !Draw(chance)) return;
  CleanupDestroyedSkillClones();
  const int room = std::max(1, d.maxClonesPerOwner) - static_cast<int>(activeSkillClones.size());
  if (room <= 0) return;
  const int count = std::min(d.GetCloneCount(level), room);
  const float statMultiplier = d.GetStatMultiplier(level);
  const float alpha = Clamp01(d.alpha);
  const float scale = std::max(0.01f, d.visualScale);
  // The first wave index at which the clone is gone. Spawned in wave 4 with wavesAfterCurrent 1,
  // this is 6, so the clone stays through wave 5.
  const int despawnWave = GetCurrentWaveIndex() + std::max(0, d.wavesAfterCurrent) + 1;
  for (int i = 0; i < count; ++i) {
    Unit* clone = SpawnOneSkillClone(statMultiplier, alpha, scale, d.spawnOffsetRange, i);
    if (!clone) continue;
    activeSkillClones.emplace_back(clone);
    // With wavesAfterCurrent at 0 no timer is started, and the clone stays until the end of combat
    // or the trigger's destruction removes it.
    if (d.wavesAfterCurrent >= 1) StartRoutine(DespawnSkillCloneAtWave(Ref<Unit>(clone), despawnWave));
  }
}

// Copies the owner's whole object, placing and naming it inside the callback handed to Clone.
// Returns null if the copy fails or has no Unit on its root, in which case the copy is destroyed
// so that no stray object remains.
Unit* UnitSkillTrigger::SpawnOneSkillClone(float statMultiplier, float alpha, float scale, Vec2 offsetRange,
                                           int index) {
  Unit* unit = owner.get();
  const Vec3 at = GetSkillCloneSpawnPosition(index, offsetRange);
  SceneObject* parent = UnitContainer();
  if (!parent) parent = unit->object().parent();
  SceneObject* copy = Clone(unit->object(), parent, [&](SceneObject& dormant) {
    dormant.SetName(unit->object().name() + kCloneSuffix);
    dormant.SetPosition(at);
    dormant.SetRotation(unit->object().rotation());
  });
  if (!copy) return nullptr;
  Unit* clone = copy->GetComponent<Unit>();
  if (!clone) {
    Destroy(*copy);
    return nullptr;
  }
  clone->ConfigureAsSkillClone(statMultiplier, alpha, scale);
  clone->SetHomePosition(at);
  return clone;
}

Vec3 UnitSkillTrigger::GetSkillCloneSpawnPosition(int index, Vec2 range) const {
  const Unit* unit = owner.get();
  // The two ends may come in either order, and negative values are raised to 0, so the drawn
  // distance never points towards the owner.
  const float lo = std::max(0.0f, std::min(range.x, range.y));
  const float hi = std::max(lo, std::max(range.x, range.y));
  const float d = GameRandom().Range(lo, hi);
  const float jitter = GameRandom().Range(-kCloneVerticalJitter, kCloneVerticalJitter);
  const float halfWidth = unit->GetVisualHalfWidthWorld();
  // Clones come in pairs, one each side: the pair's number sets how far out they stand.
  const auto offset = [&](int pair) {
    return halfWidth + (1 + kClonePairSpread * static_cast<float>(pair)) * d;
  };
  const Vec3 from = unit->object().position();
  // Even indexes go left, odd ones right. With a half width of 0.5 and a distance of 0.4, index 0
  // stands 0.9 to the left; index 2, in the next pair, stands 0.5 + 1.35 * 0.4 = 1.04 out.
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  const UnitDrawOrder& band = unit->drawOrder();
  Vec3 at{from.x + side * offset(index / 2), from.y + jitter, from.z};
  // A copy whose figure would cross the edge of the band goes to the owner's other side, one step
  // further out than its partner there, and stands whole inside the band either way.
  if (band.ClampedToScreen(at, halfWidth).x != at.x) at.x = from.x - side * offset(index / 2 + 1);
  return band.ClampedToScreen(at, halfWidth);
}

// Walks backwards so that erasing does not shift entries still to be visited. A clone whose
// destruction has been requested counts as gone, which lets callers clean up straight after
// Destroy.
void UnitSkillTrigger::CleanupDestroyedSkillClones() {
  for (int i = static_cast<int>(activeSkillClones.size()) - 1; i >= 0; --i)
    if (!activeSkillClones[i] || activeSkillClones[i]->object().IsDestroyRequested())
      activeSkillClones.erase(activeSkillClones.begin() + i);
}

// Checks once a frame until the wave is reached, and keeps waiting while there is no run
// controller. It ends early if the clone disappears by other means, and the list and auras are
// brought up to date in both cases.
Routine UnitSkillTrigger::DespawnSkillCloneAtWave(Ref<Unit> clone, int despawnWave) {
  while (clone && (!RunControllers::SlotMachine() || GetCurrentWaveIndex() < despawnWave))
    co_await NextFrame();
  if (clone) Destroy(clone->object());
  CleanupDestroyedSkillClones();
  RebuildAllTeamAuraBuffs();
}

void UnitSkillTrigger::DespawnAllSkillClones() {
  if (activeSkillClones.empty()) return;
  DestroySkillClones();
  // The clones' own team skills stop counting with them.
  RebuildAllTeamAuraBuffs();
}

// Leaves the auras alone so that OnDestroy can use it too; DespawnAllSkillClones adds the rebuild
// for use in play.
void UnitSkillTrigger::DestroySkillClones() {
  for (int i = static_cast<int>(activeSkillClones.size()) - 1; i >= 0; --i)
    if (Unit* clone = activeSkillClones[i].get()) Destroy(clone->object());
  activeSkillClones.clear();
}

}  // namespace keg
