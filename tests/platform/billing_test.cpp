/*
 * Drives a BillingClient through purchases, confirmations and simulated crashes, and checks the
 * events it raises and the orders it keeps. A test makes a call, steps the World the client is
 * attached to, then takes the lines EventLog gathered from the client's signals. Purchases need
 * the services, a connection and fetched products first, in that order, which Ready sets up.
 * HeldSheet keeps each payment sheet open until the test answers it. Opening a new client on the
 * same folder stands for a relaunch, so whatever a test finds afterwards must have been in the
 * file.
 */
#include "platform/billing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "support/captured_log.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

const std::vector<ListedProduct> kListing = {
    {"gem_100", "젬 100개", 1200, "젬 100개를 받습니다", true},
    {"remove_ads", "광고 제거", 5500, "광고 없이 보상을 받습니다", true},
    {"old_pack", "지난 패키지", 9900, "더 이상 팔지 않습니다", false},
};
// Four definitions against three listings: "unlisted" has no listing and "old_pack" has one that
// is off sale, so a fetch returns four products of which two can be bought. The "products 4" that
// Ready expects counts this list, so adding a definition changes it.
const std::vector<ProductDefinition> kDefinitions = {
    {"gem_100", ProductType::Consumable},
    {"remove_ads", ProductType::NonConsumable},
    {"old_pack", ProductType::Consumable},
    {"unlisted", ProductType::Consumable},
};

// A sheet that keeps what it was asked to show, for the test to answer.
class HeldSheet final : public PurchaseSheet {
 public:
  void Show(const PurchaseSheetContent& content, std::function<void(SheetAnswer)> answer) override {
    shown.push_back(content);
    answers.push_back(std::move(answer));
  }
  // Answers the newest sheet; one must have been shown, as back() on an empty vector is undefined.
  // The answer stays in the vector after the call, which lets a test give the same sheet a second
  // one.
  void Answer(SheetAnswer answer) { answers.back()(answer); }

  std::vector<PurchaseSheetContent> shown;
  std::vector<std::function<void(SheetAnswer)>> answers;
};

// Every event of a client, one line each, in the order raised.
struct EventLog {
  std::vector<std::string> lines;
  std::vector<Order> pending;
  std::vector<Product> products;
  PurchaseList purchases;

  // The handlers capture this, so the log has to stay at one address for as long as the client can
  // raise events; the fixture empties it by assignment and declares it before the client.
  void Listen(BillingClient& billing) {
    billing.productsFetched.Connect([this](const std::vector<Product>& fetched) {
      products = fetched;
      lines.push_back(fmt::format("products {}", fetched.size()));
    });
    billing.productsFetchFailed.Connect(
        [this](const StoreFailure& f) { lines.push_back("products failed " + f.reason); });
    billing.purchasesFetched.Connect([this](const PurchaseList& list) {
      purchases = list;
      lines.push_back(fmt::format("purchases {}/{}/{}", list.confirmed.size(), list.pending.size(),
                                  list.deferred.size()));
    });
    billing.purchasesFetchFailed.Connect(
        [this](const StoreFailure& f) { lines.push_back("purchases failed " + f.reason); });
    billing.purchasePending.Connect([this](const Order& order) {
      pending.push_back(order);
      lines.push_back("pending " + order.transactionId);
    });
    billing.purchaseConfirmed.Connect(
        [this](const Order& order) { lines.push_back("confirmed " + order.transactionId); });
    billing.purchaseFailed.Connect([this](const FailedOrder& failed) {
      lines.push_back(fmt::format("failed {}", PurchaseFailureReasonName(failed.reason)));
    });
    billing.purchaseDeferred.Connect(
        [this](const Order& order) { lines.push_back("deferred " + order.transactionId); });
    billing.storeDisconnected.Connect(
        [this](const StoreFailure& f) { lines.push_back("disconnected " + f.reason); });
  }
  // Empties the lines only. The pending, products and purchases fields stay, so a test can still
  // read an order whose line was taken.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class BillingTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE can stand only in a function that returns void, so the work is in Open and not in
  // the constructor.
  BillingTest() { Open(); }

