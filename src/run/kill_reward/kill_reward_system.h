// KillRewardSystem: now and then during a run the player picks one of three rewards: better odds
// in the spin shop, run points, gold, a free unit, a level for a placed unit, or a skill won (or
// raised) for the whole army. One per run scene, published in I and as the scene's global skill
// source.
//
//   a boss kill       QueueBossRewardPanel: the choice waits for the next shop
//   every N kills     with bossKillOnly off: OnKill opens it at once, the goal growing each time
//   the choice        three offers from the weighted table, the game frozen, board presses
//                     blocked; the pick is paid through the live run controller and the earlier
//                     game speed returns. A stage may name its own table and army skills. Under
//                     the card shop's controller only points (to its points) and gold (to the
//                     save) are offered
//
// A skill won here reaches every unit on the board at once, and every unit placed later through
// ApplyGlobalSkillUnlocksToUnit, which the board calls as it places one. ResetRun (every run
// start) forgets the skills, the kill count and any open choice.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/global_skill_source.h"
#include "engine/core/probes.h"
#include "run/kill_reward/kill_reward_draw.h"
#include "run/kill_reward/kill_reward_panel_ui.h"

namespace keg {

class Random;
class SkillDatabase;
class SlotMachineFlow;
class Unit;
struct KillRewardOfferConfig;
struct UnitSkillDef;

class KillRewardSystem : public GlobalSkillSource {
 public:
  using RewardType = KillRewardType;
  using WeightedReward = keg::WeightedReward;

  struct PendingUnlockSkillTarget {
    std::string sourceUnitDisplayName;
    const UnitSkillDef* skillDef = nullptr;
  };

  static inline Ref<KillRewardSystem> I;

  bool bossKillOnly = true;
  int killRewardInterval = 10;
  bool increaseGoalOverTime = true;
  int intervalIncreasePerPick = 2;
  int maxKillRewardInterval = 30;
  bool pauseOnKillReward = true;
  Ref<KillRewardPanelUI> rewardPanelUI;
  std::vector<const UnitSkillDef*> globalSkillRewardPool;
  // Keeps the pool's skills alive when they come from the catalogue.
  std::shared_ptr<const SkillDatabase> skillDatabase;
  std::vector<WeightedReward> weightedRewards = DefaultKillRewardTable();
  int summonRewardMaxPlacedExclusive = 12;
  bool preferUniqueRewards = true;
  int pointsPerWave = 2;
  int minPoints = 1;
  int goldMin = 50;
  int goldMax = 150;
  std::string iconRareBoost, iconLevelBoost, iconPoints, iconGold, iconSummonRare, iconLevelUp,
      iconUnlockSkillFallback;
  // The game's generator unless set.
  Random* random = nullptr;

  // Kills and choices.
  void OnKill();
  void QueueBossRewardPanel();
  void OnBossKilled();
  void TryShowPendingBossRewardPanelInShop();
  void OnPickReward(int index);
  void ResetRun();

  int KillRewardInterval() const;
  int TotalKilledAllTime() const { return totalKilledAllTime; }
  int NextKillRewardAt() const { return nextKillRewardAt; }
  bool IsSelecting() const { return selecting; }
  int PendingBossRewardPanels() const { return pendingBossRewardPanels; }
  const std::array<RewardType, 3>& CurrentChoices() const { return currentChoices; }
  // The skill an UnlockUnitSkill offer stands for; nullptr for none.
  const UnitSkillDef* ChoiceSkill(int index) const;

  // The global skills.
  std::vector<const UnitSkillDef*> GlobalUnlockedSkills() const override;
  int GetGlobalSkillLevel(const UnitSkillDef* skill) const override;
  void ApplyGlobalSkillUnlocksToUnit(Unit& unit) override;
  // The largest point-gain multiplier among the global skills, at least 1.
  float PointGainMultiplier() const;

  // The card of an offer as the panel shows it.
  KillRewardPanelUI::RewardOption BuildOption(int index) const;

 protected:
  void Awake() override;

 private:
  Random& Rng() const;
  KillRewardGoalRule GoalRule() const;
  void AdvanceGoal();
  void OpenChoice();
  const KillRewardOfferConfig* StageOffers() const;
  std::vector<WeightedReward> RewardTable() const;
  bool IsAvailable(RewardType type, const std::vector<PendingUnlockSkillTarget>& skillTargets) const;
  std::vector<PendingUnlockSkillTarget> SkillCandidates() const;
  void AssignSkillTargets(const std::vector<PendingUnlockSkillTarget>& candidates);
  bool IsSkillAtMax(const UnitSkillDef& skill) const;
  int NextGlobalLevel(const UnitSkillDef& skill) const;
  void ApplyReward(RewardType type);
  void ApplySkillReward(int index);
  void ApplyCardShopReward(RewardType type);
  void GivePointsFallback();
  int WavePoints() const;
  bool CallFlow(const std::vector<const char*>& names, bool& result) const;
  bool TrySummon();
  bool TryLevelUp();
  void RaiseOnBoard(const UnitSkillDef& skill, int level);
  void SetPaused(bool paused);
  // Units on the board that carry every skill the army has won, at its level.
  int CountUnitsWithGlobalSkills() const;

  int totalKilledAllTime = 0;
  int nextKillRewardAt = 0;
  int currentKillRewardInterval = 0;
  int pendingBossRewardPanels = 0;
  bool selecting = false;
  float cachedTimeScale = 1;
  std::array<RewardType, 3> currentChoices{};
  std::map<const UnitSkillDef*, int> _globalSkillLevels;
  std::vector<const UnitSkillDef*> _globalSkillOrder;
  std::vector<PendingUnlockSkillTarget> _pendingUnlockTargets;
  std::map<int, PendingUnlockSkillTarget> _choiceSkillMap;
  mutable bool warnedSpawnMissing = false;
  mutable bool warnedLevelUpMissing = false;
  ProbeHandle _skilledUnitsProbe;
};

}  // namespace keg
