// The live run controller's settings: top-level fields and its groups, each a plain record the
// scene fills in, with the getters through which the controller reads an effective value.
//
// A getter reads the stage's balance profile when the stage has one, else the inline group of the
// same name; wave and reward values come from the stage's wave profile. Nothing is cached, so a
// stage set in the middle of a run counts from the next read.
//
//   int cost = settings.Config_SpinBaseCost();      // profile spin.baseSpinCost, else cost.baseSpinCost
//
// The inline rarity delta tables differ from a profile's own defaults on purpose; both stand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "battle/waves/stage_catalog.h"
#include "battle/waves/stage_definition.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

// The fields below hold these types only by Ref, pointer or shared_ptr, so a declaration is enough
// and the widget headers stay out of the files that read settings.
class BoardEffectSystem;
class Button;
class HPbar;
class Image;
class KillRewardSystem;
class Label;
struct LegendBannerSpriteDB;
class LegendBannerUI;
class RectTransform;
class RevivePanelUI;
class UIJuice;
class SceneObject;
class SlotMachineShaker;
class SlotMachineUI;
class SpriteRenderer;
class Template;
class WaveEnemyIconPanelUI;
class WaveSpawner;
struct Sprite;

enum class ClearResultRewardType { Gold = 0, Gem = 1 };

// Authored settings and run state share this record. The Config_ getters cover what a stage can
// supply; fields marked run change during play and have no getter. Assigning a fresh group
// therefore also puts its run fields back to their defaults.
struct SlotMachineFlowSettings {
  using StageDefinitionEntry = keg::StageDefinitionEntry;

  // One reward range; an entry left at its defaults is gold from 10 to 50.
  struct ClearResultRewardConfig {
    ClearResultRewardType rewardType = ClearResultRewardType::Gold;
    int minAmount = 10;
    int maxAmount = 50;
  };

  // Filled by position in waveClearGuaranteedRewards below, so the order of the fields matters:
  // threshold, unit, shards.
  struct WaveClearGuaranteedReward {
    int waveThreshold = 20;
    std::string unitId = "Berserker";
    int shardsAmount = 5;
  };

  // Keeps a panel's authored slide settings next to the state of its own slide, so the entries of
  // the list do not share any progress.
  struct CombatPanelSlideEntry {
    std::string label;
    Ref<RectTransform> targetRect;
    Ref<SceneObject> targetRoot;
    float hiddenY = -900;
    float duration = 0.18f;
    // Unscaled time does not follow the game's time scale, so a slide can finish while a pause
    // holds the scale at 0.
    bool useUnscaledTime = true;
    bool disableWhenHidden = true;
    // Run values.
    Vec2 shownPos{0, 0};
    bool initialized = false;
    RoutineHandle co;
  };

  struct RefsGroup {
    Ref<WaveSpawner> spawner;
    Ref<SlotMachineUI> ui;
    std::vector<CombatPanelSlideEntry> combatPanelSlides;
    Ref<SlotMachineShaker> slotShaker;
    Ref<HPbar> hpBar;
    Ref<Label> towerHpText;
    Ref<KillRewardSystem> killRewardSystem;
    Ref<BoardEffectSystem> boardEffects;
  };

  struct WorldUiGroup {
    Ref<SceneObject> house, hpBarUI, rerollButton, mergeButton, boardEffectUI, spinButtonRoot,
        startWaveButtonRoot, slotRootToToggle, extraRootToToggle;
    Ref<Image> stageImageUI;
    Ref<SceneObject> leftBack, rightBack;  // world sprites
    Ref<SceneObject> mergePanel;
    Ref<RectTransform> leftBackRect, rightBackRect;  // UI rectangles
    float sideBackSlideX = 80;
    float sideBackSlideDuration = 0.18f;
    Ref<SceneObject> gameoverbackground;
    Ref<Label> gameoverWaveText;
    Ref<UIJuice> gameOverJuice;
    Ref<RectTransform> gameOverJuiceTarget;
    bool pauseOnGameOver = true;
    Ref<Label> replayCountText;
    Ref<SceneObject> revivePanelRoot;
    Ref<Label> reviveTitleText, reviveDescText, reviveCountdownText, reviveWaveText;
    Ref<Button> reviveButton, reviveSkipButton;
    Ref<RevivePanelUI> revivePanelUI;
  };

