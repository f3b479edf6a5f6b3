// The core as a host drives it: messages by name to the object "QRVCore", replies routed to their
// callbacks, and every broken message reported without a crash.
#include "bridge/qrv_core.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "bridge/host_records.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/captured_log.h"

namespace keg::bridge {
namespace {

using test::CapturedLog;

// The two layers of a reply, written as a host writes them.
std::string Payload(const std::string& id, const std::string& type, bool success, const std::string& data,
                    const std::string& error = "") {
  // The inner record is turned into text first and then stored as a string field, so the outer
  // ToJson escapes it again. The receiver has to parse twice to reach the data.
  QRVCore::CallbackData message;
  message.CallbackId = id;
  message.TypeName = type;
  message.Result = ToJson(APIResponse{success, data, error});
  return ToJson(message);
}

// GoogleTest builds a new fixture for each test, which gives each one its own world and core. That
// is why tests can expect ids such as "cb_0" without resetting a counter.
class QRVCoreTest : public ::testing::Test {
 protected:
  // Delivered by name to the object named "QRVCore", as the host does.
  void Send(const char* entry, const std::string& json) {
    // The object is looked up at each send, so the tests depend on its name as much as on its
    // entry points. A failed ASSERT here leaves only this helper, not the calling test.
    SceneObject* object = world.FindObjectByName("QRVCore");
    ASSERT_NE(object, nullptr);
    object->SendMessage(entry, json);
  }
  void Reply(const std::string& id, const std::string& type, const std::string& data) {
    Send("OnQRVCallback", Payload(id, type, true, data));
  }

  // The value that a one-shot callback of T receives for this reply, if it is called.
  template <class T>
  std::optional<T> Answer(const std::string& type, const std::string& data) {
    // Stays empty when the callback is not called. If T is itself optional, the outer level tells
    // whether the call happened and the inner one whether the host sent null. The callback refers
    // to this local, so the reply must be delivered before the function returns, as SendMessage
    // does.
    std::optional<T> got;
    std::string id = core.RegisterCallback<T>([&](T value) { got = std::move(value); }, nullptr);
    Reply(id, type, data);
    return got;
  }

  CapturedLog log;
  World world;
  // Must stay below world: members are initialised in declaration order, and Instance() places its
  // object in the world's persistent scene, so the world has to exist first.
  QRVCore& core = QRVCore::Instance();
};

TEST_F(QRVCoreTest, IsOneHiddenPersistentObjectMadeOnFirstUse) {
  EXPECT_EQ(core.object().name(), "QRVCore");
  EXPECT_EQ(core.object().scene(), &world.persistentScene());
  EXPECT_EQ(&QRVCore::Instance(), &core);
  world.DestroyImmediate(core.object());
  // Existing() looks without creating, so it has to be asked before Instance(), which would make a
  // new object. From here on core refers to the destroyed one, and the test uses only the static
  // functions.
  EXPECT_EQ(QRVCore::Existing(), nullptr);
  EXPECT_NE(&QRVCore::Instance(), nullptr);  // made again
}

// The calls alternate between kinds to show two separate counters: the subscription in between
// does not turn "cb_1" into "cb_2". Typed and void registrations of a kind share its counter, and
// empty handlers still use up an id.
TEST_F(QRVCoreTest, IdsCountFromZeroPerKind) {
  EXPECT_EQ(core.RegisterCallback<std::string>(nullptr, nullptr), "cb_0");
  EXPECT_EQ(core.RegisterSubscriptionCallback<bool>(nullptr, nullptr), "sub_0");
  EXPECT_EQ(core.RegisterVoidCallback(nullptr, nullptr), "cb_1");
  EXPECT_EQ(core.RegisterVoidSubscriptionCallback(nullptr, nullptr), "sub_1");
}

TEST_F(QRVCoreTest, ScalarRepliesConvertTheirData) {
  struct BoolCase {
    const char* data;
    bool value;
  };
  // A one-shot bool ignores surrounding spaces and case, and a text other than "true" gives false
  // without an error, so "1" is false too.
  for (const BoolCase& c : {BoolCase{" TRUE ", true}, BoolCase{"true", true}, BoolCase{"1", false},
                            BoolCase{"yes", false}, BoolCase{"", false}})
    EXPECT_EQ(Answer<bool>("bool", c.data), c.value) << c.data;

  struct DoubleCase {
    const char* data;
    double value;
  };
  // A text that is not wholly a number gives 0 and still calls the callback, so the receiver
  // cannot tell "abc" from a real zero.
  for (const DoubleCase& c : {DoubleCase{" 2.5 ", 2.5}, DoubleCase{"-1e3", -1000}, DoubleCase{"abc", 0},
                              DoubleCase{"1,5", 0}, DoubleCase{"", 0}})
    EXPECT_EQ(Answer<double>("double", c.data), c.value) << c.data;

  struct StringCase {
    const char* data;
    const char* value;
  };
  // Data in a pair of quotes is decoded as a JSON string, escapes included. A lone quote is no
  // pair and passes unchanged, as does plain text.
  for (const StringCase& c : {StringCase{R"("say \"skål\"")", "say \"skål\""}, StringCase{"\"", "\""},
                              StringCase{"plain", "plain"}, StringCase{"\"\"", ""}})
    EXPECT_EQ(Answer<std::string>("string", c.data), c.value) << c.data;

