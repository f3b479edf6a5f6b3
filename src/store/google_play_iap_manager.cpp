/*
 * Runs a purchase from store connection to stored reward, mostly through coroutines and store
 * events. InitializeAsync attaches the handlers, connects, asks for products and waits until
 * OnProductsFetched has filled _productMap, which the shop list and BuyAsync then read. BuyAsync
 * only sends the request; the paid order arrives in OnPurchasePending, and HandlePendingOrder
 * grants it item by item before confirming it. Fetched purchases take a separate path that renews
 * once-only entitlements. Marks in device storage make a repeated grant harmless across launches,
 * while _processingOrderKeys stops repeats within one run.
 */
#include "store/google_play_iap_manager.h"

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

constexpr float kProductPollSeconds = 0.1f;
// Starts the device storage key that marks one sku of one order as granted. Changing it would hide
// the marks already stored, so an order raised again would be granted again.
constexpr const char* kConsumedPrefix = "gp_iap_consumed_";

std::string NewOrderGuid() {
  return Guid::New(GameRandom()).ToHex();
}

// Waits for the save to load, once a frame, when there is a save that has not loaded yet: the
// store may answer before the record has arrived.
Task<void> WaitForSaveLoaded() {
  while (SaveManager::I && !SaveManager::I->IsLoaded()) co_await NextFrame();
}

// Writes the record first and then tells its listeners; without a SaveManager it does nothing.
void SaveAndBroadcast() {
  if (SaveManager* save = SaveManager::I.get()) {
    save->Save();
    save->RequestBroadcastAll();
  }
}

}  // namespace

GooglePlayIAPManager::GooglePlayIAPManager()
    : IapManager({
          .tag = "[GoogleIAP]",
          .firstRowWins = true,
          .refusesEmptyUnitPacks = true,
          .singleMailId = "gp_iap_mail_{0}_{1}",
          .packageMailId = "gp_iap_package_mail_{0}_{1}_{2}",
          .passMailId = "gp_iap_pass_mail_{0}_{1}_{2}",
          .entitlementPrefix = "gp_iap_entitlement_",
          .packageNeedsAMail = true,
          .randomUnitMissing = "Package random unit missing. rarity=",
          .bindsGooglePlaySku = true,
          .indexesBlankIds = false,
          .popupAttached = "ConfirmPopup auto-attached: ",
          .popupMissing = "No ConfirmPopup in scene: ",
      }) {}

// A manager that is not kept returns before it subscribes, so only the kept one reacts to scene
// loads.
void GooglePlayIAPManager::Awake() {
  if (!KeepFirstInstance(I, *this)) return;
  World::Current().sceneLoaded.Connect(*this, &GooglePlayIAPManager::OnSceneLoaded);
}

// The platform's client fills in only when none was set beforehand. The initialisation runs on by
// itself, and its failures are logged inside InitializeAsync.
void GooglePlayIAPManager::Start() {
  if (I.get() != this) return;
  if (!billing) billing = Platform().billing;
  if (initializeOnStart) (void)InitializeAsync();
}

void GooglePlayIAPManager::OnDestroy() {
  World::Current().sceneLoaded.Disconnect(*this, &GooglePlayIAPManager::OnSceneLoaded);
  if (_storeController) DetachHandlers();
  if (I.get() == this) I.Reset();
}

// The manager outlives scenes, so the popup is looked for again in each scene that loads.
void GooglePlayIAPManager::OnSceneLoaded(const Scene& scene, LoadMode) {
  AttachConfirmPopup(scene);
}

// Needs _storeController to be set. Each event connected here must also be disconnected in
// DetachHandlers, or a retry would handle it twice.
void GooglePlayIAPManager::AttachHandlers() {
  BillingClient& store = *_storeController;
  store.productsFetched.Connect(*this, &GooglePlayIAPManager::OnProductsFetched);
  store.productsFetchFailed.Connect(*this, &GooglePlayIAPManager::OnProductsFetchFailed);
  store.purchasePending.Connect(*this, &GooglePlayIAPManager::OnPurchasePending);
  store.purchaseFailed.Connect(*this, &GooglePlayIAPManager::OnPurchaseFailed);
  store.purchaseConfirmed.Connect(*this, &GooglePlayIAPManager::OnPurchaseConfirmed);
  store.purchasesFetched.Connect(*this, &GooglePlayIAPManager::OnPurchasesFetchedEvent);
  store.purchasesFetchFailed.Connect(*this, &GooglePlayIAPManager::OnPurchasesFetchFailed);
  store.purchaseDeferred.Connect(*this, &GooglePlayIAPManager::OnPurchaseDeferred);
  store.storeDisconnected.Connect(*this, &GooglePlayIAPManager::OnStoreDisconnected);
}

