// StageDefinition and its profiles: one stage's authored record, read-only while the game runs.
//
//   StageDefinition       id, names, lobby art and texts, obstacle count, spin chance overrides
//     flowBalance         FlowBalanceProfile: the run's economy and rules (live run controller)
//     waveStage           WaveStageProfile: start HP and points, waves, boss, mid-bosses
//       runtimeProfile    WaveRuntimeProfile: spawn count and window per wave
//       rewardProfile     WaveRewardProfile: run points per cleared wave and per kill
//     difficulty          WaveDifficultyProfile: how enemies grow with the wave
//
// Profiles are named records that several stages may share (stage_catalog.h reads them); an empty
// reference means the profile is absent, and every reader treats it so. Enemy templates are named
// by enemy id. Percent fields of the difficulty profile are fractions; chance fields of the stage
// are per cents.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "battle/enemies/enemy_type.h"
#include "engine/core/math.h"
#include "engine/core/records.h"

namespace keg {

struct WaveRuntimeProfile {
  int baseSpawnCount = 3;  // normal enemies of the first wave of a phase
  int addSpawnPerWave = 1;
  int maxSpawnCount = 30;       // at least 1
  float baseSpawnDuration = 5;  // seconds
  float addDurationPerWave = 0;
};
BOOST_DESCRIBE_STRUCT(WaveRuntimeProfile, (),
                      (baseSpawnCount, addSpawnPerWave, maxSpawnCount, baseSpawnDuration, addDurationPerWave))

struct WaveRewardProfile {
  int baseClearPoints = 10;
  int addClearPointsPerWave = 5;
  bool applyRewardMultiplier = true;  // nothing reads it
  bool capWaveClearPoints = true;
  int maxWaveClearPoints = 50;
  int baseEnemyKillPoints = 2;

  // Run points for clearing `wave`: base + step x (wave - 1), capped, at least 0.
  int ClearPointsForWave(int wave) const;
  int KillPoints() const { return baseEnemyKillPoints > 0 ? baseEnemyKillPoints : 0; }
};
BOOST_DESCRIBE_STRUCT(WaveRewardProfile, (),
                      (baseClearPoints, addClearPointsPerWave, applyRewardMultiplier, capWaveClearPoints,
                       maxWaveClearPoints, baseEnemyKillPoints))

struct WaveEnemyEntry {
  std::string prefab;  // enemy id
  int weight = 1;      // relative chance; 0 or less is never drawn
  bool showInPreview = true;
  bool operator==(const WaveEnemyEntry&) const = default;
};
BOOST_DESCRIBE_STRUCT(WaveEnemyEntry, (), (prefab, weight, showInPreview))

struct WaveEnemyGroup {
  int wave = 1;
  std::vector<WaveEnemyEntry> enemies;
};
BOOST_DESCRIBE_STRUCT(WaveEnemyGroup, (), (wave, enemies))

struct MidBossEntry {
  int wave = 1;
  std::string prefab;  // enemy id
  int count = 1;       // 0 or less, or no template: the entry is ignored
  float spawnDelay = 1.5f;
  std::string warningMessage = "MID BOSS INCOMING!";
  bool showInPreview = true;
};
BOOST_DESCRIBE_STRUCT(MidBossEntry, (), (wave, prefab, count, spawnDelay, warningMessage, showInPreview))

struct WaveStageProfile {
  using WaveEnemyEntry = keg::WaveEnemyEntry;
  using WaveEnemyGroup = keg::WaveEnemyGroup;
  using MidBossEntry = keg::MidBossEntry;