  auto none = Answer<std::optional<double>>("double?", "null");
  ASSERT_TRUE(none);  // called, with no value
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_EQ(Answer<std::optional<double>>("double?", "4.25"), 4.25);
  EXPECT_EQ(Answer<std::optional<bool>>("bool?", "false"), false);
}

// A device whose number format writes "1,5": both the C and the C++ locale say so.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(QRVCoreTest, HostNumbersReadWithAPointWhateverTheDeviceLocale) {
  // Copied into a string because the pointer from setlocale may be overwritten by the next call to
  // it.
  std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
  // If the locale is not installed, setlocale returns null and changes nothing, and only the C++
  // half of the test then has a comma.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the machine has it
  // The locale object takes ownership of the facet through its reference count, so the facet needs
  // no delete.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  EXPECT_EQ(Answer<double>("double", "1.5"), 1.5);
  // The comma is not taken as a decimal point, and the text is not cut to 1 either: the number
  // must span all of it.
  EXPECT_EQ(Answer<double>("double", "1,5"), 0);
  // Both locales belong to the whole process and would leak into later tests. The checks above are
  // EXPECTs, so a failing one does not skip this restoring.
  std::locale::global(previous);
  std::setlocale(LC_NUMERIC, previousC.c_str());
}

TEST_F(QRVCoreTest, EnumRepliesTakeBareOrQuotedTextAndReportTheRest) {
  EXPECT_EQ(Answer<NetworkStatus>("NetworkStatus", "4G"), NetworkStatus::_4G);
  EXPECT_EQ(Answer<NetworkStatus>("NetworkStatus", " \"WIFI\" "), NetworkStatus::WIFI);
  EXPECT_EQ(Answer<PermissionStatus>("PermissionStatus", "allowed"), PermissionStatus::Allowed);

  bool called = false;
  std::optional<QRVException> failure;
  // The reply itself says success, but its value names no member, so the error handler is called
  // in place of the callback, with the reply's type as the API name.
  std::string id = core.RegisterCallback<NetworkStatus>([&](NetworkStatus) { called = true; },
                                                        [&](const QRVException& e) { failure = e; });
  Reply(id, "NetworkStatus", "6G");
  EXPECT_FALSE(called);
  ASSERT_TRUE(failure);
  EXPECT_STREQ(failure->what(), "Failed to parse enum value: 6G");
  EXPECT_EQ(failure->APIName(), "NetworkStatus");
  // The expected text stops at the bracket, which leaves the detail after it free to change.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Failed to parse enum NetworkStatus: 6G ("), 1);
}