void GooglePlayIAPManager::DetachHandlers() {
  BillingClient& store = *_storeController;
  store.productsFetched.Disconnect(*this, &GooglePlayIAPManager::OnProductsFetched);
  store.productsFetchFailed.Disconnect(*this, &GooglePlayIAPManager::OnProductsFetchFailed);
  store.purchasePending.Disconnect(*this, &GooglePlayIAPManager::OnPurchasePending);
  store.purchaseFailed.Disconnect(*this, &GooglePlayIAPManager::OnPurchaseFailed);
  store.purchaseConfirmed.Disconnect(*this, &GooglePlayIAPManager::OnPurchaseConfirmed);
  store.purchasesFetched.Disconnect(*this, &GooglePlayIAPManager::OnPurchasesFetchedEvent);
  store.purchasesFetchFailed.Disconnect(*this, &GooglePlayIAPManager::OnPurchasesFetchFailed);
  store.purchaseDeferred.Disconnect(*this, &GooglePlayIAPManager::OnPurchaseDeferred);
  store.storeDisconnected.Disconnect(*this, &GooglePlayIAPManager::OnStoreDisconnected);
}

// The two flags let one initialisation run at a time. A failure clears _isInitializing and leaves
// _isInitialized false if it came before the products wait ended, so a later call can try again.
Task<bool> GooglePlayIAPManager::InitializeAsync() {
  if (_isInitialized) co_return true;
  if (_isInitializing) co_return false;
  _isInitializing = true;
  try {
    if (!billing) throw StoreError("no store is installed");
    co_await billing->InitializeServices();
    // A retry after a failed connection attaches again: detach first, so that every event is
    // handled once.
    if (_storeController) DetachHandlers();
    // Set before AttachHandlers, which dereferences it, and attached before Connect, so an event
    // raised while connecting already finds its handler.
    _storeController = billing;
    AttachHandlers();
    co_await billing->Connect();
    Log("Store connected.");
    std::vector<ProductDefinition> definitions;
    // Blank skus are left out and the others trimmed: " gem_500 " is asked for as "gem_500".
    for (const StoreProductDef& product : products)
      if (!IsBlank(product.sku)) definitions.push_back({std::string(Trim(product.sku)), product.productType});
    if (definitions.empty()) LogWarning("Product definition list is empty.");
    billing->FetchProducts(definitions);
    // A timeout does not throw, so initialisation completes even with no products; a late answer
    // still fills the map through OnProductsFetched.
    co_await WaitUntilProductsReadyAsync(kProductWaitSeconds);
    // Both flags must change before FetchProductListAsync below. It calls InitializeAsync while
    // _isInitialized is false, and with _isInitializing still set that returns false, giving an
    // empty list and no prices for the cards.
    _isInitializing = false;
    _isInitialized = true;
    if (fetchPurchasesOnInitialize) billing->FetchPurchases();
    std::vector<IapProductItem> list = co_await FetchProductListAsync();
    ApplyManualBindings(list);
    co_return true;
  } catch (const std::exception& e) {
    _isInitializing = false;
    LogError(std::string("InitializeAsync failed: ") + e.what());
  }
  co_return false;
}

// Polls _productMap rather than awaiting the event. Unscaled time keeps the limit running while
// the game's time scale is zero. The limit is checked before the map, so a timeout of 0 warns and
// returns at once even when products are there.
Task<void> GooglePlayIAPManager::WaitUntilProductsReadyAsync(float timeoutSeconds) {
  double start = World::Current().clock().unscaledTime;
  while (true) {
    if (World::Current().clock().unscaledTime - start >= timeoutSeconds) {
      LogWarning("Product fetch wait timeout. count=" + std::to_string(_productMap.size()));
      co_return;
    }
    if (!_productMap.empty()) co_return;
    co_await RealSeconds(kProductPollSeconds);
  }
}

