/*
 * Takes a purchase from the cart to a confirmed order, with the order book as the only state here
 * that is kept in a file. A call first checks the connection and the fault switch, then queues its
 * answer through Later, and Poll raises the queued events on later frames, so nothing is heard
 * unless Poll runs. InitializeServices has to finish before Connect, and Connect before fetching,
 * buying or confirming. Purchase takes its outcome from the script or the sheet, and both meet in
 * Settle, which writes the book before it queues the event. Products are put together anew from
 * definitions and listing whenever they are needed.
 */
#include "platform/billing.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/backend_answers.h"
#include "platform/order_book.h"

namespace keg {
namespace {

constexpr std::string_view kCurrency = "KRW";
constexpr std::string_view kWonSign = "₩";

// The refusal is put into the task, so the caller meets it when awaiting and not as a throw from
// the call itself.
Task<void> FailedTask(const std::string& message) {
  TaskSource<void> source;
  source.SetException(std::make_exception_ptr(StoreError(message)));
  return source.task();
}

// Matches by id alone and ignores the order's state; the caller decides what a match means.
bool Holds(const Order& order, std::string_view productId) {
  return std::any_of(order.cart.items.begin(), order.cart.items.end(),
                     [&](const CartItem& item) { return item.product.definition.id == productId; });
}

// One such item is enough, so a confirmed order with a mixed cart stays listed whole, its
// consumables included.
bool HoldsNonConsumable(const Order& order) {
  return std::any_of(order.cart.items.begin(), order.cart.items.end(), [](const CartItem& item) {
    return item.product.definition.type == ProductType::NonConsumable;
  });
}

std::string ProductIds(const Order& order) {
  // The views point into the order's own strings, which stay put until the text is joined.
  std::vector<std::string_view> ids;
  ids.reserve(order.cart.items.size());
  for (const CartItem& item : order.cart.items) ids.push_back(item.product.definition.id);
  return fmt::format("{}", fmt::join(ids, ", "));
}

}  // namespace

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::AlreadyOwned:
      return "AlreadyOwned";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::StoreUnavailable:
      return "StoreUnavailable";
  }
  // Reached only by a value outside the enumeration. With no default above, a compiler can still
  // warn when a new reason lacks its case.
  return "StoreUnavailable";
}

std::string FailedOrder::Text() const {
  return fmt::format("{} [{}]: {} ({})", order.transactionId, ProductIds(order),
                     PurchaseFailureReasonName(reason), message);
}

std::string StoreFailure::Text() const {
  return fmt::format("{}: {}", reason, message);
}

std::string WonPriceText(int64_t won) {
  std::string digits = std::to_string(won < 0 ? -won : won);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: for 1200 that is i =
    // 1, with 3 left, giving 1,200. The test i > 0 keeps 300 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // The minus stands before the currency sign, so -1200 reads "-₩1,200".
  return std::string(won < 0 ? "-" : "") + std::string(kWonSign) + grouped;
}

std::filesystem::path BillingFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "billing.db";
}

std::unique_ptr<BillingClient> BillingClient::Open(const std::filesystem::path& file,
                                                   const ServiceFaults& faults, std::string& error) {
  auto book = OrderBook::Open(file, error);
  if (!book) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<BillingClient>(new BillingClient(std::move(book), faults));
}

// The fault switch is held by reference: the caller must keep it alive as long as the client, and
// a change to it is seen by the next call. The cell in _self holds a plain pointer to this client,
// and weak copies of it expire when the client is destroyed.
BillingClient::BillingClient(std::unique_ptr<OrderBook> book, const ServiceFaults& faults)
    : _book(std::move(book)),
      _faults(faults),
      _events(std::make_unique<AnswerQueue>()),
      _self(std::make_shared<BillingClient*>(this)) {}

// Defined here because the header only declares OrderBook and AnswerQueue, and unique_ptr needs
// the full types to delete them.
BillingClient::~BillingClient() = default;

// Replaces the whole listing. Products already handed out keep the texts copied into them; later
// lookups use the new ones.
void BillingClient::SetListing(std::vector<ListedProduct> listing) {
  _listing = std::move(listing);
}

