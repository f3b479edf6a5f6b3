// Host answers come without a fixed shape: the host purchase manager reads them member by member,
// finding each member by its name ignoring case, and writes values into records by a list of
// candidate member names, converting each value to the member's type first.
//
//   std::string id = GetString(order, "orderId");                  // "" when absent or null
//   SetFirstMatchingMember(order, {"OrderId", "id"}, 1024);        // order.orderId == "1024"
//   auto type = ConvertIfNeeded<IapRewardType>(std::string("GEM"));  // IapRewardType::gem
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/core/format.h"
#include "engine/core/json.h"
#include "engine/core/text.h"

namespace keg {

// A member of a host answer: by its exact name, else the first whose name matches ignoring case.
JsonElement GetMemberValue(const JsonElement& object, std::string_view name);
// That member's text: a text as it stands, a number or a flag in its JSON form, "" for none.
std::string GetString(const JsonElement& object, std::string_view name);

namespace host_members_detail {

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <class Int, class Source>
std::optional<Int> ToInteger(const Source& value) {
  if constexpr (std::is_same_v<Source, bool>) {
    return static_cast<Int>(value ? 1 : 0);
  } else if constexpr (std::is_integral_v<Source>) {
    if (!std::in_range<Int>(value)) return std::nullopt;
    return static_cast<Int>(value);
  } else if constexpr (std::is_floating_point_v<Source>) {
    // Halves go to the even neighbour, as the platform's number conversion rounds.
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!std::isfinite(rounded) || rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
      return std::nullopt;
    return static_cast<Int>(rounded);
  } else if constexpr (TextLike<Source>) {
    const std::string_view text = Trim(std::string_view(value));
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') ++first;
    Int parsed{};
    auto [end, error] = std::from_chars(first, text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return parsed;
  } else {
    return std::nullopt;
  }
}

template <class Real, class Source>
std::optional<Real> ToReal(const Source& value) {
  if constexpr (std::is_arithmetic_v<Source>) {
    return static_cast<Real>(value);
  } else if constexpr (TextLike<Source>) {
    const std::string_view text = Trim(std::string_view(value));
    double parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<Real>(parsed);
  } else {
    return std::nullopt;
  }
}

template <class Source>
std::optional<bool> ToBool(const Source& value) {
  if constexpr (std::is_arithmetic_v<Source>) {
    return value != 0;
  } else if constexpr (TextLike<Source>) {
    const std::string_view text = Trim(std::string_view(value));
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
  } else {
    return std::nullopt;
  }
}

template <class Enum>
std::optional<Enum> EnumByName(std::string_view name) {
  std::optional<Enum> found;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>([&](auto e) {
    if (!found && EqualsIgnoreCase(e.name, name)) found = e.value;
  });
  return found;
}

}  // namespace host_members_detail

// The value as a Target: kept when it already is one; its text form for a text; an enumerator by
// name ignoring case, from a text; else a number, flag or text read as the other. Nothing when it
// cannot be converted (an enum from a number among them).
template <class Target, class Source>
std::optional<Target> ConvertIfNeeded(const Source& value) {
  namespace detail = host_members_detail;
  if constexpr (std::is_same_v<Target, Source>) {
    return value;
  } else if constexpr (std::is_same_v<Target, std::string>) {
    if constexpr (detail::TextLike<Source>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<Source> || std::is_enum_v<Source>) {
      return Format("{0}", value);
    } else {
      return std::nullopt;
    }
  } else if constexpr (std::is_enum_v<Target>) {
    if constexpr (detail::TextLike<Source> && boost::describe::has_describe_enumerators<Target>::value)
      return detail::EnumByName<Target>(Trim(std::string_view(value)));
    else
      return std::nullopt;
  } else if constexpr (std::is_same_v<Target, bool>) {
    return detail::ToBool(value);
  } else if constexpr (std::is_integral_v<Target>) {
    return detail::ToInteger<Target>(value);
  } else if constexpr (std::is_floating_point_v<Target>) {
    return detail::ToReal<Target>(value);
  } else {
    return std::nullopt;
  }
}

// Writes the value into the first member of a described record, among the candidate names, that
// takes it once converted; a name that no member has, or whose member cannot take the value, passes
// to the next. False when none took it.
template <class Record, class Source>
bool SetFirstMatchingMember(Record& object, std::initializer_list<std::string_view> names,
                            const Source& value) {
  using Members = boost::describe::describe_members<Record, boost::describe::mod_public>;
  for (std::string_view name : names) {
    bool written = false;
    auto tryMember = [&](auto member, bool exact) {
      if (written || (exact ? member.name != name : !EqualsIgnoreCase(member.name, name))) return;
      using Field = std::remove_reference_t<decltype(object.*member.pointer)>;
      if constexpr (!std::is_const_v<Field>) {
        if (std::optional<Field> converted = ConvertIfNeeded<Field>(value)) {
          object.*member.pointer = std::move(*converted);
          written = true;
        }
      }
    };
    boost::mp11::mp_for_each<Members>([&](auto member) { tryMember(member, true); });
    boost::mp11::mp_for_each<Members>([&](auto member) { tryMember(member, false); });
    if (written) return true;
  }
  return false;
}

}  // namespace keg
