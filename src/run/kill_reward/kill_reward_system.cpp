/*
 * Counts kills, decides when a reward choice opens, draws its three offers and pays the one
 * picked. OpenChoice is the single way in: it filters the reward table by what can be paid now,
 * draws, ties skill offers to skills, freezes the game and hands the cards to the panel. The panel
 * calls back into OnPickReward, which pays first and then clears the choice and restores the game
 * speed. Skills won here live in a level map and an order list, which feed both the units on the
 * board and units placed later. ResetRun has to run before kills are counted, because it sets the
 * first goal.
 */
#include "run/kill_reward/kill_reward_system.h"

#include <algorithm>
#include <exception>

#include "account/save_manager.h"
#include "battle/feedback/damage_popup.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit.h"
#include "battle/waves/stage_definition.h"
#include "board/drag/unit_drag.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "run/card_shop/game_flow.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

constexpr int kChoiceCount = 3;
// The points card built in BuildOption spells out 10~25 as fixed text, so a change to either bound
// needs the same change there.
constexpr int kMinRewardPoints = 10;
constexpr int kMaxRewardPoints = 25;  // inclusive
constexpr float kRareSummonChance = 0.3f;
// Random draws one skill card may use to find a skill that no other card of the choice has taken.
constexpr int kSkillTargetPicks = 50;
constexpr const char* kGlobalSourceName = "글로벌";

// Names are tried in order, and those without an entry in kFlowOperations are passed over. In each
// of these three lists the first name has an entry.
const std::vector<const char*> kRareSummonNames = {"TrySummonRandomRareUnit", "TrySpawnRandomRareUnit",
                                                   "TrySpawnRandomRareUnitToEmptySlot"};
const std::vector<const char*> kNormalSummonNames = {"TrySummonRandomNormalUnit", "TrySpawnRandomNormalUnit",
                                                     "TrySpawnRandomNormalUnitToEmptySlot"};
const std::vector<const char*> kLevelUpNames = {"TryLevelUpRandomDeployedUnit",
                                                "TryUpgradeRandomDeployedUnitLevel", "TryRandomUnitLevelUp"};

// The controller's operations that a reward may call by name: no arguments, true when they acted.
struct FlowOperation {
  const char* name;
  bool (SlotMachineFlow::*call)();
};
// A name in the lists above can be called once it has a row here; the text must match exactly.
constexpr FlowOperation kFlowOperations[] = {
    {"TrySummonRandomRareUnit", &SlotMachineFlow::TrySummonRandomRareUnit},
    {"TrySummonRandomNormalUnit", &SlotMachineFlow::TrySummonRandomNormalUnit},
    {"TryLevelUpRandomDeployedUnit", &SlotMachineFlow::TryLevelUpRandomDeployedUnit},
};

// Raises one unit's copy of a skill until it stands at the level, stopping when a step raises
// nothing (a capped skill).
void RaiseUnitSkill(UnitSkillTrigger& trigger, const UnitSkillDef& skill, int level) {
  for (;;) {
    // Every further pass needs the level to have risen, so the loop ends. A unit at level 1 that
    // must reach 3 takes two UnlockSkill calls if each raises it by one. The unlocked test stands
    // beside the level test so that a locked skill is unlocked whatever level it reports.
    const int before = trigger.GetSkillLevel(&skill);
    if (trigger.IsSkillUnlocked(&skill) && before >= level) return;
    trigger.UnlockSkill(&skill);
    if (trigger.GetSkillLevel(&skill) <= before) return;
  }
}

}  // namespace

Random& KillRewardSystem::Rng() const {
  return random ? *random : GameRandom();
}

void KillRewardSystem::Awake() {
  // A second instance destroys its own object and leaves before publishing, so the first one stays
  // the scene's skill source.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<KillRewardSystem>(this);
  Publish();
  _skilledUnitsProbe = AddProbe(
      "skilledUnits", [this] { return ProbeValue(static_cast<int64_t>(CountUnitsWithGlobalSkills())); });
  if (KillRewardPanelUI* panel = rewardPanelUI.get()) panel->Hide();
}

KillRewardGoalRule KillRewardSystem::GoalRule() const {
  return {killRewardInterval, increaseGoalOverTime, intervalIncreasePerPick, maxKillRewardInterval};
}

