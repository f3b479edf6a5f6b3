/*
 * Keeps the list of skills a unit carries, with their unlocks and levels, and derives from it
 * reward choices, description texts and team auras. Bind sets the owner and the summon wave, fills
 * the list and matches levels to the unit; after that, skills are unlocked, or added and removed
 * by synergies and external sources. Those changes end in RebuildAllTeamAuraBuffs, which sums the
 * team skills of all units and writes the result into each unit's stats. The list may move its
 * entries when it grows or shrinks, so pointers and indexes into it are good only until the next
 * change.
 */
#include "battle/skills/unit_skill_trigger.h"

#include <algorithm>

#include "battle/run_controllers.h"
#include "battle/skills/chain_lightning.h"
#include "battle/skills/skill_text_args.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_stats.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr const char* kUnitContainerName = "Unitcontainer";
constexpr const char* kUnlimited = "무제한";
constexpr const char* kUnknownSource = "unknown";

float NonNegative(float value) {
  return value > 0 ? value : 0;
}

// The level a skill that follows its unit takes at that fusion level.
int FollowedLevel(const UnitSkillDef& def, int unitLevel) {
  // Keeps the level between 1 and the skill's maximum: unit level 7 with a maximum of 5 gives 5. A
  // maximum below 1 is read as 1.
  return std::min(std::max(1, unitLevel), std::max(1, def.maxSkillLevel));
}

// The level the next unlock of a skill would give, for reward titles.
int StartLevelShown(const UnitSkillDef& def) {
  // A start level of 0 or less means that none is set and counts as 1.
  int start = def.startSkillLevel <= 0 ? 1 : def.startSkillLevel;
  return std::min(start, std::max(1, def.maxSkillLevel));
}

using namespace skill_text_args;

// Falls back to a component search for a unit whose SkillTrigger() returns nothing.
UnitSkillTrigger* TriggerOf(Unit& unit) {
  if (UnitSkillTrigger* trigger = unit.SkillTrigger()) return trigger;
  return unit.GetComponent<UnitSkillTrigger>();
}

}  // namespace

void UnitSkillTrigger::Awake() {
  // A container that is already set is kept. If the lookup finds nothing here, GetPlacedUnitCount
  // tries again later.
  if (!unitContainer) unitContainer = UnitContainer();
}

void UnitSkillTrigger::OnDestroy() {
  // The scene may be going as a whole: no aura rebuild over what is left of it.
  DestroySkillClones();
}

// Prefers the stored container and otherwise searches the world by name. Being const it does not
// store what it finds, and it returns null when there is no world or no such object, so callers
// must test the result.
SceneObject* UnitSkillTrigger::UnitContainer() const {
  if (SceneObject* container = unitContainer.get()) return container;
  World* world = World::CurrentOrNull();
  return world ? world->FindObjectByName(kUnitContainerName, true) : nullptr;
}

// The order counts: the list must exist before levels can be synced. Binding again starts afresh,
// since unlocks, synergy and external skills and kill stacks are all dropped and the wave count
// restarts. The last rebuild is not redundant, because the sync returns before its own when the
// unit has no stats yet.
void UnitSkillTrigger::Bind(Unit& unit, const UnitDef* unitDef) {
  owner = &unit;
  boundUnitDef = unitDef;
  aoeEnemyLayer = unit.cfg().aoe.aoeEnemyLayer;
  if (!chainLightningHandler) chainLightningHandler = GetComponent<ChainLightningSkillHandler>();
  // Set on every Bind, not only when the handler is first found, so a rebound trigger does not
  // leave it with the old owner.
  if (ChainLightningSkillHandler* handler = chainLightningHandler.get()) handler->owner = &unit;
  summonedWaveIndex = GetCurrentWaveIndex();
  BuildRuntimeSkills();
  attackBuffKillStacks = 0;
  SyncSkillLevelsFromUnitLevel();
  RebuildAllTeamAuraBuffs();
}