  int startHP = 20;
  int startPoints = 10;
  int maxWave = 20;
  float fallbackSpawnDuration = 5;
  float waveClearDelay = 0.35f;
  int aliveConfirmLoops = 3;
  std::string bossPrefab;  // enemy id; none: no boss waves
  int bossWave = 10;       // every wave divisible by it is a boss wave
  int bossCount = 1;
  float bossSpawnDelay = 2.5f;
  std::string bossWarningMessage = "BOSS INCOMING!";
  std::vector<MidBossEntry> midBossEntries;
  bool usePrecomputedSpawnPlan = true;
  bool shuffleSpawnPlan = false;
  std::vector<WaveEnemyGroup> waveEnemies;
  std::vector<WaveEnemyEntry> defaultRandomEnemies;
  NamedRef<WaveRuntimeProfile> runtimeProfile;
  NamedRef<WaveRewardProfile> rewardProfile;

  // The first non-empty list of the wave's group, else the default list, else nullptr. The list
  // is the profile's own.
  const std::vector<WaveEnemyEntry>* GetEnemiesForWave(int wave) const;
  // A copy of the same (empty when there is none), plus the wave's mid-boss when it is shown.
  std::vector<WaveEnemyEntry> GetPreviewEnemiesForWave(int wave) const;
  // Adds the wave's mid-boss with weight 0, so that no weighted draw ever picks it.
  void AppendMidBossPreviewEntries(std::vector<WaveEnemyEntry>& list, int wave) const;
  // The first entry of the wave with a template and a count above 0.
  const MidBossEntry* GetMidBossEntryForWave(int wave) const;
  bool HasMidBossWave(int wave) const { return GetMidBossEntryForWave(wave) != nullptr; }
  bool IsBossWave(int wave) const { return !bossPrefab.empty() && bossWave > 0 && wave % bossWave == 0; }
};
BOOST_DESCRIBE_STRUCT(WaveStageProfile, (),
                      (startHP, startPoints, maxWave, fallbackSpawnDuration, waveClearDelay,
                       aliveConfirmLoops, bossPrefab, bossWave, bossCount, bossSpawnDelay, bossWarningMessage,
                       midBossEntries, usePrecomputedSpawnPlan, shuffleSpawnPlan, waveEnemies,
                       defaultRandomEnemies, runtimeProfile, rewardProfile))

struct WaveStepMult {
  int wave = 0;  // 0 or less: skipped
  float hpPct = 0;
  float speedPct = 0;
  float rewardPct = 0;  // nothing reads it
  float damagePct = 0;
};
BOOST_DESCRIBE_STRUCT(WaveStepMult, (), (wave, hpPct, speedPct, rewardPct, damagePct))

// A value of 0 or less reads as 1.
struct EnemyTypeMult {
  EnemyType type = EnemyType::Normal;
  float hpMult = 1;
  float speedMult = 1;
  float rewardMult = 1;  // nothing reads it
  float damageMult = 1;
};
BOOST_DESCRIBE_STRUCT(EnemyTypeMult, (), (type, hpMult, speedMult, rewardMult, damageMult))

std::vector<EnemyTypeMult> DefaultEnemyTypeMults();

struct WaveDifficultyProfile {
  using WaveStepMult = keg::WaveStepMult;
  using EnemyTypeMult = keg::EnemyTypeMult;

  std::string difficultyId = "normal";  // nothing reads it
  std::string displayName = "Normal";   // nothing reads it
  bool resetSpawnEachPhase = true;
  int spawnPhaseLength = 10;
  int addSpawnPerReset = 0;
  bool useStepMultipliers = true;
  std::vector<WaveStepMult> stepMults;
  bool useAutoPerWaveMultipliers = false;
  float hpPctPerWave = 0;
  float speedPctPerWave = 0;
  float damagePctPerWave = 0;
  float rewardPctPerWave = 0;  // nothing reads it
  std::vector<EnemyTypeMult> enemyTypeMults = DefaultEnemyTypeMults();
  float globalEnemyHpMultiplier = 1;
  float globalEnemySpeedMultiplier = 1;
  float globalEnemyDamageMultiplier = 1;
  float globalEnemyRewardMultiplier = 1;  // nothing reads it