// Before ResetRun has set a running interval, the configured one is used. The result is at least
// 1, so callers may divide by it.
int KillRewardSystem::KillRewardInterval() const {
  return std::max(currentKillRewardInterval > 0 ? currentKillRewardInterval : killRewardInterval, 1);
}

// Both values must be stored together: the progress bar works out where the current stretch began
// from the pair.
void KillRewardSystem::AdvanceGoal() {
  const KillRewardGoal goal =
      AdvanceKillRewardGoal(GoalRule(), {nextKillRewardAt, currentKillRewardInterval});
  nextKillRewardAt = goal.nextAt;
  currentKillRewardInterval = goal.interval;
}

void KillRewardSystem::OnKill() {
  // Kills are counted even when only bosses give rewards, so the total stays complete in both
  // modes.
  totalKilledAllTime += 1;
  if (bossKillOnly || totalKilledAllTime < nextKillRewardAt) return;
  // The goal moves before the choice opens, and it moves even if OpenChoice turns the request
  // down, so the next kill does not meet the same goal again.
  AdvanceGoal();
  OpenChoice();
}

// The boss kill waits for the next shop: the summon and level-up rewards act only there, and the
// boss has already been counted by its kill.
void KillRewardSystem::QueueBossRewardPanel() {
  pendingBossRewardPanels += 1;
}

void KillRewardSystem::OnBossKilled() {
  // Adds the boss to the total itself. A boss reported here must not go through OnKill as well, or
  // it counts twice.
  totalKilledAllTime += 1;
  if (bossKillOnly) {
    OpenChoice();
    return;
  }
  if (totalKilledAllTime < nextKillRewardAt) return;
  AdvanceGoal();
  OpenChoice();
}

void KillRewardSystem::TryShowPendingBossRewardPanelInShop() {
  // Opens at most one queued choice per call. With two queued, the second waits until the first
  // has been picked and this is called again in the shop.
  if (pendingBossRewardPanels <= 0 || selecting || RunControllers::Phase() != GamePhase::Shop) return;
  OpenChoice();
  pendingBossRewardPanels -= 1;
}

bool KillRewardSystem::IsSkillAtMax(const UnitSkillDef& skill) const {
  const int level = GetGlobalSkillLevel(&skill);
  // Level 0 means the army has not won the skill yet, so it can still be offered.
  if (level <= 0) return false;
  // A skill without levels, or one that rewards may not raise, is finished as soon as it has been
  // won once.
  if (!skill.useSkillLevel || !skill.allowSkillLevelUpReward) return true;
  return level >= skill.GetMaxSkillLevel();
}

// The level the card promises. ApplySkillReward works out its level on its own, so the two
// calculations must stay in step.
int KillRewardSystem::NextGlobalLevel(const UnitSkillDef& skill) const {
  const int level = GetGlobalSkillLevel(&skill);
  return level <= 0 ? skill.GetStartSkillLevel() : skill.ClampSkillLevel(level + 1);
}

const KillRewardOfferConfig* KillRewardSystem::StageOffers() const {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  const FlowBalanceProfile* profile = flow ? flow->FlowConfig() : nullptr;
  return profile ? &profile->killRewards : nullptr;
}

std::vector<KillRewardSystem::WeightedReward> KillRewardSystem::RewardTable() const {
  const KillRewardOfferConfig* stage = StageOffers();
  // A stage without its own reward list falls back to the table set on this component.
  if (!stage || stage->rewards.empty()) return weightedRewards;
  std::vector<std::string> unknown;
  std::vector<WeightedReward> table = KillRewardTableFromNames(stage->rewards, &unknown);
  for (const std::string& name : unknown)
    LogWarning("[KillRewardSystem] the stage names no reward kind " + name);
  return table;
}

std::vector<KillRewardSystem::PendingUnlockSkillTarget> KillRewardSystem::SkillCandidates() const {
  const KillRewardOfferConfig* stage = StageOffers();
  const auto allowed = [stage](const UnitSkillDef& skill) {
    // An empty id list on the stage allows the whole pool; otherwise the skill's id must be
    // listed.
    return !stage || stage->skillIds.empty() ||
           std::find(stage->skillIds.begin(), stage->skillIds.end(), skill.skillId) != stage->skillIds.end();
  };
  std::vector<PendingUnlockSkillTarget> candidates;
  for (const UnitSkillDef* skill : globalSkillRewardPool) {
    if (!skill || !skill->requireKillRewardUnlock || IsSkillAtMax(*skill) || !allowed(*skill)) continue;
    // The pool may hold the same skill twice. Kept twice, it would be drawn twice as often.
    const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                  [skill](const PendingUnlockSkillTarget& t) { return t.skillDef == skill; });
    if (!seen) candidates.push_back({kGlobalSourceName, skill});
  }
  return candidates;
}

