// SlotMachineFlow: the live run controller. One per run scene; it drives a run from its first shop
// to its end and may run several runs in place.
//
//   Shop --StartNextWave--> Combat --wave cleared--> Shop ... --clear target or last wave--> GameOver
//                             \--tower falls--> RevivePending (first time) or GameOver
//
// A wave starts behind the engage gate: nothing fights until the spawner reports its enemies
// landed and every registered unit has reached its post. A wave clears by whichever of two
// detectors comes first: the controller's own kill count (confirmed two frames later by the alive
// check) or the spawner's report. Every gain of run points goes through AddPoints and its
// point-gain multiplier. Board and HUD notices only set dirty flags, which the late update works
// off once per frame.
//
// The controller's settings and their getters are SlotMachineFlowSettings; its state lives in
// collaborators by topic: the engage gate, the spin shop's pool and offers, the boss-hero queue,
// the damage multiplier's sources. Its operations are split by topic over slot_machine_flow*.cpp:
// the phase machine here, the board services (stage, obstacles, starter, summons, bonuses, the
// revive policy) and the spin shop.
#pragma once

#include <algorithm>
#include <boost/describe/enum.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/run_controllers.h"
#include "engine/core/probes.h"
#include "engine/scene/signal.h"
#include "run/engage_gate.h"
#include "run/legend_shop.h"
#include "run/result_canvas_ui.h"
#include "run/run_rules.h"
#include "run/run_settings.h"
#include "run/spin_odds.h"
#include "run/spin_offers.h"
#include "run/spin_pool.h"

namespace keg {

class BuildSlotUI;
struct PendingRequest;
class Random;
class RevivePanelUI;
class Unit;
class UnitPlacer;
class WaveSpawner;
class ZuvoRewardedAdManager;

// The phase's enum name, for logs and scripted play.
const char* PhaseName(GamePhase phase);

class SlotMachineFlow : public RunController, public SlotMachineFlowSettings {
 public:
  using SpinOfferEntry = keg::SpinOfferEntry;

  static inline Ref<SlotMachineFlow> I;

  SlotMachineFlow() : RunController(Kind::SlotMachineFlow) {}

  // What the scene supplies beside the settings. The active scene's name is the last resort of
  // stage resolution; the generator is the game's unless set.
  Random* random = nullptr;
  // The running tutorial's step, or none: the tutorial's spin pool and forced unit read it. Left
  // empty, the active tutorial controller answers.
  std::function<std::optional<int>()> tutorialStep;
  std::optional<int> RunningTutorialStep() const;

  // Read-only views.
  GamePhase Phase() const { return phase; }
  int Wave() const { return wave; }
  int HP() const { return hp; }
  int Points() const { return points; }
  int Gold() const { return gold; }
  int WaveKilled() const { return waveKilled; }
  int WaveTotal() const { return waveTotal; }
  int TotalKilled() const { return totalKilled; }
  int PlacedCount() const { return placedCount; }
  bool CombatEngaged() const { return _gate.engaged(); }
  bool IsKillRewardPaused() const { return _isKillRewardPaused; }
  float GlobalUnitDamageMult() const { return globalUnitDamageMult; }
  int ReplayCount() const { return replayCount; }
  const EngageGate& gate() const { return _gate; }
  int Config_MaxWave() const;

  // The run and its phases.
  void StartRun();
  void ResetRunState();
  void StopWaveSpawner();
  void EnterShopPhase(bool isFirst);
  void StartNextWave();
  void BeginEngageGate();
  void RegisterUnitsForEngage(int count);
  void NotifyEnemiesReady() override;
  void NotifyOneUnitArrived() override;
  void SetCombatEngaged(bool on);
  void OnEnemyKilled() override;
  void OnWaveCleared() override;
  void AdvanceToNextShopAsCleared();
  void TakeDamage(int dmg) override;
  void TryEnterReviveOrGameOver();
  void SetTutorialPreventDefeat(bool on) { tutorialPreventDefeat = on; }
  int GetPlayerHp() const { return hp; }
  void SetPlayerHp(int newHp);
  int GetPlayerMaxHp() const;
  void EnterGameOver(ResultState state);

