/*
 * Reads the game's state into an ordered list of keys and values, prints it as one JSON line, and
 * tests single values for `check` and `change`. ReadState takes the snapshot; Check and
 * CheckChange look keys up in it through ReadKey, which falls back to live probes. CheckChange
 * works out a difference and hands it to Check, so both share one set of comparison rules.
 */
#include "playtest/state.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>

#include "engine/scene/world.h"

namespace keg::playtest {
namespace {

// The keys outside checks read; the game publishes them as probes, in this order.
constexpr std::array<std::string_view, 15> kGameKeys{"phase",   "wave",    "hp",      "points", "units",
                                                     "enemies", "result",  "gold",    "gem",    "bestWave",
                                                     "name",    "adPause", "adQuest", "music",  "sfx"};

nlohmann::ordered_json ToJson(const ProbeValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value);
}

// `3` becomes a whole number; `3.5` leaves `.5` over in that parse and so becomes a double; what
// fits nothing is text. Quotes turn this off, so "3" is text and does not equal the number 3.
ProbeValue FromWord(const Word& word) {
  if (!word.quoted) {
    if (word.text == "null") return std::monostate{};
    if (word.text == "true") return true;
    if (word.text == "false") return false;
    int64_t whole = 0;
    const char* end = word.text.data() + word.text.size();
    if (auto r = std::from_chars(word.text.data(), end, whole); r.ec == std::errc() && r.ptr == end)
      return whole;
    double real = 0;
    if (auto r = std::from_chars(word.text.data(), end, real); r.ec == std::errc() && r.ptr == end)
      return real;
  }
  return word.text;
}

std::optional<double> AsNumber(const ProbeValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value)) return *d;
  return std::nullopt;
}

// -1, 0, 1, or nothing when the two cannot be ordered (a number against text, null against 3).
std::optional<int> Compare(const ProbeValue& a, const ProbeValue& b) {
  // Whole and real numbers compare with each other, so 3 equals 3.0, but a bool is no number and
  // true has no order against 1. Text goes character by character: "10" comes before "9".
  auto x = AsNumber(a), y = AsNumber(b);
  if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  if (a.index() != b.index()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&a)) {
    int c = s->compare(std::get<std::string>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (auto* t = std::get_if<bool>(&a)) return *t == std::get<bool>(b) ? 0 : (*t ? 1 : -1);
  return 0;  // both null
}

}  // namespace

StateEntries ReadState(World& world) {
  StateEntries state;
  state.emplace_back("scene", world.activeScene().name());
  state.emplace_back("frame", world.clock().frameCount);
  for (std::string_view key : kGameKeys) state.emplace_back(std::string(key), ReadProbe(key));
  int64_t objects = 0;
  world.ForEachObject([&](SceneObject&) { ++objects; }, false);
  state.emplace_back("objects", objects);
  return state;
}

std::string StateLine(const StateEntries& state) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  for (const auto& [key, value] : state) line[key] = ToJson(value);
  // The replace handler substitutes bytes that are not valid UTF-8, where the default one would
  // throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<ProbeValue> ReadKey(const StateEntries& state, std::string_view key) {
  // A key listed in the state counts as found even when its value is null, so `check result ==
  // null` can hold. Null from a probe outside the list means there is no such key.
  for (const auto& [name, v] : state)
    if (name == key) return v;
  // A key beyond the state line's reads any other probe the game publishes.
  ProbeValue probe = ReadProbe(key);
  if (std::holds_alternative<std::monostate>(probe)) return std::nullopt;
  return probe;
}

std::string CheckChange(const StateEntries& state, std::string_view key, const ProbeValue& noted,
                        std::string_view op, const Word& value) {
  const std::optional<ProbeValue> now = ReadKey(state, key);
  if (!now) return "the state has no key '" + std::string(key) + "'";
  const std::optional<double> to = AsNumber(*now), from = AsNumber(noted);
  const std::string moved = ToJson(noted).dump() + " to " + ToJson(*now).dump();
  if (!to || !from) return std::string(key) + " went from " + moved + ", not a number both times";
  ProbeValue change = *to - *from;
  // Two whole numbers are subtracted as such, which stays exact where doubles would round. With
  // 100 noted and 250 now the change is 150, so `change gold >= 100` holds.
  if (std::holds_alternative<int64_t>(*now) && std::holds_alternative<int64_t>(noted))
    change = std::get<int64_t>(*now) - std::get<int64_t>(noted);
  // The change goes in as the only entry, under the key's own name, so Check tests it instead of
  // the current value. A complaint about OP is passed on; another failure is reworded to show both
  // ends of the move.
  std::string problem = Check({{std::string(key), change}}, key, op, value);
  if (problem.empty() || problem.starts_with("OP ")) return problem;
  return std::string(key) + " went from " + moved;
}

std::string Check(const StateEntries& state, std::string_view key, std::string_view op, const Word& value) {
  const std::optional<ProbeValue> read = ReadKey(state, key);
  if (!read) return "the state has no key '" + std::string(key) + "'";
  const ProbeValue* found = &*read;
  ProbeValue wanted = FromWord(value);
  // An unquoted word that names another key stands for that key's value now.
  if (std::holds_alternative<std::string>(wanted) && !value.quoted)
    if (std::optional<ProbeValue> other = ReadKey(state, value.text)) wanted = *other;
  std::string actual = ToJson(*found).dump();
  // Values of different kinds have no order, and then only != holds: a null `wave` is != 3, but
  // neither < 3 nor >= 3.
  std::optional<int> order = Compare(*found, wanted);
  bool holds = false;
  if (op == "==") {
    holds = order && *order == 0;
  } else if (op == "!=") {
    holds = !order || *order != 0;
  } else if (op == "<") {
    holds = order && *order < 0;
  } else if (op == "<=") {
    holds = order && *order <= 0;
  } else if (op == ">") {
    holds = order && *order > 0;
  } else if (op == ">=") {
    holds = order && *order >= 0;
  } else {
    return "OP must be one of == != < <= > >=, not '" + std::string(op) + "'";
  }
  if (holds) return {};
  return std::string(key) + " is " + actual;
}

}  // namespace keg::playtest
