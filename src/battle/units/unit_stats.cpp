/*
 * Keeps one unit's hit points and works out its max HP, damage and healing on demand from a
 * catalogue row, the meta upgrade level, the fusion level and the active buffs. A stat starts in
 * UpgradedBase, passes through FusionBase, then gains flat bonuses and finally percentages in
 * MaxHPWithAuraAdd or Damage. Max HP is recomputed at each request, so the buff setters change
 * their inputs first, fit hp to the new maximum and then emit the status. Refresh prepares the
 * cached inputs on wake, enable and start, while Update polls the grade bonus and heals over time.
 */
#include "battle/units/unit_stats.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "account/save_manager.h"
#include "battle/run_controllers.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "engine/core/rounding.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "run/upgrade_po.h"

namespace keg {
namespace {

constexpr int kMaxFusionLevel = 3;
constexpr float kMinAuraAttackMult = 0.01f;
constexpr float kMinFusionMult = 0.01f;
constexpr float kMinDamageTakenMult = 0.05f;
constexpr float kMaxDamageTakenMult = 10;
constexpr float kGradeTolerance = 1e-6f;

// Every stat goes through here: half to even, at least 1, and 1 for a value that is no number.
int RoundStat(float value) {
  // Infinity is caught as well as NaN, because neither can be converted to an int. For ordinary
  // values, 2.5 rounds to 2 and 0.3 is raised to 1.
  if (!std::isfinite(value)) return 1;
  return std::max(1, RoundHalfEven(value));
}

// Used where percentages are summed, so a negative or NaN bonus counts as nothing and cannot lower
// a stat.
float Positive(float value) {
  return value > 0 ? value : 0;
}

float NonNegative(float value) {
  return value >= 0 ? value : 0;  // NaN fails the test and becomes 0
}

// Takes 64 bits so that callers can add two ints without wrapping before the clamp. A high below
// low is raised to low, because std::clamp requires ordered bounds.
int ClampInt(int64_t value, int low, int high) {
  if (high < low) high = low;
  return static_cast<int>(std::clamp<int64_t>(value, low, high));
}

// Equal within single precision, as the grade refresh compares a value with the last it applied.
bool NearlyEqual(float a, float b) {
  float scale = std::max(std::abs(a), std::abs(b));
  // The fixed floor of about 9.5e-7 decides for values below roughly 0.95, and the relative
  // tolerance above that. 0.2 and 0.2000005 therefore count as equal.
  return std::abs(a - b) <= std::max(kGradeTolerance * scale, 8 * std::numeric_limits<float>::epsilon());
}

bool InCombat(const RunController* live) {
  return live && live->phase == GamePhase::Combat;
}

}  // namespace

void UnitStats::Awake() {
  Refresh(true);
}

void UnitStats::OnEnable() {
  Refresh(false);
}

void UnitStats::Start() {
  Refresh(false);
}

// The grade bonus is polled rather than pushed; an unchanged value returns early without touching
// hp or emitting.
void UnitStats::Update() {
  ApplyGradeUpgrade(false);
  Regenerate();
}

// The order matters: the database and id come first because the healer flag, the level cap and the
// rarity are looked up through them, and hp is fitted last, once the inputs of max HP are in
// place.
void UnitStats::Refresh(bool waking) {
  if (waking) Sanitize();
  BindDatabase();
  CacheUnitId();
  // Called for its side effect of caching the healer flag; the result is not needed here.
  IsHealer();
  ReadUpgradeLevelFromSave();
  RefreshLv3Passive();
  if (waking) level = std::clamp(level, 1, MaxFusionLevel());
  ResolveRarity();
  // Forced, so externalAtkPct is written even when the grade has not moved. It also refills a
  // living unit that is not in an engaged fight.
  ApplyGradeUpgrade(true);
  int maxHp = MaxHP();
  // An hp of 0 or less is read as not yet filled, so the unit leaves here at full health.
  if (hp <= 0) hp = maxHp;
  hp = std::clamp(hp, 1, std::max(1, maxHp));
  EmitStatus();
}

void UnitStats::Sanitize() {
  level = std::max(1, level);
  // Only the fields of the fusion mode in use are corrected; those of the other mode stay as
  // authored.
  if (useCumulativeAddFusion) {
    hpLv2TotalMult = std::max(kMinFusionMult, hpLv2TotalMult);
    atkLv2TotalMult = std::max(kMinFusionMult, atkLv2TotalMult);
    hpLv3AddMultFromBase = NonNegative(hpLv3AddMultFromBase);
    atkLv3AddMultFromBase = NonNegative(atkLv3AddMultFromBase);
  } else {
    evolveHpMul = std::max(kMinFusionMult, evolveHpMul);
    evolveAtkMul = std::max(kMinFusionMult, evolveAtkMul);
    evolveAtkMinus = std::max(0, evolveAtkMinus);
  }
  // Written as a negated test so that NaN is replaced too. Zero and negative values become the
  // neutral 1, not a small floor.
  if (!(externalAtkMult > 0)) externalAtkMult = 1;
  externalMaxHpAdd = std::max(0, externalMaxHpAdd);
  externalHealPerSec = NonNegative(externalHealPerSec);
  externalAtkPct = NonNegative(externalAtkPct);
  nextWaveAtkPct = NonNegative(nextWaveAtkPct);
  nextWaveHpPct = NonNegative(nextWaveHpPct);
  bonusMaxHpFlat = std::max(0, bonusMaxHpFlat);
  synergyAtkFlat = std::max(0, synergyAtkFlat);
  synergyAtkPct = NonNegative(synergyAtkPct);
  synergyHpFlat = std::max(0, synergyHpFlat);
  synergyHpPct = NonNegative(synergyHpPct);
  synergyAtkSpeedPct = NonNegative(synergyAtkSpeedPct);
  synergyHealPct = NonNegative(synergyHealPct);
}

// The first database found is kept. The live run's own one is preferred over the globally loaded
// one.
void UnitStats::BindDatabase() {
  if (unitDatabase) return;
  if (RunController* live = RunControllers::Live(); live && live->unitDatabase) {
    unitDatabase = live->unitDatabase;
    return;
  }
  unitDatabase = UnitDatabase::Loaded();
}

void UnitStats::CacheUnitId() {
  if (!_cachedUnitId.empty()) return;
  if (const Unit* unit = object().GetComponentInParent<Unit>(true); unit && !unit->unitId.empty()) {
    _cachedUnitId = unit->unitId;
    return;
  }
  if (const HealerUnit* healer = object().GetComponentInParent<HealerUnit>(true);
      healer && !healer->unitId.empty())
    _cachedUnitId = healer->unitId;
}

// The override wins, then the id on a parent component as it is now. The cached id answers only
// when neither gives one.
std::string UnitStats::UnitId() const {
  if (!unitIdOverride.empty()) return unitIdOverride;
  if (const Unit* unit = object().GetComponentInParent<Unit>(true); unit && !unit->unitId.empty())
    return unit->unitId;
  if (const HealerUnit* healer = object().GetComponentInParent<HealerUnit>(true);
      healer && !healer->unitId.empty())
    return healer->unitId;
  return _cachedUnitId;
}

// Does not bind anything, so const callers can use it before BindDatabase has found a database.
// The pointer is borrowed, not owned.
const UnitDatabase* UnitStats::Catalogue() const {
  if (unitDatabase) return unitDatabase.get();
  if (RunController* live = RunControllers::Live()) return live->unitDatabase.get();
  return nullptr;
}

// Null when there is no catalogue or no id match. Callers must handle that: base stats fall back
// to 1 and healing to 0.
const UnitDef* UnitStats::Row() const {
  const UnitDatabase* catalogue = Catalogue();
  return catalogue ? catalogue->GetById(UnitId()) : nullptr;
}

// Resolved once a row is found, and asked again until then: an object that wakes before its id is
// known (the lobby's preview) must not be taken for a non-healer for good.
bool UnitStats::IsHealer() const {
  if (_isHealerCached) return _isHealer;
  const UnitDef* row = Row();
  if (!row) return false;
  _isHealer = row->IsHealer();
  _isHealerCached = true;
  return _isHealer;
}

// A legend stays at fusion level 1. A unit whose row is not found gets the general cap of 3.
int UnitStats::MaxFusionLevel() const {
  const UnitDef* row = Row();
  return row && row->su == UnitDef::Rare::legend ? 1 : kMaxFusionLevel;
}

void UnitStats::ReadUpgradeLevelFromSave() {
  // Set before the lookup, so a missing save, an empty id or a unit that is not owned ends at
  // level 1 and keeps no earlier value.
  upgradeLevel = 1;
  std::string id = UnitId();
  if (!SaveManager::I || id.empty()) return;
  for (const OwnedUnitState& owned : SaveManager::I->GetOwnedUnitStates()) {
    if (owned.id != id) continue;
    upgradeLevel = std::max(1, owned.level);
    return;
  }
}

void UnitStats::RefreshLv3Passive() {
  // Everything is reset first, so a drop below level 3 or a row without the passive removes what
  // an earlier call had set.
  lv3PassiveActive = false;
  lv3DamageTakenMult = 1;
  lv3AtkPct = lv3AtkSpeedPct = lv3HpPct = lv3HealPct = 0;
  BindDatabase();
  const UnitDef* row = Row();
  if (level < 3 || !row || !row->lv3PassiveEnabled) return;
  lv3PassiveActive = true;
  // The bounds keep the multiplier usable whatever the row holds: 0 becomes 0.05 and 20 becomes
  // 10.
  lv3DamageTakenMult = std::clamp(row->lv3DamageTakenMult, kMinDamageTakenMult, kMaxDamageTakenMult);
  lv3AtkPct = NonNegative(row->lv3AtkPct);
  lv3AtkSpeedPct = NonNegative(row->lv3AtkSpeedPct);
  lv3HpPct = NonNegative(row->lv3HpPct);
  lv3HealPct = NonNegative(row->lv3HealPct);
}

void UnitStats::ResolveRarity() {
  if (_cachedRareReady) return;
  std::string id(Trim(UnitId()));
  const UnitDatabase* catalogue = Catalogue();
  // Returns without marking the rarity ready, so the next call tries again once the id and
  // catalogue are known.
  if (id.empty() || !catalogue) return;
  _cachedRare = UnitDef::Rare::normal;
  for (const UnitDef& row : catalogue->units) {
    if (Trim(row.id) != id) continue;
    _cachedRare = row.su;
    break;
  }
  // Set even when no row matched: an unlisted id stays normal and the list is not searched again
  // on each frame.
  _cachedRareReady = true;
}

void UnitStats::ApplyGradeUpgrade(bool forced) {
  ResolveRarity();
  // Without an UpgradePo the grade is 0, which also takes away a bonus applied earlier.
  float grade = UpgradePo::I ? NonNegative(UpgradePo::I->GetGradeAtkPct(_cachedRare)) : 0;
  if (!forced && NearlyEqual(grade, _lastAppliedGradeAtkPct)) return;
  int oldMax = MaxHP();
  externalAtkPct = grade;
  int newMax = MaxHP();
  if (hp > 0) {
    RunController* live = RunControllers::Live();
    bool engaged = InCombat(live) && live->combatEngaged;
    // Outside an engaged fight any living unit is refilled. Once engaged, a wounded unit keeps its
    // hp, so a grade change cannot heal it mid-fight.
    if (hp >= oldMax || !engaged) {
      hp = std::max(1, newMax);
    } else if (hp > newMax) {
      hp = newMax;
    }
  }
  EmitStatus();
  _lastAppliedGradeAtkPct = grade;
  _lastAppliedAtkPctTotal = grade;
}

void UnitStats::Regenerate() {
  RunController* live = RunControllers::Live();
  // The carried fraction is dropped whenever healing is not running, so none of it leaks into the
  // next fight.
  if (hp <= 0 || !InCombat(live) || externalHealPerSec <= 0) {
    _healAcc = 0;
    return;
  }
  _healAcc += externalHealPerSec * Time().deltaTime;
  // Only whole points are applied and the rest is carried over. At 2.5 HP per second and frames of
  // 0.1 s, each frame adds 0.25, so the fourth one heals 1.
  int heal = FloorToInt(_healAcc);
  if (heal <= 0) return;
  _healAcc -= static_cast<float>(heal);
  int before = hp;
  hp = ClampInt(static_cast<int64_t>(hp) + heal, 1, MaxHP());
  // At full health the whole points have already been taken from the accumulator, so healing is
  // not banked for later, and no event is sent.
  if (hp == before) return;
  hpRegained += std::max(0, hp - before);
  EmitStatus();
}

float UnitStats::UpgradeMultiplier() const {
  // A preview level of 1 or more replaces the saved level. Level 1 gives a factor of 1, and with a
  // step of 0.1 level 3 gives 1.1 * 1.1 = 1.21.
  int upgrade = previewLevel >= 1 ? previewLevel : upgradeLevel;
  upgrade = std::max(1, upgrade);
  return std::pow(1.0f + NonNegative(upgradeStepPct), static_cast<float>(upgrade - 1));
}

int UnitStats::UpgradedBase(bool forHp) const {
  const UnitDef* row = Row();
  if (!row) return 1;
  int base = std::max(1, forHp ? row->baseHP : row->baseATK);
  // Meta upgrades never raise a healer's attack.
  if (!forHp && IsHealer()) return base;
  return RoundStat(UpgradeMultiplier() * static_cast<float>(base));
}

int UnitStats::FusionBase(bool forHp) const {
  if (!Row()) return 1;
  int base = UpgradedBase(forHp);
  if (level <= 1) return std::max(1, base);
  if (useCumulativeAddFusion) {
    float mult = forHp ? hpLv2TotalMult : atkLv2TotalMult;
    // The level 3 figure is added to the level 2 multiplier, not multiplied with it. With 1.8 and
    // 1.5, a base of 100 becomes 330.
    if (level >= 3) mult += forHp ? hpLv3AddMultFromBase : atkLv3AddMultFromBase;
    return RoundStat(std::max(1.0f, mult * static_cast<float>(base)));
  }
  float value = static_cast<float>(base);
  // Applied once per level above 1, on the unrounded result of the step before. With a base of
  // 100, a factor of 2 and a minus of 10, level 2 has 190 and level 3 has 370.
  for (int step = 1; step < level; ++step) {
    value = forHp ? std::max(1.0f, value * evolveHpMul)
                  : std::max(1.0f, value * evolveAtkMul - static_cast<float>(evolveAtkMinus));
  }
  return RoundStat(value);
}

// Percentages are added together and applied once to the sum of the flat parts. A base of 100 with
// an aura of 20, a next-wave 0.1 and a synergy 0.2 gives 120 * 1.3 = 156.
int UnitStats::MaxHPWithAuraAdd(int auraAdd) const {
  float percent = 1 + Positive(nextWaveHpPct);
  if (lv3PassiveActive) percent += Positive(lv3HpPct);
  percent += Positive(synergyHpPct);
  int64_t flat = static_cast<int64_t>(FusionBase(true)) + bonusMaxHpFlat + auraAdd + synergyHpFlat;
  flat = std::max<int64_t>(1, flat);
  return RoundStat(percent * static_cast<float>(flat));
}

int UnitStats::MaxHP() const {
  return MaxHPWithAuraAdd(externalMaxHpAdd);
}

int UnitStats::MaxHPWithoutAura() const {
  return MaxHPWithAuraAdd(0);
}

float UnitStats::HpRatio() const {
  int maxHp = MaxHP();
  return maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0;
}

UnitSkillTrigger* UnitStats::SkillTrigger() const {
  const Unit* unit = object().GetComponentInParent<Unit>(true);
  return unit ? unit->object().GetComponent<UnitSkillTrigger>() : nullptr;
}

// The aura multiplier stands apart from the percentages, which share one sum. A base of 50 with 10
// flat, a multiplier of 1.2 and two bonuses of 0.25 gives 60 * 1.2 * 1.5 = 108.
int UnitStats::Damage() const {
  float mult = externalAtkMult > 0 ? externalAtkMult : 1;
  int64_t flat = std::max<int64_t>(1, static_cast<int64_t>(FusionBase(false)) + synergyAtkFlat);
  float percent = Positive(externalAtkPct) + Positive(nextWaveAtkPct);
  // A healer gets no attack from the passive; HealAmount applies its healing share instead.
  if (lv3PassiveActive && !IsHealer()) percent += Positive(lv3AtkPct);
  percent += Positive(synergyAtkPct);
  if (const UnitSkillTrigger* trigger = SkillTrigger()) {
    // Depends on current hp, so damage can change with every hit taken. HpRatio does not read the
    // trigger, so there is no cycle.
    percent += Positive(trigger->GetAttackPowerBoostBelowHpPct(HpRatio()));
    percent += Positive(trigger->GetWaveScalingPowerPct());
    percent += Positive(trigger->GetPlacedUnitCountAttackPowerBuffPct());
    percent += Positive(trigger->GetPointBasedAttackPowerBuffPct());
  }
  return RoundStat(mult * static_cast<float>(flat) * (1 + percent));
}

int UnitStats::HealAmount(float healMultPerLevel) {
  BindDatabase();
  const UnitDef* row = Row();
  int base = row ? std::max(0, row->baseHeal) : 0;
  // Must return before RoundStat, which would turn no healing into 1.
  if (base == 0) return 0;
  float bonus = Positive(synergyHealPct);
  if (lv3PassiveActive && IsHealer()) bonus = Positive(lv3HealPct) + bonus;
  // Grows linearly with fusion level: 0.5 per level gives 2 at level 3. With a base of 20, an
  // upgrade factor of 1.1 and a bonus of 0.25, the heal is 55.
  float perLevel = NonNegative(healMultPerLevel) * static_cast<float>(level - 1) + 1;
  return RoundStat(perLevel * static_cast<float>(base) * UpgradeMultiplier() * (1 + bonus));
}

void UnitStats::TakeDamage(int dmg) {
  if (dmg <= 0 || hp <= 0) return;
  // RoundStat keeps a reduced hit at 1 or more: 4 damage at 0.05 still costs 1. LoseHp applies no
  // such multiplier, so calling it directly bypasses the passive.
  if (lv3PassiveActive && lv3DamageTakenMult != 1)
    dmg = RoundStat(lv3DamageTakenMult * static_cast<float>(dmg));
  LoseHp(dmg);
}

void UnitStats::LoseHp(int amount) {
  if (amount <= 0 || hp <= 0) return;
  hp -= amount;
  EmitStatus();
  if (hp > 0) return;
  // Set before OnDied, so its listeners see 0. Later hits and heals then stop at their hp test,
  // and a dead unit does not die again.
  hp = 0;
  EmitStatus();
  OnDied.Emit();
}

void UnitStats::Heal(int amount) {
  if (amount <= 0 || hp <= 0) return;
  int before = hp;
  hp = ClampInt(static_cast<int64_t>(hp) + amount, 1, MaxHP());
  // Counts only what was really gained: a heal of 20 at 95 of 100 adds 5.
  hpRegained += std::max(0, hp - before);
  EmitStatus();
}

// Has no test for a dead unit, so it also lifts hp from 0 to full. The gain is not counted in
// hpRegained.
void UnitStats::SetHpFull() {
  hp = std::max(1, MaxHP());
  EmitStatus();
}

void UnitStats::SetLevel(int newLevel, bool fillHp) {
  level = std::clamp(newLevel, 1, MaxFusionLevel());
  // Must follow the new level and come before MaxHP, which includes the passive's HP share.
  RefreshLv3Passive();
  if (UnitSkillTrigger* trigger = object().GetComponentInParent<UnitSkillTrigger>(true))
    trigger->SyncSkillLevelsFromUnitLevel();
  hp = fillHp ? MaxHP() : ClampInt(hp, 1, MaxHP());
  EmitStatus();
}

// Copies the configuration and the wave, flat and synergy bonuses. Current hp, aura parts, saved
// upgrade level and passive values are left alone, and no status is emitted. A source of another
// type changes nothing.
void UnitStats::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const UnitStats*>(&source);
  if (!other) return;
  unitDatabase = other->unitDatabase;
  unitIdOverride = other->unitIdOverride;
  level = other->level;
  useCumulativeAddFusion = other->useCumulativeAddFusion;
  hpLv2TotalMult = other->hpLv2TotalMult;
  hpLv3AddMultFromBase = other->hpLv3AddMultFromBase;
  atkLv2TotalMult = other->atkLv2TotalMult;
  atkLv3AddMultFromBase = other->atkLv3AddMultFromBase;
  evolveHpMul = other->evolveHpMul;
  evolveAtkMul = other->evolveAtkMul;
  evolveAtkMinus = other->evolveAtkMinus;
  upgradeStepPct = other->upgradeStepPct;
  previewLevel = other->previewLevel;
  nextWaveAtkPct = other->nextWaveAtkPct;
  nextWaveHpPct = other->nextWaveHpPct;
  bonusMaxHpFlat = other->bonusMaxHpFlat;
  synergyAtkFlat = other->synergyAtkFlat;
  synergyAtkPct = other->synergyAtkPct;
  synergyHpFlat = other->synergyHpFlat;
  synergyHpPct = other->synergyHpPct;
  synergyAtkSpeedPct = other->synergyAtkSpeedPct;
  synergyHealPct = other->synergyHealPct;
}

