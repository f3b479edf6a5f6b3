// The end of a run: the result screen's figures and reward cards, the clear rewards and their
// double by rewarded ad, the stage marks, the once-only shard rewards of cleared waves, and the
// two ways out (play again, back to the lobby).
#include <algorithm>
#include <memory>

#include "account/pending_rewards.h"
#include "account/save_manager.h"
#include "audio/audio_flow.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/feedback/damage_popup.h"
#include "battle/units/unit.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "meta/stages/stage_select_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/run_exits.h"
#include "run/run_hooks.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "store/zuvo_rewarded_ad_manager.h"

namespace keg {
namespace {

constexpr const char* kBossApproaching = "BOSS APPROACHING!";
// Compared as text with the trimmed progress id of the cleared stage.
constexpr const char* kLimitedOfferStage = "10";
constexpr const char* kAlreadyDoubled = "이미 두배 보상을 받았습니다.";
constexpr const char* kNothingToDouble = "두배로 받을 보상이 없습니다.";
constexpr const char* kDoubleOff = "광고 두배 보상을 사용할 수 없습니다.";
constexpr const char* kAdClosedEarly = "광고를 끝까지 시청해야 두배 보상을 받을 수 있습니다.";
constexpr const char* kAdFailed = "광고 보상에 실패했습니다.";
constexpr const char* kDoubled = "보상을 두배로 받았습니다!";

// The tag is the storage key that marks a reward as paid: threshold 10 and unit "abc" give
// "waveclear_10_abc". Changing the format would make paid rewards look unpaid. Two rows with the
// same threshold and unit share one tag, so they pay once between them.
std::string WaveClearTag(int threshold, const std::string& unitId) {
  return Format("waveclear_{0}_{1}", threshold, unitId);
}

// Without storage nothing counts as paid, so a caller that pays out must check for storage itself.
bool TagPaid(const std::string& tag) {
  const DeviceStorage* storage = Platform().storage;
  return storage && storage->GetInt(tag, 0) == 1;
}

std::string SelectedProgressId() {
  return std::string(Trim(StageSelectUI::GetSavedSelectedStageProgressId()));
}

}  // namespace

void SlotMachineFlow::EnterGameOver(ResultState state) {
  LogInfo("### EnterGameOver CALLED ###");
  // A run ends once: a second call stops here, before it could roll and pay the rewards again.
  if (phase == GamePhase::GameOver) return;
  CloseReviveWindow();
  ClearDeferredRewardState();
  StopCombatVoiceLoop();
  ClearNextWaveBuffFromAllUnits();
  _sacrifices.Reset();
  // Set before the screens are updated, because the toggles below and the double reward handlers
  // all read the phase.
  phase = GamePhase::GameOver;
  _lastEnterShopWasWaveClear = false;
  isLegendShopActive = false;
  lastResult = state;
  SetRootsActive(false);
  if (SlotMachineUI* ui = refs.ui.get()) {
    ui->SetBossWarningPersistent(false, kBossApproaching);
    ui->SetNextWaveSpawnPlanText("");
  }
  // The units go at the end of the frame, but the cells are freed at once; take the top unit and
  // the last wave's total first.
  Unit* top = nullptr;
  const bool hasTop = TryGetTopDamageUnit(top);
  // Kept as a copy, since the unit is about to be destroyed. A unit without a title goes by its
  // object's name.
  std::string topName;
  if (hasTop)
    topName = top->unitDef && !top->unitDef->title.empty() ? top->unitDef->title : top->object().name();
  const int lastWaveTotal = waveTotal;
  StopWaveSpawner();
  ClearAllUnitsAndEnemies();
  ShowGameOver(state);
  UpdateUI_TogglesOnPhaseChange();
  _uiDirty = true;
  LogInfo(Format("GAME OVER at Wave {0}", wave));
  SaveManager* save = SaveManager::I.get();
  if (save) save->ReportWaveReached(std::max(wave, 0));
  // Called for failed runs too; the wave number, not the result state, decides whether the stage
  // is marked.
  TryMarkCurrentStageCleared();

  int rewardGold = 0;
  int rewardGem = 0;
  std::vector<RewardViewData> cards;
  // Only a cleared run rolls rewards. Otherwise both sums stay 0 and the cards empty, which also
  // keeps the double reward button off.
  if (state == ResultState::Cleared) cards = BuildClearResultRewardViews(rewardGold, rewardGem);
  ResultCanvasUI* screen = EnsureResultCanvasUI();
  if (screen) {
    screen->SetRewards(cards);
    screen->SetBattleStats(wave, totalKilled, lastWaveTotal);
  }
  // Starts the double reward afresh for this run. The pending sums are the amounts the ad pays a
  // second time, so they must equal what is paid below.
  resultDoubleRewardUsed = false;
  pendingResultRewardGold = rewardGold;
  pendingResultRewardGem = rewardGem;
  if (screen) {
    // The screen keeps this callback, so it holds a checked reference in case the flow is gone
    // when the button is pressed.
    Ref<SlotMachineFlow> self(this);
    screen->doubleRewardCallback = [self] {
      if (self) self->OnClickResultDoubleRewardAd();
    };
    screen->SetDoubleRewardAvailable(state == ResultState::Cleared && enableResultDoubleRewardAd &&
                                     (rewardGold > 0 || rewardGem > 0));
    screen->SetTopDamageUnitName(topName);
  }
  // The basic reward is paid at once and does not wait for the ad. A roll of 120 gold adds 120
  // here, and a finished ad adds another 120.
  if (state == ResultState::Cleared && save) {
    if (rewardGold > 0) save->AddGoldInstant(rewardGold);
    if (rewardGem > 0) save->AddGemInstant(rewardGem);
  }
  // Last, so that everything above is set up before game time stops.
  if (worldUI.pauseOnGameOver) World::Current().SetTimeScale(0);
}

void SlotMachineFlow::ShowGameOver(ResultState state) {
  if (Label* text = worldUI.gameoverWaveText.get()) text->SetText(Format("{0}", std::max(wave, 0)));
  if (AudioFlow* audio = AudioFlow::Instance.get()) audio->PlayStartBgmNow();
  SetGameOverUI(true, state);
}

void SlotMachineFlow::SetGameOverUI(bool on, ResultState state) {
  ResultCanvasUI* screen = EnsureResultCanvasUI();
  if (!screen) return;
  if (on)
    screen->Show(state);
  else
    screen->Hide();
}

// Finds the result screen on the panel, or adds it the first time, and configures it on each call,
// so callers need no setup of their own. It returns null when no panel is set, which they have to
// check.
ResultCanvasUI* SlotMachineFlow::EnsureResultCanvasUI() {
  SceneObject* panel = worldUI.gameoverbackground.get();
  if (!panel) return nullptr;
  ResultCanvasUI* screen = panel->GetComponent<ResultCanvasUI>();
  if (!screen) screen = &panel->AddComponent<ResultCanvasUI>();
  screen->Configure(panel, worldUI.gameOverJuice.get(), worldUI.gameOverJuiceTarget.get());
  return screen;
}

void SlotMachineFlow::ClearAllUnitsAndEnemies() {
  // The spawner stops first, so no new enemy appears while the old ones are being removed.
  StopWaveSpawner();
  if (UnitPlacer* board = Board(); board && !board->slots.empty()) {
    for (const Ref<BuildSlotUI>& slot : board->slots) {
      BuildSlotUI* cell = slot.get();
      SceneObject* unit = cell ? cell->OccupiedUnit() : nullptr;
      if (!unit) continue;
      // The object lives to the end of the frame, and a restart in place follows at once: an
      // occupied-looking cell would cost the new run its starter and its obstacle draw.
      cell->ClearOccupiedIfMatch(unit);
      Destroy(*unit);
    }
    // Runs after all cells are freed, so the board's own record of occupied slots agrees with
    // them.
    board->ResyncOccupiedSlots();
  }
  for (Enemy* enemy : World::Current().FindObjectsOfType<Enemy>(true)) Destroy(enemy->object());
  for (EnemyDropIn* drop : World::Current().FindObjectsOfType<EnemyDropIn>(true)) Destroy(drop->object());
  // Numbers still floating from the last fight would hang over the next run's shop.
  DamagePopup::FinishAll();
  // Wipes the last wave's total as well, so anyone who still needs that figure must copy it before
  // calling.
  placedCount = waveKilled = waveTotal = 0;
  _boardDirty = _uiDirty = true;
}

// Rolls one amount per row, makes a card for it and adds it to the sum of its currency. Rows of
// the same currency get separate cards, but their amounts are added together.
std::vector<RewardViewData> SlotMachineFlow::BuildClearResultRewardViews(int& gold, int& gem) {
  gold = gem = 0;
  std::vector<RewardViewData> cards;
  for (const ClearResultRewardConfig& row : clearResultRewards) {
    // Negative minimums become 0 and a maximum below the minimum is raised to it: 50 and 20 give
    // exactly 50. The draw excludes its upper bound, hence hi + 1.
    const int lo = std::max(row.minAmount, 0);
    const int hi = std::max(row.maxAmount, lo);
    const int amount = Rng().Int(lo, hi + 1);
    // A roll of 0 adds nothing, so it gets no card.
    if (amount == 0) continue;
    const bool isGold = row.rewardType == ClearResultRewardType::Gold;
    cards.push_back({isGold ? RewardVisualType::Gold : RewardVisualType::Gem,
                     isGold ? clearResultGoldSprite : clearResultGemSprite, amount, isGold ? "Gold" : "Gem"});
    (isGold ? gold : gem) += amount;
  }
  return cards;
}

// Looks for the unit with the most damage, leaving out spells. The pointer is good only until the
// units are destroyed, so callers should take what they need at once.
bool SlotMachineFlow::TryGetTopDamageUnit(Unit*& top) const {
  top = nullptr;
  SceneObject* container = unitContainer.get();
  if (!container) return false;
  for (Unit* unit : container->GetComponentsInChildren<Unit>(true)) {
    if (!unit || unit->cardType() == Unit::UnitCardType::Spell) continue;
    // The first unit is taken even with 0 damage, and a tie keeps the earlier one.
    if (!top || unit->GetTotalDamageDealt() > top->GetTotalDamageDealt()) top = unit;
  }
  return top != nullptr;
}

// Marks the selected stage without looking at the wave number, so the caller must know that the
// stage is really cleared. TryMarkCurrentStageCleared checks the wave itself.
void SlotMachineFlow::TryMarkCurrentStageClearedOnWaveClear() {
  // A tutorial run must not count as progress, so it leaves no mark.
  if (tutorialPreventDefeat || RunningTutorialStep()) {
    LogInfo("[SlotMachineFlow] Stage clear mark skipped: tutorial active.");
    return;
  }
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[SlotMachineFlow] Stage clear mark skipped: SaveManager is null.");
    return;
  }
  const std::string progressId = SelectedProgressId();
  // With no stage selected there is nothing to mark; the warning names the running stage to help
  // find out why.
  if (progressId.empty()) {
    const StageDefinition* stage = stageDefinition.get();
    LogWarning("[SlotMachineFlow] Stage clear mark skipped: selected progress id is empty. stageDefinition=" +
               (stage ? stage->stageName : std::string("null")) +
               ", stageId=" + (stage ? stage->stageId : "null"));
    return;
  }
  LogInfo(Format("[SlotMachineFlow] Stage cleared: progressId={0}, wave={1}", progressId, wave));
  save->MarkStageCleared({progressId});
  QueueLimitedPackageOfferForStageClearIfNeeded(progressId);
}

