/*
 * Carries a rewarded-ad request from the question to the grant. Confirm asks if it has a popup and
 * then calls Show, which parks the request while the save loads, grants it when Remove Ads is
 * owned, or hands it to the derived manager's RunShow. TryGrantPendingRequestReward pays, counts
 * and saves before it calls onGranted. The request is held by shared pointer through the popup and
 * the wait, so it outlives the call that brought it.
 */
#include "store/rewarded_ad_manager.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "meta/quests/daily_quest_manager.h"
#include "store/ad_debug_overlay.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr const char* kConfirmTitle = "광고 보기";
constexpr const char* kConfirmMessageUnnamed = "광고를 시청하면 보상을 받을 수 있어요. 시청할까요?";
constexpr const char* kConfirmMessageNamed = " 보상을 받으려면 광고를 시청할까요?";

std::string ConfirmMessage(const PendingRequest& request) {
  if (request.debugLabel.empty()) return kConfirmMessageUnnamed;
  return request.debugLabel + kConfirmMessageNamed;
}

}  // namespace

void RewardedAdManager::Fail(const PendingRequest& request, std::string_view reason) {
  if (request.onFailed) request.onFailed(std::string(reason));
}

void RewardedAdManager::LogTagged(std::string_view line, bool warning) const {
  std::string text = std::string(_texts.tag) + " " + std::string(line);
  if (warning) {
    LogWarning(text);
  } else {
    LogInfo(text);
  }
  AdDebugOverlay::Queue(std::move(text));
}

void RewardedAdManager::Confirm(const std::string& adGroupId, const PendingRequestPtr& request,
                                ConfirmPopup* popupOverride) {
  if (!request) return;
  ConfirmPopup* popup = popupOverride ? popupOverride : confirmPopup.get();
  if (!popup) return Show(adGroupId, request);
  // A cancel drops the request: none of its callbacks is called.
  Ref<RewardedAdManager> self(this);
  popup->Open(kConfirmTitle, ConfirmMessage(*request), [self, adGroupId, request] {
    if (self) self->Show(adGroupId, request);
  });
}

void RewardedAdManager::Show(const std::string& adGroupId, const PendingRequestPtr& request) {
  if (!request) return;
  SaveManager* save = SaveManager::I.get();
  // With no SaveManager at all, both save checks are passed over and the request goes to RunShow.
  if (save && !save->IsLoaded()) {
    StartRoutine(CoWaitForSave(adGroupId, request));
    return;
  }
  if (save && save->IsRemoveAdsPurchased()) {
    LogTagged("RemoveAds purchased. Skip rewarded ad and grant reward.");
    if (!TryGrantPendingRequestReward(request.get(), grant_reason::kRemoveAdsSkip))
      Fail(*request, ad_failure::kGrantFailedSkip);
    return;
  }
  RunShow(adGroupId, request);
}

// No time-out: a request stays parked until the save loads, checked again every few seconds.
Routine RewardedAdManager::CoWaitForSave(std::string adGroupId, PendingRequestPtr request) {
  // The parameters are copies, since references from the caller may be gone when the routine
  // resumes.
  float elapsed = 0;
  // One round lasts about 5 seconds; Show then looks at the save again and starts a new round if
  // it is still loading. The loop also ends if the save manager disappears.
  while (SaveManager::I && !SaveManager::I->IsLoaded() && elapsed < kSaveWaitSeconds) {
    co_await NextFrame();
    // Unscaled, so the wait also runs out while the game is paused.
    elapsed += World::Current().clock().unscaledDeltaTime;
  }
  Show(adGroupId, request);
}

bool RewardedAdManager::GrantFallback(int gem, int gold) {
  SaveManager* save = SaveManager::I.get();
  if (!save) return false;
  if (gem != 0) save->AddGemInstant(gem);
  if (gold != 0) save->AddGoldInstant(gold);
  return gem != 0 || gold != 0;
}

bool RewardedAdManager::TryGrantPendingRequestReward(PendingRequest* request, std::string_view reason) {
  if (!request) return false;
  bool skip = reason == grant_reason::kRemoveAdsSkip;
  // Written before onGranted runs, because the callback reads it to decide whether it has to pay.
  request->grantedByRemoveAdsSkip = skip;

  bool paid = false;
  if (!skip && (request->fallbackGem != 0 || request->fallbackGold != 0))
    paid = GrantFallback(request->fallbackGem, request->fallbackGold);
  // One of the three is enough: currency paid, a callback to run, or leave to pay nothing. With
  // both amounts 0, no callback and the flag off, the request is refused before a view is counted.
  bool granted = paid || request->onGranted || request->allowNoCurrencyReward;
  if (!granted) {
    LogTagged(std::string(_texts.grantRefused) +
                  Format(" reason={0}, fallbackGem={1}, fallbackGold={2}, allowNoCurrencyReward={3}, "
                         "hasOnGranted={4}",
                         reason, request->fallbackGem, request->fallbackGold, request->allowNoCurrencyReward,
                         static_cast<bool>(request->onGranted)),
              true);
    return false;
  }

  SaveManager* save = SaveManager::I.get();
  // The skip counts as a view too, so a daily limit also holds for owners of Remove Ads.
  if (save && !request->requestKey.empty()) {
    save->AddRewardAdCount(request->requestKey, 1);
    LogTagged("AddRewardAdCount requestKey=" + request->requestKey);
  } else {
    LogTagged("Cannot count reward. SaveManager or requestKey is missing.", true);
  }
  if (!skip && DailyQuestManager::I) DailyQuestManager::I->AddProgress(DailyQuestType::WatchAdCount, 1);
  if (save) save->Save();
  LogTagged(Format("Reward granted. reason={0}, requestKey={1}, removeAdsSkip={2}", reason,
                   request->requestKey, skip));
  // Runs last, so the callback finds the view already counted. Anything it pays itself is not
  // covered by the save above.
  if (request->onGranted) request->onGranted();
  return true;
}

}  // namespace keg
