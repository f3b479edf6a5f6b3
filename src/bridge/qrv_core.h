// QRVCore: the game's end of the host app's channel. The host answers calls and raises events by
// calling four methods by name, each with one JSON text, on the hidden object "QRVCore":
//
//   OnQRVCallback             {"CallbackId":"cb_0","TypeName":"string","Result":"<APIResponse JSON>"}
//   OnQRVEventCallback        the same, for a subscription ("sub_0")
//   OnVisibilityStateChanged  {"isVisible":false}
//   OnNestedCallback {"requestId":"r1","callbackId":"sub_0","callbackName":"canClose","data":"<JSON>"}
//
// `Result` is the JSON text of an APIResponse, and its `data` is again the value's own JSON text.
// The core finds the callback registered under the id, turns `data` into the value type that the
// type name names, and calls it once; a reply that says the call failed reaches the error handler
// as a QRVException. Subscriptions stay until Unsubscribe. Every failure of a message is logged,
// none is thrown to the host.
//
// The callback's shape must match the type name, or the reply is dropped: "void" takes NoValue
// (RegisterVoidCallback), "System.Action" CancelAction, "string" std::string, "bool" bool,
// "double" double, "bool?" and "double?" std::optional, the two enums themselves, and a record or
// list std::optional of it, none when the host sent null. Events take the same, but a "void"
// event runs a plain action (RegisterVoidSubscriptionCallback).
//
//   auto& core = QRVCore::Instance();
//   std::string id = core.RegisterCallback<std::string>(
//       [](std::string locale) { ... }, [](const QRVException& e) { LogWarning(e.what()); });
#pragma once

#include <any>
#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "bridge/host_shared.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"

namespace keg::bridge {

template <class T>
using HostCallback = std::function<void(T)>;
using ErrorHandler = std::function<void(const QRVException&)>;
// What a "void" reply hands over: nothing.
using NoValue = std::monostate;

class QRVCore final : public Component {
 public:
  struct CallbackData {
    std::string CallbackId;
    std::string TypeName;
    std::string Result;  // the JSON text of an APIResponse
    BOOST_DESCRIBE_CLASS(CallbackData, (), (CallbackId, TypeName, Result), (), ())
  };
  struct VisibilityStateData {
    bool isVisible = false;
    BOOST_DESCRIBE_CLASS(VisibilityStateData, (), (isVisible), (), ())
  };
  struct NestedCallbackRequest {
    std::string RequestId;
    std::string CallbackId;  // the subscription the question belongs to
    std::string CallbackName;
    std::string Data;  // the JSON text of the question's argument
    BOOST_DESCRIBE_CLASS(NestedCallbackRequest, (), (RequestId, CallbackId, CallbackName, Data), (), ())
  };

  // The one core: the first call makes the object "QRVCore", kept across scene loads; a
  // destroyed one is replaced on the next call.
  static QRVCore& Instance();
  // The core's object, if it has been made and still lives.
  static QRVCore* Existing() { return _instance.get(); }
  // Raised for every host visibility message, repeats included. Listening does not make the core.
  static Signal<bool>& OnVisibilityStateChangedInternal();
  // Whether a one-shot reply, or an event, of this type name is routed at all.
  static bool RoutesReplyType(std::string_view typeName);
  static bool RoutesEventType(std::string_view typeName);

  // One-shot calls: ids "cb_0", "cb_1", ... The pair lives until its reply or RemoveCallback.
  template <class T>
  std::string RegisterCallback(HostCallback<T> onSuccess, ErrorHandler onError);
  std::string RegisterVoidCallback(std::function<void()> onSuccess, ErrorHandler onError);
  // Takes the pair out; found only when the stored callback takes a T.
  template <class T>
  bool TryGetCallback(const std::string& id, HostCallback<T>& callback);
  // Takes the pair out when an error entry exists; found only when its handler is not empty.
  bool TryGetErrorCallback(const std::string& id, ErrorHandler& handler);
  void RemoveCallback(const std::string& id);

  // Subscriptions: ids "sub_0", "sub_1", ... An empty error handler is not stored, and does not
  // replace an earlier one registered under the same id.
  template <class T>
  std::string RegisterSubscriptionCallback(HostCallback<T> onEvent, ErrorHandler onError);
  template <class T>
  void RegisterSubscriptionCallback(const std::string& id, HostCallback<T> onEvent, ErrorHandler onError);
  std::string RegisterVoidSubscriptionCallback(std::function<void()> onEvent, ErrorHandler onError);
  // Leaves the subscription's nested callbacks in place.
  void Unsubscribe(const std::string& id);

  // A yes/no question that the host asks inside a subscription. The answer is the function's
  // result when it is a bool, else whether it gave a value; a failure answers false.
  template <class TData, class TResult>
  void RegisterNestedCallback(const std::string& subscriptionId, const std::string& callbackName,
                              std::function<TResult(TData)> callback);
  void RemoveNestedCallbacks(const std::string& subscriptionId);