// Override skills replace those of the definition and are not added to them. An override list that
// holds only null entries therefore leaves the unit without skills.
void UnitSkillTrigger::BuildRuntimeSkills() {
  runtimeSkills.clear();
  if (!overrideSkills.empty()) {
    for (const UnitSkillDef* def : overrideSkills)
      if (def) runtimeSkills.push_back(RuntimeSkillState::Make(def));
    return;
  }
  if (!boundUnitDef) return;
  for (const NamedRef<UnitSkillDef>& ref : boundUnitDef->skills)
    if (ref) runtimeSkills.push_back(RuntimeSkillState::Make(ref.get()));
}

// Locked skills are passed over, and so are those that do not follow the unit's level. The level
// is assigned, not raised, so it can also go down.
void UnitSkillTrigger::SyncSkillLevelsFromUnitLevel() {
  Unit* unit = owner.get();
  if (!unit || !unit->stats) return;
  const int level = unit->stats->level;
  for (RuntimeSkillState& state : runtimeSkills) {
    if (!state.IsUnlocked() || !state.def->FollowsUnitLevel()) continue;
    state.skillLevel = FollowedLevel(*state.def, level);
  }
  RebuildAllTeamAuraBuffs();
}

// Reward skills are locked again at the start of combat unless they keep their unlock. Only the
// flag is cleared here; the stored skill level is not touched by that line.
void UnitSkillTrigger::OnCombatEnter() {
  for (RuntimeSkillState& state : runtimeSkills) {
    if (state.def && state.def->requireKillRewardUnlock && !state.def->keepUnlockBetweenWaves)
      state.unlocked = false;
    state.ResetRuntimeActivation();
  }
}

// Clones go first, while the list still describes the fight. One unlocked skill with
// resetOnCombatExit is enough to clear the kill stacks for all, because the counter is shared.
void UnitSkillTrigger::OnCombatExit() {
  DespawnAllSkillClones();
  bool resetStacks = std::any_of(runtimeSkills.begin(), runtimeSkills.end(), [](const RuntimeSkillState& s) {
    return s.IsUnlocked() && s.def->effectType == SkillEffectType::AttackPowerBuffOnKill &&
           s.def->attackPowerBuffOnKill.resetOnCombatExit;
  });
  if (resetStacks) attackBuffKillStacks = 0;
  for (RuntimeSkillState& state : runtimeSkills) state.ResetRuntimeActivation();
}

// Compares definitions by address. The result points into the list, so it must not be kept across
// a push or an erase.
RuntimeSkillState* UnitSkillTrigger::FindState(const UnitSkillDef* def) {
  if (!def) return nullptr;
  for (RuntimeSkillState& state : runtimeSkills)
    if (state.def == def) return &state;
  return nullptr;
}

const RuntimeSkillState* UnitSkillTrigger::FindState(const UnitSkillDef* def) const {
  return const_cast<UnitSkillTrigger*>(this)->FindState(def);
}

bool UnitSkillTrigger::IsSkillUnlocked(const UnitSkillDef* def) const {
  const RuntimeSkillState* state = FindState(def);
  return state && state->IsUnlocked();
}

// A skill that is not on the list yet is added and unlocked at once; for one that is, the same
// call unlocks it or raises its level, so calling twice is not harmless repetition. The rebuild
// follows because a team skill may have changed.
void UnitSkillTrigger::UnlockSkill(const UnitSkillDef* def) {
  if (!def) return;
  if (RuntimeSkillState* state = FindState(def)) {
    state->UnlockOrLevelUp();
  } else {
    RuntimeSkillState added = RuntimeSkillState::Make(def);
    added.UnlockOrLevelUp();
    runtimeSkills.push_back(std::move(added));
  }
  RebuildAllTeamAuraBuffs();
}