void BillingClient::AttachTo(World& world) {
  std::weak_ptr<BillingClient*> self = _self;
  // The system gets a weak pointer because a shared one would keep the cell alive and let Poll run
  // on a destroyed client.
  world.AddSystem(World::Stage::Input, [self] {
    if (auto client = self.lock()) (*client)->Poll();
  });
}

void BillingClient::Poll() {
  // Clearing _connected makes this happen once per connection. Switching the store back on does
  // not reconnect it: Connect has to be called again, though the services still count as up.
  if (_connected && _faults.billing == ServiceFault::Off) {
    _connected = false;
    LogWarning("Billing: the store went away");
    Later([this] { storeDisconnected.Emit({"StoreUnavailable", "the store was switched off"}); });
  }
  _events->DeliverDue();
}

void BillingClient::Later(std::function<void()> raise) {
  // The queue dies with this client, so its entries may hold `this`.
  _events->Add(std::move(raise));
}

// A start-up step as the fault switch has it: refused at once when off, never answered when
// silent, else answered on a later frame, failing with `failure` or running `done`.
Task<void> BillingClient::StepLater(const char* refusal, const char* failure, std::function<void()> done) {
  switch (_faults.billing) {
    case ServiceFault::Off:
      return FailedTask(refusal);
    case ServiceFault::Silent:
      // A source nobody completes: the task stays pending, as a hung service would leave it.
      return TaskSource<void>().task();
    case ServiceFault::None:
    case ServiceFault::Error:
      break;
  }
  TaskSource<void> source;
  // Decided when the step is asked for, so moving the switch before the answer is delivered does
  // not change how it ends.
  bool fails = _faults.billing == ServiceFault::Error;
  // `failure` is kept as a bare pointer until a later frame, so callers must pass text that lives
  // that long, such as a literal.
  Later([source, fails, failure, done = std::move(done)]() mutable {
    if (fails) {
      source.SetException(std::make_exception_ptr(StoreError(failure)));
      return;
    }
    // Runs before the task completes, so that whoever awaited it finds the new state in place;
    // Connect right after InitializeServices relies on _servicesUp being set.
    done();
    source.SetResult();
  });
  return source.task();
}

Task<void> BillingClient::InitializeServices() {
  // Once up, the answer is immediate and the fault switch is not asked.
  if (_servicesUp) return CompletedTask();
  return StepLater("the store's services are switched off", "the store's services could not start",
                   [this] { _servicesUp = true; });
}

Task<void> BillingClient::Connect() {
  if (_connected) return CompletedTask();
  // The flag is set only when the start-up answer is delivered, so calling Connect without
  // awaiting InitializeServices ends here.
  if (!_servicesUp) return FailedTask("the store's services are not initialised");
  return StepLater("the store is switched off", "the store could not be reached", [this] {
    _connected = true;
    LogInfo("Billing: connected to the test store");
  });
}

void BillingClient::RequireConnection() const {
  // Tested apart from the flag, because _connected stays true between the switch going off and the
  // next Poll.
  if (_faults.billing == ServiceFault::Off) throw StoreError("the store is switched off");
  if (!_connected) throw StoreError("the store is not connected");
}

// The pointer leads into _definitions, and adding a definition can move its elements. Use it at
// once and do not keep it.
const ProductDefinition* BillingClient::FindDefinition(std::string_view id) const {
  auto found = std::find_if(_definitions.begin(), _definitions.end(),
                            [&](const ProductDefinition& definition) { return definition.id == id; });
  return found == _definitions.end() ? nullptr : &*found;
}

Product BillingClient::ProductFor(const ProductDefinition& definition) const {
  Product product{definition, false, {}};
  auto listed = std::find_if(_listing.begin(), _listing.end(),
                             [&](const ListedProduct& entry) { return entry.id == definition.id; });
  // An unlisted product keeps its definition, but is unavailable and has empty metadata.
  if (listed == _listing.end()) return product;
  // A listed product can be off sale too; it still gets its title and price below.
  product.availableToPurchase = listed->available;
  // The values go in by position, in the order of ProductMetadata's fields. Four of them are
  // strings, so a swapped pair would still compile.
  product.metadata = {listed->title, WonPriceText(listed->priceWon), listed->description,
                      std::string(kCurrency), listed->priceWon};
  return product;
}