  // The host's four entry points.
  void OnQRVCallback(const std::string& json);
  void OnQRVEventCallback(const std::string& json);
  void OnVisibilityStateChanged(const std::string& json);
  void OnNestedCallback(const std::string& json);
  // There is no channel back to the host: the answer is only logged.
  void RespondToNestedCallback(const std::string& requestId, bool result);

 protected:
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue& arg) override;

 private:
  using Predicate = std::function<bool(const std::string& json)>;

  using Route = void (QRVCore::*)(const CallbackData&, const APIResponse&);
  static const std::map<std::string, Route, std::less<>>& ReplyRoutes();
  static const std::map<std::string, Route, std::less<>>& EventRoutes();
  void RouteCallback(const CallbackData& data);
  void RouteSubscriptionCallback(const CallbackData& data);
  void StoreSubscription(const std::string& id, std::any callback, ErrorHandler onError);
  // Takes the one-shot pair out of both registries; the callback only when it takes a T.
  template <class T>
  bool TakeCallback(const std::string& id, HostCallback<T>& callback, ErrorHandler& handler);
  template <class T>
  void RouteValue(const CallbackData& data, const APIResponse& response);
  template <class T>
  void RouteEnum(const CallbackData& data, const APIResponse& response);
  template <class T>
  void RouteEvent(const CallbackData& data, const APIResponse& response);
  template <class TData>
  static TData ReadNestedData(const std::string& json);
  static void LogNestedError(std::string_view message);

  static inline Ref<QRVCore> _instance;
  int32_t _callbackIdCounter = 0;
  std::map<std::string, std::any> _callbacks;
  std::map<std::string, ErrorHandler> _errorCallbacks;
  int32_t _subscriptionIdCounter = 0;
  std::map<std::string, std::any> _subscriptionCallbacks;
  std::map<std::string, ErrorHandler> _subscriptionErrorCallbacks;
  std::map<std::string, Predicate> _nestedCallbacks;
};

// The host writes the question's keys as "requestId", "callbackId", "callbackName" and "data".
KEG_JSON_CAMEL_CASE_KEYS(QRVCore::NestedCallbackRequest)

template <class T>
std::string QRVCore::RegisterCallback(HostCallback<T> onSuccess, ErrorHandler onError) {
  std::string id = "cb_" + std::to_string(_callbackIdCounter++);
  _callbacks[id] = std::move(onSuccess);
  _errorCallbacks[id] = std::move(onError);
  return id;
}

template <class T>
bool QRVCore::TakeCallback(const std::string& id, HostCallback<T>& callback, ErrorHandler& handler) {
  auto found = _callbacks.find(id);
  if (found == _callbacks.end()) return false;
  std::any stored = std::move(found->second);
  _callbacks.erase(found);
  if (auto error = _errorCallbacks.find(id); error != _errorCallbacks.end()) {
    handler = std::move(error->second);
    _errorCallbacks.erase(error);
  }
  // A callback of another shape is dropped with its pair.
  auto* typed = std::any_cast<HostCallback<T>>(&stored);
  if (!typed) return false;
  callback = std::move(*typed);
  return true;
}

template <class T>
bool QRVCore::TryGetCallback(const std::string& id, HostCallback<T>& callback) {
  ErrorHandler unused;
  return TakeCallback(id, callback, unused);
}

template <class T>
std::string QRVCore::RegisterSubscriptionCallback(HostCallback<T> onEvent, ErrorHandler onError) {
  std::string id = "sub_" + std::to_string(_subscriptionIdCounter++);
  StoreSubscription(id, std::move(onEvent), std::move(onError));
  return id;
}

template <class T>
void QRVCore::RegisterSubscriptionCallback(const std::string& id, HostCallback<T> onEvent,
                                           ErrorHandler onError) {
  StoreSubscription(id, std::move(onEvent), std::move(onError));
}

template <class TData>
TData QRVCore::ReadNestedData(const std::string& json) {
  auto read = FromJson<TData>(json, QRVJsonSettings::Default);
  if (!read.error.empty()) throw std::runtime_error(read.error);
  return read ? std::move(*read) : TData{};  // the text "null"
}

template <class TData, class TResult>
void QRVCore::RegisterNestedCallback(const std::string& subscriptionId, const std::string& callbackName,
                                     std::function<TResult(TData)> callback) {
  static_assert(!std::is_void_v<TResult>, "a nested callback answers the host: give it a result");
  std::string key = subscriptionId + "_" + callbackName;
  _nestedCallbacks[key] = [callback = std::move(callback)](const std::string& json) {
    try {
      auto result = callback(ReadNestedData<std::decay_t<TData>>(json));
      if constexpr (std::is_same_v<TResult, bool>) {
        return result;
      } else if constexpr (json_detail::IsOptional<TResult>::value || std::is_pointer_v<TResult>) {
        return static_cast<bool>(result);
      } else {
        return true;
      }
    } catch (const std::exception& error) {
      LogNestedError(error.what());
    } catch (...) {
      LogNestedError("unknown failure");
    }
    return false;
  };
  LogInfo("[QRVCore] Registered nested callback: " + key);
}

}  // namespace keg::bridge