  // The inline groups that match a profile's sub-config field for field, defaults included.
  using TutorialGroup = TutorialConfig;
  using StarterGroup = StarterUnitConfig;
  using LevelWeightsGroup = LevelWeightConfig;
  using OwnedFilterGroup = OwnedFilterConfig;
  using VoiceGroup = VoiceConfig;

  // spinCostAdded is kept here even when a profile supplies the base cost and the step, because
  // the profile is reached through const pointers and the run cannot write to it.
  struct SlotMachineCostGroup {
    int baseSpinCost = 2;
    int spinCostIncreasePerSpin = 1;
    int spinCostAdded = 0;  // run
  };

  // Inline counterpart of the profile's RareBoostConfig. One macro reads the limit, costs and
  // tables from either, so their field names must stay equal on both sides or the getters stop
  // compiling.
  struct RareBoostGroup {
    int level = 0;  // run
    int maxLevel = 5;
    int baseCost = 5;
    int costStep = 5;
    // Six entries in each table, one more than maxLevel. Every column across the four tables adds
    // up to 0, so it moves chance between rarities without changing the total: the second is -0.10
    // + 0.05 + 0.03 + 0.02. A change in one table needs a matching change in another.
    std::vector<float> delta_Normal{0, -0.10f, -0.18f, -0.25f, -0.30f, -0.35f};
    std::vector<float> delta_Rare{0, 0.05f, 0.09f, 0.12f, 0.15f, 0.18f};
    std::vector<float> delta_Hero{0, 0.03f, 0.06f, 0.08f, 0.10f, 0.12f};
    std::vector<float> delta_Legend{0, 0.02f, 0.03f, 0.05f, 0.05f, 0.05f};
  };

  // The same pattern for unit levels: level belongs to the run, and the getters supply the rest
  // from the profile or from here.
  struct LevelBoostGroup {
    int level = 0;  // run
    int maxLevel = 5;
    int baseCost = 6;
    int costStep = 6;
    // Balanced like the rarity tables: the last column is -0.25 + 0.15 + 0.10 = 0.
    std::vector<float> delta_Lv1{0, -0.05f, -0.10f, -0.15f, -0.20f, -0.25f};
    std::vector<float> delta_Lv2{0, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f};
    std::vector<float> delta_Lv3{0, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f};
  };

  // Run values, reset at every run start.
  struct RunSpinBuffGroup {
    UnitRare boostRare = UnitRare::hero;
    // 1 is neutral for a multiplier, so with these defaults boostRare names a rarity without
    // favouring it.
    float rareWeightMult = 1;
    float levelWeightMult = 1;
  };

  // Effects by rarity, then by level. The three level slots match the 1..3 range of
  // Config_MaxUnitLevel(), so a higher cap would need another slot here.
  struct SpawnVfxGroup {
    struct LevelVfxSet {
      const Template* level1 = nullptr;
      const Template* level2 = nullptr;
      const Template* level3 = nullptr;
      const Template* fallback = nullptr;
    };
    LevelVfxSet normal, rare, hero, legend;
  };

  // Prices, amounts and limits can come from a profile instead; the bought buff and the two counts
  // are run state and stay here in either case.
  struct NextWaveBuffGroup {
    float atkPct = 0;  // run: the bought buff
    float hpPct = 0;   // run
    int atkBuffCost = 10;
    int hpBuffCost = 10;
    float atkBuffAmount = 0.5f;
    float hpBuffAmount = 0.5f;
    int atkBuyLimitPerRun = 3;
    int hpBuyLimitPerRun = 3;
    int atkBoughtCount = 0;  // run
    int hpBoughtCount = 0;   // run
  };

  struct DebugGroup {
    int lastRolledLevel = 0;
    std::string lastRolledUnitId;
    UnitRare lastRolledRare = UnitRare::normal;
    float probLv1 = 0, probLv2 = 0, probLv3 = 0;
    float probNormal = 0, probRare = 0, probHero = 0, probLegend = 0;
    // Off by default. Each set of override odds adds up to 1, which an edit has to preserve: 0.8 +
    // 0.18 + 0.02 for levels, 0.7 + 0.2 + 0.08 + 0.02 for rarities.
    bool overrideEnabled = false;
    float overrideProbLv1 = 0.8f, overrideProbLv2 = 0.18f, overrideProbLv3 = 0.02f;
    float overrideProbNormal = 0.7f, overrideProbRare = 0.2f, overrideProbHero = 0.08f,
          overrideProbLegend = 0.02f;
  };