bool KillRewardSystem::IsAvailable(RewardType type,
                                   const std::vector<PendingUnlockSkillTarget>& skillTargets) const {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return false;
  switch (type) {
    case RewardType::SummonRandomRareUnit:
      // The limit is exclusive: at 12, a board with 11 units may still be offered a summon, and
      // one with 12 may not.
      return flow->PlacedCount() < summonRewardMaxPlacedExclusive;
    case RewardType::UnlockUnitSkill:
      return !skillTargets.empty();
    default:
      return true;
  }
}

void KillRewardSystem::AssignSkillTargets(const std::vector<PendingUnlockSkillTarget>& candidates) {
  _pendingUnlockTargets.clear();
  _choiceSkillMap.clear();
  if (candidates.empty()) return;
  // Each skill card draws at random until it hits a skill not yet on another card. With one
  // candidate and two skill cards, the first card takes it and the second uses up its 50 draws and
  // stays without a target; BuildOption then shows the general skill text and ApplySkillReward
  // pays points.
  for (int i = 0; i < kChoiceCount; ++i) {
    if (currentChoices[i] != RewardType::UnlockUnitSkill) continue;
    for (int pick = 0; pick < kSkillTargetPicks; ++pick) {
      const PendingUnlockSkillTarget& target =
          candidates[static_cast<size_t>(Rng().Below(static_cast<int>(candidates.size())))];
      const bool taken = std::any_of(_choiceSkillMap.begin(), _choiceSkillMap.end(), [&](const auto& entry) {
        return entry.second.skillDef == target.skillDef;
      });
      if (taken) continue;
      _choiceSkillMap[i] = target;
      _pendingUnlockTargets.push_back(target);
      break;
    }
  }
}

void KillRewardSystem::SetPaused(bool paused) {
  // Both controllers are told, so the pause reaches whichever of them is live.
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) flow->SetKillRewardPaused(paused);
  if (GameFlow* older = GameFlow::I.get()) older->SetKillRewardPaused(paused);
}

void KillRewardSystem::OpenChoice() {
  KillRewardPanelUI* panel = rewardPanelUI.get();
  const std::vector<WeightedReward> table = RewardTable();
  // The selecting test also guards the saved speed: a second opening would find the clock at 0 and
  // replace a saved speed of 2 with 1.
  if (selecting || !panel || table.empty()) return;
  const std::vector<PendingUnlockSkillTarget> candidates = SkillCandidates();
  const std::vector<WeightedReward> pool =
      AvailableRewardPool(table, [&](RewardType type) { return IsAvailable(type, candidates); });
  currentChoices = DrawThreeRewards(pool, preferUniqueRewards, Rng());
  // Must follow the draw, whose skill cards it fills, and come before BuildOption, which reads the
  // targets.
  AssignSkillTargets(candidates);

  selecting = true;
  UnitDrag::BlockWorldClick = true;
  if (pauseOnKillReward) {
    World& world = World::Current();
    const float scale = world.clock().timeScale;
    // If the clock already stands at 0, normal speed is saved instead, so the pick cannot bring
    // back a frozen game.
    cachedTimeScale = scale > 0 ? scale : 1;
    world.SetTimeScale(0);
    SetPaused(true);
    // Stopped in mid-air they would hang over the shade for the whole choice.
    DamagePopup::FinishAll();
  }
  std::vector<KillRewardPanelUI::RewardOption> options;
  options.reserve(kChoiceCount);
  for (int i = 0; i < kChoiceCount; ++i) options.push_back(BuildOption(i));
  panel->ShowRewards(options, [this](int index) { OnPickReward(index); });
}

const UnitSkillDef* KillRewardSystem::ChoiceSkill(int index) const {
  const auto found = _choiceSkillMap.find(index);
  return found == _choiceSkillMap.end() ? nullptr : found->second.skillDef;
}

