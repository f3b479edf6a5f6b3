/*
 * Resolves the effective value of a run setting at the moment it is asked for. Balance values come
 * from the stage's flow profile, or else from the settings' inline groups; wave and reward
 * profiles hang off the stage alone; the stage's own chances and obstacle count fall back to false
 * or 0. A profile wins as a whole: its values are used even when they are zero, with no mixing in
 * of inline ones field by field. Unit levels, level weights and the obstacle count are also forced
 * into range here, whichever source they came from.
 */
#include <algorithm>

#include "run/run_settings.h"

namespace keg {
namespace {

// Ceiling for a configured level limit; the level weights and the level delta tables also come in
// threes.
constexpr int kMaxUnitLevelCap = 3;

}  // namespace

// nullptr both without a stage and for a stage whose wave profile is empty, so one test covers
// both.
const WaveStageProfile* SlotMachineFlowSettings::WaveConfig() const {
  return stageDefinition ? stageDefinition->waveStage.get() : nullptr;
}

// Goes from stage to wave profile to reward profile; a gap at either step gives nullptr.
const WaveRewardProfile* SlotMachineFlowSettings::RewardConfig() const {
  const WaveStageProfile* wave = WaveConfig();
  return wave ? wave->rewardProfile.get() : nullptr;
}

// The switch between profile and inline values: the getters that use it take the inline group when
// this is nullptr.
const FlowBalanceProfile* SlotMachineFlowSettings::FlowConfig() const {
  return stageDefinition ? stageDefinition->flowBalance.get() : nullptr;
}

// The base alone: the run's spinCostAdded is not included.
int SlotMachineFlowSettings::Config_SpinBaseCost() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->spin.baseSpinCost : cost.baseSpinCost;
}

int SlotMachineFlowSettings::Config_SpinCostIncreasePerSpin() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->spin.spinCostIncreasePerSpin : cost.spinCostIncreasePerSpin;
}

// Clamped after the source is chosen: a profile's 7 gives 3 and its 0 gives 1, so callers can
// count on at least one level.
int SlotMachineFlowSettings::Config_MaxUnitLevel() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return std::clamp(profile ? profile->levelWeights.maxUnitLevel : levelWeights.maxUnitLevel, 1,
                    kMaxUnitLevelCap);
}

// A negative weight counts as 0. The three weights are returned one by one and are not scaled to
// add up to 1.
float SlotMachineFlowSettings::Config_Level1Weight() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return std::max(profile ? profile->levelWeights.level1Weight : levelWeights.level1Weight, 0.0f);
}

float SlotMachineFlowSettings::Config_Level2Weight() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return std::max(profile ? profile->levelWeights.level2Weight : levelWeights.level2Weight, 0.0f);
}

float SlotMachineFlowSettings::Config_Level3Weight() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return std::max(profile ? profile->levelWeights.level3Weight : levelWeights.level3Weight, 0.0f);
}

bool SlotMachineFlowSettings::Config_SpinOnlyOwnedUnits() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->ownedFilter.spinOnlyOwnedUnits : ownedFilter.spinOnlyOwnedUnits;
}

bool SlotMachineFlowSettings::Config_FallbackToAllUnitsWhenOwnedEmpty() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->ownedFilter.fallbackToAllUnitsWhenOwnedEmpty
                 : ownedFilter.fallbackToAllUnitsWhenOwnedEmpty;
}

// Returns a reference into the profile or into these settings; copy the string if it must outlast
// a change of stage.
const std::string& SlotMachineFlowSettings::Config_StarterUnitId() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->starter.starterUnitId : starter.starterUnitId;
}

// Lands within 1..Config_MaxUnitLevel(): an authored 0 or less becomes 1, and 5 under a limit of 2
// becomes 2.
int SlotMachineFlowSettings::Config_StarterUnitLevel() const {
  const FlowBalanceProfile* profile = FlowConfig();
  const int level = profile ? profile->starter.starterUnitLevel : starter.starterUnitLevel;
  if (level <= 0) return 1;
  return std::min(level, Config_MaxUnitLevel());
}

bool SlotMachineFlowSettings::Config_GiveStarterOnlyIfBoardEmpty() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->starter.giveStarterOnlyIfBoardEmpty : starter.giveStarterOnlyIfBoardEmpty;
}

ReviveMode SlotMachineFlowSettings::Config_ReviveMode() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->revivePolicy.reviveMode : revivePolicy.reviveMode;
}

// The profile answers through a method here, not a plain field; the inline field of the same name
// is the fallback.
int SlotMachineFlowSettings::Config_ClearWaveTarget() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->gameOverOnClearWave() : gameOverOnClearWave;
}

// There is no inline counterpart, so without a profile the reward is on.
bool SlotMachineFlowSettings::Config_EnableBossHeroSummonReward() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? profile->bossReward.enableBossHeroSummonReward : true;
}

// This getter and the four after it return a pointer into the profile: nullptr means there is no
// profile, and the pointer is good no longer than the profile itself.
const TutorialConfig* SlotMachineFlowSettings::Config_Tutorial() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? &profile->tutorial : nullptr;
}

const RareBoostConfig* SlotMachineFlowSettings::Config_RareBoost() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? &profile->rareBoost : nullptr;
}

const LevelBoostConfig* SlotMachineFlowSettings::Config_LevelBoost() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? &profile->levelBoost : nullptr;
}

const VoiceConfig* SlotMachineFlowSettings::Config_Voice() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? &profile->voice : nullptr;
}

const NextWaveBuffConfig* SlotMachineFlowSettings::Config_NextWaveBuff() const {
  const FlowBalanceProfile* profile = FlowConfig();
  return profile ? &profile->nextWaveBuff : nullptr;
}

