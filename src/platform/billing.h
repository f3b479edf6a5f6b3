// BillingClient: the store that sells the game's products. This build's store takes no money:
// every purchase is shown on a sheet marked as a test purchase, where the player pays or cancels,
// and the orders are kept in a file of the data folder (billing.db, mode 0600).
//
//   billing.AttachTo(world);
//   co_await billing.InitializeServices();   // both throw StoreError into the task on failure
//   co_await billing.Connect();
//   billing.purchasePending.Connect(*this, &Shop::OnPurchasePending);
//   billing.FetchProducts({{"gem_100", ProductType::Consumable}});   // -> productsFetched
//   billing.Purchase(product);                                       // -> sheet -> purchasePending
//   ...grant the goods, then
//   billing.ConfirmPurchase(order);                                  // -> purchaseConfirmed
//
// An order's life:
//   Purchase -> the sheet -> pay     -> pending    (kept in the file before the event is raised)
//                         -> cancel  -> failed     (UserCancelled; nothing is kept)
//   pending  -> ConfirmPurchase -> confirmed. A confirmed consumable is used up; a confirmed
//               non-consumable stays owned and is listed by every purchase fetch.
//   deferred -> ApproveDeferred -> pending     (a purchase that waits for someone's approval)
// Every order has a "transactionId" that never changes and is never handed out twice by one file.
// An order paid for but not confirmed, because the game quit or crashed at any point in between,
// is still pending at the next launch: FetchPurchases lists it and raises purchasePending for it
// again, with the same id, so the game grants it once by that id.
//
// Events are raised from the frame loop, on a later frame than the call that caused them, in the
// order they happened. Calls that need the store throw StoreError before it is connected.
//
// The "billing" ServiceFault switch: Error fails each request on a later frame (its failure event,
// or a faulted task); Silent leaves it unanswered; Off throws StoreError at once, and raises
// storeDisconnected once for a connected store. A confirmation that fails leaves the order pending.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/core/records.h"

#include "engine/scene/signal.h"
#include "engine/scene/task.h"
#include "platform/service_fault.h"

namespace keg {

class World;
class OrderBook;
class AnswerQueue;

enum class ProductType { Consumable, NonConsumable };
BOOST_DESCRIBE_ENUM(ProductType, Consumable, NonConsumable)
KEG_JSON_ENUM_AS_NAME(ProductType)

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

// What the store shows of a product, in the player's language and currency.
struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedPriceString;  // "₩1,200"
  std::string localizedDescription;
  std::string isoCurrencyCode;  // "KRW"
  int64_t price = 0;            // in whole won
};

struct Product {
  ProductDefinition definition;
  // False for a product that the store does not sell; its metadata is then empty.
  bool availableToPurchase = false;
  ProductMetadata metadata;
};

// A product that the store sells: its page in the store's listing, a record that the game's data
// can hold.
struct ListedProduct {
  std::string id;
  std::string title;
  int64_t priceWon = 0;
  std::string description;
  bool available = true;
};
BOOST_DESCRIBE_STRUCT(ListedProduct, (), (id, title, priceWon, description, available))

struct CartItem {
  Product product;
  int quantity = 1;
};

struct Cart {
  std::vector<CartItem> items;
};

enum class OrderState { Pending, Deferred, Confirmed };

struct Order {
  std::string transactionId;
  Cart cart;
  OrderState state = OrderState::Pending;
};

enum class PurchaseFailureReason {
  UserCancelled,            // the player closed the sheet
  PaymentDeclined,          // the payment did not go through
  ProductUnavailable,       // not defined, or not on sale
  AlreadyOwned,             // a non-consumable that the player owns
  ExistingPurchasePending,  // another purchase is on the sheet, or this non-consumable waits already
  StoreUnavailable,         // the store failed the request
};
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

struct FailedOrder {
  Order order;
  PurchaseFailureReason reason = PurchaseFailureReason::StoreUnavailable;
  std::string message;
  // "TEST-...-0003 [gem_100]: UserCancelled (the player closed the sheet)"
  std::string Text() const;
};

// Why a fetch failed, or why the store went away.
struct StoreFailure {
  std::string reason;  // "StoreUnavailable", "NotConnected"
  std::string message;
  std::string Text() const;
};

// The player's purchases as the store knows them.
struct PurchaseList {
  std::vector<Order> confirmed;  // owned non-consumables
  std::vector<Order> pending;    // paid, not yet confirmed
  std::vector<Order> deferred;   // waiting for approval
};

// A request the store cannot take at all: not connected, switched off, a malformed cart.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sheet on which the player sees what a purchase costs and pays for it or cancels. The scenes
// draw it; the store only asks.
struct PurchaseSheetLine {
  std::string title;
  std::string priceText;
  int quantity = 1;
};
struct PurchaseSheetContent {
  std::vector<PurchaseSheetLine> lines;
  std::string totalPriceText;  // "₩3,300"
};
enum class SheetAnswer { Pay, Cancel };
class PurchaseSheet {
 public:
  virtual ~PurchaseSheet() = default;
  // Shows the sheet over everything else. `answer` is to be called once, when the player pays or
  // cancels; it may be called after the store is gone, and then does nothing.
  virtual void Show(const PurchaseSheetContent& content, std::function<void(SheetAnswer)> answer) = 0;
};