KillRewardPanelUI::RewardOption KillRewardSystem::BuildOption(int index) const {
  // An index outside the three cards is shown as a points card.
  const RewardType type = index >= 0 && index < kChoiceCount ? currentChoices[index] : RewardType::GivePoints;
  switch (type) {
    case RewardType::RareBoostUp:
      return {"영웅 확률 +2%", "", "", iconRareBoost};
    case RewardType::LevelBoostUp:
      return {"3레벨 확률 +2%", "", "", iconLevelBoost};
    case RewardType::GivePoints:
      return {"즉시 룬 10~25개를 획득합니다", "", "", iconPoints};
    case RewardType::GiveGold:
      return {Format("골드 {0}~{1}", goldMin, goldMax), "", "", iconGold};
    case RewardType::SummonRandomRareUnit:
      return {"즉시 시민 또는 전사 바이킹 1명을 소환합니다", "", "", iconSummonRare};
    case RewardType::RandomUnitLevelUp:
      return {"즉시 랜덤 유닛 1개를 진화시킵니다", "", "", iconLevelUp};
    case RewardType::UnlockUnitSkill:
      break;
  }
  const auto target = _choiceSkillMap.find(index);
  // Reached when the draw gave this card no skill of its own.
  if (target == _choiceSkillMap.end() || !target->second.skillDef)
    return {"유닛 고유 스킬 해금/강화", "", "유닛의 고유 스킬을 해금하거나 강화합니다.",
            iconUnlockSkillFallback};
  const UnitSkillDef& skill = *target->second.skillDef;
  const int next = NextGlobalLevel(skill);
  return {skill.GetRewardTitle(target->second.sourceUnitDisplayName, 1, false),
          Format("Lv.{0} → Lv.{1}", GetGlobalSkillLevel(&skill), next), skill.GetRewardDescription(next),
          skill.skillIcon};
}

void KillRewardSystem::OnPickReward(int index) {
  // The first press closes the choice, so a late or repeated press finds selecting false and pays
  // nothing.
  if (!selecting) return;
  // Payment comes before the clearing below, since it reads currentChoices and the skill map. An
  // index out of range pays nothing but still closes the panel and lets the game go on.
  if (index >= 0 && index < kChoiceCount) {
    if (currentChoices[index] == RewardType::UnlockUnitSkill) {
      ApplySkillReward(index);
    } else {
      ApplyReward(currentChoices[index]);
    }
  }
  if (KillRewardPanelUI* panel = rewardPanelUI.get()) panel->Hide();
  selecting = false;
  UnitDrag::BlockWorldClick = false;
  currentChoices = {};
  _pendingUnlockTargets.clear();
  _choiceSkillMap.clear();
  World& world = World::Current();
  // A clock at 0 is also released when pauseOnKillReward is off, so the game does not stay frozen
  // after a pick.
  if (world.clock().timeScale == 0 || pauseOnKillReward) {
    world.SetTimeScale(cachedTimeScale > 0 ? cachedTimeScale : 1);
    SetPaused(false);
  }
}

int KillRewardSystem::WavePoints() const {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  const int wave = flow ? flow->Wave() : 0;
  // The wave counts as at least 1 and minPoints is the floor. Wave 7 at 2 points per wave gives
  // 14; without a controller the result is 2.
  return std::max(std::max(wave, 1) * std::max(pointsPerWave, 0), minPoints);
}

void KillRewardSystem::ApplyReward(RewardType type) {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) {
    ApplyCardShopReward(type);
    return;
  }
  switch (type) {
    case RewardType::RareBoostUp:
      // When the controller refuses the boost, the player gets the wave's points instead. The
      // level boost below works the same way.
      if (!flow->GrantRareBoostPermanent(1)) flow->AddPoints(WavePoints());
      return;
    case RewardType::LevelBoostUp:
      if (!flow->GrantLevelBoostPermanent(1)) flow->AddPoints(WavePoints());
      return;
    case RewardType::GivePoints:
      // The upper bound of Int is exclusive, so the added 1 lets the maximum itself be rolled; the
      // gold roll does the same.
      flow->AddPoints(Rng().Int(kMinRewardPoints, kMaxRewardPoints + 1));
      return;
    case RewardType::GiveGold: {
      const int gold = Rng().Int(goldMin, goldMax + 1);
      flow->AddGold(gold);
      // Run gold alone is shown, spent and paid out nowhere: the card's promise is the player's.
      if (SaveManager* save = SaveManager::I.get()) save->AddGoldInstant(gold);
      return;
    }
    case RewardType::SummonRandomRareUnit:
      TrySummon();
      return;
    case RewardType::RandomUnitLevelUp:
      TryLevelUp();
      return;
    // OnPickReward sends skill cards to ApplySkillReward, which needs the card's index and not
    // just its kind.
    case RewardType::UnlockUnitSkill:
      return;
  }
}

