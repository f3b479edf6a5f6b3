// Records as another program writes them: renamed keys, keys in any case, a catch-all member,
// untyped values and enums by their own texts.
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace keg {
namespace {

// The values have a gap, so a value such as 3 or 9 has no enumerator. The texts below are paired
// with the enumerators in order: Full4, the third, is written as 4G.
enum class Bars { Off = 0, Weak = 1, Full4 = 4 };
BOOST_DESCRIBE_ENUM(Bars, Off, Weak, Full4)
KEG_JSON_ENUM_TEXTS(Bars, "off", "weak", "4G")

enum class Level { Low = 1, High = 2 };
// Has no texts of its own, so it is written as a number; reading also takes the enumerator's name.
BOOST_DESCRIBE_ENUM(Level, Low, High)

struct Order {
  // The members are spelled in Pascal case and the camel case macro turns OrderId into the key
  // orderId. An explicit key replaces that result, so Sku is product_sku on the wire.
  std::optional<std::string> OrderId;
  std::optional<std::string> Sku;
  double Amount = 0;
  std::optional<bool> Gift;
  Bars Network = Bars::Off;
  // Value-initialised to 0, which is no enumerator of Level; a blank order therefore writes
  // priority 0.
  Level Priority = {};
  // Holds its value as JSON text, which is written into the output as it stands. Left empty, it is
  // written as null.
  JsonValue Metadata;
  // Takes the keys that match no other member. On writing, its entries become members of the
  // record itself, and its own name does not appear.
  JsonCatchAll _extensionData;
  bool operator==(const Order&) const = default;
};
BOOST_DESCRIBE_STRUCT(Order, (), (OrderId, Sku, Amount, Gift, Network, Priority, Metadata, _extensionData))
KEG_JSON_CAMEL_CASE_KEYS(Order)
KEG_JSON_KEY(Order, Sku, "product_sku")

struct Closed {
  // The counterpart to Order without a catch-all, used to show what becomes of unknown keys in
  // each mode.
  std::optional<std::string> Id;
};
BOOST_DESCRIBE_STRUCT(Closed, (), (Id))
KEG_JSON_CAMEL_CASE_KEYS(Closed)

TEST(WireRecords, WritesKeysNullsRawValuesAndCatchAllInOrder) {
  Order blank;
  EXPECT_EQ(ToJson(blank),
            R"({"orderId":null,"product_sku":null,"amount":0.0,"gift":null,"network":"off","priority":0,)"
            R"("metadata":null})");

  Order order;
  // Set but empty, so it is written as an empty string where the blank order has null.
  order.OrderId = "";
  order.Network = Bars::Full4;
  order.Priority = Level::High;
  order.Metadata.json = R"({"a":[1,true]})";
  // The entries keep their own order, z before y. Each value is JSON text, so a string must carry
  // its quotes.
  order._extensionData.entries = {{"z", JsonValue{"1"}}, {"y", JsonValue{"\"t\""}}};
  EXPECT_EQ(ToJson(order),
            R"({"orderId":"","product_sku":null,"amount":0.0,"gift":null,"network":"4G","priority":2,)"
            R"("metadata":{"a":[1,true]},"z":1,"y":"t"})");
  order.Network = static_cast<Bars>(9);  // no enumerator, so no text: the number
  EXPECT_NE(ToJson(order).find(R"("network":9)"), std::string::npos);
}

TEST(WireRecords, ReadsKeysExactlyThenIgnoringCaseAndKeepsTheRest) {
  auto read = FromJson<Order>(
      R"({"ORDERID":"loose","orderId":"exact","PRODUCT_SKU":"s1","gift":false,"network":"WEAK",)"
      R"("priority":"High","metadata":[null,{"k":2}],"extra":{"n":1},"sku":"not this member"})",
      JsonMode::Wire);
  ASSERT_TRUE(read) << read.error;
  // Both ORDERID and orderId could fill this member. The exact key wins although it comes second,
  // and the loose one is not moved to the catch-all, which holds just two entries below.
  EXPECT_EQ(read->OrderId, "exact");
  EXPECT_EQ(read->Sku, "s1");
  EXPECT_EQ(read->Gift, false);
  EXPECT_EQ(read->Network, Bars::Weak);
  EXPECT_EQ(read->Priority, Level::High);
  EXPECT_EQ(read->Metadata.json, R"([null,{"k":2}])");
  // An assertion, because the next two lines dereference what Find returns. The key sku lands here
  // since Sku answers only to product_sku.
  ASSERT_EQ(read->_extensionData.entries.size(), 2u);
  EXPECT_EQ(read->_extensionData.Find("extra")->json, R"({"n":1})");
  EXPECT_EQ(read->_extensionData.Find("sku")->json, R"("not this member")");

  // Enums take their text, their name or their number, which need not name an enumerator.
  struct Case {
    const char* text;
    Bars network;
  };
  for (const Case& c :
       {Case{R"({"network":"4G"})", Bars::Full4}, Case{R"({"network":"Full4"})", Bars::Full4},
        Case{R"({"network":1})", Bars::Weak}, Case{R"({"network":3})", static_cast<Bars>(3)}}) {
    auto one = FromJson<Order>(c.text, JsonMode::Wire);
    ASSERT_TRUE(one) << c.text << ": " << one.error;
    EXPECT_EQ(one->Network, c.network) << c.text;
  }

  // Without a catch-all, unknown keys are dropped.
  auto closed = FromJson<Closed>(R"({"ID":"a","other":1})", JsonMode::Wire);
  ASSERT_TRUE(closed) << closed.error;
  EXPECT_EQ(closed->Id, "a");
}

TEST(WireRecords, NullStaysDistinctFromEmptyAndRoundTrips) {
  auto read =
      FromJson<Order>(R"({"orderId":null,"product_sku":"","metadata":null,"gift":null})", JsonMode::Wire);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read->OrderId, std::nullopt);
  EXPECT_EQ(read->Sku, "");
  // A null in the text leaves the raw value empty, which is written as null again.
  EXPECT_TRUE(read->Metadata.empty());
  EXPECT_EQ(read->Gift, std::nullopt);
  // The keys stand in member order with the unknown x last, where the catch-all writes its
  // entries. That makes an exact comparison of the texts possible.
  const char* text = R"({"orderId":"o","product_sku":null,"amount":1.5,"gift":true,"network":"4G",)"
                     R"("priority":1,"metadata":"m","x":[1]})";
  auto again = FromJson<Order>(text, JsonMode::Wire);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(ToJson(*again), text);
}

TEST(WireRecords, AWrongTypeStopsTheRead) {
  // Wire neither converts nor falls back to a default: a quoted number is a fault, and so is null
  // for amount, which is not optional. An unknown enum text fails as well, although an unknown
  // number is accepted.
  for (const char* text : {R"({"amount":"1"})", R"({"orderId":3})", R"({"amount":null})",
                           R"({"network":"5G"})", R"({"gift":"yes"})", R"([1])", R"({"orderId":)"}) {
    auto read = FromJson<Order>(text, JsonMode::Wire, "reply");
    EXPECT_FALSE(read) << text;
    EXPECT_TRUE(read.error.starts_with("reply: ")) << read.error;
  }
  // A null document gives no value and an empty error, which sets it apart from the faults above.
  EXPECT_FALSE(FromJson<Order>("null", JsonMode::Wire));
  EXPECT_TRUE(FromJson<Order>("null", JsonMode::Wire).error.empty());
}

TEST(WireRecords, StrictModeStillRefusesUnknownKeysUnlessACatchAllTakesThem) {
  auto closed = FromJson<Closed>(R"({"id":"a","other":1})", JsonMode::Strict, "f.json");
  EXPECT_FALSE(closed);
  EXPECT_EQ(closed.error, "f.json: $: unknown member \"other\"");
  // The key that stops Closed is accepted here because the catch-all stores it, even in Strict
  // mode.
  auto open = FromJson<Order>(R"({"orderId":"a","other":1})", JsonMode::Strict);
  ASSERT_TRUE(open) << open.error;
  EXPECT_EQ(open->_extensionData.Find("other")->json, "1");
  // Strict matching stays exact.
  EXPECT_FALSE(FromJson<Closed>(R"({"ID":"a"})", JsonMode::Strict));
}

}  // namespace
}  // namespace keg
