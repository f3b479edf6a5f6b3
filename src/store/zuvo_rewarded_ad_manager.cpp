#include "store/zuvo_rewarded_ad_manager.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "meta/quests/daily_quest_manager.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr const char* kNotWebgl = "not_webgl";
constexpr const char* kSkipRefused = "grant_failed_remove_ads_skip";
constexpr const char* kConfirmTitle = "광고 보기";
constexpr const char* kConfirmPlain = "광고를 시청하면 보상을 받을 수 있어요. 시청할까요?";
constexpr const char* kConfirmLabelled = " 보상을 받으려면 광고를 시청할까요?";

const char* Flag(bool on) {
  return on ? "True" : "False";
}

}  // namespace

void ZuvoRewardedAdManager::Awake() {
  if (I) {
    Destroy(object());
    return;
  }
  I = Ref<ZuvoRewardedAdManager>(this);
  World::Current().DontDestroyOnLoad(object());
}

void ZuvoRewardedAdManager::ConfirmAndShowRewarded(std::string adGroupId,
                                                   std::shared_ptr<PendingRequest> request,
                                                   ConfirmPopup* popupOverride) {
  if (!request) return;
  ConfirmPopup* popup = popupOverride ? popupOverride : confirmPopup.get();
  if (!popup) {
    ShowRewarded(std::move(adGroupId), std::move(request));
    return;
  }
  const std::string message =
      request->debugLabel.empty() ? std::string(kConfirmPlain) : request->debugLabel + kConfirmLabelled;
  Ref<ZuvoRewardedAdManager> self(this);
  popup->Open(kConfirmTitle, message, [self, adGroupId, request] {
    if (self) self->ShowRewarded(adGroupId, request);
  });
}

void ZuvoRewardedAdManager::ShowRewarded(std::string adGroupId, std::shared_ptr<PendingRequest> request) {
  if (!request) return;
  SaveManager* save = SaveManager::I.get();
  if (save && !save->IsLoaded()) {
    StartRoutine(CoWaitForSave(std::move(adGroupId), std::move(request)));
    return;
  }
  if (save && save->IsRemoveAdsPurchased()) {
    LogInfo("[Ads] RemoveAds purchased. Skip rewarded ad and grant reward.");
    if (!TryGrantPendingRequestReward(request.get(), kRemoveAdsSkip) && request->onFailed)
      request->onFailed(kSkipRefused);
    return;
  }
  if (request->onFailed) request->onFailed(kNotWebgl);
}

Routine ZuvoRewardedAdManager::CoWaitForSave(std::string adGroupId, std::shared_ptr<PendingRequest> request) {
  float waited = 0;
  while (SaveManager::I && !SaveManager::I->IsLoaded() && waited < kSaveWaitSeconds) {
    co_await NextFrame();
    waited += Time().unscaledDeltaTime;
  }
  ShowRewarded(std::move(adGroupId), std::move(request));
}

bool ZuvoRewardedAdManager::TryGrantPendingRequestReward(PendingRequest* request, std::string_view reason) {
  if (!request) return false;
  const bool skip = reason == kRemoveAdsSkip;
  request->grantedByRemoveAdsSkip = skip;
  bool paid = false;
  if (!skip && (request->fallbackGem != 0 || request->fallbackGold != 0))
    paid = GrantFallback(request->fallbackGem, request->fallbackGold);
  if (!paid && !request->onGranted && !request->allowNoCurrencyReward) {
    LogWarning(Format("[Ads] Grant pending request failed. reason={0}, fallbackGem={1}, fallbackGold={2}, ",
                      reason, request->fallbackGem, request->fallbackGold) +
               Format("allowNoCurrencyReward={0}, hasOnGranted={1}", Flag(request->allowNoCurrencyReward),
                      Flag(static_cast<bool>(request->onGranted))));
    return false;
  }
  SaveManager* save = SaveManager::I.get();
  if (save && !request->requestKey.empty()) {
    save->AddRewardAdCount(request->requestKey, 1);
    LogInfo("[Ads] AddRewardAdCount requestKey=" + request->requestKey);
  } else {
    LogWarning("[Ads] Cannot count reward. SaveManager or requestKey is missing.");
  }
  if (!skip && DailyQuestManager::I) DailyQuestManager::I->AddProgress(DailyQuestType::WatchAdCount, 1);
  if (save) save->Save();
  LogInfo("[Ads] Reward granted. reason=" + std::string(reason) + ", requestKey=" + request->requestKey +
          ", removeAdsSkip=" + Flag(skip));
  if (request->onGranted) request->onGranted();
  return true;
}

bool ZuvoRewardedAdManager::GrantFallback(int gem, int gold) {
  if (SaveManager* save = SaveManager::I.get()) {
    if (gem != 0) save->AddGemInstant(gem);
    if (gold != 0) save->AddGoldInstant(gold);
  }
  return gem != 0 || gold != 0;
}

}  // namespace keg