void UnitStats::SetExternalBuff(AuraWriter writer, float atkMult, float /*speedMult*/, int maxHpAdd,
                                float healPerSec) {
  // Each writer overwrites only its own slot and the totals are rebuilt from both, so pushing the
  // same aura again does not stack it. Attack multiplies across slots (1.2 and 1.5 give 1.8),
  // while max HP and healing rates add up.
  AuraSet& own = _aura[static_cast<int>(writer)];
  own.atkMult = std::max(kMinAuraAttackMult, atkMult);
  own.maxHpAdd = std::max(0, maxHpAdd);
  own.healPerSec = NonNegative(healPerSec);

  externalAtkMult = std::max(kMinAuraAttackMult, _aura[0].atkMult * _aura[1].atkMult);
  // The rate is kept in every phase, so that a rate pushed in the shop heals once combat starts;
  // only the carried fraction is dropped outside combat.
  externalHealPerSec = _aura[0].healPerSec + _aura[1].healPerSec;
  if (!InCombat(RunControllers::Live())) _healAcc = 0;

  int newAdd = ClampInt(static_cast<int64_t>(_aura[0].maxHpAdd) + _aura[1].maxHpAdd, 0, INT_MAX);
  // The old maximum has to be read before the new add is stored. 80 of 100 with 20 added becomes
  // 100 of 120, and back again afterwards. A unit at 15 that loses 20 stops at 1, so an ending
  // aura cannot kill.
  if (newAdd != externalMaxHpAdd) {
    int oldMax = MaxHP();
    externalMaxHpAdd = newAdd;
    int newMax = MaxHP();
    // HP follows the change in max HP, so a unit gains what an aura adds and loses it again.
    hp = hp < 1 ? 0 : ClampInt(static_cast<int64_t>(hp) + newMax - oldMax, 1, newMax);
  } else {
    hp = ClampInt(hp, 0, MaxHP());
  }
  EmitStatus();
}