  // The revive offer: gems, an ad, or the end of the run.
  void OnClickRevive();
  void OnClickReviveByAd();
  void OnClickReviveSkip();
  void ClearAllEnemiesOnly();
  float ReviveTimeLeft() const { return reviveTimeLeft; }
  static constexpr int kReviveGemCost = 15;

  // The result and the ways out of a finished run.
  void ForceGameOverFromPause();
  void OnClickResultDoubleRewardAd();
  void OnClickRestart();
  void OnClickGoToStart();
  bool TryClaimWaveClearGuaranteedReward(std::string& unitId, int& shards);
  int GetDisplayWaveNumber() const;
  bool TryGetTopDamageUnit(Unit*& top) const;
  std::vector<RewardViewData> BuildClearResultRewardViews(int& gold, int& gem);
  int GetWaveClearPoints(int clearedWave) const;
  void TryScheduleWaveClearReward(int clearedWave);
  void ShowFloatingText(const std::string& message);
  // The shop's word that points are short: its rising label and the toast.
  void ShowNotEnoughPoints();

  // Points and run gold.
  void AddPoints(int amount) override;
  void AddRunPoints(int amount);
  bool TrySpend(int cost) override;
  void AddGold(int amount);
  void AddRunGold(int amount) { AddGold(amount); }
  Signal<int> OnGoldAdded;
  // The largest point-gain multiplier of the kill reward choice's global skills, at least 1; 1
  // without a kill reward choice.
  float GetPointGainMultiplierFromSkills() const;

  // Raised at the end of a frame in which the board changed: the board's link effects
  // recalculate on it. Then the HUD refreshes, once however many notices came.
  Signal<> boardSettled;
  // Shows the goal intro (body, title) at every run start, when the scene has one.
  std::function<void(std::string_view body, std::string_view title)> goalIntro;
  // Raised as every run starts, at normal speed: a switch left on by the run before shows it.
  Signal<> runStarted;

  // Notices.
  void NotifyBoardChanged() override;
  void OnUnitPlaced() override;
  void MarkBoardDirty();
  void MarkUiDirty() { _uiDirty = true; }
  void RefreshUI_Optimized();
  void SetKillRewardPaused(bool paused) { _isKillRewardPaused = paused; }

  // Stage and restart.
  void ResolveStageDefinition();
  std::string GetCurrentStageResolveKey() const;
  void SetStageDefinition(std::shared_ptr<const StageDefinition> definition);
  void SetStageDefinitionByKey(std::string_view key);
  void ApplyStageVisual();
  void SetWaveSpawner(WaveSpawner* spawner);
  void ResetGameForReuse();
  void ClearAllUnitsAndEnemies();

  // Board services.
  void ApplyRandomObstacleSlotsAtRunStart();
  void GiveStarterUnitIfNeeded();
  void QueueBossKillHeroReward(int level) override;
  void NotifyBossKilled() override;
  void TryConsumeBossHeroRewardsInShop();
  // The kill reward choice calls these by name: no arguments, true when something was placed.
  bool TrySummonRandomRareUnit();
  bool TrySummonRandomNormalUnit();
  bool TrySummonSpecificNormalUnit(const std::string& unitId);
  bool TryLevelUpRandomDeployedUnit();
  bool HasAnyEmptySlot() const;
  int PickRandomEmptySlotIndex();
  void ApplyRunBonusesTo(SceneObject* unitObject) override;
  void AddAllUnitsMaxHpFlat(int add, bool keepRatio);
  int RunBonusUnitMaxHpFlat() const { return runBonusUnitMaxHpFlat; }
  void HealAllUnits(int amount);
  void RecomputeGlobalDamageMult();
  void ResetGlobalDamageMultSources();
  void AddGlobalUnitDamageMult(float add);
  void SetBoardDamageMult(float mult) override;
  float GetBoardDamageMult() const { return _damage.board; }
  float GetKillRewardDamageMult() const { return _damage.killReward; }
  bool ShouldReviveOnShopStart() const;
  void SetGlobalReviveGate(bool allow);
  void ReviveAllUnitsOnShopStart();
  void ClearDeferredRewardState();
  void OnClickMergeButton();
  void ApplyNextWaveBuffToAllUnits();
  void ClearNextWaveBuffFromAllUnits();
  int pendingBossHeroRewardCount() const { return _pendingBossHeroRewardCount; }
  int pendingBossHeroRewardLevel() const { return _pendingBossHeroRewardLevel; }