// 0 means that the skill is not on the list, which GetDisplaySkillLevel and GetRewardTitle rely
// on.
int UnitSkillTrigger::GetSkillLevel(const UnitSkillDef* def) const {
  const RuntimeSkillState* state = FindState(def);
  return state ? state->CurrentSkillLevel() : 0;
}

// The index is the position in the runtime list, not in the unit definition, and shifts when a
// synergy or external skill is removed.
const UnitSkillDef* UnitSkillTrigger::GetSkillDef(int index) const {
  if (index < 0 || index >= SkillCount()) return nullptr;
  return runtimeSkills[index].def;
}

bool UnitSkillTrigger::IsSkillUnlocked(int index) const {
  if (index < 0 || index >= SkillCount()) return false;
  return runtimeSkills[index].IsUnlocked();
}

void UnitSkillTrigger::UnlockSkillByIndex(int index) {
  if (index < 0 || index >= SkillCount()) return;
  UnlockSkill(runtimeSkills[index].def);
}

bool UnitSkillTrigger::HasSkill(const UnitSkillDef* def) const {
  return FindState(def) != nullptr;
}

bool UnitSkillTrigger::HasAnyLockedRewardSkill() const {
  return std::any_of(runtimeSkills.begin(), runtimeSkills.end(), [](const RuntimeSkillState& s) {
    return s.def && s.def->requireKillRewardUnlock && !s.IsUnlocked();
  });
}

// The caller's buffer is emptied first, so it can be reused from call to call without mixing in
// old results.
void UnitSkillTrigger::GetLockedRewardSkills(std::vector<const UnitSkillDef*>& resultBuffer) const {
  resultBuffer.clear();
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.def && s.def->requireKillRewardUnlock && !s.IsUnlocked()) resultBuffer.push_back(s.def);
}

// Offers two kinds: reward skills still locked, and unlocked skills that can rise and allow it as
// a reward. A skill that is locked but does not need a reward unlock is in neither group and is
// not offered.
void UnitSkillTrigger::GetRewardSelectableSkills(std::vector<const UnitSkillDef*>& resultBuffer) const {
  resultBuffer.clear();
  for (const RuntimeSkillState& s : runtimeSkills) {
    if (!s.def) continue;
    bool locked = s.def->requireKillRewardUnlock && !s.IsUnlocked();
    bool raisable = s.IsUnlocked() && s.CanLevelUp() && s.def->allowSkillLevelUpReward;
    if (locked || raisable) resultBuffer.push_back(s.def);
  }
}

int UnitSkillTrigger::GetUnlockedSkillCount() const {
  return static_cast<int>(std::count_if(runtimeSkills.begin(), runtimeSkills.end(),
                                        [](const RuntimeSkillState& s) { return s.IsUnlocked(); }));
}

// Removes only entries marked as synergy skills; a skill the unit already had, into which
// AddSynergySkill merged, stays. The walk runs backwards because of the erase, and the log comes
// first because the reference is dead after it.
void UnitSkillTrigger::ClearSynergySkills() {
  bool removed = false;
  for (int i = SkillCount() - 1; i >= 0; --i) {
    const RuntimeSkillState& state = runtimeSkills[i];
    if (!state.isSynergySkill) continue;
    LogInfo("[SynergySkill] Remove / unit=" + object().name() +
            ", skill=" + (state.def ? state.def->skillId : "") + ", source=" + state.sourceSynergyId);
    runtimeSkills.erase(runtimeSkills.begin() + i);
    removed = true;
  }
  if (removed) RebuildAllTeamAuraBuffs();
}