void UnitStats::SetNextWavePercentBuff(float atkPct, float hpPct, bool fillHpIfMaxChanged) {
  nextWaveAtkPct = NonNegative(atkPct);
  nextWaveHpPct = NonNegative(hpPct);
  // With the flag set, a living unit is refilled whether or not the maximum moved. Otherwise hp is
  // only cut down to the maximum, and a dead unit stays dead.
  if (hp > 0) hp = fillHpIfMaxChanged ? std::max(1, MaxHP()) : std::min(hp, MaxHP());
  EmitStatus();
}

void UnitStats::ClearNextWavePercentBuff(bool clampOnly) {
  nextWaveAtkPct = 0;
  nextWaveHpPct = 0;
  if (hp > 0) {
    int maxHp = MaxHP();
    // With clampOnly a wounded unit keeps its hp: if the maximum falls from 130 to 100, 60 stays
    // 60 and 120 becomes 100. Without it the unit is refilled.
    if (!(clampOnly && hp < maxHp)) hp = maxHp;
  }
  EmitStatus();
}

void UnitStats::SetBonusMaxHpFlat(int value, bool keepRatio) {
  value = std::max(0, value);
  if (value == bonusMaxHpFlat) return;
  int oldMax = MaxHP();
  // Taken against the old maximum, before the bonus changes. With keepRatio, 50 of 100 becomes 70
  // of 140.
  float ratio = oldMax > 0 ? static_cast<float>(hp) / static_cast<float>(oldMax) : 0;
  bonusMaxHpFlat = value;
  int newMax = MaxHP();
  if (keepRatio) hp = RoundHalfEven(ratio * static_cast<float>(newMax));
  hp = ClampInt(hp, 1, newMax);
  EmitStatus();
}