  // Applies only when the stage has no flow profile; otherwise Config_ReviveMode() reads the
  // profile's own policy.
  struct RevivePolicyGroup {
    // The same values as the balance profile's own ReviveMode.
    using ReviveMode = keg::ReviveMode;
    ReviveMode reviveMode = ReviveMode::AlwaysReviveOnShopStart;
  };

  static constexpr float LegendShopSacrificeChanceExponent = 2;
  // The same text as the key RestartActiveScene writes, held as a separate copy; change both
  // together, or the stored count is looked up under another name.
  static constexpr const char* REPLAY_KEY = "REPLAY_COUNT";

  // Decides where the getters read from. The pointer may be swapped, but the stage behind it is
  // const. Pointers and references taken from a getter may lead into the old stage's profiles, so
  // do not keep them across a swap.
  std::shared_ptr<const StageDefinition> stageDefinition;
  std::vector<StageDefinitionEntry> stageDefinitions;
  bool autoResolveStageDefinitionOnAwake = true;
  std::string manualStageKey;
  Ref<SceneObject> unitContainer;
  std::vector<ClearResultRewardConfig> clearResultRewards;
  const Sprite* clearResultGoldSprite = nullptr;
  const Sprite* clearResultGemSprite = nullptr;
  Ref<LegendBannerUI> spinLegendBannerUI;
  std::shared_ptr<const LegendBannerSpriteDB> spinLegendBannerSpriteDB;
  float spinLegendBannerDelay = 1;
  // The defaults give 5 shards of Berserker at threshold 20 and 20 of DrunkenLord at threshold 40.
  // Assigning a list replaces both rather than adding to them.
  std::vector<WaveClearGuaranteedReward> waveClearGuaranteedRewards{{20, "Berserker", 5},
                                                                    {40, "DrunkenLord", 20}};
  bool enableLegendShopSacrifice = true;
  int legendShopSacrificeRequiredCount = 6;
  bool autoOpenLegendShopOnSacrificeReady = true;
  std::string legendShopSacrificeSuccessBannerSprite;
  bool useLegendShopSacrificeRarityWeight = false;
  int normalSacrificeWeight = 1, rareSacrificeWeight = 2, heroSacrificeWeight = 3, legendSacrificeWeight = 4;
  bool filterLegendShopByDominantSacrificeType = false;
  bool fallbackToAnyOwnedLegendWhenTypeEmpty = true;
  bool forceLegendShopUnit = false;
  std::string forcedLegendShopUnitId;
  int starterSlotIndex = -1;  // the starter unit's cell while it is empty; -1: a random empty one
  // Read it through Config_ClearWaveTarget(): a flow profile's value takes precedence over this
  // one.
  int gameOverOnClearWave = 80;
  // The unit catalogue is the seam's RunController::unitDatabase.

  RefsGroup refs;
  WorldUiGroup worldUI;
  // Read it through EffectiveTutorial(), since the field alone misses a profile's version.
  TutorialGroup tutorial;
  StarterGroup starter;
  SlotMachineCostGroup cost;
  // Raw inline values; the limit and the weights are clamped only in their getters.
  LevelWeightsGroup levelWeights;
  RareBoostGroup rareBoost;
  LevelBoostGroup levelBoost;
  RunSpinBuffGroup runSpin;
  OwnedFilterGroup ownedFilter;
  VoiceGroup voice;
  SpawnVfxGroup spawnVfx;
  NextWaveBuffGroup nextWaveBuff;
  DebugGroup dbg;
  RevivePolicyGroup revivePolicy;

  bool clampHpToMax = true;
  Ref<WaveEnemyIconPanelUI> enemyIconPanelUI;
  float reviveDuration = 10;
  bool keepRevivePanelOpenAfterCountdown = true;
  bool enableAdRevive = true;
  std::string reviveAdGroupId;  // the host's rewarded-ad group, from configuration
  std::string reviveAdRequestKey = "revive_once";
  std::string reviveAdDebugLabel = "광고 부활";
  bool enableResultDoubleRewardAd = true;
  std::string resultDoubleRewardAdGroupId;
  std::string resultDoubleRewardAdRequestKey = "result_double_reward";
  std::string resultDoubleRewardAdDebugLabel = "결과 보상 두배";