  // A launch of the game on the same data folder; the last one's client is dropped as a crash
  // would drop it, with no chance to do anything first.
  void Open() {
    billing.reset();
    std::string error;
    billing = BillingClient::Open(BillingFile(folder->path()), faults, error);
    ASSERT_TRUE(billing) << error;
    billing->SetListing(kListing);
    billing->SetSheet(&sheet);
    billing->AttachTo(world);
    // Emptied so that what a test reads after a relaunch was raised by the new client; the world,
    // sheet, faults and folder carry over.
    events = {};
    events.Listen(*billing);
  }

  // A new player on a new device.
  void FreshFolder() {
    billing.reset();
    folder = std::make_unique<test::TempFolder>();
    Open();
  }

  // Results arrive as the world steps. A product fetch is expected after one step, so the default
  // of two leaves one spare.
  void Frames(int count = 2) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }

  // Connected, with the products fetched and their event taken.
  void Ready() {
    Task<void> services = billing->InitializeServices();
    Frames();
    ASSERT_TRUE(services.done() && !services.faulted());
    Task<void> connect = billing->Connect();
    Frames();
    ASSERT_TRUE(connect.done() && !connect.faulted());
    billing->FetchProducts(kDefinitions);
    Frames();
    ASSERT_EQ(events.Take(), std::vector<std::string>{"products 4"});
  }

  // Searches the products of the last fetch, so Ready must have run since the last Open. The
  // reference points into events.products and ends with the next fetch or Open. An unknown id
  // throws, which fails the test.
  const Product& Fetched(std::string_view id) const {
    for (const Product& product : events.products)
      if (product.definition.id == id) return product;
    throw std::logic_error("not fetched");
  }

  // Pays for one product on the sheet; the pending order.
  Order Buy(std::string_view id) {
    billing->Purchase(Fetched(id));
    sheet.Answer(SheetAnswer::Pay);
    Frames();
    if (events.pending.empty()) throw std::logic_error("nothing pending");
    Order order = events.pending.back();
    events.Take();
    return order;
  }

  std::unique_ptr<test::TempFolder> folder = std::make_unique<test::TempFolder>();
  // Tests change this after the client is open and expect the next request to obey, so the client
  // has to keep seeing this object and not a copy.
  ServiceFaults faults;
  World world;
  HeldSheet sheet;
  EventLog events;
  // Declared last so that it is destroyed first, before the events, sheet, world, faults and
  // folder it works with.
  std::unique_ptr<BillingClient> billing;
};

TEST(WonPriceText, GroupsThousands) {
  const std::pair<int64_t, std::string_view> cases[] = {
      {0, "₩0"}, {999, "₩999"}, {1200, "₩1,200"}, {55000, "₩55,000"}, {1000000, "₩1,000,000"},
  };
  for (auto [won, text] : cases) EXPECT_EQ(WonPriceText(won), text) << won;
}

TEST_F(BillingTest, ProductsComeOnALaterFrameWithTheListingsDetails) {
  Task<void> services = billing->InitializeServices();
  Frames();
  Task<void> connect = billing->Connect();
  Frames();
  ASSERT_TRUE(connect.done() && !connect.faulted());
  billing->FetchProducts(kDefinitions);
  EXPECT_TRUE(events.lines.empty()) << "raised inside the call";
  Frames(1);
  ASSERT_EQ(events.Take(), std::vector<std::string>{"products 4"});

  const Product& gems = events.products[0];
  EXPECT_EQ(gems.definition.id, "gem_100");
  EXPECT_TRUE(gems.availableToPurchase);
  EXPECT_EQ(gems.metadata.localizedTitle, "젬 100개");
  EXPECT_EQ(gems.metadata.localizedPriceString, "₩1,200");
  EXPECT_EQ(gems.metadata.localizedDescription, "젬 100개를 받습니다");
  EXPECT_EQ(gems.metadata.isoCurrencyCode, "KRW");
  EXPECT_EQ(events.products[1].definition.type, ProductType::NonConsumable);
  EXPECT_FALSE(events.products[2].availableToPurchase);  // listed, no longer on sale
  // A definition without a listing still comes back, unavailable and with empty texts, and does
  // not fail the fetch for the others.
  const Product& unlisted = events.products[3];
  EXPECT_FALSE(unlisted.availableToPurchase);
  EXPECT_TRUE(unlisted.metadata.localizedTitle.empty());
  EXPECT_TRUE(unlisted.metadata.localizedPriceString.empty());
}