// A skill counts as present if the definition or its skillId matches, so two definitions with one
// id do not give two entries. Merging keeps the higher level within the maximum: with level 3 held
// and a maximum of 5, asking for 2 leaves 3 and asking for 7 gives 5. Skills without levels are
// stored at 1.
void UnitSkillTrigger::AddSynergySkill(const UnitSkillDef* def, int level, std::string_view sourceSynergyId) {
  if (!def) return;
  const std::string source = IsBlank(sourceSynergyId) ? kUnknownSource : std::string(Trim(sourceSynergyId));
  level = std::max(1, level);
  auto found = std::find_if(runtimeSkills.begin(), runtimeSkills.end(), [&](const RuntimeSkillState& s) {
    return s.def == def || (s.def && s.def->skillId == def->skillId);
  });
  int stored = 1;
  if (found != runtimeSkills.end()) {
    found->unlocked = true;
    if (def->useSkillLevel) {
      stored = std::min(std::max(level, found->CurrentSkillLevel()), std::max(1, def->maxSkillLevel));
    }
    found->skillLevel = stored;
    // The source is rewritten only on a synergy entry, so a skill of the unit's own is not
    // relabelled.
    if (found->isSynergySkill) found->sourceSynergyId = source;
    LogInfo(Format("[SynergySkill] Merge / unit={0}, skill={1}, level={2}, source={3}", object().name(),
                   def->skillId, stored, source));
  } else {
    RuntimeSkillState added = RuntimeSkillState::Make(def);
    added.isSynergySkill = true;
    added.unlocked = true;
    added.sourceSynergyId = source;
    stored = def->useSkillLevel ? std::min(level, std::max(1, def->maxSkillLevel)) : 1;
    added.skillLevel = stored;
    runtimeSkills.push_back(std::move(added));
    LogInfo(Format("[SynergySkill] Add / unit={0}, skill={1}, level={2}, source={3}", object().name(),
                   def->skillId, stored, source));
  }
  RebuildAllTeamAuraBuffs();
}

// One entry can be held by several sources, each named by its key; a repeated add for the same
// definition joins the existing entry. Blank keys are refused, since RemoveExternalSkill could not
// name them later.
void UnitSkillTrigger::AddExternalSkill(const UnitSkillDef* def, std::string_view externalSourceKey) {
  if (!def || IsBlank(externalSourceKey)) return;
  RuntimeSkillState* state = FindState(def);
  // The unit already has the skill by another route, so nothing is added and a later removal by
  // this source finds nothing to take away.
  if (state && !state->isExternal) return;
  if (state) {
    state->AddExternalSource(externalSourceKey);
  } else {
    runtimeSkills.push_back(RuntimeSkillState::Make(def, true, externalSourceKey));
    // Taken after the push, since growing the list may move its entries and a pointer from before
    // would dangle.
    state = &runtimeSkills.back();
  }
  Unit* unit = owner.get();
  if (def->FollowsUnitLevel() && unit && unit->stats)
    state->skillLevel = FollowedLevel(*def, unit->stats->level);
  RebuildAllTeamAuraBuffs();
}

void UnitSkillTrigger::RemoveExternalSkill(const UnitSkillDef* def, std::string_view externalSourceKey) {
  if (!def || IsBlank(externalSourceKey)) return;
  bool met = false;
  for (int i = SkillCount() - 1; i >= 0; --i) {
    RuntimeSkillState& state = runtimeSkills[i];
    if (!state.isExternal || state.def != def) continue;
    met = true;
    // Dropping one source need not drop the skill: the entry is erased only when
    // RemoveExternalSource returns true.
    if (state.RemoveExternalSource(externalSourceKey)) runtimeSkills.erase(runtimeSkills.begin() + i);
  }
  if (!met) return;
  if (def->effectType == SkillEffectType::AttackPowerBuffOnKill) attackBuffKillStacks = 0;
  RebuildAllTeamAuraBuffs();
}

