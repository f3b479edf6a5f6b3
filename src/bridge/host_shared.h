// What the bridge's core, its calls and its records share: the host's reply, the error that a
// failed host call hands to its caller, the JSON settings of host records and the category tag
// of each host call.
#pragma once

#include <boost/describe.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/records.h"

namespace keg::bridge {

// The host's answer to one call. `data` holds the value's own JSON text (for "string" replies the
// text itself, quoted or not): the host writes it, and the reply around it, as JSON strings.
struct APIResponse {
  bool success = false;
  std::string data;
  std::string error;  // why, when success is false
};
BOOST_DESCRIBE_STRUCT(APIResponse, (), (success, data, error))

// An action that ends a subscription, or none. Copies are the same action, and compare equal.
class CancelAction {
 public:
  CancelAction() = default;
  explicit CancelAction(std::function<void()> action)
      : _action(std::make_shared<const std::function<void()>>(std::move(action))) {}

  void operator()() const {
    if (_action && *_action) (*_action)();
  }
  explicit operator bool() const { return _action != nullptr; }
  bool operator==(const CancelAction&) const = default;

 private:
  std::shared_ptr<const std::function<void()>> _action;
};

// A host call that failed. IsPlatformUnavailable tells a caller that there is no host to ask,
// rather than that the host said no.
class QRVException : public std::runtime_error {
 public:
  explicit QRVException(const std::string& message);
  QRVException(std::string apiName, const std::string& message);
  QRVException(std::string apiName, const std::string& message, std::string errorCode);
  QRVException(const std::string& message, std::exception_ptr innerException);

  const std::string& APIName() const { return _apiName; }  // the call or reply type that failed
  const std::string& ErrorCode() const { return _errorCode; }
  bool IsPlatformUnavailable() const { return _platformUnavailable; }
  std::exception_ptr InnerException() const { return _inner; }

 private:
  std::string _apiName;
  std::string _errorCode;
  std::exception_ptr _inner;
  bool _platformUnavailable;
};

// True when a message says the host's bridge is not there at all.
bool MessageSaysPlatformUnavailable(std::string_view message);

// Enums in host records: written as their wire text when the enum has texts (else as their
// number), read from the text, the member's name or the number.
struct SmartEnumConverter {
  template <class T>
  static constexpr bool CanConvert() {
    if constexpr (json_detail::IsOptional<T>::value) {
      return std::is_enum_v<typename T::value_type>;
    } else {
      return std::is_enum_v<T>;
    }
  }
  template <class E>
  static std::string WriteJson(const E& value) {
    return ToJson(value);
  }
  template <class E>
  static ReadResult<E> ReadJson(std::string_view json) {
    return FromJson<E>(json, JsonMode::Wire);
  }
};

// How host records are written and read: wire mode, enums through SmartEnumConverter.
struct QRVJsonSettings {
  static constexpr JsonMode Default = JsonMode::Wire;

  template <class T>
  static std::string Serialize(const T& value) {
    return ToJson(value);
  }
};

// The category of a host call ("Advertising", "Storage", ...). Only documentation: nothing reads
// it while the game runs.
struct APICategoryAttribute {
  std::string_view Category;
};

}  // namespace keg::bridge