// Starts the initialisation if needed. The list is empty when that fails or when another one is
// still running.
Task<std::vector<IapProductItem>> GooglePlayIAPManager::FetchProductListAsync() {
  if (!_isInitialized && !co_await InitializeAsync()) co_return std::vector<IapProductItem>{};
  std::vector<IapProductItem> list;
  // The map's order is the ids' order ignoring case (compared in upper case, so "_" sorts after
  // the letters), which is the order the list is sorted in.
  for (const auto& [key, fetched] : _productMap) {
    const ProductMetadata& meta = fetched.product.metadata;
    IapProductItem item;
    item.sku = fetched.id;
    // A product without a localized title is shown by its id, for example "gem_500".
    item.displayName = !meta.localizedTitle.empty()             ? meta.localizedTitle
                       : !fetched.product.definition.id.empty() ? fetched.product.definition.id
                                                                : fetched.id;
    item.displayAmount = meta.localizedPriceString;
    item.description = meta.localizedDescription;
    list.push_back(std::move(item));
  }
  co_return list;
}

Task<std::vector<IapProductItem>> GooglePlayIAPManager::BindConfiguredShopCardsAsync() {
  std::vector<IapProductItem> list = co_await FetchProductListAsync();
  ApplyManualBindings(list);
  co_return list;
}

// If the products arrive while InitializeAsync is still waiting for them, the list here is empty
// and InitializeAsync binds the cards afterwards. For a later answer this call does the binding.
// Its task is discarded by the caller, so exceptions are caught and logged here.
Task<void> GooglePlayIAPManager::RefreshBindingsAfterProductsFetchedAsync() {
  try {
    std::vector<IapProductItem> list = co_await FetchProductListAsync();
    ApplyManualBindings(list);
  } catch (const std::exception& e) {
    LogWarning(std::string("RefreshBindingsAfterProductsFetchedAsync failed: ") + e.what());
  }
}

// A blank sku is refused before the player is asked anything. The sku and callbacks are held by
// value because the answer may come after this call has returned.
void GooglePlayIAPManager::ConfirmAndBuy(const std::string& sku, Callback onSuccess, Callback onFailed,
                                         ConfirmPopup* popupOverride) {
  if (IsBlank(sku)) {
    if (onFailed) onFailed("missing_sku");
    return;
  }
  AskThenBuy(popupOverride, [this, sku, onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)] {
    (void)BuyAsync(sku, onSuccess, onFailed);
  });
}

// Parameters are taken by value because the coroutine can suspend during initialisation and
// outlive the caller's arguments.
Task<void> GooglePlayIAPManager::BuyAsync(std::string sku, Callback onSuccess, Callback onFailed) {
  auto fail = [&onFailed](const std::string& reason) {
    if (onFailed) onFailed(reason);
  };
  if (_purchaseInProgress) co_return fail("already_purchasing");
  if (!_isInitialized && !co_await InitializeAsync()) co_return fail("iap_not_initialized");
  // Looked up as given, untrimmed; the store's ids match ignoring case.
  auto found = _productMap.find(ToUpper(sku));
  if (found == _productMap.end()) co_return fail("product_not_found");
  // Refers into _productMap. A co_await added between here and Purchase would let
  // OnProductsFetched clear the map and leave this reference dangling.
  const Product& product = found->second.product;
  if (!product.availableToPurchase) co_return fail("product_not_available");
  _purchaseInProgress = true;
  try {
    _storeController->Purchase(product);
  } catch (const std::exception& e) {
    _purchaseInProgress = false;
    co_return fail(std::string("purchase_request_failed: ") + e.what());
  }
  // Means only that the request went out without throwing; payment is still open. The in-progress
  // flag covers this callback too, so a BuyAsync started inside it fails with
  // "already_purchasing".
  if (onSuccess) onSuccess("purchase_requested");
  _purchaseInProgress = false;
}

// Returns once the fetch is requested; the orders arrive later through OnPurchasesFetchedEvent.
Task<void> GooglePlayIAPManager::RestorePurchasesAsync() {
  if (!_isInitialized && !co_await InitializeAsync()) co_return;
  _storeController->FetchPurchases();
}

