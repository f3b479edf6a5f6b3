// What every host record is made of. A new record holds nothing: texts, lists, nested records and
// untyped values absent (written as null), numbers 0, flags false, each enum at its value 0.
//
//   struct ShareMessage {
//     Text Message;                  // "message"
//     ExtensionData _extensionData;  // keys that no member names, kept and written back
//   };
//   KEG_HOST_RECORD(ShareMessage, Message, _extensionData)
//
// Keys are the members' names with a lower-case first letter, read exactly, else ignoring case.
// Handler members hold the caller's callbacks; they are not listed, so they never reach JSON.
#pragma once

#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace keg::bridge {

using Text = std::optional<std::string>;
using Number = double;
using NullableNumber = std::optional<double>;
using NullableBool = std::optional<bool>;
template <class T>
using List = std::optional<std::vector<T>>;
template <class T>
using Nested = std::optional<T>;
using AnyValue = JsonValue;
using AnyObject = std::optional<std::map<std::string, JsonValue>>;
using ExtensionData = JsonCatchAll;

template <class T>
using Handler = std::function<void(const T&)>;
using AnyHandler = Handler<JsonValue>;

}  // namespace keg::bridge

#define KEG_HOST_RECORD(Type, ...)               \
  BOOST_DESCRIBE_STRUCT(Type, (), (__VA_ARGS__)) \
  KEG_JSON_CAMEL_CASE_KEYS(Type)