void SlotMachineFlow::TryMarkCurrentStageCleared() {
  SaveManager* save = SaveManager::I.get();
  if (tutorialPreventDefeat || RunningTutorialStep() || !save) return;
  const int maxWave = Config_MaxWave();
  // The wave must have gone past the maximum: with a maximum of 20, wave 21 marks the stage and
  // wave 20 does not. A maximum of 0 or less never marks it.
  if (maxWave <= 0 || wave <= maxWave) return;
  const std::string progressId = SelectedProgressId();
  save->MarkStageCleared({progressId});
  QueueLimitedPackageOfferForStageClearIfNeeded(progressId);
}

void SlotMachineFlow::QueueLimitedPackageOfferForStageClearIfNeeded(const std::string& progressId) {
  // The whole id must match, so " 10 " queues the offer but "110" does not. The hook is optional.
  if (!EqualsIgnoreCase(Trim(progressId), kLimitedOfferStage)) return;
  if (const auto& queue = RunServices().queueLimitedPackageOffer) queue();
}

// Starts the ad that doubles the clear reward. Nothing is paid here: the payment waits for the
// granted callback, and each refusal the player can understand gets its own message.
void SlotMachineFlow::OnClickResultDoubleRewardAd() {
  if (phase != GamePhase::GameOver) return;
  if (resultDoubleRewardUsed) {
    ShowFloatingText(kAlreadyDoubled);
    return;
  }
  if (pendingResultRewardGold <= 0 && pendingResultRewardGem <= 0) {
    ShowFloatingText(kNothingToDouble);
    return;
  }
  if (!enableResultDoubleRewardAd) {
    ShowFloatingText(kDoubleOff);
    return;
  }
  ZuvoRewardedAdManager* ads = RunAdManager();
  if (!ads) return;
  // The button goes off while the ad is under way, so a second request cannot be started from it.
  // The callbacks below turn it on again if no reward came.
  if (ResultCanvasUI* screen = EnsureResultCanvasUI()) screen->SetDoubleRewardAvailable(false);
  // The callbacks can arrive much later, when the flow may no longer exist, so each one checks
  // this reference first.
  const Ref<SlotMachineFlow> self(this);
  auto request = RunAdRequest(resultDoubleRewardAdRequestKey, resultDoubleRewardAdDebugLabel);
  request->onGranted = [self] {
    if (!self) return;
    self->GrantResultDoubleReward();
    LogInfo(Format("[SlotMachineFlow] result double reward granted. gold={0}, gem={1}",
                   self->pendingResultRewardGold, self->pendingResultRewardGem));
  };
  request->onClosedNoReward = [self] {
    if (!self) return;
    LogInfo("[SlotMachineFlow] result double reward ad closed without reward");
    // If the reward was already granted, closing the ad is no failure, so neither the button nor
    // the message comes back.
    if (self->resultDoubleRewardUsed) return;
    self->ReenableDoubleRewardIfPending();
    self->ShowFloatingText(kAdClosedEarly);
  };
  request->onFailed = [self](const std::string& reason) {
    if (!self) return;
    LogError("[SlotMachineFlow] result double reward ad failed: " + reason);
    // The message is shown for any failure, but the button returns only while the double is still
    // unpaid.
    if (!self->resultDoubleRewardUsed) self->ReenableDoubleRewardIfPending();
    self->ShowFloatingText(kAdFailed);
  };
  // Comes after all callbacks are set, so none can be missed even if the result arrives at once.
  ads->ShowRewarded(resultDoubleRewardAdGroupId, request);
}