// The transaction id is preferred because it stays the same when the store raises the order again.
// Without one, a cart of gem_500 and gem_100 gives "cart_gem_500_gem_100_" plus the current ticks,
// and a cart without ids gives a new GUID.
std::string GooglePlayIAPManager::BuildOrderKey(const Order* order) const {
  if (!order) return {};
  if (!order->transactionId.empty()) return order->transactionId;
  std::vector<std::string> ids;
  for (const CartItem& item : order->cart.items)
    if (!item.product.definition.id.empty()) ids.push_back(item.product.definition.id);
  if (!ids.empty()) return "cart_" + Join(ids, "_") + "_" + std::to_string(GameWallClock().UtcNowTicks());
  return NewOrderGuid();
}

void GooglePlayIAPManager::OnPurchasePending(const Order& order) {
  (void)HandlePendingOrder(order);
}

// Takes a copy of the order, since waiting for the save can last many frames after the event has
// returned. The key is never removed from _processingOrderKeys here, so an order that failed is
// not tried again in the same run.
Task<void> GooglePlayIAPManager::HandlePendingOrder(Order order) {
  std::string key = BuildOrderKey(&order);
  if (key.empty()) {
    LogError("Pending order key is empty. Skip.");
    co_return;
  }
  if (_processingOrderKeys.contains(key)) {
    LogWarning("Duplicate pending callback ignored: " + key);
    co_return;
  }
  _processingOrderKeys.insert(key);
  // An order raised before the record has loaded would find no pass and no Remove Ads flag to
  // write; it waits (its key already taken, so a second raise is still ignored).
  co_await WaitForSaveLoaded();
  try {
    bool failed = false;
    // One failed item does not stop the others. If order A1 holds gem_500 and a sku without a
    // reward row, gem_500 is granted and marked but A1 stays unconfirmed; when A1 is raised again,
    // the mark makes gem_500 count as done and only the other sku is tried.
    for (const CartItem& item : order.cart.items) {
      const std::string& id = item.product.definition.id;
      if (id.empty()) {
        LogError("Empty sku in pending order. order=" + key);
        failed = true;
        continue;
      }
      if (!GrantRewardAndPersistForSku(key, id, false)) {
        LogError(Format("Grant failed. sku={0} order={1}", id, key));
        failed = true;
      }
    }
    if (failed) {
      LogWarning("Purchase not confirmed due to grant failure. order=" + key);
      co_return;
    }
    // Comes last because confirming ends the store's redelivery: everything in the order must be
    // granted and stored by now.
    _storeController->ConfirmPurchase(order);
    Log("Purchase confirmed. order=" + key);
  } catch (const std::exception& e) {
    LogError(std::string("OnPurchasePending exception: ") + e.what());
  }
}

// Checks the order mark, then the entitlement, and applies the reward only when neither is set.
// allowDuplicateForConsumable skips the order mark alone; an owned once-only product is still not
// granted again.
bool GooglePlayIAPManager::GrantRewardAndPersistForSku(const std::string& orderKey, const std::string& sku,
                                                       bool allowDuplicateForConsumable) {
  if (IsBlank(sku)) return false;
  const SkuReward* row = FindReward(sku);
  if (!row) {
    LogError("No reward mapping for sku: " + sku);
    return false;
  }
  // Trimming makes " A1 " and "A1" share a mark, such as "gp_iap_consumed_A1_gem_500". A blank
  // order key gets a new GUID, so such a call never counts as a repeat.
  std::string key = IsBlank(orderKey) ? NewOrderGuid() : std::string(Trim(orderKey));
  DeviceStorage& storage = Platform().Storage();
  std::string consumedKey = kConsumedPrefix + key + "_" + sku;
  if (!allowDuplicateForConsumable && storage.GetInt(consumedKey) == 1) {
    Log("Already granted by order key. sku=" + sku + " order=" + key);
    return true;
  }
  std::string entitlementKey = GetEntitlementKey(row);
  // Already owned, perhaps through another order: the entitlement is renewed in the save and this
  // order is marked too. Returning true lets the order be confirmed.
  if (row->nonConsumable && storage.GetInt(entitlementKey) == 1) {
    Log("Non-consumable already entitled. sku=" + sku);
    ApplyNonConsumableEntitlement(*row);
    storage.SetInt(consumedKey, 1);
    storage.Save();
    SaveAndBroadcast();
    RefreshBoundCards();
    return true;
  }
  // Nothing is marked when the reward cannot be applied, so a later delivery can still grant it.
  if (!ApplyReward(*row)) return false;
  try {
    if (row->nonConsumable) storage.SetInt(entitlementKey, 1);
    storage.SetInt(consumedKey, 1);
    storage.Save();
    SaveAndBroadcast();
    RefreshBoundCards();
    HandleLimitedPackageOfferAfterPurchase(sku);
  } catch (const std::exception& e) {
    LogError(std::string("Persist failed after grant: ") + e.what());
    return false;
  }
  return true;
}