void UnitStats::SetSynergyBuff(int atkFlat, float atkPct, int hpFlat, float hpPct, float atkSpeedPct,
                               float healPct, bool refillHpOnMaxHpChange) {
  synergyAtkFlat = std::max(0, atkFlat);
  synergyAtkPct = NonNegative(atkPct);
  synergyHpFlat = std::max(0, hpFlat);
  synergyHpPct = NonNegative(hpPct);
  synergyAtkSpeedPct = NonNegative(atkSpeedPct);
  synergyHealPct = NonNegative(healPct);
  if (hp > 0) hp = refillHpOnMaxHpChange ? std::max(1, MaxHP()) : std::min(hp, MaxHP());
  EmitStatus();
}

void UnitStats::ClearSynergyBuff(bool refillHpOnMaxHpChange) {
  SetSynergyBuff(0, 0, 0, 0, 0, 0, refillHpOnMaxHpChange);
}

void UnitStats::SetUpgradeLevelPreview(int previewUpgradeLevel) {
  // At least 1, so from here on the preview overrides the saved level in UpgradeMultiplier.
  // Neither hp nor listeners are updated.
  previewLevel = std::max(1, previewUpgradeLevel);
}

// Listeners get a freshly computed maximum, so call this after both the inputs and hp are settled.
void UnitStats::EmitStatus() {
  int maxHp = MaxHP();
  OnHpChanged.Emit(hp, maxHp, level);
  OnStatusChanged.Emit(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0, level);
}

}  // namespace keg
