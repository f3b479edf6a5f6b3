/*
 * Receives the host's JSON messages by method name and turns them into calls on callbacks that
 * game code registered under an id. OnMessage picks one of four entry points, which reads the
 * outer record; for replies and events, a table keyed by type name then picks the templated Route
 * function that converts the data and runs the callback. One-shot pairs leave the maps before they
 * run, while subscriptions and nested predicates stay and are copied first, so a callback may
 * register or remove entries while it runs. Exceptions on this path end as a log line in
 * ReportFailures.
 */
#include "bridge/qrv_core.h"

#include <typeinfo>
#include <utility>

#include "bridge/host_records.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg::bridge {
namespace {

// The host addresses the object by this name, so renaming it cuts the channel.
constexpr const char* kObjectName = "QRVCore";

// A failure of a message's own processing; the entry point logs it.
[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

// Runs one host message; whatever fails in it is logged as an error, and none reaches the host.
template <class F>
void ReportFailures(std::string_view prefix, F&& process) {
  // The game's callbacks run inside `process` too, so what they throw is logged under the
  // message's prefix. Nothing is rolled back: a one-shot pair taken before the failure stays gone.
  try {
    process();
  } catch (const std::exception& error) {
    LogError(std::string(prefix) + error.what());
  } catch (...) {
    LogError(std::string(prefix) + "unknown failure");
  }
}

// Tells two bad inputs apart: a text that does not parse fails with the parser's error, while the
// text "null" parses without error but gives no value, and fails with a line such as "the callback
// is null". The error must therefore be tested first.
template <class T>
T ReadMessage(const std::string& json, const char* what) {
  auto read = FromJson<T>(json, QRVJsonSettings::Default);
  if (!read.error.empty()) Fail(read.error);
  if (!read) Fail(Format("the {0} is null", what));
  return std::move(*read);
}

// A record, list or nullable value from the reply's `data`; the text "null" gives none.
template <class T>
std::optional<T> ReadNullable(const std::string& data) {
  // No value without an error means null, which is a legal result here, so an error alone fails.
  auto read = FromJson<T>(data, QRVJsonSettings::Default);
  if (!read.error.empty()) Fail(read.error);
  return std::move(read.value);
}

// How a one-shot reply's `data` becomes the value that its callback takes.
template <class T>
T ConvertData(const std::string& data);

// A quoted text is decoded as a JSON string, escapes included; a bare one is handed over
// unchanged, so the text null arrives as the four letters. The size test comes first because
// front() and back() need a character, and it keeps a lone quote from counting as both ends. A
// text that has both quotes but is no valid JSON string fails.
template <>
std::string ConvertData<std::string>(const std::string& data) {
  if (data.size() > 1 && data.front() == '"' && data.back() == '"') {
    auto read = FromJson<std::string>(data, QRVJsonSettings::Default);
    if (!read) Fail(read.error);
    return std::move(*read);
  }
  return data;
}

// Always with "." as the decimal point, whatever the device's number format: the host writes
// JSON numbers.
template <>
double ConvertData<double>(const std::string& data) {
  // A text that is no number becomes 0 instead of failing: " 3.5 " gives 3.5 and "abc" gives 0.
  // The type "double?" goes through ReadNullable instead, which reports such a text and keeps null
  // apart from 0.
  return ParseDouble(Trim(data)).value_or(0);
}

// A text comparison, unlike an event's "bool", which is read as JSON.
template <>
bool ConvertData<bool>(const std::string& data) {
  // Cannot fail on odd input: " TRUE " gives true, while "1", "null" and an empty text give false.
  return ToLower(Trim(data)) == "true";
}

// value_type peels off the optional, so std::optional<double> reads a double. It is a function of
// its own because C++ has no partial specialization of function templates, which ConvertData would
// need to cover every std::optional.
template <class T>
  requires json_detail::IsOptional<T>::value
T ConvertNullable(const std::string& data) {
  return ReadNullable<typename T::value_type>(data);
}

// Every "System.Action" reply gets this one action, which does nothing.
const CancelAction& NoOpAction() {
  static const CancelAction action([] {});
  return action;
}

}  // namespace

// A destroyed core reads as null here, so a new one is made with empty maps and counters back at
// 0. Ids from the old core must not be used on the new one, since "cb_0" is handed out again.
QRVCore& QRVCore::Instance() {
  if (QRVCore* core = _instance.get()) return *core;
  World& world = World::Current();
  SceneObject* object = SceneObject::Create(kObjectName);
  world.DontDestroyOnLoad(*object);
  _instance = &object->AddComponent<QRVCore>();
  return *_instance;
}

// The signal is a static of this function and not a member, so its listeners outlast a core that
// is destroyed and replaced.
Signal<bool>& QRVCore::OnVisibilityStateChangedInternal() {
  static Signal<bool> signal;
  return signal;
}

// Wraps the action as a callback that takes NoValue, because RouteValue<NoValue> casts the stored
// std::any to exactly that type and would drop a bare std::function<void()>. The wrapper itself is
// not empty even when the action is, hence the test inside it.
std::string QRVCore::RegisterVoidCallback(std::function<void()> onSuccess, ErrorHandler onError) {
  return RegisterCallback<NoValue>(
      [onSuccess = std::move(onSuccess)](NoValue) {
        if (onSuccess) onSuccess();
      },
      std::move(onError));
}

// The handler is moved out before RemoveCallback, which erases the entry that `found` points to.
// An entry with an empty handler still costs the pair: both halves are removed and the result is
// false, with `handler` left untouched.
bool QRVCore::TryGetErrorCallback(const std::string& id, ErrorHandler& handler) {
  auto found = _errorCallbacks.find(id);
  if (found == _errorCallbacks.end()) return false;
  ErrorHandler taken = std::move(found->second);
  RemoveCallback(id);
  if (!taken) return false;
  handler = std::move(taken);
  return true;
}

// An unknown id is no error. A successful reply that arrives after the removal finds no pair in
// TakeCallback and ends without a call.
void QRVCore::RemoveCallback(const std::string& id) {
  _callbacks.erase(id);
  _errorCallbacks.erase(id);
}

// The std::any must hold the exact function type that RouteEvent later casts to; another type is
// stored without complaint but does not run. An existing id has its callback replaced.
void QRVCore::StoreSubscription(const std::string& id, std::any callback, ErrorHandler onError) {
  _subscriptionCallbacks[id] = std::move(callback);
  if (onError) _subscriptionErrorCallbacks[id] = std::move(onError);
}

// Stores the action unwrapped, unlike RegisterVoidCallback, because RouteEvent<NoValue> casts to
// std::function<void()>.
std::string QRVCore::RegisterVoidSubscriptionCallback(std::function<void()> onEvent, ErrorHandler onError) {
  std::string id = "sub_" + std::to_string(_subscriptionIdCounter++);
  StoreSubscription(id, std::move(onEvent), std::move(onError));
  return id;
}

// May be called from the subscription's own callback, since RouteEvent runs a copy. Events that
// still arrive for the id end as an "Unknown subscription" warning.
void QRVCore::Unsubscribe(const std::string& id) {
  _subscriptionCallbacks.erase(id);
  _subscriptionErrorCallbacks.erase(id);
}

void QRVCore::RemoveNestedCallbacks(const std::string& subscriptionId) {
  // The separator belongs to the prefix, so "sub_1" leaves "sub_10" alone.
  std::string prefix = subscriptionId + "_";
  // Keys are gathered first because erasing an entry inside the range-for would invalidate the
  // iterator that the loop stands on.
  std::vector<std::string> keys;
  for (const auto& [key, predicate] : _nestedCallbacks)
    if (key.starts_with(prefix)) keys.push_back(key);
  for (const auto& key : keys) {
    _nestedCallbacks.erase(key);
    LogInfo("[QRVCore] Removed nested callback: " + key);
  }
}

void QRVCore::LogNestedError(std::string_view message) {
  LogError("[QRVCore] Nested callback error: " + std::string(message));
}

std::optional<MessageValue> QRVCore::OnMessage(std::string_view name, const MessageValue& arg) {
  using Entry = void (QRVCore::*)(const std::string&);
  // The names must equal the host's method names letter for letter.
  static const std::pair<std::string_view, Entry> kEntries[] = {
      {"OnQRVCallback", &QRVCore::OnQRVCallback},
      {"OnQRVEventCallback", &QRVCore::OnQRVEventCallback},
      {"OnVisibilityStateChanged", &QRVCore::OnVisibilityStateChanged},
      {"OnNestedCallback", &QRVCore::OnNestedCallback},
  };
  for (const auto& [entryName, entry] : kEntries) {
    if (name != entryName) continue;
    // Anything but a text is no JSON; the entry point reports it as such.
    const std::string* text = std::get_if<std::string>(&arg);
    (this->*entry)(text ? *text : std::string());
    // Says that the name was handled, even when the message itself failed and was logged; an
    // unknown name gives nullopt instead.
    return MessageValue{};
  }
  return std::nullopt;
}

void QRVCore::OnQRVCallback(const std::string& json) {
  // Logs no raw text here, unlike the other three entry points; RouteCallback logs the id and the
  // type.
  ReportFailures("[QRVCore] Failed to process callback: ",
                 [&] { RouteCallback(ReadMessage<CallbackData>(json, "callback")); });
}

void QRVCore::OnQRVEventCallback(const std::string& json) {
  ReportFailures("[QRVCore] Failed to process event callback: ", [&] {
    LogInfo("[QRVCore] OnQRVEventCallback received: " + json);
    RouteSubscriptionCallback(ReadMessage<CallbackData>(json, "event"));
  });
}

void QRVCore::OnVisibilityStateChanged(const std::string& json) {
  ReportFailures("[QRVCore] Failed to process visibility state change: ", [&] {
    LogInfo("[QRVCore] OnVisibilityStateChanged received: " + json);
    auto state = ReadMessage<VisibilityStateData>(json, "visibility state");
    Signal<bool>& signal = OnVisibilityStateChangedInternal();
    if (!signal.empty()) signal.Emit(state.isVisible);
  });
}

void QRVCore::OnNestedCallback(const std::string& json) {
  ReportFailures("[QRVCore] Failed to process nested callback: ", [&] {
    LogInfo("[QRVCore] OnNestedCallback received: " + json);
    auto request = ReadMessage<NestedCallbackRequest>(json, "nested callback request");
    // Must be built just as RegisterNestedCallback builds it: "sub_0" and "canClose" give
    // "sub_0_canClose".
    std::string key = request.CallbackId + "_" + request.CallbackName;
    auto found = _nestedCallbacks.find(key);
    if (found == _nestedCallbacks.end()) {
      // A question without a predicate is answered false, so a request that parses gets an answer
      // either way.
      LogWarning("[QRVCore] Unknown nested callback: " + key);
      RespondToNestedCallback(request.RequestId, false);
      return;
    }
    // Copied: the predicate may unregister itself while it runs.
    Predicate predicate = found->second;
    RespondToNestedCallback(request.RequestId, predicate && predicate(request.Data));
  });
}

void QRVCore::RespondToNestedCallback(const std::string& requestId, bool result) {
  LogInfo(Format("[QRVCore] RespondToNestedCallback: {0} = {1}", requestId, result));
}

// The pair is taken out before the data is converted, so a text that does not convert uses it up
// and is logged through ReportFailures. An unknown id, or a callback of another shape, ends here
// without a call.
template <class T>
void QRVCore::RouteValue(const CallbackData& data, const APIResponse& response) {
  HostCallback<T> callback;
  ErrorHandler unused;
  if (!TakeCallback(data.CallbackId, callback, unused)) return;
  if constexpr (std::is_same_v<T, NoValue>) {
    callback(NoValue{});
  } else if constexpr (std::is_same_v<T, CancelAction>) {
    callback(NoOpAction());
  } else if constexpr (json_detail::IsOptional<T>::value) {
    // Converted before the call, so that a text that does not read calls nothing.
    T value = ConvertNullable<T>(response.data);
    callback(std::move(value));
  } else {
    T value = ConvertData<T>(response.data);
    callback(std::move(value));
  }
}

template <class T>
void QRVCore::RouteEnum(const CallbackData& data, const APIResponse& response) {
  HostCallback<T> callback;
  ErrorHandler onError;
  if (!TakeCallback(data.CallbackId, callback, onError)) return;
  // ReadJson is given a JSON string, but the host may send the bare name: GRANTED becomes
  // "GRANTED" with quotes, and a quoted text stays as it is. Trimming comes first, or a leading
  // space would hide the opening quote and add a second pair.
  std::string text(Trim(response.data));
  if (!text.starts_with('"')) text = "\"" + text + "\"";
  auto read = SmartEnumConverter::ReadJson<T>(text);
  if (!read) {
    std::string why = read.error.empty() ? "null" : read.error;
    LogWarning(Format("[QRVCore] Failed to parse enum {0}: {1} ({2})", data.TypeName, response.data, why));
    // The pair has already left the maps, so the handler kept from TakeCallback is the one way to
    // tell the caller.
    if (onError) onError(QRVException(data.TypeName, "Failed to parse enum value: " + response.data));
    return;
  }
  callback(*read);
}

// Unpacks the second JSON layer, then picks the route. With id "cb_0", type "double" and a
// successful reply whose data is 3.5, RouteValue<double> takes the pair and calls it with 3.5. The
// route is looked up before the success flag, so a reply of unknown type ends with the warning
// whether it succeeded or not.
void QRVCore::RouteCallback(const CallbackData& data) {
  LogInfo("[QRVCore] Routing callback: id=" + data.CallbackId + ", type=" + data.TypeName);
  const APIResponse response = ReadMessage<APIResponse>(data.Result, "reply");

  auto route = ReplyRoutes().find(data.TypeName);
  if (route == ReplyRoutes().end()) {
    LogWarning("[QRVCore] Unknown callback type: " + data.TypeName);
    return;
  }
  // A failed reply skips conversion and the shape check: the error handler runs whatever type the
  // success callback takes, and both leave the maps.
  if (!response.success) {
    ErrorHandler onError;
    if (TryGetErrorCallback(data.CallbackId, onError)) onError(QRVException(data.TypeName, response.error));
    return;
  }
  (this->*route->second)(data, response);
}

// Expects an id that is in the map, as RouteSubscriptionCallback has checked; operator[] would
// otherwise insert an empty entry. The pointer form of any_cast gives null for another type
// instead of throwing, so a callback of the wrong shape, like an empty one, is passed over.
template <class T>
void QRVCore::RouteEvent(const CallbackData& data, const APIResponse& response) {
  // Copied: the callback may unsubscribe itself while it runs.
  std::any stored = _subscriptionCallbacks[data.CallbackId];
  if constexpr (std::is_same_v<T, NoValue>) {
    if (auto* action = std::any_cast<std::function<void()>>(&stored); action && *action) (*action)();
  } else if constexpr (std::is_same_v<T, bool>) {
    auto value = FromJson<bool>(response.data, QRVJsonSettings::Default);
    // Null is a failure for a plain bool, whereas the record events below hand it on as an empty
    // optional.
    if (!value) Fail(value.error.empty() ? "the event's value is null" : value.error);
    if (auto* callback = std::any_cast<HostCallback<bool>>(&stored); callback && *callback)
      (*callback)(*value);
  } else {
    auto value = ReadNullable<T>(response.data);
    if (auto* callback = std::any_cast<HostCallback<std::optional<T>>>(&stored); callback && *callback)
      (*callback)(std::move(value));
  }
}

void QRVCore::RouteSubscriptionCallback(const CallbackData& data) {
  LogInfo("[QRVCore] Routing event callback: id=" + data.CallbackId + ", type=" + data.TypeName);
  // Checked before the reply is parsed, so an event that comes after Unsubscribe costs no more
  // than this warning.
  if (!_subscriptionCallbacks.contains(data.CallbackId)) {
    LogWarning("[QRVCore] Unknown subscription: " + data.CallbackId);
    return;
  }
  const APIResponse response = ReadMessage<APIResponse>(data.Result, "event reply");
  if (!response.success) {
    auto handler = _subscriptionErrorCallbacks.find(data.CallbackId);
    if (handler != _subscriptionErrorCallbacks.end() && handler->second) {
      // Copied, because the handler may unsubscribe and so destroy the stored function while it
      // runs. A failed event leaves the subscription in place.
      ErrorHandler onError = handler->second;
      onError(QRVException(data.TypeName, response.error));
    }
    return;
  }

  // Looked up after the success flag, the reverse of RouteCallback, so a failed event of unknown
  // type still reaches its error handler.
  auto route = EventRoutes().find(data.TypeName);
  if (route == EventRoutes().end()) {
    LogWarning("[QRVCore] Unknown subscription type: " + data.TypeName);
    return;
  }
  (this->*route->second)(data, response);
}

// The reply types, and the value that each hands to its callback.
const std::map<std::string, QRVCore::Route, std::less<>>& QRVCore::ReplyRoutes() {
  // The template argument fixes the callback shape that a reply accepts, so changing one here
  // means changing the matching RegisterCallback calls. Records stand as std::optional to let null
  // through.
  static const std::map<std::string, Route, std::less<>> routes = {
      {"void", &QRVCore::RouteValue<NoValue>},
      {"System.Action", &QRVCore::RouteValue<CancelAction>},
      {"string", &QRVCore::RouteValue<std::string>},
      {"double", &QRVCore::RouteValue<double>},
      {"bool", &QRVCore::RouteValue<bool>},
      {"double?", &QRVCore::RouteValue<std::optional<double>>},
      {"bool?", &QRVCore::RouteValue<std::optional<bool>>},
      {"NetworkStatus", &QRVCore::RouteEnum<NetworkStatus>},
      {"PermissionStatus", &QRVCore::RouteEnum<PermissionStatus>},
      {"GetUserKeyForGameResult", &QRVCore::RouteValue<std::optional<GetUserKeyForGameResult>>},
      {"ImageResponse", &QRVCore::RouteValue<std::optional<ImageResponse>>},
      {"QuorvaneGlobals", &QRVCore::RouteValue<std::optional<QuorvaneGlobals>>},
      {"CompletedOrRefundedOrdersResult",
       &QRVCore::RouteValue<std::optional<CompletedOrRefundedOrdersResult>>},
      {"AttachBannerResult", &QRVCore::RouteValue<std::optional<AttachBannerResult>>},
      {"Location", &QRVCore::RouteValue<std::optional<Location>>},
      {"SubmitGameCenterLeaderBoardScoreResponse",
       &QRVCore::RouteValue<std::optional<SubmitGameCenterLeaderBoardScoreResponse>>},
      {"ContactResult", &QRVCore::RouteValue<std::optional<ContactResult>>},
      {"SafeAreaInsets", &QRVCore::RouteValue<std::optional<SafeAreaInsets>>},
      {"GrantPromotionRewardForGameResult",
       &QRVCore::RouteValue<std::optional<GrantPromotionRewardForGameResult>>},
      {"AppLoginResult", &QRVCore::RouteValue<std::optional<AppLoginResult>>},
      {"IAPGetPendingOrdersResult", &QRVCore::RouteValue<std::optional<IAPGetPendingOrdersResult>>},
      {"GameCenterGameProfileResponse", &QRVCore::RouteValue<std::optional<GameCenterGameProfileResponse>>},
      {"SetScreenAwakeModeResult", &QRVCore::RouteValue<std::optional<SetScreenAwakeModeResult>>},
      {"SetSecureScreenResult", &QRVCore::RouteValue<std::optional<SetSecureScreenResult>>},
      {"CheckoutPaymentResult", &QRVCore::RouteValue<std::optional<CheckoutPaymentResult>>},
      {"IAPGetProductItemListResult", &QRVCore::RouteValue<std::optional<IAPGetProductItemListResult>>},
      {"ImageResponse[]", &QRVCore::RouteValue<std::optional<std::vector<ImageResponse>>>},
  };
  return routes;
}

const std::map<std::string, QRVCore::Route, std::less<>>& QRVCore::EventRoutes() {
  // Records are named bare here because RouteEvent adds the optional itself: Location in this
  // table and std::optional<Location> in the other both call a callback that takes
  // std::optional<Location>.
  static const std::map<std::string, Route, std::less<>> routes = {
      {"void", &QRVCore::RouteEvent<NoValue>},
      {"bool", &QRVCore::RouteEvent<bool>},
      {"ShowFullScreenAdEvent", &QRVCore::RouteEvent<ShowFullScreenAdEvent>},
      {"LoadAdMobEvent", &QRVCore::RouteEvent<LoadAdMobEvent>},
      {"Location", &QRVCore::RouteEvent<Location>},
      {"LoadFullScreenAdEvent", &QRVCore::RouteEvent<LoadFullScreenAdEvent>},
      {"ShowAdMobEvent", &QRVCore::RouteEvent<ShowAdMobEvent>},
      {"ContactsViralEvent", &QRVCore::RouteEvent<ContactsViralEvent>},
      {"SubscriptionSuccessEvent", &QRVCore::RouteEvent<SubscriptionSuccessEvent>},
      {"WdxNavigationAccessoryEventData", &QRVCore::RouteEvent<WdxNavigationAccessoryEventData>},
      {"SuccessEvent", &QRVCore::RouteEvent<SuccessEvent>},
  };
  return routes;
}

// Asks the table that does the routing, so the answer cannot drift from it. The match is exact,
// case included.
bool QRVCore::RoutesReplyType(std::string_view typeName) {
  return ReplyRoutes().contains(typeName);
}

bool QRVCore::RoutesEventType(std::string_view typeName) {
  return EventRoutes().contains(typeName);
}

}  // namespace keg::bridge