// Checks the phase again, because a new run may have started while the ad was open, and its screen
// must not get the button back.
void SlotMachineFlow::ReenableDoubleRewardIfPending() {
  const bool pending = pendingResultRewardGold > 0 || pendingResultRewardGem > 0;
  if (phase != GamePhase::GameOver || !enableResultDoubleRewardAd || !pending) return;
  if (ResultCanvasUI* screen = EnsureResultCanvasUI()) screen->SetDoubleRewardAvailable(true);
}

void SlotMachineFlow::GrantResultDoubleReward() {
  if (resultDoubleRewardUsed || phase != GamePhase::GameOver) return;
  if (pendingResultRewardGold <= 0 && pendingResultRewardGem <= 0) return;
  // Set before paying, so that a repeated callback finds the reward used and adds nothing. The
  // pending sums are kept, as the log line after the grant still prints them.
  resultDoubleRewardUsed = true;
  if (SaveManager* save = SaveManager::I.get()) {
    if (pendingResultRewardGold > 0) save->AddGoldInstant(pendingResultRewardGold);
    if (pendingResultRewardGem > 0) save->AddGemInstant(pendingResultRewardGem);
  }
  if (ResultCanvasUI* screen = EnsureResultCanvasUI()) screen->MarkDoubleRewardUsed();
  ShowFloatingText(kDoubled);
}