TEST_F(QRVCoreTest, RecordRepliesGiveTheRecordOrNoneForNull) {
  auto login =
      Answer<std::optional<AppLoginResult>>("AppLoginResult", R"({"authorizationCode":"c","referrer":1})");
  ASSERT_TRUE(login && *login);
  EXPECT_EQ((*login)->AuthorizationCode, "c");
  // Within a record the enum arrived as the number 1, which is read as the member with that value.
  EXPECT_EQ((*login)->Referrer, AppLoginResultReferrer::SANDBOX);

  // Null is a valid answer for a record: the callback runs and receives an empty optional, and no
  // error is raised.
  auto none = Answer<std::optional<SafeAreaInsets>>("SafeAreaInsets", "null");
  ASSERT_TRUE(none);  // called, with no record
  EXPECT_FALSE(*none);

  auto photos =
      Answer<std::optional<std::vector<ImageResponse>>>("ImageResponse[]", R"([{"id":"p1"},{"id":"p2"}])");
  ASSERT_TRUE(photos && *photos);
  ASSERT_EQ((*photos)->size(), 2u);
  EXPECT_EQ((**photos)[1].Id, "p2");
}

TEST_F(QRVCoreTest, VoidAndActionRepliesIgnoreTheirData) {
  int calls = 0;
  std::string id = core.RegisterVoidCallback([&] { ++calls; }, nullptr);
  // The data could not be parsed as JSON, which shows that a void reply never tries to.
  Reply(id, "void", "{not json at all");
  EXPECT_EQ(calls, 1);

  // The outer optional says that the callback ran, and the inner value is the action it received,
  // which must be callable.
  auto action = Answer<CancelAction>("System.Action", "whatever");
  ASSERT_TRUE(action && *action);
  (*action)();                                                   // does nothing, and may be called
  EXPECT_EQ(Answer<CancelAction>("System.Action", ""), action);  // the one shared action
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

// Differs from an unreadable enum value: the failure goes to the log only, and the caller hears
// nothing on either handler. The number 7 stands where a text is required.
TEST_F(QRVCoreTest, ARecordThatDoesNotReadCallsNeitherSideAndIsReported) {
  int calls = 0;
  std::string id = core.RegisterCallback<std::optional<AppLoginResult>>(
      [&](auto) { ++calls; }, [&](const QRVException&) { ++calls; });
  Reply(id, "AppLoginResult", R"({"authorizationCode":7})");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process callback: "), 1);
  // This record would read, so silence here proves that the pair was removed before the first
  // reply's data was read.
  Reply(id, "AppLoginResult", "{}");  // the pair is gone
  EXPECT_EQ(calls, 0);
}

TEST_F(QRVCoreTest, FailureRepliesReachTheErrorHandlerOnce) {
  std::optional<QRVException> failure;
  bool succeeded = false;
  std::string id = core.RegisterCallback<std::string>([&](std::string) { succeeded = true; },
                                                      [&](const QRVException& e) { failure = e; });
  // On failure the reply's error text becomes what() and its type name becomes the API name. The
  // reply has no field for a code, so ErrorCode() is empty.
  Send("OnQRVCallback", Payload(id, "string", false, "", "ReactNativeWebView is undefined"));
  ASSERT_TRUE(failure);
  EXPECT_STREQ(failure->what(), "ReactNativeWebView is undefined");
  EXPECT_EQ(failure->APIName(), "string");
  EXPECT_EQ(failure->ErrorCode(), "");
  EXPECT_TRUE(failure->IsPlatformUnavailable());
  // A success for the same id afterwards finds no pair, so a caller sees one outcome at most.
  Reply(id, "string", "late");  // removed with the failure
  EXPECT_FALSE(succeeded);

  // An empty handler: the pair goes, nothing is called, and a second failure finds nothing.
  std::string quiet = core.RegisterCallback<std::string>([&](std::string) { succeeded = true; }, nullptr);
  Send("OnQRVCallback", Payload(quiet, "string", false, "", "no"));
  Reply(quiet, "string", "late");
  EXPECT_FALSE(succeeded);

  // A failure for an id without an error entry leaves its callback registered.
  HostCallback<std::string> taken;
  std::string other = core.RegisterCallback<std::string>([&](std::string) { succeeded = true; }, nullptr);
  // TryGetCallback takes the callback out as it hands it over, so the same call succeeds once and
  // then returns false.
  EXPECT_TRUE(core.TryGetCallback(other, taken));
  EXPECT_FALSE(core.TryGetCallback(other, taken));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(QRVCoreTest, AReplyOfAnotherShapeDropsThePairSilently) {
  bool called = false;
  std::string id = core.RegisterCallback<bool>([&](bool) { called = true; }, nullptr);
  // The id is known but its callback takes a bool, so a "string" reply cannot be delivered. The
  // pair is consumed all the same, which is why the correctly typed reply on the next line calls
  // nothing.
  Reply(id, "string", "true");
  Reply(id, "bool", "true");
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(QRVCoreTest, AnUnknownTypeLeavesThePairForALaterReply) {
  std::optional<std::string> got;
  std::string id = core.RegisterCallback<std::string>([&](std::string s) { got = s; }, nullptr);
  // The type name is examined before the pair is taken. An unknown type therefore costs only a
  // warning, and the "string" reply below still finds its callback, in contrast to a known type of
  // the wrong shape.
  Reply(id, "int", "5");
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Unknown callback type: int"), 1);
  EXPECT_FALSE(got);
  Reply(id, "string", "5");
  EXPECT_EQ(got, "5");
}

TEST_F(QRVCoreTest, BrokenMessagesAreReportedAndNeverCrash) {
  std::string id = core.RegisterCallback<std::string>(nullptr, nullptr);
  // The brackets balance, so this is well-formed JSON; it can be refused only for its depth or for
  // being a list where a record is expected.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  // About 34.6 million characters in a record that is otherwise well formed. The visibility entry
  // accepts a record without its key, so there only the length can cause the error.
  std::string huge = R"({"CallbackId":")" + std::string(33u << 20, 'x') + R"("})";
  // Broken for every entry point.
  const std::string broken[] = {
      "",
      R"({"CallbackId":"cb_0","TypeName":"string","Res)",      // truncated
      R"({"CallbackId":5,"isVisible":"yes","requestId":[]})",  // mistyped
      "null",
      deep,
      huge,
  };
  // Each of the six texts must produce exactly one error at each of the four entry points, so this
  // number is the expected count for each prefix below.
  const int count = static_cast<int>(std::size(broken));
  for (const std::string& text : broken) {
    Send("OnQRVCallback", text);
    Send("OnQRVEventCallback", text);
    Send("OnVisibilityStateChanged", text);
    Send("OnNestedCallback", text);
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process callback: "), count);
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process event callback: "), count);
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process visibility state change: "), count);
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process nested callback: "), count);
  // A request that cannot be read yields no request id, so not even a False is answered.
  EXPECT_EQ(log.Count(LogLevel::Info, "RespondToNestedCallback"), 0);

  // Broken inside: the reply around the value.
  for (const char* text : {R"({"CallbackId":"cb_0","TypeName":"string","Result":{"success":true}})",
                           R"({"CallbackId":"cb_0","TypeName":"string","Result":"{\"success\":tru"})",
                           R"({"CallbackId":"cb_0","TypeName":"string"})"})  // no Result: an empty text
    Send("OnQRVCallback", text);
  // Three more, nine so far: a Result that is a record instead of a text, one cut short, and none
  // at all. All use the registered id, but they fail before its pair is taken.
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process callback: "), count + 3);

  // Replies to ids nobody registered are dropped without a word; the registered one still waits.
  Reply("cb_99", "string", "x");
  Send("OnQRVCallback", Payload("cb_98", "string", false, "", "no"));
  HostCallback<std::string> left;
  // The pair registered at the start is still there, so none of the broken messages consumed it.
  EXPECT_TRUE(core.TryGetCallback(id, left));
  // A message that is not a text at all.
  core.object().SendMessage("OnQRVCallback", 42);
  // The tenth error comes from the integer: a payload of the wrong C++ type is reported under the
  // same prefix as unreadable JSON.
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process callback: "), count + 4);
}

// The exception stops inside the core, which logs its what() text and lets SendMessage return
// normally to the host side.
TEST_F(QRVCoreTest, ACallbackThatThrowsIsReported) {
  std::string id =
      core.RegisterCallback<std::string>([](std::string) { throw std::runtime_error("boom"); }, nullptr);
  Reply(id, "string", "x");
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process callback: boom"), 1);
}

TEST_F(QRVCoreTest, HostMessagesInTheirHandWrittenForm) {
  // Result and data are JSON strings inside JSON strings: a host escapes the record twice.
  std::optional<Location> where;
  std::string id = core.RegisterCallback<std::optional<Location>>(
      [&](std::optional<Location> location) { where = std::move(location); }, nullptr);
  // Three parses undo the escaping: the message gives Result as a text, Result gives data as a
  // text, and data gives the location. Each parse removes one layer of backslashes, so \\\"
  // becomes \" and then a plain quote.
  Send("OnQRVCallback",
       R"({"CallbackId":")" + id +
           R"(","TypeName":"Location","Result":"{\"success\":true,\"data\":\"{\\\"accessLocation\\\":)"
           R"(\\\"granted\\\",\\\"timestamp\\\":17.5,\\\"coords\\\":{\\\"latitude\\\":37.5}}\",)"
           R"(\"error\":null}"})");
  ASSERT_TRUE(where && where->Coords) << log.Text();
  EXPECT_EQ(where->AccessLocation, "granted");
  EXPECT_EQ(where->Timestamp, 17.5);
  EXPECT_EQ(where->Coords->Latitude, 37.5);
  // The null "error" in the message belongs to the reply around the location. The location has no
  // such key, and an absent key reads as no value.
  EXPECT_EQ(where->error, std::nullopt);

  // A blank reply writes empty texts here and not nulls, yet the message above was accepted with a
  // null error.
  EXPECT_EQ(ToJson(APIResponse{}), R"({"success":false,"data":"","error":""})");
  EXPECT_EQ(ToJson(QRVCore::CallbackData{"cb_0", "void", "{}"}),
            R"({"CallbackId":"cb_0","TypeName":"void","Result":"{}"})");
  EXPECT_EQ(ToJson(QRVCore::VisibilityStateData{true}), R"({"isVisible":true})");
  EXPECT_EQ(ToJson(QRVCore::NestedCallbackRequest{"r1", "sub_0", "canClose", "1"}),
            R"({"requestId":"r1","callbackId":"sub_0","callbackName":"canClose","data":"1"})");
}

