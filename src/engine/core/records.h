// Records: plain structs that one generic reader and writer turn into JSON and back.
//
//   struct UnitDef {
//     std::string id;
//     Rarity rarity = Rarity::Normal;         // an enum described with BOOST_DESCRIBE_ENUM
//     int cost = 0;
//     float attackSpeed = 1;
//     std::optional<std::string> icon;        // null or absent when there is none
//     std::vector<std::string> skills;
//     std::map<std::string, int> bonuses;
//   };
//   BOOST_DESCRIBE_STRUCT(UnitDef, (), (id, rarity, cost, attackSpeed, icon, skills, bonuses))
//
//   std::string text = ToJson(unit);                  // {"id":"axe","rarity":0,"cost":3,...}
//   auto save = FromJson<SaveRecord>(stored);          // lenient
//   auto units = FromJson<UnitTable>(text, JsonMode::Strict, "data/units.json");
//   if (!units) LogError(units.error);                  // names the file, the path, what was wanted
//
// Members are written in the order the macro lists them (at most 52; a base class goes in the
// macro's first brackets). Supported member types: bool, integers, float, double, std::string,
// enums, std::optional, std::vector, std::map<std::string, T> and other described records.
// Enums are written as integers; KEG_JSON_ENUM_AS_NAME(Enum) writes and reads that enum by name,
// and KEG_JSON_ENUM_TEXTS(Enum, "text", ...) by a text of its own per enumerator, in their order
// (reading also takes the enumerator's name, or its number).
// JsonValue holds any JSON value as it came; a JsonCatchAll member keeps the keys no other member
// names, and writes them back into the record's own object.
//
// Keys are the members' names. KEG_JSON_CAMEL_CASE_KEYS(Type) starts each with a lower-case
// letter ("OrderId" -> "orderId"); KEG_JSON_KEY(Type, member, "key") renames one member.
// glm vectors are arrays of numbers, [0, 1.6, 0]. A NamedRef<T> is written as the name it holds
// (null when empty); the loader that owns the named records resolves it afterwards.
//
// Lenient mode, for stored data: an absent member keeps its default, an unknown key is ignored,
// a value of the wrong type keeps the default and adds a warning, and the text "null" gives no
// record and no error.
// Strict mode, for authored assets: an unknown key, a wrong type or an absent required member
// stops the read with one error, "data/units.json: $.units[2].cost: expected an integer, found \"3\"".
// Absent members keep their defaults, as authored data leaves most settings at theirs; members
// listed with KEG_JSON_REQUIRED(Type, name, ...) must be present.
// Wire mode, for messages written by another program: a key matches its member exactly, else
// ignoring case; a key that no member names goes to the catch-all, or is dropped; a value of the
// wrong type stops the read with one error; null gives an empty text, list or record, or an
// absent optional; enum numbers need not name an enumerator.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"

namespace keg {

enum class JsonMode { Lenient, Strict, Wire };

// Any JSON value, as its compact text. Empty when there is none; that is written as null.
struct JsonValue {
  std::string json;

  bool empty() const { return json.empty(); }
  bool operator==(const JsonValue&) const = default;
};

// The keys of an object that no member of its record names, with their values, in the order
// they came.
struct JsonCatchAll {
  std::vector<std::pair<std::string, JsonValue>> entries;

  const JsonValue* Find(std::string_view key) const {
    for (const auto& [name, value] : entries)
      if (name == key) return &value;
    return nullptr;
  }
  bool empty() const { return entries.empty(); }
  bool operator==(const JsonCatchAll&) const = default;
};

// A reference from one authored record to another by name: "waveStage": "forest". Reading fills
// only the name; whoever owns the records it can name sets the target, and reports a name that
// matches none of them.
template <class T>
struct NamedRef {
  std::string name;
  std::shared_ptr<const T> target;

  explicit operator bool() const { return target != nullptr; }
  const T* get() const { return target.get(); }
  const T* operator->() const { return target.get(); }
  const T& operator*() const { return *target; }
};

template <class T>
struct ReadResult {
  std::optional<T> value;
  std::string error;                  // why there is no value; empty for the text "null"
  std::vector<std::string> warnings;  // lenient mode: what kept its default, and where

  explicit operator bool() const { return value.has_value(); }
  // As with std::optional, the caller tests first.
  T& operator*() { return *value; }                // NOLINT(bugprone-unchecked-optional-access)
  const T& operator*() const { return *value; }    // NOLINT(bugprone-unchecked-optional-access)
  T* operator->() { return &*value; }              // NOLINT(bugprone-unchecked-optional-access)
  const T* operator->() const { return &*value; }  // NOLINT(bugprone-unchecked-optional-access)
};

// Writes any supported value; a record becomes an object.
template <class T>
std::string ToJson(const T& value, bool pretty = false);

// Reads a whole text. `source` names it in messages (usually the file).
template <class T>
ReadResult<T> FromJson(std::string_view text, JsonMode mode = JsonMode::Lenient,
                       std::string_view source = {});

// Reads one value inside a document that was walked by hand.
template <class T>
ReadResult<T> FromJson(const JsonElement& element, JsonMode mode = JsonMode::Lenient,
                       std::string_view source = {});

// The same, starting from `start` instead of a default record: absent members keep its values.
template <class T>
ReadResult<T> FromJsonOnto(const T& start, const JsonElement& element, JsonMode mode = JsonMode::Lenient,
                           std::string_view source = {});

}  // namespace keg

// Put these beside the type, in its namespace.
#define KEG_JSON_ENUM_AS_NAME(Enum)                                \
  [[maybe_unused]] constexpr bool KegJsonEnumAsName(const Enum*) { \
    return true;                                                   \
  }
#define KEG_JSON_ENUM_TEXTS(Enum, ...)                            \
  [[maybe_unused]] constexpr auto KegJsonEnumTexts(const Enum*) { \
    return std::to_array<std::string_view>({__VA_ARGS__});        \
  }
#define KEG_JSON_CAMEL_CASE_KEYS(Type)                            \
  [[maybe_unused]] constexpr bool KegJsonCamelCase(const Type*) { \
    return true;                                                  \
  }
#define KEG_JSON_KEY(Type, member, key)                                                        \
  [[maybe_unused]] constexpr std::string_view KegJsonKey(const Type*, std::string_view name) { \
    return name == #member ? std::string_view(key) : std::string_view();                       \
  }
#define KEG_JSON_REQUIRED(Type, ...)                                                       \
  [[maybe_unused]] inline bool KegJsonRequiredMember(const Type*, std::string_view name) { \
    return ::keg::json_detail::NameListed(name, #__VA_ARGS__);                             \
  }

#include "engine/core/records_detail.h"
