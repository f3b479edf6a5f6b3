// The host records' JSON, against texts written by hand.
#include <gtest/gtest.h>

#include <string>

#include "bridge/host_records.h"

namespace keg::bridge {
namespace {

// A failed read is recorded with its text and the reader's message but does not end the test: the
// caller gets a value-initialised T, so its later checks still run and nothing dereferences an
// empty result.
template <class T>
T Read(std::string_view text) {
  auto read = FromJson<T>(text, JsonMode::Wire, "reply");
  EXPECT_TRUE(read) << text << ": " << read.error;
  return read ? *read : T{};
}

// Pins the key order and the defaults of blank records. Absent texts, lists and nested records are
// written as null rather than left out, and enum fields carry a named member, so a changed default
// shows up here as well as a renamed key.
TEST(HostRecords, BlankRecordsWriteEveryKeyInOrderWithNulls) {
  struct Case {
    std::string written;
    const char* expected;
  };
  const Case cases[] = {
      {ToJson(AppLoginResult{}), R"({"authorizationCode":null,"referrer":"DEFAULT","error":null})"},
      {ToJson(LoadAdMobEvent{}), R"({"type":null,"data":null})"},
      {ToJson(AdNetworkResponseInfo{}),
       R"({"adSourceId":null,"adSourceName":null,"adSourceInstanceId":null,"adSourceInstanceName":null,)"
       R"("adNetworkClassName":null})"},
      {ToJson(BannerSlotErrorPayload{}),
       R"({"slotId":null,"adGroupId":null,"adMetadata":null,"error":null})"},
      {ToJson(AttachBannerResult{}), R"({"error":null})"},
      {ToJson(SafeAreaInsets{}), R"({"top":0.0,"bottom":0.0,"left":0.0,"right":0.0,"error":null})"},
      {ToJson(GetUserKeyForGameResult{}), R"({"_type":null,"_successJson":null,"_errorCode":null})"},
      {ToJson(IapCreateOneTimePurchaseOrderOptionsOptions{}), R"({"productId":null,"sku":null})"},
      {ToJson(IapCreateOneTimePurchaseOrderResult{}),
       R"({"orderId":null,"displayName":null,"displayAmount":null,"amount":0.0,"currency":null,"fraction":0.0,)"
       R"("miniAppIconUrl":null})"},
      {ToJson(CompletedOrRefundedOrdersResult{}),
       R"({"hasNext":false,"nextKey":null,"orders":null,"error":null})"},
      {ToJson(CompletedOrRefundedOrdersResultOrder{}),
       R"({"orderId":null,"sku":null,"status":"COMPLETED","date":null})"},
      {ToJson(StartUpdateLocationOptions{}), R"({"accuracy":0,"timeInterval":0.0,"distanceInterval":0.0})"},
      {ToJson(Location{}), R"({"accessLocation":null,"timestamp":0.0,"coords":null,"error":null})"},
      {ToJson(ContactsViralSuccessEventData{}),
       R"({"closeReason":"clickBackButton","sentRewardAmount":null,"sendableRewardsCount":null,)"
       R"("sentRewardsCount":0.0,"rewardUnit":null})"},
      {ToJson(FetchAlbumPhotosOptions{}), R"({"maxCount":null,"maxWidth":null,"base64":null})"},
      {ToJson(RequestPermissionPermission{}), R"({"name":"clipboard","access":"read"})"},
      {ToJson(IsMinVersionSupportedMinVersions{}), R"({"android":null,"ios":null})"},
      {ToJson(SetIosSwipeGestureEnabledOptions{}), R"({"isEnabled":false})"},
      {ToJson(StartUpdateLocationEventParams{}), R"({"options":null})"},
      {ToJson(EventLogParams{}), R"({"log_name":null,"log_type":null,"params":null})"},
      {ToJson(ZuvoAdsAttachBannerOptions{}), "{}"},
  };
  // The whole text is compared, so a moved key or a 0 in place of 0.0 fails.
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

// A key that the record does not name is kept as raw JSON text and written after the named keys.
// The input has no "error", yet the output does, because an absent optional is written as null.
TEST(HostRecords, AppLoginResultKeepsUnnamedKeysAndWritesThemBack) {
  auto login = Read<AppLoginResult>(R"({"authorizationCode":"code-1","referrer":"SANDBOX","extra":1})");
  EXPECT_EQ(login.AuthorizationCode, "code-1");
  EXPECT_EQ(login.Referrer, AppLoginResultReferrer::SANDBOX);
  EXPECT_EQ(login.error, std::nullopt);
  // A fatal check, since the next line dereferences the pointer.
  ASSERT_NE(login._extensionData.Find("extra"), nullptr);
  EXPECT_EQ(login._extensionData.Find("extra")->json, "1");
  EXPECT_EQ(ToJson(login), R"({"authorizationCode":"code-1","referrer":"SANDBOX","error":null,"extra":1})");
}

TEST(HostRecords, KeysMatchExactlyThenIgnoringCase) {
  auto order = Read<IAPGetPendingOrdersResultOrder>(R"({"OrderId":"o1","SKU":"s1"})");
  EXPECT_EQ(order.OrderId, "o1");
  EXPECT_EQ(order.Sku, "s1");
  // Empty here means both differently cased keys were taken by the fields and were not also stored
  // as unnamed ones.
  EXPECT_TRUE(order._extensionData.empty());

  // Without a catch-all, an unnamed key is dropped.
  auto accessory = Read<WdxNavigationAccessoryEventData>(R"({"id":"btn","other":true})");
  EXPECT_EQ(accessory.Id, "btn");
  EXPECT_EQ(ToJson(accessory), R"({"id":"btn"})");
}

TEST(HostRecords, NestedRecordsAndListsReadAndWriteTheirExactForm) {
  // Spelled with its nulls present and its keys in writing order, so the same literal serves as
  // input and as expected output.
  const char* text =
      R"({"type":"loaded","data":{"adGroupId":"g","adUnitId":"u","responseInfo":{"adNetworkInfoArray":[)"
      R"({"adSourceId":"1","adSourceName":"n","adSourceInstanceId":null,"adSourceInstanceName":"i",)"
      R"("adNetworkClassName":"c"}],"loadedAdNetworkInfo":null,"responseId":"r"}}})";
  auto event = Read<LoadAdMobEvent>(text);
  // Each optional on the path is tested before the reference below goes through all of them.
  ASSERT_TRUE(event.Data && event.Data->ResponseInfo && event.Data->ResponseInfo->AdNetworkInfoArray);
  const auto& infos = *event.Data->ResponseInfo->AdNetworkInfoArray;
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].AdSourceName, "n");
  EXPECT_EQ(infos[0].AdSourceInstanceId, std::nullopt);
  EXPECT_EQ(event.Data->ResponseInfo->LoadedAdNetworkInfo, std::nullopt);
  EXPECT_EQ(ToJson(event), text);