// Replaces each product with what the listing says now, not at the time of purchase; quantities,
// id and state stay as they were.
Order BillingClient::WithListing(Order order) const {
  for (CartItem& item : order.cart.items) item.product = ProductFor(item.product.definition);
  return order;
}

void BillingClient::FetchProducts(const std::vector<ProductDefinition>& definitions) {
  RequireConnection();
  // Definitions are stored before the fault switch is looked at, so a failed or unanswered fetch
  // still defines its products for Purchase. A known id is overwritten, and with a duplicate in
  // one request the last one wins.
  for (const ProductDefinition& definition : definitions) {
    auto same = std::find_if(_definitions.begin(), _definitions.end(),
                             [&](const ProductDefinition& known) { return known.id == definition.id; });
    if (same == _definitions.end())
      _definitions.push_back(definition);
    else
      *same = definition;
  }
  switch (_faults.billing) {
    case ServiceFault::Silent:
      return;
    case ServiceFault::Error:
      Later([this] {
        productsFetchFailed.Emit({"StoreUnavailable", "the store failed the product request"});
      });
      return;
    case ServiceFault::None:
    // RequireConnection has already thrown for Off; the case is here to complete the switch.
    case ServiceFault::Off:
      break;
  }
  // Built from the request and not from _definitions, which keeps the answer in the caller's
  // order. The details are fixed now, so a listing set before delivery does not show in this
  // answer.
  std::vector<Product> products;
  products.reserve(definitions.size());
  for (const ProductDefinition& definition : definitions) products.push_back(ProductFor(definition));
  Later([this, products = std::move(products)] { productsFetched.Emit(products); });
}

void BillingClient::FetchPurchases() {
  RequireConnection();
  switch (_faults.billing) {
    case ServiceFault::Silent:
      return;
    case ServiceFault::Error:
      Later([this] {
        purchasesFetchFailed.Emit({"StoreUnavailable", "the store failed the purchase request"});
      });
      return;
    case ServiceFault::None:
    case ServiceFault::Off:
      break;
  }
  // Read when the answer is raised, not when it is asked for, so that it says what holds then.
  Later([this] {
    PurchaseList list;
    for (Order& order : _book->Orders()) {
      order = WithListing(std::move(order));
      switch (order.state) {
        case OrderState::Pending:
          list.pending.push_back(std::move(order));
          break;
        case OrderState::Deferred:
          list.deferred.push_back(std::move(order));
          break;
        case OrderState::Confirmed:
          // A confirmed consumable has been used up and is no purchase of the player any more.
          if (HoldsNonConsumable(order)) list.confirmed.push_back(std::move(order));
          break;
      }
    }
    // The whole list goes out first, so listeners know every purchase before the pending ones are
    // raised one by one.
    purchasesFetched.Emit(list);
    for (const Order& order : list.pending) {
      // A listener of the fetch may have confirmed it meanwhile.
      std::optional<Order> now = _book->Find(order.transactionId);
      if (now && now->state == OrderState::Pending) purchasePending.Emit(order);
    }
  });
}

// Changes nothing and stops at the first item that cannot be sold, so one bad item refuses the
// whole cart.
std::optional<FailedOrder> BillingClient::Refusal(const Order& order) const {
  auto refuse = [&](PurchaseFailureReason reason, std::string message) {
    return std::optional<FailedOrder>(FailedOrder{order, reason, std::move(message)});
  };
  if (_sheetOpen)
    return refuse(PurchaseFailureReason::ExistingPurchasePending, "another purchase is on the sheet");
  std::vector<Order> kept;
  for (const CartItem& item : order.cart.items) {
    const std::string& id = item.product.definition.id;
    const ProductDefinition* definition = FindDefinition(id);
    if (!definition)
      return refuse(PurchaseFailureReason::ProductUnavailable, fmt::format("{} is not defined", id));
    if (!item.product.availableToPurchase)
      return refuse(PurchaseFailureReason::ProductUnavailable, fmt::format("{} is not on sale", id));
    // Consumables may be bought again whatever earlier orders hold.
    if (definition->type != ProductType::NonConsumable) continue;
    if (kept.empty()) kept = _book->Orders();
    for (const Order& earlier : kept) {
      if (!Holds(earlier, id)) continue;
      if (earlier.state == OrderState::Confirmed)
        return refuse(PurchaseFailureReason::AlreadyOwned, fmt::format("{} is owned already", id));
      // Both pending and deferred orders end here: a non-consumable waiting for approval blocks a
      // second purchase just as a paid one does.
      return refuse(PurchaseFailureReason::ExistingPurchasePending,
                    fmt::format("{} waits in order {}", id, earlier.transactionId));
    }
  }
  return std::nullopt;
}

