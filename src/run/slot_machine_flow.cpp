/*
 * Drives a run as a loop of shop and combat. StartRun resets the state and enters the shop,
 * StartNextWave leads into combat, and a cleared wave leads back to the shop or on to the result.
 * Kills arrive through OnEnemyKilled and damage through TakeDamage or SetPlayerHp; each checks the
 * phase, so that a late report cannot end the same combat twice. Changes set _uiDirty and
 * _boardDirty, which LateUpdate turns into one refresh and one boardSettled signal.
 */
#include "run/slot_machine_flow.h"

#include <algorithm>

#include "account/save_manager.h"
#include "audio/audio_flow.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/feedback/hp_bar.h"
#include "battle/units/unit.h"
#include "battle/waves/wave_preview.h"
#include "battle/waves/wave_spawner.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "meta/quests/daily_quest_manager.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/banners/wave_start_banner_ui.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/run_probes.h"
#include "run/shop/slot_machine_ui.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_signals.h"

namespace keg {
namespace {

constexpr int kFallbackTowerHp = 20;
constexpr int kFallbackStartPoints = 10;
constexpr int kFallbackMaxWave = 20;
constexpr int kBossHeroLevelUpWave = 200;
constexpr const char* kBossApproaching = "BOSS APPROACHING!";
constexpr const char* kGoalIntroBody = "맥주통을 지켜라!";

// The offers on show, a word each: "id:level:price", with ":sold" once bought.
std::string DescribeOffers(const std::vector<SpinOffer>& offers) {
  std::string text;
  for (const SpinOffer& offer : offers) {
    if (!text.empty()) text += ',';
    if (!offer) continue;
    text += Format("{0}:{1}:{2}", offer->unitId, offer->level, offer->buyPrice);
    if (offer->purchased) text += ":sold";
  }
  return text;
}

}  // namespace

const char* PhaseName(GamePhase phase) {
  switch (phase) {
    case GamePhase::Shop:
      return "Shop";
    case GamePhase::Combat:
      return "Combat";
    case GamePhase::GameOver:
      return "GameOver";
    case GamePhase::RevivePending:
      return "RevivePending";
    case GamePhase::Clear:
      return "Clear";
  }
  // Reached only by a value outside the enum. With no default case above, a compiler that checks
  // switches can still warn when a phase is added.
  return "Shop";
}

// A generator set in `random` replaces the shared one for whatever draws through here.
Random& SlotMachineFlow::Rng() const {
  return random ? *random : GameRandom();
}

UnitPlacer* SlotMachineFlow::Board() const {
  return UnitPlacer::I.get();
}

// The first positive source wins: the stage's own limit, then the spawner's, then 20. A stage
// limit of 0 counts as not set.
int SlotMachineFlow::Config_MaxWave() const {
  if (const WaveStageProfile* stage = WaveConfig(); stage && stage->maxWave > 0) return stage->maxWave;
  if (const WaveSpawner* spawner = refs.spawner.get()) return spawner->GetMaxWaveOrFallback(kFallbackMaxWave);
  return kFallbackMaxWave;
}

void SlotMachineFlow::Awake() {
  // A second instance removes its own object and leaves before it publishes anything, so the first
  // keeps the role. Destroying it does not stop this function, hence the return.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<SlotMachineFlow>(this);
  Publish();
  PublishProbes();
  if (!unitDatabase) unitDatabase = UnitDatabase::Loaded();
  ResolveStageDefinition();
  ApplyStageVisual();
  if (DeviceStorage* storage = Platform().storage) replayCount = storage->GetInt(REPLAY_KEY, 0);
  // Read before any slide has moved the decorations; a later reading could take a combat or
  // halfway position for the shop one.
  if (RectTransform* left = worldUI.leftBackRect.get()) leftBackShopPos = left->anchoredPosition();
  if (RectTransform* right = worldUI.rightBackRect.get()) rightBackShopPos = right->anchoredPosition();
  if (!EnsureRevivePanelUI()) BindPlainReviveButtons();
  ShowRevivePanel(false);
  InitializeCombatPanelSlides();
  rareBoost.level = 0;
  levelBoost.level = 0;
}

// What scripted play reads of a run beyond the common values: the offers, the spin price and the
// result by its enum name.
void SlotMachineFlow::PublishProbes() {
  const auto number = [](int value) { return ProbeValue(static_cast<int64_t>(value)); };
  _probes = PublishRunProbes(*this, [this] { return hp; });
  // What the playtest bot reads to choose its taps and drags.
  _probes.push_back(AddProbe("offers", [this] { return ProbeValue(DescribeOffers(_offers.current())); }));
  _probes.push_back(AddProbe("spinCost", [this, number] { return number(GetCurrentSpinCost()); }));
  _probes.push_back(AddProbe("result", [this] {
    // A result counts only while the phase is GameOver, so a restart, which goes back to Shop,
    // stops reporting the one from the run before.
    return lastResult && phase == GamePhase::GameOver ? ProbeValue(Format("{0}", *lastResult)) : ProbeValue();
  }));
}

void SlotMachineFlow::OnEnable() {
  if (SaveManager* save = SaveManager::I.get())
    save->OnOwnedUnitsChanged.Connect(*this, &SlotMachineFlow::HandleOwnedUnitsChanged);
}

void SlotMachineFlow::OnDisable() {
  if (SaveManager* save = SaveManager::I.get())
    save->OnOwnedUnitsChanged.Disconnect(*this, &SlotMachineFlow::HandleOwnedUnitsChanged);
}

void SlotMachineFlow::HandleOwnedUnitsChanged() {
  BuildUnitPoolFromDatabase();
  _uiDirty = true;
}

void SlotMachineFlow::Start() {
  World::Current().SetTimeScale(1);
  SetGameOverUI(false, ResultState::Failed);
  PreloadReviveAd();
  ApplyStageVisual();
  // The pool is built before StartRun, whose shop entry already starts the starter and automatic
  // spin routines.
  BuildUnitPoolFromDatabase();
  StartRun();
}

void SlotMachineFlow::LateUpdate() {
  // Each flag is cleared before its work, so a change made by a listener is kept for the next
  // frame and not lost. The board goes first: a boardSettled listener that sets _uiDirty is still
  // served by the refresh below.
  if (_boardDirty) {
    _boardDirty = false;
    boardSettled.Emit();
  }
  if (_uiDirty) {
    _uiDirty = false;
    RefreshUI_Optimized();
  }
}

// Besides LateUpdate, AddPoints and TrySpend call this directly, so it must bear running several
// times in a frame. It picks the shop parts by `phase`, which therefore has to be right before
// points change.
void SlotMachineFlow::RefreshUI_Optimized() {
  UpdateRouletteDebug();
  if (SlotMachineUI* ui = refs.ui.get()) ui->SyncFromFlow();
  if (phase == GamePhase::Shop) {
    ApplySpinVsFightButtonToggle();
    ApplyShopBossWarningPersistent();
    ApplyShopNextWaveSpawnPlanPreview();
  }
  // The casts keep the fraction: 15 of 20 gives 0.75, where whole numbers would give 0.
  if (HPbar* bar = refs.hpBar.get())
    bar->SetRatio(static_cast<float>(hp) / static_cast<float>(std::max(GetPlayerMaxHp(), 1)));
  if (Label* text = refs.towerHpText.get()) text->SetText(Format("{0} / {1}", hp, GetPlayerMaxHp()));
  if (Label* text = worldUI.replayCountText.get()) text->SetText(Format("{0}", replayCount));
}

// The reset comes before EnterShopPhase, which reads `wave` for the enemy icons and starts the
// routines that fill the first shop. The intro names wave + 1, because `wave` stays 0 until the
// first fight starts.
void SlotMachineFlow::StartRun() {
  _lastEnterShopWasWaveClear = false;
  ResetRunState();
  StopWaveSpawner();
  ApplyRandomObstacleSlotsAtRunStart();
  EnterShopPhase(true);
  World::Current().SetTimeScale(1);
  SetGameOverUI(false, ResultState::Failed);
  if (goalIntro) goalIntro(kGoalIntroBody, Format("WAVE {0}", wave + 1));
  _uiDirty = true;
  runStarted.Emit();
}

void SlotMachineFlow::ResetRunState() {
  ClearDeferredRewardState();
  wave = 0;
  hp = GetPlayerMaxHp();
  // A negative start value from the spawner becomes 0, so a run cannot begin in debt.
  points = refs.spawner ? std::max(refs.spawner->GetStartPointsOrFallback(kFallbackStartPoints), 0)
                        : kFallbackStartPoints;
  gold = waveKilled = waveTotal = totalKilled = 0;
  ResetGlobalDamageMultSources();
  runSpin = RunSpinBuffGroup{};
  cost.spinCostAdded = 0;
  nextWaveBuff.atkPct = nextWaveBuff.hpPct = 0;
  nextWaveBuff.atkBoughtCount = nextWaveBuff.hpBoughtCount = 0;
  rareBoost.level = levelBoost.level = 0;
  _isSpinning = false;
  isResolvingSpinLegendPlacement = false;
  _offers.Clear();
  _offers.isWaitingSpinChoice = false;
  isLegendShopActive = false;
  _sacrifices.Reset();
  _gate.Open();
  combatEngaged = true;
  // No wave is numbered -1, so the remembered preview belongs to none after this.
  _lastPreviewNextWave = -1;
  _lastPreviewText.clear();
  reviveUsedThisRun = reviveWindowOpen = resultDoubleRewardUsed = false;
  pendingResultRewardGold = pendingResultRewardGem = 0;
  // An in-place restart from under the revive offer would otherwise start beneath its panel, and
  // a check stopped mid-wait would refuse every later one.
  reviveAdWatching = false;
  _waveClearChecking = false;
  StopRoutine(_reviveCountdownCo);
  _reviveCountdownCo.Reset();
  ShowRevivePanel(false);
  if (KillRewardSystem* rewards = refs.killRewardSystem.get()) rewards->ResetRun();
  UpdateRouletteDebug();
  _starterGiven = false;
  _lastEnterShopWasWaveClear = false;
}

void SlotMachineFlow::StopWaveSpawner() {
  if (WaveSpawner* spawner = refs.spawner.get()) spawner->StopSpawning();
}

// Shared by the run's start, a cleared wave and a defeat the tutorial prevents. With isFirst it
// also clears the wave-clear mark and starts the starter routine; the other callers set
// _lastEnterShopWasWaveClear themselves before the call. The phase changes first, so that the
// refreshes and checks that follow already see the shop.
void SlotMachineFlow::EnterShopPhase(bool isFirst) {
  phase = GamePhase::Shop;
  pendingPurchasedOffer.reset();
  hasPendingPurchasedOffer = false;
  _offers.Clear();
  _offers.isWaitingSpinChoice = false;
  if (SlotMachineUI* ui = refs.ui.get()) ui->HideSpinChoicePanel();
  isLegendShopActive = false;
  ClearNextWaveBuffFromAllUnits();
  StopCombatVoiceLoop();
  if (isFirst) _lastEnterShopWasWaveClear = false;
  StartRoutine(CoFlushKillRewardAfterShopEnter());
  SetRootsActive(true);
  if (isFirst) StartRoutine(CoGiveStarterAfterReady());
  _gate.Open();
  combatEngaged = true;
  StopWaveSpawner();
  TryConsumeBossHeroRewardsInShop();
  if (KillRewardSystem* rewards = KillRewardSystem::I.get()) rewards->TryShowPendingBossRewardPanelInShop();
  _lastPreviewNextWave = -1;
  _lastPreviewText.clear();
  PrepareLegendShopForCurrentVisit();
  StartRoutine(CoFixBoardAfterShopEnter());
  UpdateUI_TogglesOnPhaseChange();
  ShowCombatPanelsInstant();
  if (UnitPlacer* board = Board()) board->ResyncOccupiedSlots();
  // Only marked here: LateUpdate tells the listeners once the whole entry has run.
  _boardDirty = _uiDirty = true;
  StartRoutine(CoAutoSpinOnce());
  if (WaveEnemyIconPanelUI* icons = enemyIconPanelUI.get()) icons->RefreshForWave(wave + 1);
}

void SlotMachineFlow::StartNextWave() {
  // The phase is tested first, so outside the shop the tutorial is not even asked. Since the phase
  // turns to Combat further down, before the panels slide, a second press during the slide stops
  // here too.
  if (phase != GamePhase::Shop ||
      TutorialController::TryBlockAction(TutorialController::BlockedAction::StartWave, true) ||
      IsSpinPlacementLocked())
    return;
  WaveSpawner* spawner = refs.spawner.get();
  if (!spawner) {
    LogError("WaveSpawner missing");
    return;
  }
  // `wave` is the last wave started, so the first shop has 0 and its fight is wave 1. With a limit
  // of 20, a start after wave 20 makes 21 and ends the run as failed instead of spawning.
  wave += 1;
  if (WaveStartBannerUI* banner = WaveStartBannerUI::I.get()) banner->Play(wave);
  if (wave > Config_MaxWave()) {
    LogInfo(Format("[SlotMachineFlow] wave exceeded maxWave ({0}) -> EnterGameOver", Config_MaxWave()));
    EnterGameOver(ResultState::Failed);
    return;
  }
  // The counts for the new wave stand before the phase becomes Combat, because from then on
  // OnEnemyKilled accepts kills and compares them with waveTotal.
  waveKilled = 0;
  currentWaveBossRewardQueued = false;
  _bossHeroQueuedThisWave = false;
  currentWaveHadBoss = spawner->IsBossWave(wave);
  waveTotal = spawner->GetSpawnCount(wave);
  phase = GamePhase::Combat;
  if (SlotMachineUI* ui = refs.ui.get()) {
    ui->SetBossWarningPersistent(false, kBossApproaching);
    ui->SetNextWaveSpawnPlanText("");
  }
  UpdateUI_TogglesOnPhaseChange();
  StartCombatVoiceLoop();
  StartRoutine(CoStartCombatWithShopSlide());
  _uiDirty = true;
  LogInfo(Format("COMBAT Wave {0} start", wave));
}

Routine SlotMachineFlow::CoStartCombatWithShopSlide() {
  SlideHideCombatPanels();
  // Waits in real time, so the game's time scale does not stretch or stop the slide.
  co_await RealSeconds(GetCombatPanelSlideWait());
  // A pause exit during the slide ends the run; the wave must not start behind the result.
  if (phase == GamePhase::GameOver) co_return;
  SetRootsActive(false);
  // The gate closes before the units are counted and the wave starts, so that arrivals and the
  // enemies' ready report fall into this wave's round.
  BeginEngageGate();
  UnitPlacer* board = Board();
  if (board) board->ResyncOccupiedSlots();
  ApplyNextWaveBuffToAllUnits();
  placedCount = board ? board->PlacedUnitCount() : 0;
  // Only units report their arrival; a healer or a totem on a cell never would, and the gate has
  // no time-out.
  int reporting = 0;
  if (board)
    for (const Ref<BuildSlotUI>& slot : board->slots)
      if (SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
          occupant && occupant->GetComponent<Unit>())
        ++reporting;
  RegisterUnitsForEngage(reporting);
  _uiDirty = true;
  // Comes last: by now the board is resynced, the units carry their buffs and the gate knows how
  // many arrivals to expect.
  if (WaveSpawner* spawner = refs.spawner.get()) spawner->StartWave(wave);
}

// combatEngaged is a copy of the gate's state for others to read. Whatever changes the gate has to
// update the copy as well, as the functions below do.
void SlotMachineFlow::BeginEngageGate() {
  _gate.Begin();
  combatEngaged = false;
  placedCount = Board() ? Board()->PlacedUnitCount() : placedCount;
}

void SlotMachineFlow::RegisterUnitsForEngage(int count) {
  _gate.RegisterUnits(count);
  combatEngaged = _gate.engaged();
}

void SlotMachineFlow::NotifyEnemiesReady() {
  _gate.NotifyEnemiesReady();
  combatEngaged = _gate.engaged();
}

void SlotMachineFlow::NotifyOneUnitArrived() {
  _gate.NotifyOneUnitArrived();
  combatEngaged = _gate.engaged();
}

void SlotMachineFlow::SetCombatEngaged(bool on) {
  _gate.SetEngaged(on);
  combatEngaged = on;
}

void SlotMachineFlow::OnEnemyKilled() {
  LogInfo(Format("[POINT][OnEnemyKilled] called phase={0} waveKilled={1}/{2} currentPoints={3}",
                 PhaseName(phase), waveKilled, waveTotal, points));
  // A kill reported after combat has ended earns no points and does not count towards the wave.
  if (phase != GamePhase::Combat) {
    LogInfo("[POINT][OnEnemyKilled] blocked: phase != Combat");
    return;
  }
  const WaveRewardProfile* reward = RewardConfig();
  const int killPoints = reward ? reward->KillPoints() : 0;
  LogInfo(Format("[POINT][OnEnemyKilled] killPoints={0}", killPoints));
  if (killPoints > 0) AddPoints(killPoints);
  if (KillRewardSystem* rewards = refs.killRewardSystem.get()) rewards->OnKill();
  totalKilled += 1;
  // The count stops at waveTotal, so extra enemies cannot push it past. With a total of 10, an
  // eleventh kill leaves it at 10 and starts the alive check again, which is how a wave held up by
  // a survivor gets cleared.
  waveKilled = std::min(waveKilled + 1, waveTotal);
  LogInfo(Format("[POINT][OnEnemyKilled] afterKill waveKilled={0}/{1} currentPoints={2}", waveKilled,
                 waveTotal, points));
  _uiDirty = true;
  if (waveKilled < waveTotal) return;
  LogInfo("[POINT][OnEnemyKilled] wave clear candidate -> checking alive enemies");
  StartRoutine(CoTryWaveClearAfterAliveCheck());
}

bool SlotMachineFlow::HasLiveEnemies() const {
  for (const auto& entry : EnemyRegistry::GetAliveSnapshot()) {
    const Enemy* enemy = &*entry;
    // An entry in the registry is not enough: an enemy counts only while its object is active and
    // it has hp left.
    if (enemy && enemy->object().activeInHierarchy() && enemy->hp > 0) return true;
  }
  return false;
}

Routine SlotMachineFlow::CoTryWaveClearAfterAliveCheck() {
  // Several kills in the same moment may each start this routine; one check at a time is enough,
  // since it counts the enemies only after its wait.
  if (_waveClearChecking) co_return;
  _waveClearChecking = true;
  // Enemies that appear or vanish within these two frames are counted as they stand afterwards,
  // not as they stood at the kill.
  co_await NextFrame();
  co_await NextFrame();
  int alive = 0;
  for (const auto& entry : EnemyRegistry::GetAliveSnapshot()) {
    const Enemy* enemy = &*entry;
    if (enemy && enemy->object().activeInHierarchy() && enemy->hp > 0) ++alive;
  }
  LogInfo(Format("[WAVE CLEAR CHECK] waveKilled={0}/{1}, aliveCount={2}", waveKilled, waveTotal, alive));
  // Released before the outcome is known, so that after a cancelled check the next kill can start
  // a new one.
  _waveClearChecking = false;
  if (alive > 0) {
    LogInfo("[WAVE CLEAR CHECK] canceled: enemies still alive");
    co_return;
  }
  LogInfo("[WAVE CLEAR CHECK] confirmed -> OnWaveCleared");
  OnWaveCleared();
}

void SlotMachineFlow::OnWaveCleared() {
  LogInfo(Format("[POINT][OnWaveCleared] called phase={0} wave={1} currentPoints={2}", PhaseName(phase), wave,
                 points));
  // Tested again because the phase may have changed during the check's two frames, for instance to
  // a pending revive. It also makes a second report of the same clear harmless, as the first has
  // already left Combat.
  if (phase != GamePhase::Combat) {
    LogInfo("[POINT][OnWaveCleared] blocked: phase != Combat");
    return;
  }
  // The kill count usually clears first and its shop entry stops the spawner, whose report would
  // have queued the boss wave's hero; so whichever detector clears queues it, once.
  if (currentWaveHadBoss && !_bossHeroQueuedThisWave)
    QueueBossKillHeroReward(wave < kBossHeroLevelUpWave ? 1 : 2);
  AdvanceToNextShopAsCleared();
}

void SlotMachineFlow::AdvanceToNextShopAsCleared() {
  TutorialSignals::Raise("WAVE_CLEARED");
  LogInfo(Format("Wave {0} cleared", wave));
  if (SaveManager* save = SaveManager::I.get()) save->ReportWaveReached(wave);
  if (DailyQuestManager::I) DailyQuestManager::I->AddProgress(DailyQuestType::ClearWaveCount, 1);
  // Paid before the shop is entered, through AddPoints, so the skill multiplier applies to it as
  // it does to kills.
  if (const int clearPoints = GetWaveClearPoints(wave); clearPoints > 0) AddPoints(clearPoints);
  TryScheduleWaveClearReward(wave);
  const int maxWave = Config_MaxWave();
  const int target = Config_ClearWaveTarget();
  // Either limit ends the run, and one of 0 or less is ignored. With a maximum of 20 and a target
  // of 15, wave 14 leads to the shop and wave 15 to the cleared result.
  if ((maxWave <= 0 || wave < maxWave) && (target <= 0 || wave < target)) {
    _lastEnterShopWasWaveClear = true;
    EnterShopPhase(false);
    if (WaveStartBannerUI* banner = WaveStartBannerUI::I.get()) banner->PlayClear();
    return;
  }
  TryMarkCurrentStageClearedOnWaveClear();
  EnterGameOver(ResultState::Cleared);
}

int SlotMachineFlow::GetPlayerMaxHp() const {
  if (!refs.spawner) return kFallbackTowerHp;
  // At least 1, so that a run never starts already defeated.
  return std::max(refs.spawner->GetStartHPOrFallback(kFallbackTowerHp), 1);
}

void SlotMachineFlow::TakeDamage(int dmg) {
  if (phase == GamePhase::GameOver || phase == GamePhase::Clear || dmg < 1) return;
  const int before = hp;
  hp = std::max(before - dmg, 0);
  _uiDirty = true;
  // Tests the unclamped value: 5 damage at 3 hp gives -2, stores 0 and counts as a defeat.
  if (before - dmg <= 0) TryEnterReviveOrGameOver();
}

// Sets hp outright, and 0 or less is a defeat just as with damage. The upper limit holds only with
// clampHpToMax; without it hp may exceed the maximum.
void SlotMachineFlow::SetPlayerHp(int newHp) {
  _uiDirty = true;
  if (clampHpToMax && newHp >= GetPlayerMaxHp()) newHp = GetPlayerMaxHp();
  hp = std::max(newHp, 0);
  if (newHp <= 0 && phase != GamePhase::GameOver && phase != GamePhase::Clear) TryEnterReviveOrGameOver();
}

// Decides what follows when hp runs out: the tutorial sends the player back to the shop, the first
// defeat of a run opens the revive offer, and a later one ends the run. Further hits while the
// offer is pending return at once, so it opens only once.
void SlotMachineFlow::TryEnterReviveOrGameOver() {
  if (phase == GamePhase::GameOver || phase == GamePhase::RevivePending) return;
  if (tutorialPreventDefeat) {
    if (phase != GamePhase::Combat) return;
    LogInfo("[Tutorial] Defeat prevented -> return to retry wave.");
    CloseReviveWindow();
    hp = GetPlayerMaxHp();
    StopWaveSpawner();
    ClearAllEnemiesOnly();
    waveKilled = waveTotal;
    wave = std::max(wave - 2, 0);
    TutorialSignals::Raise("WAVE_CLEARED");
    // The wave was lost, and EnterShopPhase(false) does not clear this mark itself.
    _lastEnterShopWasWaveClear = false;
    EnterShopPhase(false);
    _uiDirty = true;
    return;
  }
  if (!reviveUsedThisRun) {
    EnterRevivePending();
    return;
  }
  CloseReviveWindow();
  EnterGameOver(ResultState::Failed);
}

float SlotMachineFlow::GetPointGainMultiplierFromSkills() const {
  const KillRewardSystem* rewards = KillRewardSystem::I.get();
  return rewards ? rewards->PointGainMultiplier() : 1;
}

void SlotMachineFlow::AddPoints(int amount) {
  if (amount <= 0) return;
  const float mult = GetPointGainMultiplierFromSkills();
  // The multiplier applies to every gain that comes through here; the start points, set directly
  // in ResetRunState, stay outside it.
  const int gain = PointGain(amount, mult);
  LogInfo(Format("[POINT][AddPoints] base={0} mult={1} final={2} before={3}", amount, mult, gain, points));
  if (gain != 0) points += gain;
  _uiDirty = true;
  RefreshUI_Optimized();
}

void SlotMachineFlow::AddRunPoints(int amount) {
  AddPoints(std::max(amount, 0));
}

// Takes the whole price or nothing. With 10 points a price of 10 leaves 0, while 11 is refused and
// changes nothing; a price of 0 or less succeeds without a refresh.
bool SlotMachineFlow::TrySpend(int spend) {
  if (spend <= 0) return true;
  if (points < spend) return false;
  points -= spend;
  _uiDirty = true;
  RefreshUI_Optimized();
  return true;
}

void SlotMachineFlow::AddGold(int amount) {
  // A negative amount is ignored, so gold cannot be taken away through here, and listeners hear
  // only of real gains.
  if (amount <= 0) return;
  gold += amount;
  OnGoldAdded.Emit(amount);
  _uiDirty = true;
}

void SlotMachineFlow::NotifyBoardChanged() {
  _boardDirty = _uiDirty = true;
}

void SlotMachineFlow::MarkBoardDirty() {
  _boardDirty = _uiDirty = true;
}

void SlotMachineFlow::OnUnitPlaced() {
  // Outside the shop a placement marks nothing; a change that must count in any phase goes through
  // NotifyBoardChanged or MarkBoardDirty.
  if (phase == GamePhase::Shop) _boardDirty = _uiDirty = true;
}

}  // namespace keg