// The return value tells whether an operation ran to its end; result carries that operation's own
// answer. An operation that ran but did nothing gives true with result false, and the callers then
// try no other.
bool KillRewardSystem::CallFlow(const std::vector<const char*>& names, bool& result) const {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return false;
  for (const char* name : names) {
    const auto* op =
        std::find_if(std::begin(kFlowOperations), std::end(kFlowOperations),
                     [name](const FlowOperation& o) { return std::string_view(o.name) == name; });
    if (op == std::end(kFlowOperations)) continue;
    try {
      result = (flow->*(op->call))();
    } catch (const std::exception& e) {
      // A throwing operation counts as not run, so the caller may go on to another list of names.
      LogWarning(Format("[KillRewardSystem] {0} failed: {1}", name, e.what()));
      return false;
    }
    return true;
  }
  return false;
}

bool KillRewardSystem::TrySummon() {
  // A roll below 0.3 asks for the rare summon first, otherwise the normal one.
  const bool rareFirst = Rng().Float01() < kRareSummonChance;
  bool result = false;
  if (CallFlow(rareFirst ? kRareSummonNames : kNormalSummonNames, result)) return result;
  // Reached when the preferred list ran nothing, for instance because its operation threw. The
  // rare names are then tried before the normal ones.
  if (CallFlow(kRareSummonNames, result) || CallFlow(kNormalSummonNames, result)) return result;
  if (!warnedSpawnMissing) LogWarning("[KillRewardSystem] Flow summon method not found.");
  warnedSpawnMissing = true;
  return false;
}

bool KillRewardSystem::TryLevelUp() {
  bool result = false;
  if (CallFlow(kLevelUpNames, result)) return result;
  if (!warnedLevelUpMissing) LogWarning("[KillRewardSystem] Flow level-up method not found.");
  warnedLevelUpMissing = true;
  return false;
}

void KillRewardSystem::GivePointsFallback() {
  if (SlotMachineFlow* flow = SlotMachineFlow::I.get())
    flow->AddPoints(Rng().Int(kMinRewardPoints, kMaxRewardPoints + 1));
  else if (GameFlow* older = GameFlow::I.get())
    older->AddPoints(Rng().Int(kMinRewardPoints, kMaxRewardPoints + 1));
}

// Under the card shop's controller the choice holds only points and gold; a picked card pays what
// it promises rather than nothing. The controller has no run gold: the gold goes to the save.
void KillRewardSystem::ApplyCardShopReward(RewardType type) {
  GameFlow* flow = GameFlow::I.get();
  if (!flow) return;
  if (type == RewardType::GivePoints) {
    flow->AddPoints(Rng().Int(kMinRewardPoints, kMaxRewardPoints + 1));
    return;
  }
  if (type != RewardType::GiveGold) return;
  const int gold = Rng().Int(goldMin, goldMax + 1);
  if (SaveManager* save = SaveManager::I.get()) save->AddGoldInstant(gold);
}

void KillRewardSystem::ApplySkillReward(int index) {
  const UnitSkillDef* skill = ChoiceSkill(index);
  // A skill card left without a target still pays, with the same 10 to 25 points as a points card.
  if (!skill) {
    GivePointsFallback();
    return;
  }
  if (IsSkillAtMax(*skill)) return;
  const int current = GetGlobalSkillLevel(skill);
  // A first win starts at the skill's start level and a later one adds 1, capped for skills that
  // use levels. With a maximum of 3, level 2 becomes 3, and after that the test above stops any
  // further raise.
  int level = current > 0 ? current + 1 : skill->GetStartSkillLevel();
  if (skill->useSkillLevel) level = std::min(level, skill->GetMaxSkillLevel());
  // The list keeps the order in which skills were won, which the map, sorted by pointer, cannot. A
  // raise of a skill already won adds no second entry.
  if (current <= 0 &&
      std::find(_globalSkillOrder.begin(), _globalSkillOrder.end(), skill) == _globalSkillOrder.end())
    _globalSkillOrder.push_back(skill);
  // Stored before the board and the listeners are told, so anyone who asks for the level during
  // the event gets the new one.
  _globalSkillLevels[skill] = level;
  RaiseOnBoard(*skill, level);
  OnGlobalUnlockedSkillsChanged.Emit();
}