// A run without a reward profile gives 0 points.
int SlotMachineFlow::GetWaveClearPoints(int clearedWave) const {
  const WaveRewardProfile* reward = RewardConfig();
  return reward ? reward->ClearPointsForWave(clearedWave) : 0;
}

void SlotMachineFlow::TryScheduleWaveClearReward(int clearedWave) {
  for (const WaveClearGuaranteedReward& row : waveClearGuaranteedRewards) {
    // Any threshold up to the cleared wave qualifies, so missed ones are caught up: clearing wave
    // 12 also adds an unpaid reward for wave 10.
    if (clearedWave < row.waveThreshold || row.unitId.empty() || row.shardsAmount <= 0) continue;
    const std::string tag = WaveClearTag(row.waveThreshold, row.unitId);
    // Adding a reward here does not mark it as paid, so the pending list must be checked too, or
    // each further wave would add it again.
    if (TagPaid(tag) || PendingRewards::Has(tag)) continue;
    PendingRewards::Add(row.unitId, row.shardsAmount, tag);
  }
}

// Hands out one reward per call, the first unpaid row in list order, and returns false when none
// is left. A caller that wants them all has to call it repeatedly.
bool SlotMachineFlow::TryClaimWaveClearGuaranteedReward(std::string& unitId, int& shards) {
  unitId.clear();
  shards = 0;
  DeviceStorage* storage = Platform().storage;
  if (!SaveManager::I || !storage) return false;
  for (const WaveClearGuaranteedReward& row : waveClearGuaranteedRewards) {
    if (std::max(wave, 0) < row.waveThreshold) continue;
    const std::string tag = WaveClearTag(row.waveThreshold, row.unitId);
    if (TagPaid(tag)) continue;
    unitId = row.unitId;
    shards = row.shardsAmount;
    // Marked as paid and saved before returning, so the same row is not handed out twice. Granting
    // the shards is left to the caller.
    storage->SetInt(tag, 1);
    storage->Save();
    return true;
  }
  return false;
}

// The stored wave means something different in each phase. With wave at 4, the shop shows 5 as the
// one to come, combat shows 4, and game over shows 3, never below 0.
int SlotMachineFlow::GetDisplayWaveNumber() const {
  if (phase == GamePhase::Shop) return wave + 1;
  if (phase == GamePhase::GameOver) return std::max(wave - 1, 0);
  return wave;
}

void SlotMachineFlow::ForceGameOverFromPause() {
  if (phase == GamePhase::GameOver || phase == GamePhase::Clear) return;
  // Restores game time before the run ends; EnterGameOver may stop it again if the settings ask
  // for that.
  World::Current().SetTimeScale(1);
  EnterGameOver(ResultState::Failed);
}

void SlotMachineFlow::OnClickRestart() {
  // Takes the current count and stores the one handed back, so it stays right if this flow lives
  // on after the restart.
  replayCount = RestartActiveScene(replayCount);
}

void SlotMachineFlow::OnClickGoToStart() {
  LoadLobbyScene();
}

}  // namespace keg