// How the next purchase ends, chosen in advance instead of on the sheet, which is then not shown.
enum class ScriptedPurchase { Pay, Cancel, Decline, Defer };

class BillingClient {
 public:
  // Opens the orders kept in `file`, creating it when missing. A damaged file is moved aside and
  // the store starts with no orders; the log says so. Null, with the reason in `error`, only when
  // no file can be used there at all.
  static std::unique_ptr<BillingClient> Open(const std::filesystem::path& file, const ServiceFaults& faults,
                                             std::string& error);
  ~BillingClient();
  BillingClient(const BillingClient&) = delete;
  BillingClient& operator=(const BillingClient&) = delete;

  // What the store sells. Products defined later take their title, price and description from it.
  void SetListing(std::vector<ListedProduct> listing);
  // The sheet shown for purchases; null for none, and then a purchase fails unless it is scripted.
  // The caller keeps the sheet alive while it is set.
  void SetSheet(PurchaseSheet* sheet) { _sheet = sheet; }
  PurchaseSheet* sheet() const { return _sheet; }
  // Tests false once this client is gone, for whoever may outlive it.
  std::weak_ptr<BillingClient*> lifetime() const { return _self; }

  // Brings up the services that the store runs on.
  Task<void> InitializeServices();
  bool servicesInitialized() const { return _servicesUp; }
  // Connects to the store, once the services are up.
  Task<void> Connect();
  bool connected() const { return _connected; }

  // Defines these products and asks for their details -> productsFetched with one product for
  // each definition, in the same order (an unlisted one is unavailable), or productsFetchFailed.
  void FetchProducts(const std::vector<ProductDefinition>& definitions);
  // -> purchasesFetched, then purchasePending for each pending order; or purchasesFetchFailed.
  void FetchPurchases();
  // Starts a purchase of defined products; the sheet shows it. -> purchasePending,
  // purchaseDeferred or purchaseFailed. Throws StoreError for an empty cart or a quantity below 1.
  void Purchase(const Cart& cart);
  void Purchase(const Product& product) { Purchase(Cart{{{product, 1}}}); }
  // Marks a pending order as delivered -> purchaseConfirmed. Anything else is logged and ignored.
  void ConfirmPurchase(const Order& order);
  // Every deferred order becomes pending -> purchasePending for each.
  void ApproveDeferred();

  // Outcomes for the next purchases, taken first to last; each such purchase skips the sheet.
  void ScriptPurchases(std::vector<ScriptedPurchase> outcomes);

  Signal<const std::vector<Product>&> productsFetched;
  Signal<const StoreFailure&> productsFetchFailed;
  Signal<const PurchaseList&> purchasesFetched;
  Signal<const StoreFailure&> purchasesFetchFailed;
  Signal<const Order&> purchasePending;
  Signal<const Order&> purchaseConfirmed;
  Signal<const FailedOrder&> purchaseFailed;
  Signal<const Order&> purchaseDeferred;
  Signal<const StoreFailure&> storeDisconnected;

  // Adds the system that raises the events each frame. It outlives neither this client nor the
  // world: once the client is gone, the system does nothing.
  void AttachTo(World& world);
  // Raises the events that are due; called by that system once a frame.
  void Poll();

 private:
  BillingClient(std::unique_ptr<OrderBook> book, const ServiceFaults& faults);

  void RequireConnection() const;
  Product ProductFor(const ProductDefinition& definition) const;
  // The defined product with this id, or nothing.
  const ProductDefinition* FindDefinition(std::string_view id) const;
  std::optional<FailedOrder> Refusal(const Order& order) const;
  void Settle(Order order, ScriptedPurchase outcome);
  void Fail(Order order, PurchaseFailureReason reason, std::string message);
  // Fills in what the listing says of each product of an order read from the file.
  Order WithListing(Order order) const;
  void Later(std::function<void()> raise);
  Task<void> StepLater(const char* refusal, const char* failure, std::function<void()> done);

  std::unique_ptr<OrderBook> _book;
  const ServiceFaults& _faults;
  std::unique_ptr<AnswerQueue> _events;
  std::vector<ListedProduct> _listing;
  std::vector<ProductDefinition> _definitions;
  std::deque<ScriptedPurchase> _script;
  PurchaseSheet* _sheet = nullptr;
  bool _servicesUp = false;
  bool _connected = false;
  bool _sheetOpen = false;
  // Shared with the frame system and the sheet's answer, which may outlive this client.
  std::shared_ptr<BillingClient*> _self;
};

// The stand-in store's file inside a data folder.
std::filesystem::path BillingFile(const std::filesystem::path& dataFolder);

// "₩1,200": whole won with thousands separators.
std::string WonPriceText(int64_t won);

}  // namespace keg