  // The spin shop.
  void OnClickSpin();
  int GetCurrentSpinCost() const;
  void CancelSpinChoice(bool refund);
  const std::vector<SpinOffer>& CurrentSpinOffers() const { return _offers.current(); }
  bool IsWaitingSpinChoice() const { return _offers.isWaitingSpinChoice; }
  bool IsSpinning() const { return _isSpinning; }
  void ShowSpinSlotGroupUI();
  LevelOdds GetLevelProb01() const { return {dbg.probLv1, dbg.probLv2, dbg.probLv3}; }
  RarityOdds GetRarityProb01() const { return {dbg.probNormal, dbg.probRare, dbg.probHero, dbg.probLegend}; }
  bool GrantRareBoostPermanent(int addLevels);
  bool GrantLevelBoostPermanent(int addLevels);
  int GetRareBoostLevel() const { return rareBoost.level; }
  int GetRareBoostCost() const;
  bool TryBuyRareBoost();
  int GetLevelBoostLevel() const { return levelBoost.level; }
  int GetLevelBoostCost() const;
  bool TryBuyLevelBoost();
  int GetEvolveBoostLevel() const { return GetLevelBoostLevel(); }
  int GetEvolveBoostCost() const { return GetLevelBoostCost(); }
  bool TryBuyEvolveBoost() { return TryBuyLevelBoost(); }
  float ApplyEvolveChance(float baseChance) const;
  void AddRunRareWeightBoost(UnitRare rare, float addPercent);
  void AddRunLevelWeightBoost(float addPercent);
  void SetNextShopRareWeightBoost(UnitRare rare, float weightMult);
  void SetNextShopHeroWeightMult(float heroWeightMult);
  void SetNextShopRerollDiscountFlat(int /*discountFlat*/) {}
  void BuildUnitPoolFromDatabase();
  void BuildSpinOffers(int count);
  SpinOffer CreateSpinOffer();
  void RefreshSpinOffersIfAllPurchased();
  void UpdateRouletteDebug();
  const UnitDef* FindUnitDefById(std::string_view unitId) const;
  int GetUnitWeight(const UnitDef* unit) const { return _pool.WeightOf(unit); }
  const SpinPool& unitPool() const { return _pool; }
  bool isLegendShopActive = false;
  bool isResolvingSpinLegendPlacement = false;
  SpinOffer pendingPurchasedOffer;
  bool hasPendingPurchasedOffer = false;

