/*
 * Takes a purchase from the question to the reward. ConfirmAndBuy asks, then Buy grants the sku's
 * reward, saves, updates the limited offer and the cards, and reports through one of the two
 * callbacks. Buy grants only with editorMockEnabled set and otherwise fails with not_webgl. Each
 * scene load also attaches a popup for the question, and loading the home scene tries to open a
 * queued limited offer a frame later.
 */
#include "store/zuvo_iap_manager.h"

#include "account/save_manager.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "meta/gacha/gacha_manager.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "store/host_members.h"
#include "store/limited_package_offer.h"

namespace keg {
namespace {

constexpr const char* kHomeScene = "Start";

// Separates repeatable rewards from those granted once per entitlement key. A type not listed
// falls to the default and is granted once, so a new repeatable type must be added here.
bool GrantedEveryTime(IapRewardType type) {
  switch (type) {
    case IapRewardType::gem:
    case IapRewardType::gold:
    case IapRewardType::dailyRewardPass:
    case IapRewardType::beginnerPackage:
    case IapRewardType::growthPackage:
    case IapRewardType::legendPackage:
      return true;
    default:
      return false;
  }
}

// The elements of a member that holds a list; a null or a bare value in it names nothing.
template <class F>
void ForEachListed(const JsonElement& result, std::string_view member, F&& read) {
  JsonElement list = GetMemberValue(result, member);
  if (!list.IsArray()) return;
  for (size_t i = 0; i < list.Size(); ++i)
    if (JsonElement element = list[i]; element.IsObject()) read(element);
}

// The first of two spellings that holds a text.
std::string EitherString(const JsonElement& object, std::string_view name, std::string_view otherName) {
  std::string text = GetString(object, name);
  // An empty text under the first name counts as missing, so the second name is tried.
  return text.empty() ? GetString(object, otherName) : text;
}

}  // namespace

ZuvoIAPManager::ZuvoIAPManager()
    : IapManager({
          .tag = "[IAP]",
          .firstRowWins = false,
          .refusesEmptyUnitPacks = false,
          .singleMailId = "iap_mail_{0}_{1}",
          .packageMailId = "iap_mail_{0}_{1}_{2}",
          .passMailId = "iap_pass_mail_{0}_{1}_{2}",
          .entitlementPrefix = "entitlement_",
          .packageNeedsAMail = false,
          .randomUnitMissing = "Beginner package random unit missing. rarity=",
          .bindsGooglePlaySku = false,
          .indexesBlankIds = true,
          .popupAttached = "ConfirmPopup auto-attached on scene load: ",
          .popupMissing = "No ConfirmPopup found in scene: ",
      }) {}

void ZuvoIAPManager::Awake() {
  // A later instance stops here, before connecting, so a scene load is not handled twice.
  if (!KeepFirstInstance(I, *this)) return;
  World::Current().sceneLoaded.Connect(*this, &ZuvoIAPManager::OnSceneLoaded);
}

void ZuvoIAPManager::OnDestroy() {
  World::Current().sceneLoaded.Disconnect(*this, &ZuvoIAPManager::OnSceneLoaded);
  // A duplicate going away must not clear the surviving instance.
  if (I.get() == this) I.Reset();
}

void ZuvoIAPManager::OnSceneLoaded(const Scene& scene, LoadMode) {
  AttachConfirmPopup(scene);
  // Case is ignored, so a scene named "start" counts as home too.
  if (EqualsIgnoreCase(scene.name(), kHomeScene)) StartRoutine(CoOpenOfferNextFrame());
}

Routine ZuvoIAPManager::CoOpenOfferNextFrame() {
  // The frame gives the loaded scene's canvas time to wake: an Awake that came after Open would
  // hide the popup again.
  co_await NextFrame();
  LimitedPackageOfferCanvas::TryOpenQueuedOnHome();
}

void ZuvoIAPManager::ConfirmAndBuy(const std::string& sku, Callback onSuccess, Callback onFailed,
                                   ConfirmPopup* popupOverride) {
  if (sku.empty()) {
    if (onFailed) onFailed("missing_sku");
    return;
  }
  AskThenBuy(popupOverride, [this, sku, onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)] {
    Buy(sku, onSuccess, onFailed);
  });
}

