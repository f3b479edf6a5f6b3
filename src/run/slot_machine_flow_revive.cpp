// The revive offer: the first fall of the tower in a run holds the field still and offers, for a
// while, a revive for gems or for a rewarded ad; a revive restores the tower, removes the enemies
// and counts the wave as cleared. The countdown runs on real time and stands still during an ad.
#include <algorithm>
#include <cmath>
#include <memory>

#include "account/save_manager.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_registry.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "run/revive_panel_ui.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "store/zuvo_rewarded_ad_manager.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

constexpr const char* kReviveTitle = "부활";
constexpr const char* kReviveDesc = "이번 웨이브 시작 전으로 다시 돌아갈까요??";
// Both wave texts are for the plain labels, used when no RevivePanelUI can be had: this one is
// written when the offer opens, the next one by each countdown update.
constexpr const char* kPlainWaveOnOpen = "현재 웨이브 : {0}";
constexpr const char* kPlainWaveOnCount = "현재 wave : {0}";
constexpr const char* kBossApproaching = "BOSS APPROACHING!";
constexpr const char* kNeedGems = "젬 {0}개가 필요합니다.";
constexpr const char* kAdReviveOff = "광고 부활을 사용할 수 없습니다.";
constexpr const char* kAdMissingLog = "[SlotMachineFlow] ZuvoRewardedAdManager missing in scene";
constexpr const char* kAdMissing = "광고를 불러올 수 없습니다.";
constexpr const char* kAdClosedEarly = "광고를 끝까지 시청해야 부활할 수 있습니다.";
constexpr const char* kAdFailed = "광고 부활에 실패했습니다.";

// Rounds up, so 0 appears only when the time is really over: 4.2 shows 5, 0.1 shows 1, and a
// negative rest shows 0.
int SecondsShown(float seconds) {
  return static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
}

}  // namespace

// Looks for the panel in a fixed order: the cached one, the one assigned in worldUI, a component
// already on the root, and last a component added to the root. Null means there is neither panel
// nor root, and callers then write to the plain labels themselves. While the cached reference
// holds, the early return keeps Configure and SetCallbacks from running again, so calling this
// every frame is fine.
RevivePanelUI* SlotMachineFlow::EnsureRevivePanelUI() {
  if (_runtimeRevivePanelUI) return _runtimeRevivePanelUI.get();
  RevivePanelUI* panel = worldUI.revivePanelUI.get();
  SceneObject* root = worldUI.revivePanelRoot.get();
  if (!panel && root) panel = root->GetComponent<RevivePanelUI>();
  if (!panel && root) panel = &root->AddComponent<RevivePanelUI>();
  if (!panel) return nullptr;
  _runtimeRevivePanelUI = Ref<RevivePanelUI>(panel);
  panel->Configure(root, worldUI.reviveTitleText.get(), worldUI.reviveCountdownText.get(),
                   worldUI.reviveWaveText.get(), worldUI.reviveButton.get(), worldUI.reviveSkipButton.get(),
                   nullptr, nullptr, nullptr);
  // The callbacks hold a Ref and test it on each click, so a click does nothing once that Ref is
  // empty.
  Ref<SlotMachineFlow> self(this);
  panel->SetCallbacks(
      [self] {
        if (self) self->OnClickRevive();
      },
      [self] {
        if (self) self->OnClickReviveByAd();
      },
      [self] {
        if (self) self->OnClickReviveSkip();
      });
  return panel;
}

// The old listeners go first: binding twice would otherwise run OnClickRevive twice for one click.
// This also removes listeners that other code put on these two buttons.
void SlotMachineFlow::BindPlainReviveButtons() {
  if (Button* button = worldUI.reviveButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &SlotMachineFlow::OnClickRevive);
  }
  if (Button* button = worldUI.reviveSkipButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, &SlotMachineFlow::OnClickReviveSkip);
  }
}

void SlotMachineFlow::ShowRevivePanel(bool show) {
  if (RevivePanelUI* panel = EnsureRevivePanelUI()) {
    if (show)
      panel->Open(wave, reviveDuration, kReviveTitle);
    else
      panel->Close();
    return;
  }
  // Without a panel component the root is only switched on or off, and the labels are filled here.
  // Hiding returns before the texts, which matter only for an opening offer.
  if (SceneObject* root = worldUI.revivePanelRoot.get()) root->SetActive(show);
  if (!show) return;
  if (Label* text = worldUI.reviveTitleText.get()) text->SetText(kReviveTitle);
  if (Label* text = worldUI.reviveDescText.get()) text->SetText(kReviveDesc);
  if (Label* text = worldUI.reviveCountdownText.get())
    text->SetText(Format("{0}", SecondsShown(reviveDuration)));
  if (Label* text = worldUI.reviveWaveText.get()) text->SetText(Format(kPlainWaveOnOpen, wave));
}