void BillingClient::Purchase(const Cart& cart) {
  // The cart is checked before the connection, so a malformed one throws whatever state the store
  // is in.
  if (cart.items.empty()) throw StoreError("a purchase needs at least one product");
  for (const CartItem& item : cart.items) {
    if (item.quantity < 1)
      throw StoreError(fmt::format("{} is asked for {} times", item.product.definition.id, item.quantity));
  }
  RequireConnection();
  // Leaves before an id is drawn or a sheet shown, so no event follows.
  if (_faults.billing == ServiceFault::Silent) return;

  Order order;
  // Drawn before the order can be refused, so that a failed order also carries an id in its event
  // and in the log.
  order.transactionId = _book->NewTransactionId();
  if (order.transactionId.empty()) throw StoreError("the store could not record a new order");
  // The store's own view of each product, whatever the caller's copy says.
  for (const CartItem& item : cart.items) {
    const ProductDefinition* definition = FindDefinition(item.product.definition.id);
    // An undefined product stays in the order as unavailable, so that Refusal can name it in its
    // message.
    Product product = definition ? ProductFor(*definition) : Product{item.product.definition, false, {}};
    order.cart.items.push_back({std::move(product), item.quantity});
  }

  if (_faults.billing == ServiceFault::Error) {
    Fail(std::move(order), PurchaseFailureReason::StoreUnavailable, "the store failed the purchase");
    return;
  }
  if (auto refused = Refusal(order)) {
    Fail(std::move(refused->order), refused->reason, std::move(refused->message));
    return;
  }
  // Comes after the refusals, so a refused purchase uses up no scripted outcome.
  if (!_script.empty()) {
    ScriptedPurchase outcome = _script.front();
    _script.pop_front();
    Settle(std::move(order), outcome);
    return;
  }
  if (!_sheet) {
    Fail(std::move(order), PurchaseFailureReason::StoreUnavailable, "no purchase sheet can be shown here");
    return;
  }

  PurchaseSheetContent content;
  // Sums whole won over all lines: two at 1200 and one at 900 show as ₩2,400 and ₩900, with a
  // total of ₩3,300.
  int64_t total = 0;
  for (const CartItem& item : order.cart.items) {
    const ProductMetadata& shown = item.product.metadata;
    // A product listed without a title is shown by its id.
    std::string title = shown.localizedTitle.empty() ? item.product.definition.id : shown.localizedTitle;
    content.lines.push_back({std::move(title), WonPriceText(shown.price * item.quantity), item.quantity});
    total += shown.price * item.quantity;
  }
  content.totalPriceText = WonPriceText(total);
  // Set before Show, because a sheet may answer inside that call; set afterwards, it would stay
  // true and block every later purchase.
  _sheetOpen = true;
  std::weak_ptr<BillingClient*> self = _self;
  // Shared, because a std::function can be copied: all copies of the answer see one flag, and only
  // the first answer counts.
  auto answered = std::make_shared<bool>(false);
  _sheet->Show(content, [self, answered, order](SheetAnswer answer) {
    if (*answered) return;
    *answered = true;
    auto client = self.lock();
    if (!client) return;
    (*client)->_sheetOpen = false;
    (*client)->Settle(order, answer == SheetAnswer::Pay ? ScriptedPurchase::Pay : ScriptedPurchase::Cancel);
  });
}