TEST_F(QRVCoreTest, TheReplyTextIsNotLogged) {
  std::string id = core.RegisterCallback<std::string>(nullptr, nullptr);
  // Keys of the outer message match in another case, so the reply is routed normally and its text
  // would appear if the log line included it.
  Send("OnQRVCallback",
       R"({"callbackid":")" + id +
           R"(","TYPENAME":"string","Result":"{\"success\":true,\"data\":\"secret-token\"}"})");
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] Routing callback: id=cb_0, type=string"), 1);
  // Searches the whole log rather than one line, so a copy of the data in another message would
  // also be caught.
  EXPECT_EQ(log.Text().find("secret-token"), std::string::npos);
}

TEST_F(QRVCoreTest, EventsReachTheirSubscriptionUntilItIsRemoved) {
  std::vector<bool> flags;
  std::vector<std::string> ids;
  std::vector<std::string> errors;
  std::string sub = core.RegisterSubscriptionCallback<bool>(
      [&](bool b) { flags.push_back(b); }, [&](const QRVException& e) { errors.push_back(e.what()); });
  // Events carry the same two-layer payload as replies and differ in the entry point they are sent
  // to.
  auto event = [&](const std::string& id, const std::string& type, bool success, const std::string& data,
                   const std::string& error = "") {
    Send("OnQRVEventCallback", Payload(id, type, success, data, error));
  };
  event(sub, "bool", true, "true");
  event(sub, "bool", true, "false");
  // A failure calls the error handler but does not end the subscription, so the event after it
  // still arrives.
  event(sub, "bool", false, "", "denied");
  event(sub, "bool", true, " true ");  // JSON, unlike a one-shot "bool"
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(errors, (std::vector<std::string>{"denied"}));
  // JSON allows spaces around a value but not capitals, so " true " passes while "TRUE" is an
  // error. The subscription outlives that error as well.
  event(sub, "bool", true, "TRUE");  // not JSON
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Failed to process event callback: "), 1);
  event(sub, "int", true, "1");
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Unknown subscription type: int"), 1);

  // Three events give two entries: the record yields its id, null still calls the handler with an
  // empty optional, and the failure has no handler to go to.
  std::string nav = core.RegisterSubscriptionCallback<std::optional<WdxNavigationAccessoryEventData>>(
      [&](auto data) { ids.push_back(data ? data->Id.value_or("?") : "none"); }, nullptr);
  event(nav, "WdxNavigationAccessoryEventData", true, R"({"id":"share","x":1})");
  event(nav, "WdxNavigationAccessoryEventData", true, "null");
  event(nav, "WdxNavigationAccessoryEventData", false, "", "no handler: nothing happens");
  EXPECT_EQ(ids, (std::vector<std::string>{"share", "none"}));

  int backs = 0;
  std::string back = core.RegisterVoidSubscriptionCallback([&] { ++backs; }, nullptr);
  event(back, "void", true, "ignored");
  event(back, "void", true, "");
  EXPECT_EQ(backs, 2);

  core.Unsubscribe(sub);
  event(sub, "bool", true, "true");
  // The count stays at the three flags received before; the event after the removal leaves a
  // warning and nothing else.
  EXPECT_EQ(flags.size(), 3u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Unknown subscription: " + sub), 1);
  event("sub_77", "bool", true, "true");
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Unknown subscription: sub_77"), 1);
}

TEST_F(QRVCoreTest, ReRegisteringAnIdKeepsAnEarlierErrorHandler) {
  std::vector<std::string> errors;
  // This overload takes the id from the caller, so a second registration can reuse the same entry.
  core.RegisterSubscriptionCallback<bool>("fixed", nullptr,
                                          [&](const QRVException& e) { errors.push_back(e.what()); });
  bool last = false;
  // The new callback takes the place of the empty one, while the empty error handler does not
  // erase the earlier one. Both events below depend on this: one reaches the new callback, the
  // other the old error handler.
  core.RegisterSubscriptionCallback<bool>(
      "fixed", [&](bool b) { last = b; }, nullptr);
  Send("OnQRVEventCallback", Payload("fixed", "bool", true, "true"));
  Send("OnQRVEventCallback", Payload("fixed", "bool", false, "", "still heard"));
  EXPECT_TRUE(last);
  EXPECT_EQ(errors, (std::vector<std::string>{"still heard"}));
}

TEST_F(QRVCoreTest, VisibilityMessagesAreRelayedEveryTime) {
  std::vector<bool> seen;
  Object& owner = core;
  // The signal is static while the lambda refers to a local vector, so the connection must be cut
  // before the test ends; the owner is the key for doing so.
  QRVCore::OnVisibilityStateChangedInternal().Connect(owner, [&](bool visible) { seen.push_back(visible); });
  Send("OnVisibilityStateChanged", R"({"isVisible":false})");
  Send("OnVisibilityStateChanged", R"({"isVisible":false})");
  Send("OnVisibilityStateChanged", R"({"ISVISIBLE":true})");
  // A record without the key is not an error: it reads as false and is relayed as such, which
  // gives the fourth entry.
  Send("OnVisibilityStateChanged", "{}");
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));
  // Here the received text is logged as it came, unlike a reply's. Only the two identical messages
  // contain this exact text, and repeated states are not merged.
  EXPECT_EQ(log.Count(LogLevel::Info, R"([QRVCore] OnVisibilityStateChanged received: {"isVisible":false})"),
            2);
  QRVCore::OnVisibilityStateChangedInternal().DisconnectAll(owner);
}