  // The legend shop: units and offers given up at the altar open, by chance, a shop visit whose
  // offers are the player's own legends.
  bool IsLegendShopActive() const { return isLegendShopActive; }
  bool TrySacrificeUnitForLegendShop(SceneObject* unitObject);
  bool TrySacrificeSpinOfferForLegendShop(int offerIndex);
  bool TryOpenLegendShopFromSacrifice();
  bool CanOpenLegendShopFromSacrifice() const;
  bool CanAttemptOpenLegendShopFromSacrifice() const;
  float GetLegendShopSacrificeSuccessChance() const;
  int GetLegendShopRequiredCount() const { return std::max(legendShopSacrificeRequiredCount, 0); }
  int GetLegendShopSacrificeCount() const { return std::max(_sacrifices.count, 0); }
  bool IsLegendShopSacrificeReady() const;
  const LegendShopSacrifices& legendShopSacrifices() const { return _sacrifices; }
  void ShowLegendShopSacrificeFailFeedback();
  const UnitDef* RollLegendShopUnitByWeight();
  void ClearLegendShopSacrificeTypeState();
  void PrepareLegendShopForCurrentVisit();
  void RefreshCurrentShopOffersForLegendShop();
  void CloseLegendShopAfterLegendSummon();
  // Shows the legend banner when one is wired; the success banner and a legend's placement.
  std::function<void(const std::string& sprite)> showLegendBanner;
  // The banner picture a placed unit is announced with, or none; the placement waits for it.
  std::function<std::optional<std::string>(const std::string& unitId)> legendBannerSpriteOf;
  bool IsSpinPlacementLocked() const { return hasPendingPurchasedOffer || isResolvingSpinLegendPlacement; }
  // A bought offer held back until its unit is dropped on a cell. Nothing fills the slot yet: the
  // board prepares no such unit, so confirming always refuses and cancelling only tidies up.
  bool HasPendingPurchasedOffer() const { return hasPendingPurchasedOffer; }
  void CancelPendingPurchasedOffer();
  bool ConfirmPendingOfferPlacement(int slotIndex);

  // Next-wave buffs: bought in the shop, carried through the coming wave.
  int GetNextWaveAtkBuffCost() const { return std::max(Config_NextWaveAtkBuffCost(), 0); }
  int GetNextWaveHpBuffCost() const { return std::max(Config_NextWaveHpBuffCost(), 0); }
  float GetNextWaveAtkBuffAmount() const { return std::max(Config_NextWaveAtkBuffAmount(), 0.0f); }
  float GetNextWaveHpBuffAmount() const { return std::max(Config_NextWaveHpBuffAmount(), 0.0f); }
  bool HasBoughtNextWaveAtkBuff() const { return nextWaveBuff.atkPct > 0; }
  bool HasBoughtNextWaveHpBuff() const { return nextWaveBuff.hpPct > 0; }
  int GetNextWaveAtkBoughtCount() const { return nextWaveBuff.atkBoughtCount; }
  int GetNextWaveHpBoughtCount() const { return nextWaveBuff.hpBoughtCount; }
  int GetNextWaveAtkBuyLimit() const { return std::max(Config_NextWaveAtkBuyLimit(), 0); }
  int GetNextWaveHpBuyLimit() const { return std::max(Config_NextWaveHpBuyLimit(), 0); }
  bool HasReachedNextWaveAtkBuyLimit() const {
    return GetNextWaveAtkBoughtCount() >= GetNextWaveAtkBuyLimit();
  }
  bool HasReachedNextWaveHpBuyLimit() const { return GetNextWaveHpBoughtCount() >= GetNextWaveHpBuyLimit(); }
  bool TryBuyNextWaveAtkBuff();
  bool TryBuyNextWaveHpBuff();

  // Offer placement: pays the offer's price and places or merges it on the cell.
  bool TryPlaceSpinOfferToSlot(int offerIndex, BuildSlotUI* slot);
  void PlaySpawnVfx_Public(const UnitDef* def, int slotIndex, int level) override;

