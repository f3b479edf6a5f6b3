// Composite formatting: Format("{0} x {1:0.##}", name, factor).
//
// A placeholder is {index[,width][:spec]}. Width pads to that many UTF-16 units, on the left
// when positive and on the right when negative. {{ and }} write braces. Arguments that no
// placeholder names are fine.
//
// Arguments: integers, float, double, bool ("True"/"False"), strings, char, Vec2/Vec3
// ("(1.00, 2.00)", or each part in the given format), enums (their name when described with
// BOOST_DESCRIBE_ENUM, else, or with the format "D", their number), and any type with a ToString(const T&)
// found beside it.
//
// Number specs:
//   none / G   general: floats to 7 significant digits, doubles to 15, trailing zeros dropped,
//              exponent form only for very large or small values. 0.3f * 100 prints "30".
//   G3         general with that many significant digits
//   F0..F9     fixed decimals: 2.5 "F1" -> "2.5", 1234.5 "F0" -> "1235"
//   N0..N9     fixed with "," every three digits: "1,234.50"
//   D, D4      integers, zero-padded to the width given; X, x hexadecimal
//   R          floats: the shortest text that reads back to the same value
//   patterns   0 digit, # optional digit, . point, , grouping, % per cent, '...' or \x literal,
//              anything else literal: "0.##", "#,##0", "0.00", "0.##초", "+0;-0;0" (sections for
//              positive, negative, zero)
// Rounding at the last shown digit is half away from zero, on the value's 7 (float) or 15
// (double) significant digits: 0.125f "0.##" -> "0.13", 1.005f "F2" -> "1.01".
//
// A bad pattern or a missing argument makes TryFormat return false. Format then keeps that
// placeholder's text as written and logs the pattern once, so a bad text shows where it is used.
#pragma once

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/math.h"

namespace keg {

// One formatting argument with its type erased; made by Format from whatever it is given.
struct FormatArg {
  enum class Kind : uint8_t { Int, UInt, Float, Double, Bool, Text, Enum, Vec2, Vec3 };
  Kind kind = Kind::Int;
  int64_t i = 0;  // Int, Enum
  uint64_t u = 0;
  double d = 0;  // Float and Double; a float keeps its float value exactly
  bool b = false;
  std::string_view text;  // Text, or an Enum's name (empty when the value has none)
  float v[3] = {};
  std::string owned;  // a value turned to text on the way in; used when `text` is empty

  std::string_view Text() const { return text.empty() ? std::string_view(owned) : text; }
};

bool TryFormatArgs(std::string& out, std::string_view pattern, std::span<const FormatArg> args);
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

// One value in one spec, as a placeholder would write it: FormatFloat(0.5f, "0.##") is "0.5".
// A bad spec gives the value in the general form.
std::string FormatFloat(float value, std::string_view spec = {});
std::string FormatDouble(double value, std::string_view spec = {});
std::string FormatInt(int64_t value, std::string_view spec = {});

// The general form: ToString(0.1f) is "0.1", ToString(1e7f) is "1E+07".
inline std::string ToString(float value) {
  return FormatFloat(value);
}
inline std::string ToString(double value) {
  return FormatDouble(value);
}
inline std::string ToString(int value) {
  return FormatInt(value);
}
inline std::string ToString(int64_t value) {
  return FormatInt(value);
}

namespace format_detail {

template <class T>
concept HasToString = requires(const T& value) {
  { ToString(value) } -> std::convertible_to<std::string>;
};

template <class T>
FormatArg MakeArg(const T& value) {
  using Kind = FormatArg::Kind;
  FormatArg arg;
  if constexpr (std::is_same_v<T, bool>) {
    arg.kind = Kind::Bool;
    arg.b = value;
  } else if constexpr (std::is_same_v<T, char>) {
    arg.kind = Kind::Text;
    arg.owned.assign(1, value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    arg.i = value;
  } else if constexpr (std::is_integral_v<T>) {
    arg.kind = Kind::UInt;
    arg.u = value;
  } else if constexpr (std::is_same_v<T, float>) {
    arg.kind = Kind::Float;
    arg.d = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    arg.kind = Kind::Double;
    arg.d = static_cast<double>(value);
  } else if constexpr (std::is_enum_v<T>) {
    arg.kind = Kind::Enum;
    arg.i = static_cast<int64_t>(value);
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
      const char* name = boost::describe::enum_to_string(value, nullptr);
      if (name) arg.text = name;
    }
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
    arg.kind = std::is_same_v<T, Vec2> ? Kind::Vec2 : Kind::Vec3;
    for (int k = 0; k < T::length(); ++k) arg.v[k] = value[k];
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    arg.kind = Kind::Text;
    if constexpr (std::is_pointer_v<std::decay_t<T>>) {
      if (value) arg.text = value;  // a null C string prints as nothing
    } else {
      arg.text = std::string_view(value);
    }
  } else {
    static_assert(HasToString<T>, "Format needs a number, text, enum, vector or a ToString(const T&)");
    arg.kind = Kind::Text;
    arg.owned = ToString(value);
  }
  return arg;
}

}  // namespace format_detail

template <class... Args>
bool TryFormat(std::string& out, std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return TryFormatArgs(out, pattern, {});
  } else {
    const FormatArg list[] = {format_detail::MakeArg(args)...};
    return TryFormatArgs(out, pattern, list);
  }
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatArgs(pattern, {});
  } else {
    const FormatArg list[] = {format_detail::MakeArg(args)...};
    return FormatArgs(pattern, list);
  }
}

}  // namespace keg