// Lets a whole group of sources be withdrawn by the common start of their keys, whatever skills
// they gave. Stacks and auras are dealt with once after the loop, not for each entry.
void UnitSkillTrigger::RemoveExternalSkillsBySourcePrefix(std::string_view prefix) {
  if (IsBlank(prefix)) return;
  bool met = false;
  bool stackSkill = false;
  for (int i = SkillCount() - 1; i >= 0; --i) {
    RuntimeSkillState& state = runtimeSkills[i];
    if (!state.isExternal || !state.HasExternalSourcePrefix(prefix)) continue;
    met = true;
    // Noted before the removal below, because the reference is no longer valid once the entry has
    // been erased.
    if (state.def && state.def->effectType == SkillEffectType::AttackPowerBuffOnKill) stackSkill = true;
    if (state.RemoveExternalSourcesByPrefix(prefix)) runtimeSkills.erase(runtimeSkills.begin() + i);
  }
  if (!met) return;
  if (stackSkill) attackBuffKillStacks = 0;
  RebuildAllTeamAuraBuffs();
}

// Only this unit's own contribution; RebuildAllTeamAuraBuffs adds up those of all units. Each
// skill is clamped to 0 or more, so none can weaken the team.
float UnitSkillTrigger::GetLocalTeamAttackPowerBuffPct() const {
  float sum = 0;
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::TeamAttackPowerBuff)
      sum += NonNegative(s.def->teamAttackPowerBuff.GetEffectPercent(s.CurrentSkillLevel()));
  return sum;
}

float UnitSkillTrigger::GetLocalTeamMaxHpBuffPct() const {
  float sum = 0;
  for (const RuntimeSkillState& s : runtimeSkills)
    if (s.IsUnlocked() && s.def->effectType == SkillEffectType::TeamMaxHpBuff)
      sum += NonNegative(s.def->teamMaxHpBuff.GetEffectPercent(s.CurrentSkillLevel()));
  return sum;
}

// Needs two passes, because the totals must be complete before any unit receives them. The unit
// that gives an aura receives it as well. Two units with 0.1 attack each give everyone a factor of
// 1.2, while a total of 0.15 HP adds 30 to a unit whose own maximum is 200.
void UnitSkillTrigger::RebuildAllTeamAuraBuffs() {
  World* world = World::CurrentOrNull();
  if (!world) return;
  std::vector<Unit*> units = world->FindObjectsOfType<Unit>();
  // A unit on its way out (a clone removed at the end of combat) no longer counts or receives.
  std::erase_if(units,
                [](const Unit* u) { return u->object().IsDestroyRequested() || u->IsDestroyRequested(); });
  if (units.empty()) return;

  float attack = 0;
  float maxHp = 0;
  for (Unit* unit : units) {
    if (const UnitSkillTrigger* trigger = TriggerOf(*unit)) {
      attack += trigger->GetLocalTeamAttackPowerBuffPct();
      maxHp += trigger->GetLocalTeamMaxHpBuffPct();
    }
  }
  for (Unit* unit : units) {
    UnitStats* stats = unit->EnsureStats();
    if (!stats) continue;
    // Measured without any aura add, so that a rebuild never compounds on itself; the stats
    // change HP once, by the new add against the old.
    int add = RoundHalfEven(NonNegative(maxHp) * static_cast<float>(std::max(1, stats->MaxHPWithoutAura())));
    // Written even when both totals are 0, so that factor 1 and add 0 replace an aura whose giver
    // has gone.
    stats->SetExternalBuff(AuraWriter::TeamAura, 1 + NonNegative(attack), 1, add, 0);
  }
}

// Reads as wave 0 when no run is live, so Bind and the wave skills work without a controller.
int UnitSkillTrigger::GetCurrentWaveIndex() const {
  const RunController* live = RunControllers::SlotMachine();
  return live ? std::max(0, live->wave) : 0;
}

// Summoned at wave 3 and now at 5 gives 2. Held at 0 if the wave index has dropped below the one
// noted in Bind.
int UnitSkillTrigger::GetElapsedWaveCountSinceSummon() const {
  return std::max(0, GetCurrentWaveIndex() - summonedWaveIndex);
}

