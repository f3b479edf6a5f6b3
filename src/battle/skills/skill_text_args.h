// The arguments of a skill's texts: numbers as the pattern writes them, fractions as per cents, and
// a cap that may be absent.
//
//   Format(def.description, Percent(chance), CapText(maxCount, "무제한"));
#pragma once

#include <string>

#include "engine/core/format.h"

namespace keg::skill_text_args {

inline FormatArg Int(int value) {
  return format_detail::MakeArg(value);
}

inline FormatArg Float(float value) {
  return format_detail::MakeArg(value);
}

// Fractions are shown as per cents: 0.2 passes 20.
inline FormatArg Percent(float fraction) {
  return Float(fraction * 100.0f);
}

inline FormatArg Text(std::string text) {
  FormatArg arg;
  arg.kind = FormatArg::Kind::Text;
  arg.owned = std::move(text);
  return arg;
}

// A cap written as text, with what to write when there is none.
inline FormatArg CapText(int cap, const char* whenUncapped) {
  return Text(cap < 1 ? std::string(whenUncapped) : std::to_string(cap));
}

}  // namespace keg::skill_text_args