void ZuvoIAPManager::Buy(const std::string& sku, const Callback& onSuccess, const Callback& onFailed) {
  auto fail = [&](const char* reason) {
    if (onFailed) onFailed(reason);
  };
  if (_purchasing) return fail("already_purchasing");
  if (!editorMockEnabled) return fail("not_webgl");
  // A sku without a reward row fails here, before the save, the offer and the cards are touched.
  if (!GrantRewardForSkuSync(sku)) return fail("editor_mock_no_mapping");
  if (SaveManager* save = SaveManager::I.get()) {
    save->Save();
    save->RequestBroadcastCurrency();
  }
  // The offer and the cards follow the grant so that they can reflect it; onSuccess comes last,
  // when all of this is done.
  HandleLimitedPackageOfferAfterPurchase(sku);
  RefreshBoundCards();
  if (onSuccess) onSuccess("editor_mock_success");
}

Task<std::vector<IapProductItem>> ZuvoIAPManager::FetchProductListAsync() {
  // The task is already finished in both cases. With the mock off the list is empty, which
  // ShopIapUI logs as no products.
  if (!editorMockEnabled) return CompletedTask(std::vector<IapProductItem>{});
  return CompletedTask(editorMockProducts);
}

Task<std::vector<IapProductItem>> ZuvoIAPManager::BindConfiguredShopCardsAsync() {
  std::vector<IapProductItem> list = co_await FetchProductListAsync();
  ApplyManualBindings(list);
  co_return list;
}

bool ZuvoIAPManager::GrantRewardForSkuSync(const std::string& sku) {
  if (sku.empty()) return false;
  const SkuReward* row = FindReward(sku);
  if (!row) {
    LogWarning("No reward mapping for sku: " + sku);
    return false;
  }
  if (GrantedEveryTime(row->rewardType)) return ApplyReward(*row);
  DeviceStorage& storage = Platform().Storage();
  std::string key = GetEntitlementKey(row);
  // The mark means an earlier grant went through. Returning true lets a repeated buy of a one-time
  // reward report success without paying again.
  if (storage.GetInt(key) == 1) {
    Log("Already granted(nonConsumable). sku=" + sku);
    return true;
  }
  // The mark is written only after the reward was applied, so a failed ApplyReward leaves the sku
  // open to another try.
  if (!ApplyReward(*row)) return false;
  storage.SetInt(key, 1);
  storage.Save();
  return true;
}

std::vector<IapProductItem> ZuvoIAPManager::ParseProductItems(const JsonElement& result) {
  std::vector<IapProductItem> items;
  ForEachListed(result, "products", [&items](const JsonElement& product) {
    items.push_back({GetString(product, "sku"), GetString(product, "displayName"),
                     GetString(product, "displayAmount"), GetString(product, "iconUrl"),
                     GetString(product, "description")});
  });
  return items;
}

std::vector<ZuvoIAPManager::PendingOrder> ZuvoIAPManager::ParsePendingOrders(const JsonElement& result) {
  std::vector<PendingOrder> orders;
  ForEachListed(result, "orders", [&orders](const JsonElement& order) {
    // Each field picks its spelling by itself: an order with OrderId "A1" and sku "x" becomes
    // {"A1", "x"}.
    orders.push_back({EitherString(order, "orderId", "OrderId"), EitherString(order, "sku", "Sku")});
  });
  return orders;
}

void ZuvoIAPManager::GrantUnitShard(const std::string& unitId, int shards,
                                    std::vector<UnitShardResult>* results) {
  SaveManager* save = SaveManager::I.get();
  // Before the record is held the save takes nothing: recording a grant then would show shards
  // the player never got.
  if (!save || !save->IsLoaded()) {
    LogWarning("GrantUnitShard skipped: the save is not loaded. unit=" + unitId);
    return;
  }
  // Read before AddUnit, because afterwards a new unit would look owned. For an unowned unit and
  // 10 shards, the unit is added, then the shards, and the result holds 10 and true; a second
  // grant of 10 gives false.
  const bool isNew = !save->HasUnit(unitId);
  if (isNew) save->AddUnit(unitId);
  save->AddShards(unitId, shards);
  if (results) results->emplace_back(unitId, shards, isNew);
}

void ZuvoIAPManager::ShowRewardResult(const std::vector<UnitShardResult>& results) {
  // Display only: it grants nothing, so without a gacha manager just the reveal is skipped.
  if (GachaManager* gacha = gachaManager.get()) gacha->ShowExternalRewardResults(results);
}

}  // namespace keg
