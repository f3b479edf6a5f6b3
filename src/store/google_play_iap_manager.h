// GooglePlayIAPManager: purchases through the Android store, alive as long as the app. It
// connects to the store, defines the products of `products`, writes their prices into the bound
// cards, and sends a purchase for a card. The goods never come back through the purchase call:
// the store raises the paid order as pending, and only then is it granted, each product once per
// order (and once-only products once at all), and confirmed. An order that could not be granted
// stays unconfirmed, so the store raises it again on a later launch; so does an order that was
// paid while the game quit or crashed.
//
//   GooglePlayIAPManager::I->ConfirmAndBuy("gem_500", onSuccess, onFailed);
//
// The store is the installed platform's (PlatformServices::billing) unless `billing` is set
// before Start. A second manager destroys its whole object.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "platform/billing.h"
#include "store/iap_manager.h"

namespace keg {

enum class LoadMode;

class GooglePlayIAPManager : public IapManager {
 public:
  using StoreProductDef = keg::StoreProductDef;

  static inline Ref<GooglePlayIAPManager> I;

  static constexpr float kProductWaitSeconds = 10;

  GooglePlayIAPManager();

  std::vector<StoreProductDef> products;
  bool fetchPurchasesOnInitialize = true;
  bool initializeOnStart = true;
  bool verboseLog = true;
  BillingClient* billing = nullptr;

  bool IsInitialized() const { return _isInitialized; }
  bool IsInitializing() const { return _isInitializing; }

  // True once the store is connected and the products were asked for; false at once while an
  // initialisation is already running.
  Task<bool> InitializeAsync();
  Task<std::vector<IapProductItem>> FetchProductListAsync();
  Task<std::vector<IapProductItem>> BindConfiguredShopCardsAsync();
  void ConfirmAndBuy(const std::string& sku, Callback onSuccess, Callback onFailed,
                     ConfirmPopup* popupOverride = nullptr);
  Task<void> BuyAsync(std::string sku, Callback onSuccess, Callback onFailed);
  Task<void> RestorePurchasesAsync();

  // One product of one order; true when it is granted now or was granted before.
  bool GrantRewardAndPersistForSku(const std::string& orderKey, const std::string& sku,
                                   bool allowDuplicateForConsumable);
  void ApplyNonConsumableEntitlement(const SkuReward& row);
  // The restore: owned once-only products are entitled again; nothing is granted here.
  void OnPurchasesFetched(const PurchaseList* orders);
  std::string BuildOrderKey(const Order* order) const;

  // Order keys taken in during this run; a second delivery of one is ignored.
  const std::set<std::string>& processingOrderKeys() const { return _processingOrderKeys; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool LogsInfo() const override { return verboseLog; }

 private:
  struct FetchedProduct {
    std::string id;  // as the store first wrote it
    Product product;
  };

  void AttachHandlers();
  void DetachHandlers();
  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  void OnProductsFetched(const std::vector<Product>& fetched);
  void OnProductsFetchFailed(const StoreFailure& failure);
  void OnPurchasePending(const Order& order);
  void OnPurchaseFailed(const FailedOrder& order);
  void OnPurchaseConfirmed(const Order& order);
  void OnPurchasesFetchedEvent(const PurchaseList& orders);
  void OnPurchasesFetchFailed(const StoreFailure& failure);
  void OnPurchaseDeferred(const Order& order);
  void OnStoreDisconnected(const StoreFailure& failure);

  Task<void> HandlePendingOrder(Order order);
  Task<void> RestoreWhenSaveLoaded(PurchaseList orders);
  Task<void> WaitUntilProductsReadyAsync(float timeoutSeconds);
  Task<void> RefreshBindingsAfterProductsFetchedAsync();

  BillingClient* _storeController = nullptr;
  bool _isInitializing = false;
  bool _isInitialized = false;
  bool _purchaseInProgress = false;
  std::map<std::string, FetchedProduct> _productMap;  // by the id in upper case
  std::set<std::string> _processingOrderKeys;
};

}  // namespace keg