// Only Remove Ads has a flag in the save to renew; other once-only rewards pass through unchanged.
// Writing the save is left to the caller.
void GooglePlayIAPManager::ApplyNonConsumableEntitlement(const SkuReward& row) {
  if (row.rewardType != IapRewardType::removeAds) return;
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  save->SetRemoveAdsPurchased(true);
  save->RequestBroadcastAll();
}

void GooglePlayIAPManager::OnPurchasesFetchedEvent(const PurchaseList& orders) {
  (void)RestoreWhenSaveLoaded(orders);
}

// The list is copied for the same reason as in HandlePendingOrder: the wait can outlast the event.
Task<void> GooglePlayIAPManager::RestoreWhenSaveLoaded(PurchaseList orders) {
  // A restore before the record has loaded would drop the Remove Ads flag it sets.
  co_await WaitForSaveLoaded();
  OnPurchasesFetched(&orders);
}

void GooglePlayIAPManager::OnPurchasesFetched(const PurchaseList* orders) {
  if (!orders) {
    Log("Purchases fetched: null");
    return;
  }
  Log(Format("Purchases fetched. confirmed={0}, pending={1}, deferred={2}", orders->confirmed.size(),
             orders->pending.size(), orders->deferred.size()));
  DeviceStorage& storage = Platform().Storage();
  // Only confirmed orders are restored; pending and deferred ones are just counted in the log
  // line. Consumables are skipped, as they were used up when granted.
  for (const Order& order : orders->confirmed) {
    for (const CartItem& item : order.cart.items) {
      const std::string& id = item.product.definition.id;
      if (id.empty()) continue;
      const SkuReward* row = FindReward(id);
      if (!row || !row->nonConsumable) continue;
      ApplyNonConsumableEntitlement(*row);
      std::string key = GetEntitlementKey(row);
      if (storage.GetInt(key) != 1) storage.SetInt(key, 1);
    }
  }
  // Both stores are written once after the loops, even when nothing was restored.
  storage.Save();
  SaveAndBroadcast();
  RefreshBoundCards();
}

// Each answer replaces the whole map, so a product missing from the newest one can no longer be
// bought. If "gem_500" is followed by "Gem_500", one entry remains under "GEM_500", with the first
// spelling and the second product's data.
void GooglePlayIAPManager::OnProductsFetched(const std::vector<Product>& fetched) {
  _productMap.clear();
  for (const Product& product : fetched) {
    const std::string& id = product.definition.id;
    if (id.empty()) continue;
    // A later product with the same id replaces the earlier one; the id keeps its first spelling.
    auto [entry, added] = _productMap.try_emplace(ToUpper(id), FetchedProduct{id, product});
    if (!added) entry->second.product = product;
  }
  Log("Products fetched: " + std::to_string(_productMap.size()));
  (void)RefreshBindingsAfterProductsFetchedAsync();
}

void GooglePlayIAPManager::OnProductsFetchFailed(const StoreFailure& failure) {
  LogError("Products fetch failed: " + failure.Text());
}

// Only logged: BuyAsync has normally finished by now, so its onFailed does not hear of this.
void GooglePlayIAPManager::OnPurchaseFailed(const FailedOrder& order) {
  LogWarning("Purchase failed: " + order.Text());
}

// Nothing is granted here, since HandlePendingOrder did that before confirming.
void GooglePlayIAPManager::OnPurchaseConfirmed(const Order& order) {
  Log("Purchase confirmed callback: " + BuildOrderKey(&order));
}

void GooglePlayIAPManager::OnPurchasesFetchFailed(const StoreFailure& failure) {
  LogWarning("Purchases fetch failed: " + failure.Text());
}

void GooglePlayIAPManager::OnPurchaseDeferred(const Order& order) {
  LogWarning("Purchase deferred: " + BuildOrderKey(&order));
}

// _isInitialized and _storeController stay as they are, so this starts no new connection.
void GooglePlayIAPManager::OnStoreDisconnected(const StoreFailure& failure) {
  LogWarning("Store disconnected: " + failure.message);
}

}  // namespace keg