// Each ad group has its own switch. A missing manager is passed over in silence here, while
// RunAdManager reports it, because there the player has asked for an ad.
void SlotMachineFlow::PreloadReviveAd() {
  ZuvoRewardedAdManager* ads = ZuvoRewardedAdManager::I.get();
  if (!ads) return;
  if (enableAdRevive) ads->Preload(reviveAdGroupId);
  if (enableResultDoubleRewardAd) ads->Preload(resultDoubleRewardAdGroupId);
}

// Ignored when the run is over or the offer is already up, so a second call cannot restart the
// countdown. reviveUsedThisRun is not tested here; whether the run may still revive has to be
// decided before the call.
void SlotMachineFlow::EnterRevivePending() {
  if (phase == GamePhase::GameOver || phase == GamePhase::RevivePending) return;
  // Phase and flag are set before the countdown starts, since CoReviveCountdown runs only while
  // both hold.
  phase = GamePhase::RevivePending;
  reviveWindowOpen = true;
  StopCombatVoiceLoop();
  SetCombatEngaged(false);
  StopWaveSpawner();
  CancelPendingPurchasedOffer();
  // False means that the points paid for the open set are not given back.
  CancelSpinChoice(false);
  if (SlotMachineUI* ui = refs.ui.get()) {
    ui->SetBossWarningPersistent(false, kBossApproaching);
    ui->SetNextWaveSpawnPlanText("");
  }
  ShowRevivePanel(true);
  // A countdown still running is stopped first; two of them would both subtract from
  // reviveTimeLeft.
  StopRoutine(_reviveCountdownCo);
  _reviveCountdownCo = StartRoutine(CoReviveCountdown(reviveDuration));
  _uiDirty = true;
}

// Clearing the flag turns later clicks and a late ad reward into no-ops, because their handlers
// test it first. The phase stays RevivePending, so the caller must move the run on, to the next
// shop or to game over.
void SlotMachineFlow::CloseReviveWindow() {
  reviveWindowOpen = false;
  reviveAdWatching = false;
  StopRoutine(_reviveCountdownCo);
  _reviveCountdownCo.Reset();
  ShowRevivePanel(false);
}

// Ends in one of two ways. If the window was closed or the phase changed, someone else has already
// decided the run and the routine just leaves. If the time ran out, it shows 0 and ends the run as
// failed, unless an ad is playing or the panel is set to stay open.
Routine SlotMachineFlow::CoReviveCountdown(float seconds) {
  reviveTimeLeft = std::max(seconds, 0.0f);
  while (reviveTimeLeft > 0 && reviveWindowOpen && phase == GamePhase::RevivePending) {
    UpdateReviveCountdownUI(reviveTimeLeft);
    // The loop keeps turning during an ad and redraws the same number, so the countdown goes on
    // from where it stood: 6 seconds left before the ad are 6 seconds left after it.
    if (!reviveAdWatching) reviveTimeLeft -= Time().unscaledDeltaTime;
    co_await NextFrame();
  }
  _reviveCountdownCo.Reset();
  reviveTimeLeft = 0;
  if (!reviveWindowOpen || phase != GamePhase::RevivePending) co_return;
  UpdateReviveCountdownUI(0);
  // An ad can start in the frame in which the time ran out; the offer then stays open and the ad's
  // callbacks or the buttons decide. In both cases reviveWindowOpen stays true, so the buttons
  // still work with 0 on show.
  if (reviveAdWatching || keepRevivePanelOpenAfterCountdown) co_return;
  // The countdown handle is already empty, so only the flag and the panel are left to close before
  // the run ends.
  reviveWindowOpen = false;
  ShowRevivePanel(false);
  EnterGameOver(ResultState::Failed);
}

void SlotMachineFlow::UpdateReviveCountdownUI(float seconds) {
  seconds = std::max(seconds, 0.0f);
  if (RevivePanelUI* panel = EnsureRevivePanelUI()) {
    panel->SetCountdown(seconds);
    panel->SetWave(wave);
    return;
  }
  if (Label* text = worldUI.reviveCountdownText.get()) text->SetText(Format("{0}", SecondsShown(seconds)));
  if (Label* text = worldUI.reviveWaveText.get()) text->SetText(Format(kPlainWaveOnCount, wave));
}