  auto contacts =
      Read<ContactResult>(R"({"result":[{"name":"a","phoneNumber":""}],"nextOffset":20,"done":false})");
  ASSERT_TRUE(contacts.Result);
  EXPECT_EQ((*contacts.Result)[0].PhoneNumber, "");  // empty, not absent
  EXPECT_EQ(contacts.NextOffset, 20);
  // Numbers keep their value but not their spelling: 20 comes in and 20.0 goes out, so this text
  // cannot be compared with its own input.
  EXPECT_EQ(ToJson(contacts), R"({"result":[{"name":"a","phoneNumber":""}],"nextOffset":20.0,"done":false})");

  auto payload =
      Read<BannerSlotErrorPayload>(R"({"slotId":"s","adMetadata":{"k":[1,{"d":null}]},"error":"e"})");
  ASSERT_TRUE(payload.AdMetadata);
  // Values of a free-form map stay as raw JSON text, so a null inside them survives.
  EXPECT_EQ(payload.AdMetadata->at("k").json, R"([1,{"d":null}])");
  // The quotes belong to the stored text, because this field holds JSON and not a decoded string.
  EXPECT_EQ(payload.Error.json, R"("e")");
}

TEST(HostRecords, EnumsGoAsTheirTextsExceptAccuracyWhichGoesAsItsNumber) {
  GetCurrentLocationOptions location;
  EXPECT_EQ(ToJson(location), R"({"accuracy":0})");  // 0 names no member
  location.Accuracy = Accuracy::Balanced;
  EXPECT_EQ(ToJson(location), R"({"accuracy":3})");
  // Reading takes the member's name too, although writing gives the number.
  EXPECT_EQ(Read<GetCurrentLocationOptions>(R"({"accuracy":"Highest"})").Accuracy, Accuracy::Highest);

  HapticFeedbackOptions haptic;
  EXPECT_EQ(ToJson(haptic), R"({"type":"tickWeak"})");
  haptic.Type = HapticFeedbackType::TickMedium;
  EXPECT_EQ(ToJson(haptic), R"({"type":"tickMedium"})");

  // The member needs a leading underscore to be a C++ identifier, and the wire text drops it.
  EXPECT_EQ(ToJson(NetworkStatus::_4G), R"("4G")");
  EXPECT_EQ(ToJson(PermissionStatus::NotDetermined), R"("notDetermined")");
  struct Case {
    const char* text;
    NetworkStatus status;
  };
  // Three spellings lead to the same member: its wire text, its C++ name and its bare number 4.
  for (const Case& c : {Case{R"("4G")", NetworkStatus::_4G}, Case{R"("_4G")", NetworkStatus::_4G},
                        Case{"4", NetworkStatus::_4G}, Case{R"("WIFI")", NetworkStatus::WIFI}})
    EXPECT_EQ(Read<NetworkStatus>(c.text), c.status) << c.text;
  // An unlisted text is an error and does not fall back to a default member. FromJson is called
  // directly because Read would record the expected failure as a failed check.
  EXPECT_FALSE(FromJson<NetworkStatus>(R"("6G")", JsonMode::Wire));
}

// Handlers are left out in both directions, and neither writing nor reading may run them. The
// handlers set here share one counter, which must still be 0 at the end.
TEST(HostRecords, HandlersNeverReachTheWire) {
  BannerSlotCallbacks callbacks;
  int calls = 0;
  callbacks.OnAdRendered = callbacks.OnAdViewable = callbacks.OnAdClicked =
      callbacks.OnAdImpression = [&](const BannerSlotEventPayload&) { ++calls; };
  callbacks.OnAdFailedToRender = [&](const BannerSlotErrorPayload&) { ++calls; };
  callbacks.OnNoFill = [&](const JsonValue&) { ++calls; };
  EXPECT_EQ(ToJson(callbacks), "{}");
  callbacks._extensionData.entries = {{"slot", JsonValue{"7"}}};
  EXPECT_EQ(ToJson(callbacks), R"({"slot":7})");
  // The key has the same name as a handler, but handlers are not readable fields, so the value
  // goes to the catch-all with its quotes kept.
  auto read = Read<BannerSlotCallbacks>(R"({"onAdRendered":"not a handler"})");
  EXPECT_FALSE(read.OnAdRendered);
  EXPECT_EQ(read._extensionData.Find("onAdRendered")->json, R"("not a handler")");

  // These two are values, not handlers.
  InitializeOptionsCallbacks values;
  values.OnInitialized.json = "true";
  EXPECT_EQ(ToJson(values), R"({"onInitialized":true,"onInitializationFailed":null})");
  EXPECT_EQ(calls, 0);
}

TEST(HostRecords, UserKeyUnionTellsItsSideByTheExactTag) {
  auto success =
      Read<GetUserKeyForGameResult>(R"({"_type":"success","_successJson":{"hash":"h1","type":"t"}})");
  // The side is decided by the "_type" text alone, and the payload is looked up separately.
  EXPECT_TRUE(success.IsSuccess());
  EXPECT_FALSE(success.IsError());
  ASSERT_TRUE(success.GetSuccess());
  EXPECT_EQ(success.GetSuccess()->Hash, "h1");
  EXPECT_EQ(success.GetErrorCode(), std::nullopt);
  std::string seen;
  // Match returns what the chosen function returns. A result of 1 rather than 2 also shows that
  // the success function was given a payload.
  int value = success.Match([&](const auto& ok) { return ok ? 1 : 2; }, [](const Text&) { return 3; });
  EXPECT_EQ(value, 1);
  // OnSuccess can be chained into OnError and only the matching side runs, so "h1" arrives without
  // the "!".
  success.OnSuccess([&](const auto& ok) { seen += *ok->Hash; }).OnError([&](const Text&) { seen += "!"; });
  EXPECT_EQ(seen, "h1");

  // The member's own name is not its key: the payload lands in the catch-all.
  auto misnamed = Read<GetUserKeyForGameResult>(R"({"_type":"success","_successData":{"hash":"h1"}})");
  EXPECT_TRUE(misnamed.IsSuccess());
  // A success may therefore come without a payload, and code that reads it must test the optional
  // first.
  EXPECT_EQ(misnamed.GetSuccess(), std::nullopt);
  EXPECT_NE(misnamed._extensionData.Find("_successData"), nullptr);

  auto error = Read<GetUserKeyForGameResult>(R"({"_type":"error","_errorCode":"E42"})");
  EXPECT_EQ(error.GetErrorCode(), "E42");
  std::string code;
  error.Match([&](const auto&) { code = "success?"; }, [&](const Text& c) { code = c.value_or("none"); });
  EXPECT_EQ(code, "E42");

  // Tags are compared with their case, unlike keys: "Success" is no more a success than a missing
  // tag is.
  for (const char* tag : {R"({"_type":"Success","_successJson":{}})", "{}"}) {
    auto neither = Read<GetUserKeyForGameResult>(tag);
    EXPECT_FALSE(neither.IsSuccess());
    EXPECT_FALSE(neither.IsError());
    int calls = 0;
    Text given = "unset";
    // With neither side matching, Match still calls its error function, with no code. The start
    // value "unset" makes that call visible, since it must be replaced by nullopt, while OnSuccess
    // and OnError on the next line stay quiet.
    neither.Match([&](const auto&) { ++calls; }, [&](const Text& c) { given = c; });
    neither.OnSuccess([&](const auto&) { ++calls; }).OnError([&](const Text&) { ++calls; });
    EXPECT_EQ(calls, 0) << tag;
    EXPECT_EQ(given, std::nullopt) << tag;
  }
}

}  // namespace
}  // namespace keg::bridge