  // The row for a type as the spawner's map holds it: the last row of that type wins, values of 0
  // or less read as 1, and a type without a row is 1 throughout.
  EnemyTypeMult GetTypeMult(EnemyType type) const;
};
BOOST_DESCRIBE_STRUCT(WaveDifficultyProfile, (),
                      (difficultyId, displayName, resetSpawnEachPhase, spawnPhaseLength, addSpawnPerReset,
                       useStepMultipliers, stepMults, useAutoPerWaveMultipliers, hpPctPerWave,
                       speedPctPerWave, damagePctPerWave, rewardPctPerWave, enemyTypeMults,
                       globalEnemyHpMultiplier, globalEnemySpeedMultiplier, globalEnemyDamageMultiplier,
                       globalEnemyRewardMultiplier))

// The run's economy and rules, read by the live run controller.
struct TutorialConfig {
  bool forceSpawn = false;
  std::string forcedUnitId = "NormalViking";
  int forcedLevel = 1;
  std::vector<std::string> spinPoolUnitIds;
  int unlockSpinPoolAtStepIndex = -1;  // negative: never
  std::vector<std::string> unlockedSpinPoolUnitIds;
  bool disableForceSpawnAfterSpinPoolUnlock = true;
};
BOOST_DESCRIBE_STRUCT(TutorialConfig, (),
                      (forceSpawn, forcedUnitId, forcedLevel, spinPoolUnitIds, unlockSpinPoolAtStepIndex,
                       unlockedSpinPoolUnitIds, disableForceSpawnAfterSpinPoolUnlock))

struct StarterUnitConfig {
  std::string starterUnitId = "NormalViking";
  int starterUnitLevel = 1;
  bool giveStarterOnlyIfBoardEmpty = true;
};
BOOST_DESCRIBE_STRUCT(StarterUnitConfig, (), (starterUnitId, starterUnitLevel, giveStarterOnlyIfBoardEmpty))

struct SpinCostConfig {
  int baseSpinCost = 2;
  int spinCostIncreasePerSpin = 1;
};
BOOST_DESCRIBE_STRUCT(SpinCostConfig, (), (baseSpinCost, spinCostIncreasePerSpin))

struct LevelWeightConfig {
  float level1Weight = 0.8f;
  float level2Weight = 0.18f;
  float level3Weight = 0.02f;
  int maxUnitLevel = 3;
};
BOOST_DESCRIBE_STRUCT(LevelWeightConfig, (), (level1Weight, level2Weight, level3Weight, maxUnitLevel))

struct RareBoostConfig {
  int maxLevel = 5;
  int baseCost = 5;
  int costStep = 5;
  std::vector<float> delta_Normal{0, -0.05f, -0.10f, -0.15f, -0.20f, -0.25f};
  std::vector<float> delta_Rare{0, 0.03f, 0.05f, 0.08f, 0.11f, 0.14f};
  std::vector<float> delta_Hero{0, 0.015f, 0.03f, 0.045f, 0.06f, 0.075f};
  std::vector<float> delta_Legend{0, 0.005f, 0.02f, 0.025f, 0.03f, 0.035f};
};
BOOST_DESCRIBE_STRUCT(RareBoostConfig, (),
                      (maxLevel, baseCost, costStep, delta_Normal, delta_Rare, delta_Hero, delta_Legend))

struct LevelBoostConfig {
  int maxLevel = 5;
  int baseCost = 6;
  int costStep = 6;
  std::vector<float> delta_Lv1{0, -0.05f, -0.10f, -0.15f, -0.20f, -0.25f};
  std::vector<float> delta_Lv2{0, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f};
  std::vector<float> delta_Lv3{0, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f};
};
BOOST_DESCRIBE_STRUCT(LevelBoostConfig, (), (maxLevel, baseCost, costStep, delta_Lv1, delta_Lv2, delta_Lv3))

struct OwnedFilterConfig {
  bool spinOnlyOwnedUnits = true;
  bool fallbackToAllUnitsWhenOwnedEmpty = true;
};
BOOST_DESCRIBE_STRUCT(OwnedFilterConfig, (), (spinOnlyOwnedUnits, fallbackToAllUnitsWhenOwnedEmpty))

struct VoiceConfig {
  bool enableCombatVoices = true;
  float voiceIntervalMin = 3.5f;
  float voiceIntervalMax = 7;
  float voicePlayChance = 0.35f;
};
BOOST_DESCRIBE_STRUCT(VoiceConfig, (),
                      (enableCombatVoices, voiceIntervalMin, voiceIntervalMax, voicePlayChance))

struct NextWaveBuffConfig {
  int atkBuffCost = 10;
  int hpBuffCost = 10;
  float atkBuffAmount = 0.5f;
  float hpBuffAmount = 0.5f;
  int atkBuyLimitPerRun = 3;
  int hpBuyLimitPerRun = 3;
};
BOOST_DESCRIBE_STRUCT(NextWaveBuffConfig, (),
                      (atkBuffCost, hpBuffCost, atkBuffAmount, hpBuffAmount, atkBuyLimitPerRun,
                       hpBuyLimitPerRun))

enum class ReviveMode {
  AlwaysReviveOnShopStart = 0,
  NeverReviveOnShopStart = 1,
  ReviveOnlyIfWaveCleared = 2,
  ReviveOnlyIfNotGameOver = 3,
};
BOOST_DESCRIBE_ENUM(ReviveMode, AlwaysReviveOnShopStart, NeverReviveOnShopStart, ReviveOnlyIfWaveCleared,
                    ReviveOnlyIfNotGameOver)
KEG_JSON_ENUM_AS_NAME(ReviveMode)

struct RevivePolicyConfig {
  using ReviveMode = keg::ReviveMode;
  ReviveMode reviveMode = ReviveMode::AlwaysReviveOnShopStart;
  bool logReviveDecision = false;  // nothing reads it
};
BOOST_DESCRIBE_STRUCT(RevivePolicyConfig, (), (reviveMode, logReviveDecision))

struct GameOverRewardConfig {
  int gameOverOnClearWave = 80;  // the clear target; 0 or less: none
  int goldPerWave = 50;          // this and the rest: nothing reads them
  int bonusGoldEvery5Wave = 100;
  int minWaveForGemReward = 20;
  int minGemAmount = 2;
  int maxGemAmount = 5;
};
BOOST_DESCRIBE_STRUCT(GameOverRewardConfig, (),
                      (gameOverOnClearWave, goldPerWave, bonusGoldEvery5Wave, minWaveForGemReward,
                       minGemAmount, maxGemAmount))

// Nothing reads this group.
struct GameOverShardRewardConfig {
  bool enable = true;
  int minClearedWaveToReward = 1;
  int minAmount = 1;
  int maxAmount = 10;
  float weightNormal = 0.7f;
  float weightRare = 0.22f;
  float weightHero = 0.07f;
  float weightLegend = 0.01f;
  bool onlyOwnedUnits = false;
  bool excludeSpellUnits = true;
  bool logResult = false;
};
BOOST_DESCRIBE_STRUCT(GameOverShardRewardConfig, (),
                      (enable, minClearedWaveToReward, minAmount, maxAmount, weightNormal, weightRare,
                       weightHero, weightLegend, onlyOwnedUnits, excludeSpellUnits, logResult))

// Nothing reads this list: the run controller grants the once-only shard rewards from its own.
struct WaveClearGuaranteedRewardConfig {
  int waveThreshold = 20;
  std::string unitId = "Berserker";
  int shardsAmount = 5;
};
BOOST_DESCRIBE_STRUCT(WaveClearGuaranteedRewardConfig, (), (waveThreshold, unitId, shardsAmount))

// Nothing reads this group.
struct RunBonusConfig {
  int bonusUnitMaxHpFlat = 0;
  float defaultGlobalUnitDamageMult = 1;
};
BOOST_DESCRIBE_STRUCT(RunBonusConfig, (), (bonusUnitMaxHpFlat, defaultGlobalUnitDamageMult))

// The hero level is 1 before wave 200 and 2 from it, whatever the three numbers here say.
struct BossRewardConfig {
  bool enableBossHeroSummonReward = true;
  int bossHeroRewardLevelBeforeWave = 1;
  int bossHeroRewardLevelAfterWave = 2;
  int bossHeroRewardLevelUpgradeWave = 200;
};
BOOST_DESCRIBE_STRUCT(BossRewardConfig, (),
                      (enableBossHeroSummonReward, bossHeroRewardLevelBeforeWave,
                       bossHeroRewardLevelAfterWave, bossHeroRewardLevelUpgradeWave))

// A stage's own kill reward choice, for a stage made to show chosen rewards: the reward kinds by
// name (RareBoostUp, GivePoints, UnlockUnitSkill, ...) with their weights, and the skill ids an army
// skill card may stand for. An empty list keeps the choice's own table, or every army skill.
struct KillRewardWeight {
  std::string reward;
  float weight = 1;
};
BOOST_DESCRIBE_STRUCT(KillRewardWeight, (), (reward, weight))

struct KillRewardOfferConfig {
  std::vector<KillRewardWeight> rewards;
  std::vector<std::string> skillIds;
};
BOOST_DESCRIBE_STRUCT(KillRewardOfferConfig, (), (rewards, skillIds))

struct FlowBalanceProfile {
  TutorialConfig tutorial;
  StarterUnitConfig starter;
  SpinCostConfig spin;
  LevelWeightConfig levelWeights;
  RareBoostConfig rareBoost;
  LevelBoostConfig levelBoost;
  OwnedFilterConfig ownedFilter;
  VoiceConfig voice;
  NextWaveBuffConfig nextWaveBuff;
  RevivePolicyConfig revivePolicy;
  GameOverRewardConfig gameOver;
  GameOverShardRewardConfig gameOverShards;
  std::vector<WaveClearGuaranteedRewardConfig> waveClearGuaranteedRewards{{20, "Berserker", 5},
                                                                          {40, "DrunkenLord", 20}};
  RunBonusConfig runBonus;
  BossRewardConfig bossReward;
  KillRewardOfferConfig killRewards;