TEST_F(BillingTest, StoreCallsNeedTheServicesAndAConnection) {
  Task<void> early = billing->Connect();
  ASSERT_TRUE(early.faulted());
  EXPECT_THROW(billing->FetchProducts(kDefinitions), StoreError);
  EXPECT_THROW(billing->FetchPurchases(), StoreError);
  EXPECT_THROW(billing->Purchase(Product{{"gem_100", ProductType::Consumable}, true, {}}), StoreError);
}

TEST_F(BillingTest, EachWayAPurchaseEndsRaisesItsEventAndKeepsOnlyPaidOrders) {
  struct Case {
    const char* name;
    std::optional<ScriptedPurchase> script;  // none: the player answers the sheet
    SheetAnswer onSheet;
    std::string event;
    int keptPending, keptDeferred;
  } cases[] = {
      {"paid on the sheet", std::nullopt, SheetAnswer::Pay, "pending", 1, 0},
      {"cancelled on the sheet", std::nullopt, SheetAnswer::Cancel, "failed UserCancelled", 0, 0},
      {"scripted pay", ScriptedPurchase::Pay, SheetAnswer::Cancel, "pending", 1, 0},
      {"scripted cancel", ScriptedPurchase::Cancel, SheetAnswer::Pay, "failed UserCancelled", 0, 0},
      {"declined", ScriptedPurchase::Decline, SheetAnswer::Pay, "failed PaymentDeclined", 0, 0},
      {"deferred", ScriptedPurchase::Defer, SheetAnswer::Pay, "deferred", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty file; otherwise the order paid in the first row would still
    // count as pending in the second.
    FreshFolder();
    Ready();
    size_t sheets = sheet.shown.size();
    if (c.script) billing->ScriptPurchases({*c.script});
    billing->Purchase(Fetched("gem_100"));
    if (!c.script) {
      ASSERT_EQ(sheet.shown.size(), sheets + 1);
      sheet.Answer(c.onSheet);
    } else {
      EXPECT_EQ(sheet.shown.size(), sheets) << "a scripted purchase shows no sheet";
    }
    EXPECT_TRUE(events.lines.empty()) << "raised inside the call";
    Frames();
    std::vector<std::string> raised = events.Take();
    ASSERT_EQ(raised.size(), 1u);
    // Compared by prefix because the transaction id is not known beforehand: "pending" is 7
    // characters, so only the first 7 of "pending" plus the id count.
    EXPECT_EQ(raised[0].substr(0, c.event.size()), c.event);

    billing->FetchPurchases();
    Frames();
    EXPECT_EQ(events.purchases.pending.size(), size_t(c.keptPending));
    EXPECT_EQ(events.purchases.deferred.size(), size_t(c.keptDeferred));
  }
}

TEST_F(BillingTest, TheSheetShowsTheCartAndTakesOnePurchaseAndOneAnswerAtATime) {
  Ready();
  billing->Purchase(Cart{{{Fetched("gem_100"), 2}, {Fetched("remove_ads"), 1}}});
  ASSERT_EQ(sheet.shown.size(), 1u);
  const PurchaseSheetContent& shown = sheet.shown[0];
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[0].title, "젬 100개");
  // The line price is for the whole quantity: 2 at ₩1,200 make ₩2,400, and with one at ₩5,500 the
  // total below is ₩7,900.
  EXPECT_EQ(shown.lines[0].priceText, "₩2,400");
  EXPECT_EQ(shown.lines[0].quantity, 2);
  EXPECT_EQ(shown.lines[1].title, "광고 제거");
  EXPECT_EQ(shown.totalPriceText, "₩7,900");

  billing->Purchase(Fetched("gem_100"));  // a second tap while the sheet is up
  EXPECT_EQ(sheet.shown.size(), 1u);
  sheet.answers[0](SheetAnswer::Pay);
  sheet.answers[0](SheetAnswer::Cancel);  // a late second answer changes nothing
  Frames();
  // The refusal comes first because it was decided before the sheet was answered. Only one line
  // follows for the two answers.
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"failed ExistingPurchasePending",
                                                     "pending " + events.pending.at(0).transactionId}));
  ASSERT_EQ(events.pending[0].cart.items.size(), 2u);
  EXPECT_EQ(events.pending[0].cart.items[0].quantity, 2);
}

