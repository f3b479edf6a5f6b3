/*
 * Works out for one shop card which store it sells through, whether its product is already owned,
 * and so whether its button may be pressed. RefreshInteractable draws that state on waking, on
 * enabling and whenever a manager changes the card, while OnClickBuy checks it again before
 * handing the id to the chosen manager's ConfirmAndBuy. Nothing is cached: provider, id and
 * ownership are read anew on each call from the card's fields, the two manager singletons and
 * device storage.
 */
#include "store/iap_product_card_ui.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "store/google_play_iap_manager.h"
#include "store/zuvo_iap_manager.h"

namespace keg {
namespace {

using Provider = IapProductCardUI::IapProvider;

// The host treats these as once-only, and anything it does not know.
bool HostOnceOnly(IapRewardType type) {
  // Works on the numbers so that values outside the enum can be judged too. 2 to 6, box to
  // removeAds, are once-only; gems, gold, the daily pass and the packages can be bought again; 11
  // counts as once-only.
  int value = static_cast<int>(type);
  return (value >= static_cast<int>(IapRewardType::box) &&
          value <= static_cast<int>(IapRewardType::removeAds)) ||
         value < 0 || value > static_cast<int>(IapRewardType::legendPackage);
}

bool KeyHeld(const std::string& key) {
  // Only a stored value of exactly 1 counts as owned; without device storage nothing does.
  return Platform().storage && Platform().storage->GetInt(key) == 1;
}

}  // namespace

std::string_view IapProviderName(Provider provider) {
  switch (provider) {
    case Provider::Auto:
      return "Auto";
    case Provider::Zuvo:
      return "Zuvo";
    case Provider::GooglePlay:
      return "GooglePlay";
  }
  return "Unknown";
}

void IapProductCardUI::Awake() {
  if (buyButton) {
    // Clears every handler already on the button, so that one tap starts one purchase. A listener
    // that others need must be added after this.
    buyButton->onClick.RemoveAllListeners();
    _clickListener = buyButton->onClick.AddListener(*this, &IapProductCardUI::OnClickBuy);
  }
  RefreshInteractable();
}

void IapProductCardUI::OnEnable() {
  RefreshInteractable();
}

// Auto is settled anew on each call, so the answer can change once a manager appears. With neither
// manager present it still names GooglePlay, and HasAvailableManager then reports false.
Provider IapProductCardUI::ResolveProvider() const {
  if (provider != Provider::Auto) return provider;
  if (GooglePlayIAPManager::I) return Provider::GooglePlay;
  if (ZuvoIAPManager::I) return Provider::Zuvo;
  return Provider::GooglePlay;
}

// Expects a resolved store: Auto itself yields an empty id.
std::string IapProductCardUI::GetSkuForProvider(Provider store) const {
  if (store == Provider::GooglePlay) return std::string(Trim(googlePlaySku));
  if (store == Provider::Zuvo) return std::string(Trim(zuvoSku));
  return {};
}

const std::string& IapProductCardUI::sku() const {
  // Returns the field untrimmed, unlike GetSkuForProvider.
  return ResolveProvider() == Provider::GooglePlay ? googlePlaySku : zuvoSku;
}

bool IapProductCardUI::HasValidSkuForResolvedProvider() const {
  return !GetResolvedSku().empty();
}

bool IapProductCardUI::HasAvailableManager() const {
  Provider store = ResolveProvider();
  if (store == Provider::GooglePlay) return static_cast<bool>(GooglePlayIAPManager::I);
  if (store == Provider::Zuvo) return static_cast<bool>(ZuvoIAPManager::I);
  return false;
}

// The host's ownership is checked whichever store the card resolves to, so a product owned there
// also counts as owned when the card would sell through the Android store.
bool IapProductCardUI::IsPurchasedNonConsumable() const {
  std::string hostId = GetZuvoSku();
  if (!hostId.empty() && ZuvoIAPManager::I) {
    const SkuReward* row = ZuvoIAPManager::I->FindRewardPublic(hostId);
    if (row && HostOnceOnly(row->rewardType) && KeyHeld(ZuvoIAPManager::I->GetEntitlementKeyPublic(row)))
      return true;
  }
  // A once-only product bought in the Android store is owned as well: a second order would be
  // confirmed without goods.
  if (ResolveProvider() != Provider::GooglePlay || !GooglePlayIAPManager::I) return false;
  const SkuReward* row = GooglePlayIAPManager::I->FindRewardPublic(GetGooglePlaySku());
  // Here the row's own nonConsumable flag decides, not the reward type as for the host.
  return row && row->nonConsumable && KeyHeld(GooglePlayIAPManager::I->GetEntitlementKeyPublic(row));
}

// An owned card without a sold mark keeps its button in view, only disabled, since there is
// nothing to take its place.
void IapProductCardUI::RefreshInteractable() {
  const bool owned = IsPurchasedNonConsumable();
  SceneObject* mark = purchasedMark.get();
  if (mark) mark->SetActive(owned);
  if (!buyButton) return;
  // The sold mark takes the button's place (unless the button is the card itself).
  if (&buyButton->object() != &object()) buyButton->object().SetActive(!(owned && mark));
  bool canBuy = HasValidSkuForResolvedProvider() && HasAvailableManager() && !owned;
  // With disableWhenInvalid off the button always accepts taps, and the checks in OnClickBuy do
  // the refusing.
  buyButton->SetInteractable(canBuy || !disableWhenInvalid);
}

void IapProductCardUI::SetPriceText(std::string text) {
  if (priceText) priceText->SetText(std::move(text));
}

// Repeats the checks behind the button's state, because a manager or an entitlement may have
// changed since the last refresh. Each refusal refreshes the card so that it shows the current
// state.
void IapProductCardUI::OnClickBuy() {
  Provider store = ResolveProvider();
  std::string id = GetSkuForProvider(store);
  if (IsPurchasedNonConsumable()) {
    LogInfo("[IAP Card] already purchased non-consumable product");
    return RefreshInteractable();
  }
  if (id.empty()) {
    LogWarning("[IAP Card] sku is empty for provider=" + std::string(IapProviderName(store)));
    return RefreshInteractable();
  }
  if (store == Provider::GooglePlay) {
    if (!GooglePlayIAPManager::I) {
      LogWarning("[IAP Card] GooglePlayIAPManager.I is null");
      return RefreshInteractable();
    }
    // The callbacks capture nothing from the card, so they can still run after it is destroyed.
    GooglePlayIAPManager::I->ConfirmAndBuy(
        id, [](const std::string& result) { LogInfo("[IAP:GooglePlay] success " + result); },
        [](const std::string& error) { LogWarning("[IAP:GooglePlay] failed " + error); });
    return;
  }
  if (store == Provider::Zuvo) {
    if (!ZuvoIAPManager::I) {
      LogWarning("[IAP Card] ZuvoIAPManager.I is null");
      return RefreshInteractable();
    }
    ZuvoIAPManager::I->ConfirmAndBuy(
        id, [](const std::string& result) { LogInfo("[IAP:Zuvo] success orderId=" + result); },
        [](const std::string& error) { LogWarning("[IAP:Zuvo] failed " + error); });
    return;
  }
  LogWarning("[IAP Card] No valid provider resolved");
  RefreshInteractable();
}

// Compares ids exactly, case included, and takes the first match. If the product is not listed,
// the price already shown stays.
void IapProductCardUI::ApplyPriceFromList(const std::vector<IapProductItem>& list, Provider store) {
  std::string id = GetSkuForProvider(store);
  if (!priceText || id.empty()) return;
  for (const IapProductItem& item : list) {
    if (item.sku != id) continue;
    SetPriceText(item.displayAmount);
    return;
  }
}

}  // namespace keg