void BillingClient::Settle(Order order, ScriptedPurchase outcome) {
  switch (outcome) {
    case ScriptedPurchase::Cancel:
      Fail(std::move(order), PurchaseFailureReason::UserCancelled, "the player closed the sheet");
      return;
    case ScriptedPurchase::Decline:
      Fail(std::move(order), PurchaseFailureReason::PaymentDeclined, "the test payment was declined");
      return;
    // Pay and Defer both leave an order to be kept; they differ in its state and in the event
    // raised.
    case ScriptedPurchase::Pay:
    case ScriptedPurchase::Defer:
      break;
  }
  bool deferred = outcome == ScriptedPurchase::Defer;
  order.state = deferred ? OrderState::Deferred : OrderState::Pending;
  // Kept before anyone hears of it: from here on a crash cannot lose the order.
  if (!_book->Add(order)) {
    Fail(std::move(order), PurchaseFailureReason::StoreUnavailable, "the order could not be recorded");
    return;
  }
  LogInfo(fmt::format("Billing: order {} {} [{}]", order.transactionId, deferred ? "deferred" : "paid",
                      ProductIds(order)));
  Later([this, order = std::move(order), deferred] {
    (deferred ? purchaseDeferred : purchasePending).Emit(order);
  });
}

// Logs at once and raises the event later. Nothing is written to the book, so a later purchase
// fetch does not list the failed order.
void BillingClient::Fail(Order order, PurchaseFailureReason reason, std::string message) {
  FailedOrder failed{std::move(order), reason, std::move(message)};
  LogInfo("Billing: purchase failed: " + failed.Text());
  Later([this, failed = std::move(failed)] { purchaseFailed.Emit(failed); });
}

void BillingClient::ConfirmPurchase(const Order& order) {
  RequireConnection();
  // Error and Silent end alike here: a warning, no event, and an order that the next successful
  // fetch lists as pending again.
  if (_faults.billing != ServiceFault::None) {
    LogWarning(fmt::format("Billing: the store did not take the confirmation of {}; it stays pending",
                           order.transactionId));
    return;
  }
  // Only the id is taken from the caller's order. Move names the state it expects, so confirming
  // twice ends in the warning below and not in a second purchaseConfirmed.
  if (!_book->Move(order.transactionId, OrderState::Pending, OrderState::Confirmed)) {
    // Read again only to explain the refusal; an order that is still pending falls through to the
    // last text.
    std::optional<Order> kept = _book->Find(order.transactionId);
    std::string_view why = !kept                                  ? "is not an order of this store"
                           : kept->state == OrderState::Confirmed ? "is confirmed already"
                           : kept->state == OrderState::Deferred  ? "is not paid for yet"
                                                                  : "could not be written";
    LogWarning(fmt::format("Billing: order {} {}; not confirmed", order.transactionId, why));
    return;
  }
  // Listeners get the order as the book holds it, with current listing details, and not the
  // caller's copy.
  std::optional<Order> kept = _book->Find(order.transactionId);
  if (!kept) return;
  Order confirmed = WithListing(std::move(*kept));
  LogInfo(fmt::format("Billing: order {} confirmed", confirmed.transactionId));
  Later([this, confirmed = std::move(confirmed)] { purchaseConfirmed.Emit(confirmed); });
}

// Asks for neither a connection nor the fault switch, so approval also works while the store is
// away; the events still wait for Poll.
void BillingClient::ApproveDeferred() {
  for (Order& order : _book->Orders()) {
    if (order.state != OrderState::Deferred) continue;
    // An order that cannot be moved raises no event, and the loop goes on with the rest.
    if (!_book->Move(order.transactionId, OrderState::Deferred, OrderState::Pending)) continue;
    // Brings the order in hand into line with the book before it is sent out.
    order.state = OrderState::Pending;
    LogInfo(fmt::format("Billing: deferred order {} approved", order.transactionId));
    Later([this, order = WithListing(std::move(order))] { purchasePending.Emit(order); });
  }
}

void BillingClient::ScriptPurchases(std::vector<ScriptedPurchase> outcomes) {
  // Added behind outcomes not yet used: scripting Pay and then Cancel in two calls pays the next
  // purchase and cancels the one after.
  _script.insert(_script.end(), outcomes.begin(), outcomes.end());
}

}  // namespace keg