void KillRewardSystem::RaiseOnBoard(const UnitSkillDef& skill, int level) {
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board) return;
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    // Empty slots and inactive occupants are skipped.
    if (!occupant || !occupant->activeInHierarchy()) continue;
    Unit* unit = occupant->GetComponentInChildren<Unit>(true);
    if (UnitSkillTrigger* trigger = unit ? unit->SkillTrigger() : nullptr)
      RaiseUnitSkill(*trigger, skill, level);
  }
}

int KillRewardSystem::CountUnitsWithGlobalSkills() const {
  const UnitPlacer* board = UnitPlacer::I.get();
  const std::vector<const UnitSkillDef*> skills = GlobalUnlockedSkills();
  // With no skills won, all_of below would hold for every unit, so the count is set to 0 here.
  if (!board || skills.empty()) return 0;
  int count = 0;
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    const Unit* unit = occupant ? occupant->GetComponentInChildren<Unit>(true) : nullptr;
    const UnitSkillTrigger* trigger = unit ? unit->SkillTrigger() : nullptr;
    if (!trigger) continue;
    const bool carriesAll = std::ranges::all_of(skills, [&](const UnitSkillDef* skill) {
      return trigger->IsSkillUnlocked(skill) && trigger->GetSkillLevel(skill) >= GetGlobalSkillLevel(skill);
    });
    if (carriesAll) ++count;
  }
  return count;
}

void KillRewardSystem::ApplyGlobalSkillUnlocksToUnit(Unit& unit) {
  UnitSkillTrigger* trigger = unit.SkillTrigger();
  if (!trigger) return;
  // Replays the army's skills in the order they were won. A unit that already stands at a skill's
  // level is left as it is, so a repeated call does no harm.
  for (const UnitSkillDef* skill : _globalSkillOrder)
    if (const int level = GetGlobalSkillLevel(skill); level > 0) RaiseUnitSkill(*trigger, *skill, level);
}

std::vector<const UnitSkillDef*> KillRewardSystem::GlobalUnlockedSkills() const {
  std::vector<const UnitSkillDef*> skills;
  for (const UnitSkillDef* skill : _globalSkillOrder)
    if (GetGlobalSkillLevel(skill) > 0) skills.push_back(skill);
  return skills;
}

int KillRewardSystem::GetGlobalSkillLevel(const UnitSkillDef* skill) const {
  if (!skill) return 0;
  const auto found = _globalSkillLevels.find(skill);
  return found == _globalSkillLevels.end() ? 0 : found->second;
}

float KillRewardSystem::PointGainMultiplier() const {
  float best = 1;
  for (const UnitSkillDef* skill : GlobalUnlockedSkills()) {
    if (skill->effectType != SkillEffectType::PointGainMultiplier) continue;
    // The best multiplier wins; they do not stack. Skills at 1.2 and 1.5 give 1.5, and one below 1
    // counts as 1.
    best =
        std::max(best, std::max(1.0f, skill->pointGainMultiplier.GetMultiplier(GetGlobalSkillLevel(skill))));
  }
  return best;
}

void KillRewardSystem::ResetRun() {
  StopAllRoutines();
  _pendingUnlockTargets.clear();
  _choiceSkillMap.clear();
  _globalSkillLevels.clear();
  _globalSkillOrder.clear();
  // Sent after both skill stores are empty, so listeners see an army without skills.
  OnGlobalUnlockedSkillsChanged.Emit();
  totalKilledAllTime = 0;
  selecting = false;
  // Sets the first goal of the run. Until then nextKillRewardAt is 0, which any kill would meet
  // when bossKillOnly is off.
  const KillRewardGoal goal = StartKillRewardGoal(GoalRule());
  nextKillRewardAt = goal.nextAt;
  currentKillRewardInterval = goal.interval;
  currentChoices = {};
  pendingBossRewardPanels = 0;
  if (KillRewardPanelUI* panel = rewardPanelUI.get()) panel->Hide();
  cachedTimeScale = 1;
  World& world = World::Current();
  // Only a frozen clock is touched; a run started at speed 2 keeps it.
  if (world.clock().timeScale == 0) world.SetTimeScale(1);
  // A run may be reset while a choice is open, and then no pick follows to lift the click block
  // and the pause, so both are lifted here.
  UnitDrag::BlockWorldClick = false;
  SetPaused(false);
}

}  // namespace keg