// The profile's sub-config when there is one, else the inline group: the field names are the same.
#define KEG_FROM_PROFILE_OR_INLINE(getter, group, field) (getter() ? getter()->field : (group).field)

// In this getter and the others built on the macro, the group getter runs twice when a profile
// exists, once to test and once to read. It only follows pointers, so both calls agree.
int SlotMachineFlowSettings::Config_RareBoostMaxLevel() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, maxLevel);
}
int SlotMachineFlowSettings::Config_RareBoostBaseCost() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, baseCost);
}
int SlotMachineFlowSettings::Config_RareBoostCostStep() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, costStep);
}
// Both branches have to stay the same vector type: then the expression yields the table itself,
// while a mismatch would build a temporary and leave the caller a dangling reference.
const std::vector<float>& SlotMachineFlowSettings::Config_RareBoostDeltaNormal() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, delta_Normal);
}
const std::vector<float>& SlotMachineFlowSettings::Config_RareBoostDeltaRare() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, delta_Rare);
}
const std::vector<float>& SlotMachineFlowSettings::Config_RareBoostDeltaHero() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, delta_Hero);
}
const std::vector<float>& SlotMachineFlowSettings::Config_RareBoostDeltaLegend() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_RareBoost, rareBoost, delta_Legend);
}
// Boost limits, costs and tables are passed on as stored, with no clamping, unlike the unit level
// getters.
int SlotMachineFlowSettings::Config_LevelBoostMaxLevel() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, maxLevel);
}
int SlotMachineFlowSettings::Config_LevelBoostBaseCost() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, baseCost);
}
int SlotMachineFlowSettings::Config_LevelBoostCostStep() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, costStep);
}
const std::vector<float>& SlotMachineFlowSettings::Config_LevelBoostDeltaLv1() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, delta_Lv1);
}
const std::vector<float>& SlotMachineFlowSettings::Config_LevelBoostDeltaLv2() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, delta_Lv2);
}
const std::vector<float>& SlotMachineFlowSettings::Config_LevelBoostDeltaLv3() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_LevelBoost, levelBoost, delta_Lv3);
}
// The inline voice group has the same type as the profile's, so both sources start from the same
// defaults.
bool SlotMachineFlowSettings::Config_EnableCombatVoices() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_Voice, voice, enableCombatVoices);
}
float SlotMachineFlowSettings::Config_VoiceIntervalMin() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_Voice, voice, voiceIntervalMin);
}
float SlotMachineFlowSettings::Config_VoiceIntervalMax() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_Voice, voice, voiceIntervalMax);
}
float SlotMachineFlowSettings::Config_VoicePlayChance() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_Voice, voice, voicePlayChance);
}
// The price only; what the run has bought stays in the nextWaveBuff group, whatever the source of
// the price.
int SlotMachineFlowSettings::Config_NextWaveAtkBuffCost() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, atkBuffCost);
}
int SlotMachineFlowSettings::Config_NextWaveHpBuffCost() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, hpBuffCost);
}
float SlotMachineFlowSettings::Config_NextWaveAtkBuffAmount() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, atkBuffAmount);
}
float SlotMachineFlowSettings::Config_NextWaveHpBuffAmount() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, hpBuffAmount);
}
int SlotMachineFlowSettings::Config_NextWaveAtkBuyLimit() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, atkBuyLimitPerRun);
}
int SlotMachineFlowSettings::Config_NextWaveHpBuyLimit() const {
  return KEG_FROM_PROFILE_OR_INLINE(Config_NextWaveBuff, nextWaveBuff, hpBuyLimitPerRun);
}

#undef KEG_FROM_PROFILE_OR_INLINE

// Without a stage this is false, so a caller that tests it first does not take the zeros below for
// real chances.
bool SlotMachineFlowSettings::Config_UseStageRarityChance() const {
  return stageDefinition && stageDefinition->overrideSpinRarityChance;
}
// The stage chances are handed over as authored, neither clamped nor made to add up to 1.
float SlotMachineFlowSettings::Config_StageNormalChance() const {
  return stageDefinition ? stageDefinition->normalChance : 0;
}
float SlotMachineFlowSettings::Config_StageRareChance() const {
  return stageDefinition ? stageDefinition->rareChance : 0;
}
float SlotMachineFlowSettings::Config_StageHeroChance() const {
  return stageDefinition ? stageDefinition->heroChance : 0;
}
float SlotMachineFlowSettings::Config_StageLegendChance() const {
  return stageDefinition ? stageDefinition->legendChance : 0;
}
// Independent of the rarity switch: a stage may override one roll and leave the other alone.
bool SlotMachineFlowSettings::Config_UseStageLevelChance() const {
  return stageDefinition && stageDefinition->overrideSpinLevelChance;
}
// The raw stage value, unlike Config_Level1Weight, which raises a negative to 0.
float SlotMachineFlowSettings::Config_StageLevel1Chance() const {
  return stageDefinition ? stageDefinition->level1Chance : 0;
}
float SlotMachineFlowSettings::Config_StageLevel2Chance() const {
  return stageDefinition ? stageDefinition->level2Chance : 0;
}
float SlotMachineFlowSettings::Config_StageLevel3Chance() const {
  return stageDefinition ? stageDefinition->level3Chance : 0;
}

// A negative count reads as 0, the same as having no stage.
int SlotMachineFlowSettings::Config_RandomObstacleSlotCount() const {
  return stageDefinition ? std::max(stageDefinition->randomObstacleSlotCount, 0) : 0;
}

}  // namespace keg