TEST_F(QRVCoreTest, NestedQuestionsAreAnsweredByTheirPredicateAndOnlyLogged) {
  core.RegisterNestedCallback<std::string, bool>("sub_1", "canClose",
                                                 [](std::string why) { return why == "back"; });
  // The answer is reduced to yes or no: an optional with a value counts as True, so 3 gives True
  // and 0, which returns nullopt, gives False.
  core.RegisterNestedCallback<int, std::optional<int>>(
      "sub_1", "pick", [](int n) { return n > 0 ? std::optional<int>(n) : std::nullopt; });
  // The id begins with "sub_1" on purpose, so that removing that subscription's predicates would
  // take this one too if the match left out the underscore.
  core.RegisterNestedCallback<int, int>("sub_10", "count", [](int n) { return n; });
  core.RegisterNestedCallback<std::optional<ShareMessage>, bool>(
      "sub_3", "share", [](std::optional<ShareMessage> m) { return m && m->Message == "hi"; });
  core.RegisterNestedCallback<int, bool>("sub_2", "throws",
                                         [](int) -> bool { throw std::runtime_error("nope"); });
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] Registered nested callback: sub_1_canClose"), 1);

  auto ask = [&](const std::string& request, const std::string& sub, const std::string& name,
                 const std::string& data) {
    // ToJson quotes and escapes each part. The data is already JSON, so the text "back" with its
    // quotes is wrapped once more and the core must parse it separately.
    Send("OnNestedCallback", R"({"requestId":)" + ToJson(request) + R"(,"callbackId":)" + ToJson(sub) +
                                 R"(,"callbackName":)" + ToJson(name) + R"(,"data":)" + ToJson(data) + "}");
  };
  ask("r1", "sub_1", "canClose", R"("back")");
  ask("r2", "sub_1", "canClose", R"("home")");
  ask("r3", "sub_1", "pick", "3");
  ask("r4", "sub_1", "pick", "0");
  ask("r5", "sub_1", "canClose", "5");  // not a text
  ask("r6", "sub_2", "throws", "1");
  ask("r7", "sub_1", "missing", "1");
  ask("r10", "sub_3", "share", R"({"MESSAGE":"hi"})");
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r10 = True"), 1);
  // The " = " after the id keeps r1 from also counting the line for r10.
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r1 = True"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r2 = False"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r3 = True"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r4 = False"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r5 = False"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r6 = False"), 1);
  // Two questions fail, each with a False answer: r5 sends a number to a predicate that takes a
  // text, and the predicate for r6 throws.
  EXPECT_EQ(log.Count(LogLevel::Error, "[QRVCore] Nested callback error: "), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[QRVCore] Unknown nested callback: sub_1_missing"), 1);
  // An unknown predicate is answered False besides the warning, so the request does not go without
  // a reply line.
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r7 = False"), 1);

  core.RemoveNestedCallbacks("sub_1");
  // Two lines, for "canClose" and "pick", the predicates registered under this id.
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] Removed nested callback: sub_1_"), 2);
  ask("r8", "sub_10", "count", "2");
  // The predicate of "sub_10" is still registered, and its int answer of 2 counts as True.
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r8 = True"), 1);
  ask("r9", "sub_1", "canClose", R"("back")");
  // The same question as r1, which was True; with its predicate gone the answer falls to False.
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVCore] RespondToNestedCallback: r9 = False"), 1);
}