// The window and phase are tested before the gems are spent, so a late click costs nothing. When
// the gems do not suffice, the offer stays open and the countdown runs on.
void SlotMachineFlow::OnClickRevive() {
  SaveManager* save = SaveManager::I.get();
  if (!reviveWindowOpen || phase != GamePhase::RevivePending || !save) return;
  if (!save->TrySpendGem(kReviveGemCost)) {
    ShowFloatingText(Format(kNeedGems, kReviveGemCost));
    return;
  }
  reviveUsedThisRun = true;
  CloseReviveWindow();
  hp = GetPlayerMaxHp();
  StopWaveSpawner();
  ClearAllEnemiesOnly();
  // The wave must read as finished before the move to the shop: with 13 of 20 killed it now counts
  // 20 of 20.
  waveKilled = waveTotal;
  AdvanceToNextShopAsCleared();
  _uiDirty = true;
}

void SlotMachineFlow::OnClickReviveByAd() {
  if (!reviveWindowOpen || phase != GamePhase::RevivePending || reviveUsedThisRun) return;
  if (!enableAdRevive) {
    ShowFloatingText(kAdReviveOff);
    return;
  }
  ZuvoRewardedAdManager* ads = RunAdManager();
  if (!ads) return;
  // Set before ShowRewarded, because a callback that fires during that call clears it again; set
  // afterwards, it would stay true and hold the countdown for good.
  reviveAdWatching = true;
  const Ref<SlotMachineFlow> self(this);
  // Asked again when the ad ends, since the offer may have been closed while the ad was up.
  const auto stillOffered = [self] {
    return self && self->reviveWindowOpen && self->phase == GamePhase::RevivePending &&
           !self->reviveUsedThisRun;
  };
  auto request = RunAdRequest(reviveAdRequestKey, reviveAdDebugLabel);
  request->onGranted = [self, stillOffered] {
    if (!self) return;
    self->reviveAdWatching = false;
    if (!stillOffered()) return;
    self->CompleteRevive("RewardedAd");
    LogInfo("[SlotMachineFlow] revive granted by rewarded ad");
  };
  request->onClosedNoReward = [self, stillOffered] {
    if (!self) return;
    self->reviveAdWatching = false;
    LogInfo("[SlotMachineFlow] revive ad closed without reward");
    if (stillOffered()) self->ShowFloatingText(kAdClosedEarly);
  };
  // Only the ad attempt is over. The offer stays as it was, so while it is open the player can try
  // again, pay gems or skip.
  request->onFailed = [self](const std::string& reason) {
    if (!self) return;
    self->reviveAdWatching = false;
    LogError("[SlotMachineFlow] revive ad failed: " + reason);
    self->ShowFloatingText(kAdFailed);
  };
  ads->ShowRewarded(reviveAdGroupId, request);
}

ZuvoRewardedAdManager* SlotMachineFlow::RunAdManager() {
  ZuvoRewardedAdManager* ads = ZuvoRewardedAdManager::I.get();
  if (!ads) {
    LogError(kAdMissingLog);
    ShowFloatingText(kAdMissing);
  }
  return ads;
}

// The caller adds its callbacks to the request before handing it to ShowRewarded.
std::shared_ptr<PendingRequest> SlotMachineFlow::RunAdRequest(const std::string& key,
                                                              const std::string& label) {
  auto request = std::make_shared<PendingRequest>();
  request->requestKey = key;
  request->debugLabel = label;
  // The run pays its own reward in the request's callbacks.
  request->allowNoCurrencyReward = true;
  return request;
}

// Does the same restore as OnClickRevive after its payment, so a change to one belongs in the
// other too. The source goes only into the log.
void SlotMachineFlow::CompleteRevive(const std::string& source) {
  if (!reviveWindowOpen || phase != GamePhase::RevivePending) return;
  reviveUsedThisRun = true;
  CloseReviveWindow();
  hp = GetPlayerMaxHp();
  StopWaveSpawner();
  ClearAllEnemiesOnly();
  waveKilled = waveTotal;
  LogInfo(Format("[SlotMachineFlow] Revive completed by {0}. wave={1}, hp={2}", source, wave, hp));
  AdvanceToNextShopAsCleared();
  _uiDirty = true;
}

void SlotMachineFlow::OnClickReviveSkip() {
  if (!reviveWindowOpen || phase != GamePhase::RevivePending) return;
  CloseReviveWindow();
  EnterGameOver(ResultState::Failed);
}

// The spawner stops first so that no enemy arrives during the sweep. The second pass searches the
// scene for enemies that the registry snapshot does not list. Enemies are destroyed directly here,
// so waveKilled is set by hand.
void SlotMachineFlow::ClearAllEnemiesOnly() {
  StopWaveSpawner();
  for (const auto& entry : EnemyRegistry::GetAliveSnapshot())
    if (entry) Destroy(entry->object());
  for (Enemy* enemy : World::Current().FindObjectsOfType<Enemy>(false)) Destroy(enemy->object());
  SetCombatEngaged(false);
  _gate.MarkEnemiesReady();
  waveKilled = waveTotal;
  _uiDirty = true;
}

}  // namespace keg