  // Stage and profiles; nullptr when absent.
  const WaveStageProfile* WaveConfig() const;
  const WaveRewardProfile* RewardConfig() const;
  const FlowBalanceProfile* FlowConfig() const;

  int Config_SpinBaseCost() const;
  int Config_SpinCostIncreasePerSpin() const;
  int Config_MaxUnitLevel() const;  // 1..3
  float Config_Level1Weight() const;
  float Config_Level2Weight() const;
  float Config_Level3Weight() const;
  bool Config_SpinOnlyOwnedUnits() const;
  bool Config_FallbackToAllUnitsWhenOwnedEmpty() const;
  const std::string& Config_StarterUnitId() const;
  // Within 1..Config_MaxUnitLevel(), so lowering the level limit can lower the starter too.
  int Config_StarterUnitLevel() const;
  bool Config_GiveStarterOnlyIfBoardEmpty() const;
  ReviveMode Config_ReviveMode() const;
  int Config_ClearWaveTarget() const;
  bool Config_EnableBossHeroSummonReward() const;
  // The profile's tutorial group, or nullptr: then the inline `tutorial` applies.
  const TutorialConfig* Config_Tutorial() const;
  // Returns a reference in both cases, so callers need no null test; Config_Tutorial() remains for
  // telling whether a profile supplied the group.
  const TutorialConfig& EffectiveTutorial() const {
    const TutorialConfig* fromProfile = Config_Tutorial();
    return fromProfile ? *fromProfile : tutorial;
  }
  // nullptr means there is no flow profile. The getters for single fields below already handle
  // that, so prefer them to following this pointer.
  const RareBoostConfig* Config_RareBoost() const;
  const LevelBoostConfig* Config_LevelBoost() const;
  const VoiceConfig* Config_Voice() const;
  const NextWaveBuffConfig* Config_NextWaveBuff() const;

  int Config_RareBoostMaxLevel() const;
  int Config_RareBoostBaseCost() const;
  int Config_RareBoostCostStep() const;
  // The tables are returned by reference, not copied; fetch them again after a stage change.
  const std::vector<float>& Config_RareBoostDeltaNormal() const;
  const std::vector<float>& Config_RareBoostDeltaRare() const;
  const std::vector<float>& Config_RareBoostDeltaHero() const;
  const std::vector<float>& Config_RareBoostDeltaLegend() const;
  int Config_LevelBoostMaxLevel() const;
  int Config_LevelBoostBaseCost() const;
  int Config_LevelBoostCostStep() const;
  const std::vector<float>& Config_LevelBoostDeltaLv1() const;
  const std::vector<float>& Config_LevelBoostDeltaLv2() const;
  const std::vector<float>& Config_LevelBoostDeltaLv3() const;
  bool Config_EnableCombatVoices() const;
  float Config_VoiceIntervalMin() const;
  float Config_VoiceIntervalMax() const;
  float Config_VoicePlayChance() const;
  int Config_NextWaveAtkBuffCost() const;
  int Config_NextWaveHpBuffCost() const;
  float Config_NextWaveAtkBuffAmount() const;
  float Config_NextWaveHpBuffAmount() const;
  int Config_NextWaveAtkBuyLimit() const;
  int Config_NextWaveHpBuyLimit() const;

  // Test this before reading the four stage chances: a 0 there can mean an authored zero or no
  // stage at all.
  bool Config_UseStageRarityChance() const;
  float Config_StageNormalChance() const;
  float Config_StageRareChance() const;
  float Config_StageHeroChance() const;
  float Config_StageLegendChance() const;
  bool Config_UseStageLevelChance() const;
  float Config_StageLevel1Chance() const;
  float Config_StageLevel2Chance() const;
  float Config_StageLevel3Chance() const;
  int Config_RandomObstacleSlotCount() const;
  // The wave profile's maximum when set, else the spawner's rule, else 20.
  int Config_MaxWave() const;
};

}  // namespace keg