TEST_F(BillingTest, PurchasesThatTheStoreRefuses) {
  Ready();
  Order owned = Buy("remove_ads");
  billing->Purchase(Fetched("remove_ads"));  // paid, not yet confirmed
  billing->ConfirmPurchase(owned);
  Frames();
  EXPECT_EQ(events.Take(),
            (std::vector<std::string>{"failed ExistingPurchasePending", "confirmed " + owned.transactionId}));
  billing->Purchase(Fetched("remove_ads"));  // confirmed: owned
  billing->Purchase(Fetched("old_pack"));
  billing->Purchase(Fetched("unlisted"));
  // The product claims to be available, but the client was never given its id in a fetch, so the
  // flag alone does not open a sheet.
  billing->Purchase(Product{{"never_defined", ProductType::Consumable}, true, {}});
  Frames();
  EXPECT_EQ(sheet.shown.size(), 1u);
  EXPECT_EQ(events.Take(),
            (std::vector<std::string>{"failed AlreadyOwned", "failed ProductUnavailable",
                                      "failed ProductUnavailable", "failed ProductUnavailable"}));
  EXPECT_THROW(billing->Purchase(Cart{}), StoreError);
  EXPECT_THROW(billing->Purchase(Cart{{{Fetched("gem_100"), 0}}}), StoreError);
}

TEST_F(BillingTest, ConfirmingUsesUpConsumablesAndKeepsNonConsumablesOwned) {
  Ready();
  Order gems = Buy("gem_100");
  Order removeAds = Buy("remove_ads");
  billing->ConfirmPurchase(gems);
  billing->ConfirmPurchase(removeAds);
  Frames();
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"confirmed " + gems.transactionId,
                                                     "confirmed " + removeAds.transactionId}));

  test::CapturedLog log;
  billing->ConfirmPurchase(gems);
  Frames();
  EXPECT_TRUE(events.Take().empty()) << "a second confirmation raises nothing";
  EXPECT_EQ(log.Count(LogLevel::Warning, "confirmed already"), 1);

  billing->FetchPurchases();
  Frames();
  // The confirmed gems are used up and gone from the list; remove_ads stays as the one confirmed
  // order.
  EXPECT_EQ(events.Take(), std::vector<std::string>{"purchases 1/0/0"});
  ASSERT_EQ(events.purchases.confirmed.size(), 1u);
  EXPECT_EQ(events.purchases.confirmed[0].transactionId, removeAds.transactionId);
  EXPECT_EQ(events.purchases.confirmed[0].cart.items[0].product.metadata.localizedTitle, "광고 제거");
}