TEST(QRVException, KnowsWhenThereIsNoHostToAsk) {
  struct Case {
    const char* message;
    bool unavailable;
  };
  // The marker may stand anywhere in the message, but its case counts: the lower-case
  // "reactnativewebview" is not recognised, while "ReactNativeWebView is undefined" is in the
  // failure test above.
  for (const Case& c : {Case{"", false}, Case{"timeout", false}, Case{"x is not a constant handler", true},
                        Case{"window.__MORVALE_NATIVE_EMITTER missing", true},
                        Case{"reactnativewebview is undefined", false}})
    EXPECT_EQ(QRVException(c.message).IsPlatformUnavailable(), c.unavailable) << c.message;
  // With three texts the API name comes first, then the message, then the code.
  QRVException coded("GetLocale", "denied", "E1");
  EXPECT_EQ(coded.APIName(), "GetLocale");
  EXPECT_EQ(coded.ErrorCode(), "E1");
  QRVException wrapped("outer", std::make_exception_ptr(std::runtime_error("inner")));
  // Wrapping another exception sets no API name, and the wrapped one stays reachable through
  // InnerException().
  EXPECT_EQ(wrapped.APIName(), "");
  EXPECT_TRUE(wrapped.InnerException());
}

}  // namespace
}  // namespace keg::bridge