// Counts one unit for each active child of the container, leaving out the dead and those about to
// be destroyed. Skill clones are not excluded, and they are spawned into this same container, so
// they raise the count.
int UnitSkillTrigger::GetPlacedUnitCount() {
  if (!unitContainer) unitContainer = UnitContainer();
  SceneObject* container = unitContainer.get();
  if (!container) {
    LogWarning("[PlacedUnitCountAttackPower] unitContainer is null on " + object().name());
    return 0;
  }
  int count = 0;
  for (SceneObject* child : container->children()) {
    if (!child->activeInHierarchy() || child->IsDestroyRequested()) continue;
    Unit* unit = child->GetComponent<Unit>();
    if (!unit) unit = child->GetComponentInChildren<Unit>(false);
    if (unit && !unit->IsDead() && unit->hp() > 0) ++count;
  }
  return count;
}

// Follows the same steps as GetPlacedUnitCountAttackPowerBuffPct, first leaving out the owner and
// then applying the cap. Change both together, or the text will show another number than the one
// the attack uses.
int UnitSkillTrigger::CountedUnits(bool includeSelf, int maxCount) const {
  int n = const_cast<UnitSkillTrigger*>(this)->GetPlacedUnitCount();
  if (!includeSelf) n = std::max(0, n - 1);
  if (maxCount > 0) n = std::min(n, maxCount);
  return n;
}

int UnitSkillTrigger::GetCurrentPointFromSlotMachineFlow() const {
  const RunController* live = RunControllers::SlotMachine();
  return live ? std::max(0, live->points) : 0;
}

int UnitSkillTrigger::GetOwnerLevelForAutoSkill() const {
  const Unit* unit = owner.get();
  return unit && unit->stats ? std::max(1, unit->stats->level) : 1;
}

// Takes the first answer it finds: the level held, then 1 for a skill without levels, then the
// level it would follow from the unit, and last the start level.
int UnitSkillTrigger::GetDisplaySkillLevel(const UnitSkillDef* def) const {
  if (!def) return 1;
  if (int level = GetSkillLevel(def); level > 0) return level;
  if (!def->useSkillLevel) return 1;
  const Unit* unit = owner.get();
  if (unit && unit->stats) return FollowedLevel(*def, unit->stats->level);
  return StartLevelShown(*def);
}

std::string UnitSkillTrigger::GetRewardTitle(const UnitSkillDef* def) const {
  if (!def) return object().name() + " 스킬 해금";
  int level = GetSkillLevel(def);
  if (!def->useSkillLevel) return def->GetRewardTitle(object().name(), 1, false);
  // The title shows the level that the choice leads to. A skill not held shows its start level; a
  // reward skill held at 2 with a maximum of 5 shows 3; other skills show the level they have.
  if (level <= 0)
    level = StartLevelShown(*def);
  else if (def->requireKillRewardUnlock)
    level = std::min(level + 1, std::max(1, def->maxSkillLevel));
  return def->GetRewardTitle(object().name(), level, true);
}

std::string UnitSkillTrigger::GetRewardIcon(const UnitSkillDef* def) const {
  return def ? def->skillIcon : std::string();
}

std::string UnitSkillTrigger::GetRewardDescription(const UnitSkillDef* def) {
  if (!def) return "";
  return LiveDescription(*def, GetDisplaySkillLevel(def));
}