// Dropping the client is a crash at that point: whatever it was told is in the file or not.
TEST_F(BillingTest, AnOrderPaidButNotConfirmedComesBackOnceWithItsIdAfterACrash) {
  enum class CrashAt { BeforeThePendingEvent, AfterThePendingEvent, AfterTheConfirmation };
  for (CrashAt crash :
       {CrashAt::BeforeThePendingEvent, CrashAt::AfterThePendingEvent, CrashAt::AfterTheConfirmation}) {
    SCOPED_TRACE(static_cast<int>(crash));
    FreshFolder();
    Ready();
    billing->Purchase(Fetched("gem_100"));
    // In the first case no frame runs between this answer and the relaunch, so the paid order must
    // be in the file by the time the answer returns.
    sheet.Answer(SheetAnswer::Pay);
    std::string id;
    if (crash != CrashAt::BeforeThePendingEvent) {
      Frames();
      ASSERT_EQ(events.pending.size(), 1u);
      id = events.pending[0].transactionId;
      // No frame follows, so the confirmation too must be in the file when this call returns.
      if (crash == CrashAt::AfterTheConfirmation) billing->ConfirmPurchase(events.pending[0]);
    }

    Open();
    Ready();
    billing->FetchPurchases();
    Frames();
    if (crash == CrashAt::AfterTheConfirmation) {
      EXPECT_EQ(events.Take(), std::vector<std::string>{"purchases 0/0/0"});
      continue;
    }
    ASSERT_EQ(events.pending.size(), 1u);
    Order again = events.pending[0];
    if (!id.empty()) EXPECT_EQ(again.transactionId, id);
    // Fetching the purchases raises the list and then the pending event for the unconfirmed order,
    // so the game gets the same event as after a fresh payment.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"purchases 0/1/0", "pending " + again.transactionId}));
    EXPECT_EQ(again.cart.items.at(0).product.metadata.localizedPriceString, "₩1,200");

    billing->ConfirmPurchase(again);
    Open();
    Ready();
    billing->FetchPurchases();
    Frames();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"purchases 0/0/0"}) << "delivered twice";
  }
}

TEST_F(BillingTest, ADeferredOrderWaitsAcrossLaunchesUntilApproved) {
  Ready();
  billing->ScriptPurchases({ScriptedPurchase::Defer});
  billing->Purchase(Fetched("remove_ads"));
  Frames();
  std::string id = events.Take().at(0).substr(std::string("deferred ").size());

  Open();
  Ready();
  billing->FetchPurchases();
  Frames();
  EXPECT_EQ(events.Take(), std::vector<std::string>{"purchases 0/0/1"})
      << "a deferred order is no pending one";
  // Confirming a deferred order raises nothing, and the order goes on blocking another purchase of
  // the product, so just one line is expected below.
  billing->ConfirmPurchase(events.purchases.deferred.at(0));
  billing->Purchase(Fetched("remove_ads"));
  Frames();
  EXPECT_EQ(events.Take(), std::vector<std::string>{"failed ExistingPurchasePending"})
      << "nor is it confirmable";

  billing->ApproveDeferred();
  Frames();
  EXPECT_EQ(events.Take(), std::vector<std::string>{"pending " + id});
}

TEST_F(BillingTest, TransactionIdsAreNeverHandedOutTwice) {
  Ready();
  std::set<std::string> ids;
  // The script has one entry and the next purchase uses it up, so the Buy after it is answered on
  // the sheet again.
  billing->ScriptPurchases({ScriptedPurchase::Cancel});
  billing->Purchase(Fetched("gem_100"));
  Frames();
  ids.insert(Buy("gem_100").transactionId);
  // The first order is left unconfirmed and the same file is opened, so the new client's ids have
  // to differ from those of the last launch.
  Open();
  Ready();
  ids.insert(Buy("gem_100").transactionId);
  // Allowed although two gem orders are still unconfirmed: unlike remove_ads, a consumable can be
  // bought again before it is confirmed.
  ids.insert(Buy("gem_100").transactionId);
  EXPECT_EQ(ids.size(), 3u);
  for (const std::string& id : ids) EXPECT_EQ(id.rfind("TEST-", 0), 0u) << id;
}