  int gameOverOnClearWave() const { return gameOver.gameOverOnClearWave; }
};
BOOST_DESCRIBE_STRUCT(FlowBalanceProfile, (),
                      (tutorial, starter, spin, levelWeights, rareBoost, levelBoost, ownedFilter, voice,
                       nextWaveBuff, revivePolicy, gameOver, gameOverShards, waveClearGuaranteedRewards,
                       runBonus, bossReward, killRewards))

struct StageDefinition {
  std::string stageId = "stage_01";
  std::string stageName = "Stage 01";
  std::string sceneName = "Game";  // nothing reads it
  int randomObstacleSlotCount = 0;
  std::string stageSprite;  // sprite names
  std::string leftBackSprite;
  std::string rightBackSprite;
  std::string chapterBackgroundSprite;
  std::string chapterLabel;
  std::string difficultyText = "쉬움";
  Color chapterTagColor{1, 1, 1, 1};
  bool overrideSpinRarityChance = false;
  float normalChance = 70;
  float rareChance = 20;
  float heroChance = 8;
  float legendChance = 2;
  bool overrideSpinLevelChance = false;
  float level1Chance = 80;
  float level2Chance = 18;
  float level3Chance = 2;
  NamedRef<FlowBalanceProfile> flowBalance;
  NamedRef<WaveStageProfile> waveStage;
  NamedRef<WaveDifficultyProfile> difficulty;
};
BOOST_DESCRIBE_STRUCT(StageDefinition, (),
                      (stageId, stageName, sceneName, randomObstacleSlotCount, stageSprite, leftBackSprite,
                       rightBackSprite, chapterBackgroundSprite, chapterLabel, difficultyText,
                       chapterTagColor, overrideSpinRarityChance, normalChance, rareChance, heroChance,
                       legendChance, overrideSpinLevelChance, level1Chance, level2Chance, level3Chance,
                       flowBalance, waveStage, difficulty))

}  // namespace keg