// Three effect types get a text with live numbers, worked out from the current waves, units or
// points; the rest use the definition's own text. The order of args must match the placeholders in
// skillDescription, so a new value belongs at the end.
std::string UnitSkillTrigger::LiveDescription(const UnitSkillDef& def, int level) {
  // Levels gained above the first, since the base values already describe level 1.
  const int k = std::max(0, level - 1);
  const float kf = static_cast<float>(k);
  std::vector<FormatArg> args;
  switch (def.effectType) {
    case SkillEffectType::WaveScalingPower: {
      const WaveScalingPowerData& d = def.waveScalingPower;
      int waves = GetElapsedWaveCountSinceSummon();
      int counted = d.maxWaveCount > 0 ? std::min(waves, d.maxWaveCount) : waves;
      // With base 0.05, 0.02 per wave, 0.01 more per level, skill level 3 and 4 counted waves this
      // is 0.05 + (0.02 + 0.02) * 4 = 0.21. The text is also given the uncapped wave count.
      float now = NonNegative(d.baseEffectPercent +
                              (d.addEffectPercentPerWave + d.addEffectPercentPerSkillLevel * kf) *
                                  static_cast<float>(counted));
      args = {Percent(d.baseEffectPercent), Percent(d.addEffectPercentPerWave),
              CapText(d.maxWaveCount, kUnlimited), format_detail::MakeArg(waves), Percent(now)};
      break;
    }
    case SkillEffectType::PlacedUnitCountAttackPower: {
      const PlacedUnitCountAttackPowerData& d = def.placedUnitCountAttackPower;
      // Scaled to percent here because it is passed as a plain number and not through Percent:
      // 0.03 plus two levels of 0.01 gives 5, and 4 counted units show 20.
      float perUnit = NonNegative(d.baseEffectPercentPerUnit + d.effectPercentPerUnitPerLevel * kf) * 100.0f;
      int counted = CountedUnits(d.includeSelf, d.maxCount);
      args = {format_detail::MakeArg(perUnit), CapText(d.maxCount, kUnlimited),
              format_detail::MakeArg(counted), format_detail::MakeArg(perUnit * static_cast<float>(counted))};
      break;
    }
    case SkillEffectType::PointBasedAttackPower: {
      const PointBasedAttackPowerData& d = def.pointBasedAttackPower;
      float perStep = NonNegative(d.baseEffectPercentPerStep + d.effectPercentPerStepPerLevel * kf);
      int points = GetCurrentPointFromSlotMachineFlow();
      args = {format_detail::MakeArg(d.pointsPerStep), Percent(perStep), CapText(d.maxStepCount, "0"),
              format_detail::MakeArg(points), Percent(d.GetStepCount(points) * perStep)};
      break;
    }
    default:
      return def.GetRewardDescription(level);
  }
  if (def.skillDescription.empty()) return "";
  return FillSkillText(def.skillDescription, args);
}

// A text of spaces alone becomes empty, so the joined list does not get a blank line for it.
std::string UnitSkillTrigger::GetRegisteredSkillDescriptionText(const UnitSkillDef* def) {
  if (!def) return "";
  std::string text = GetRewardDescription(def);
  return IsBlank(text) ? std::string() : text;
}

// Goes through the skills of the bound definition, not the runtime list, so locked skills are
// described too, while synergy, external and override skills are not.
std::string UnitSkillTrigger::GetRegisteredUnitDefSkillsDescriptionText() {
  if (!boundUnitDef) return "";
  std::string joined;
  for (const NamedRef<UnitSkillDef>& ref : boundUnitDef->skills) {
    if (!ref) continue;
    std::string text = GetRegisteredSkillDescriptionText(ref.get());
    if (text.empty()) continue;
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  return joined;
}

// The counterpart for the runtime list: only unlocked skills, whatever their origin, each with a
// bulleted title and, if there is one, its description on the next line.
std::string UnitSkillTrigger::GetUnlockedSkillsDescriptionText() {
  std::string joined;
  for (size_t i = 0; i < runtimeSkills.size(); ++i) {
    const RuntimeSkillState state = runtimeSkills[i];
    if (!state.IsUnlocked()) continue;
    std::string entry = "• " + state.def->GetDisplayTitle(state.CurrentSkillLevel(), true);
    if (std::string text = GetRewardDescription(state.def); !text.empty()) entry += "\n" + text;
    if (!joined.empty()) joined += '\n';
    joined += entry;
  }
  return joined;
}

}  // namespace keg