TEST_F(BillingTest, TheFaultSwitchFailsHangsOrRefusesEachRequest) {
  Ready();
  Order kept = Buy("gem_100");

  faults.billing = ServiceFault::Error;
  billing->FetchProducts(kDefinitions);
  billing->FetchPurchases();
  billing->Purchase(Fetched("gem_100"));
  // Four requests give three lines: the failed confirmation raises no event, and the order stays
  // pending, as the last check shows.
  billing->ConfirmPurchase(kept);
  Frames();
  EXPECT_EQ(sheet.shown.size(), 1u);
  EXPECT_EQ(events.Take(),
            (std::vector<std::string>{"products failed StoreUnavailable", "purchases failed StoreUnavailable",
                                      "failed StoreUnavailable"}));

  faults.billing = ServiceFault::Silent;
  billing->FetchProducts(kDefinitions);
  billing->FetchPurchases();
  billing->Purchase(Fetched("gem_100"));
  billing->ConfirmPurchase(kept);
  Frames(30);
  EXPECT_TRUE(events.Take().empty());
  EXPECT_EQ(sheet.shown.size(), 1u);

  // Off makes the call itself throw, and the lost connection follows as a single event over the
  // next 12 frames.
  faults.billing = ServiceFault::Off;
  EXPECT_THROW(billing->Purchase(Fetched("gem_100")), StoreError);
  Frames();
  EXPECT_EQ(events.Take(), std::vector<std::string>{"disconnected StoreUnavailable"});
  Frames(10);
  EXPECT_TRUE(events.Take().empty()) << "the store goes away once";
  EXPECT_FALSE(billing->connected());

  // Clearing the fault does not restore the connection; Connect has to be called again, but the
  // services need no second start.
  faults.billing = ServiceFault::None;
  Task<void> reconnect = billing->Connect();
  Frames();
  ASSERT_TRUE(reconnect.done() && !reconnect.faulted());
  billing->FetchPurchases();
  Frames();
  EXPECT_EQ(events.purchases.pending.size(), 1u) << "confirmations that failed leave the order pending";
}

TEST(BillingServices, StartUpFollowsTheFaultSwitch) {
  test::TempFolder folder;
  ServiceFaults faults;
  World world;
  std::string error;
  auto billing = BillingClient::Open(BillingFile(folder.path()), faults, error);
  ASSERT_TRUE(billing) << error;
  billing->AttachTo(world);

  faults.billing = ServiceFault::Off;
  EXPECT_TRUE(billing->InitializeServices().faulted()) << "refused at once";
  // The switch is read when a request is made: this task was asked for under Silent and is still
  // open after 10 frames, though the switch says Error while they run.
  faults.billing = ServiceFault::Silent;
  Task<void> silent = billing->InitializeServices();
  faults.billing = ServiceFault::Error;
  Task<void> failing = billing->InitializeServices();
  EXPECT_FALSE(failing.done());
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_FALSE(silent.done());
  EXPECT_TRUE(failing.faulted());
  EXPECT_FALSE(billing->servicesInitialized());
}

TEST(BillingFile, IsTheOwnersOnlyAndADamagedOneIsMovedAside) {
  test::TempFolder folder;
  std::filesystem::path file = BillingFile(folder.path());
  std::ofstream(file) << "not a database";
  chmod(file.c_str(), 0644);
  test::CapturedLog log;
  std::string error;
  auto billing = BillingClient::Open(file, NoServiceFaults(), error);
  ASSERT_TRUE(billing) << error;
  EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The parent folder does not exist, and Open answers with no client instead of making it.
  EXPECT_FALSE(BillingClient::Open(folder / "missing" / "billing.db", NoServiceFaults(), error));
}

}  // namespace
}  // namespace keg