  // Run state read by other parts.
  int hp = 0;
  int gold = 0;
  int waveKilled = 0;
  int waveTotal = 0;
  int totalKilled = 0;
  int placedCount = 0;
  int replayCount = 0;
  bool tutorialPreventDefeat = false;
  bool reviveUsedThisRun = false;
  bool reviveWindowOpen = false;
  bool reviveAdWatching = false;
  float reviveTimeLeft = 0;
  bool resultDoubleRewardUsed = false;
  int pendingResultRewardGold = 0;
  int pendingResultRewardGem = 0;
  bool currentWaveHadBoss = false;
  bool currentWaveBossRewardQueued = false;
  int runBonusUnitMaxHpFlat = 0;
  Vec2 leftBackShopPos{0, 0}, rightBackShopPos{0, 0};
  std::optional<ResultState> lastResult;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  Random& Rng() const;
  UnitPlacer* Board() const;
  const Template* TemplateOf(const UnitDef& unit) const;
  bool IsSpellTemplate(const Template* t) const;
  bool HasLiveEnemies() const;
  void HandleOwnedUnitsChanged();
  void EnterRevivePending();
  void ShowRevivePanel(bool show);
  RevivePanelUI* EnsureRevivePanelUI();
  void BindPlainReviveButtons();
  void PreloadReviveAd();
  void CompleteRevive(const std::string& source);
  void CloseReviveWindow();
  void UpdateReviveCountdownUI(float seconds);
  Routine CoReviveCountdown(float seconds);
  void ShowGameOver(ResultState state);
  void SetGameOverUI(bool on, ResultState state);
  ResultCanvasUI* EnsureResultCanvasUI();
  void TryMarkCurrentStageCleared();
  void TryMarkCurrentStageClearedOnWaveClear();
  void QueueLimitedPackageOfferForStageClearIfNeeded(const std::string& progressId);
  void GrantResultDoubleReward();
  void ReenableDoubleRewardIfPending();
  // The host's ad manager, or nothing, logged and told to the player, when the scene has none.
  ZuvoRewardedAdManager* RunAdManager();
  static std::shared_ptr<PendingRequest> RunAdRequest(const std::string& key, const std::string& label);
  bool PlaceFreeUnit(const UnitDef& unit, int level, int slot = -1);  // -1: a random empty cell
  bool TrySummonRandomOf(UnitRare rare);
  RarityOddsInputs RarityInputs() const;
  void ShowOffers();
  // Presentation: shop roots, per-phase objects, the panels that slide away for combat.
  void SetRootsActive(bool on);
  void UpdateUI_TogglesOnPhaseChange();
  void ApplyShopBossWarningPersistent();
  void ApplyShopNextWaveSpawnPlanPreview();
  void InitializeCombatPanelSlides();
  void ShowCombatPanelsInstant();
  void SlideHideCombatPanels();
  float GetCombatPanelSlideWait() const;

  void PublishProbes();
  Routine CoStartCombatWithShopSlide();
  Routine CoTryWaveClearAfterAliveCheck();
  Routine CoGiveStarterAfterReady();
  Routine CoFixBoardAfterShopEnter();
  Routine CoFlushKillRewardAfterShopEnter();
  bool PoolWaitsForSaveRecord() const;
  Routine CoAutoSpinOnce();
  Routine CoSpin();
  Routine CoShowRefreshedOffers();
  Routine CoPlaceSpinOfferAfterLegendBanner(SpinOffer offer, int slotIndex, std::string sprite);
  bool CompleteSpinOfferPlacement(const SpinOffer& offer, int slotIndex);
  void CheckLegendShopReadiness();
  void RefreshAltars();
  void SlideSideBacks(bool combat);
  void ApplySpinVsFightButtonToggle();
  void StartCombatVoiceLoop();
  void StopCombatVoiceLoop();
  Routine CoCombatVoiceLoop();

  EngageGate _gate;
  DamageMultipliers _damage;
  SpinPool _pool;
  SpinOfferSet _offers;
  LegendShopSacrifices _sacrifices;
  RoutineHandle _sideBackCo;
  bool _lastCombatForSideBack = false;
  RoutineHandle _combatVoiceCo;
  bool _boardDirty = false;
  bool _uiDirty = false;
  bool _waveClearChecking = false;
  bool _lastEnterShopWasWaveClear = false;
  bool _isKillRewardPaused = false;
  bool _isSpinning = false;
  bool _starterGiven = false;
  bool _bossHeroQueuedThisWave = false;
  int _pendingBossHeroRewardCount = 0;
  int _pendingBossHeroRewardLevel = 1;
  int _lastPreviewNextWave = -1;
  std::string _lastPreviewText;
  std::vector<ProbeHandle> _probes;
  RoutineHandle _reviveCountdownCo;
  Ref<RevivePanelUI> _runtimeRevivePanelUI;
};

}  // namespace keg
