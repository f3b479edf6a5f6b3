// ZuvoIAPManager: purchases through the host app, alive as long as the app. This build's host
// takes no order: with the mock setting on (a test setting, off for players) a purchase grants
// its goods at once and for free; with it off every purchase answers "not_webgl". Box, beer,
// chef, prison and Remove Ads are granted once, by an entitlement flag in device storage. When
// the lobby scene loads, a queued limited offer opens a frame later.
//
//   ZuvoIAPManager::I->ConfirmAndBuy("gem_500", onSuccess, onFailed);
//
// A second manager destroys its whole object.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <boost/describe.hpp>

#include "engine/core/json.h"
#include "engine/scene/task.h"
#include "store/iap_manager.h"

namespace keg {

enum class LoadMode;

class ZuvoIAPManager : public IapManager {
 public:
  struct PendingOrder {
    std::string orderId;
    std::string sku;
  };
  using UnitShardResult = std::tuple<std::string, int, bool>;  // unit id, shards, new

  static inline Ref<ZuvoIAPManager> I;

  ZuvoIAPManager();

  bool editorMockEnabled = false;
  std::vector<IapProductItem> editorMockProducts = {
      {"editor.mock.gem100", "젬 100개(에디터)", "₩1,100", "", "에디터 UI 테스트용 더미 상품"}};

  void ConfirmAndBuy(const std::string& sku, Callback onSuccess, Callback onFailed,
                     ConfirmPopup* popupOverride = nullptr);
  void Buy(const std::string& sku, const Callback& onSuccess, const Callback& onFailed);
  Task<std::vector<IapProductItem>> FetchProductListAsync();
  Task<std::vector<IapProductItem>> BindConfiguredShopCardsAsync();
  // The host keeps no pending orders in this build.
  Task<int> RestorePendingOrdersAsync() { return CompletedTask(0); }
  bool GrantRewardForSkuSync(const std::string& sku);
  bool SendBeginnerPackageRewardMails(const SkuReward* row, const QuestRewards& rewards) {
    return SendPackageRewardMails(row, BeginnerPackageMailTitle, rewards);
  }

  // Readers of the host's answers, for when the host takes orders: the products of a product list
  // ("products": sku, displayName, displayAmount, iconUrl, description) and the orders of a
  // pending-order list ("orders": orderId, sku); members are found by name ignoring case.
  static std::vector<IapProductItem> ParseProductItems(const JsonElement& result);
  static std::vector<PendingOrder> ParsePendingOrders(const JsonElement& result);

  // Gives the player the unit when they lack it, then its shards, and records the grant; nothing
  // without a loaded save.
  void GrantUnitShard(const std::string& unitId, int shards, std::vector<UnitShardResult>* results);
  // Shows such grants on the summons' result screen.
  void ShowRewardResult(const std::vector<UnitShardResult>& results);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  Routine CoOpenOfferNextFrame();

  bool _purchasing = false;  // a host purchase under way; nothing sets it in this build
};

BOOST_DESCRIBE_STRUCT(ZuvoIAPManager::PendingOrder, (), (orderId, sku))

}  // namespace keg
