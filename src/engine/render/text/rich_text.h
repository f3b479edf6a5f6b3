// Rich text: a few inline tags over UTF-8 text, turned into one styled character per code point.
//
//   <color=#RRGGBB> <color=#RRGGBBAA> ... </color>   colour; replaces the style's colour or gradient
//   <size=70%> <size=N> ... </size>                  relative to the size around it, or N layout units
//   <b> ... </b>                                     bold (drawn by dilating the field)
//
// Tags nest. Anything else that looks like a tag, a tag with a bad value, or a closing tag with
// nothing open is text and renders literally, so that a player named "<b>" is shown as typed.
// Invalid UTF-8 becomes U+FFFD.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace keg {

struct StyledChar {
  char32_t codepoint = 0;
  float size = 0;  // layout units
  bool bold = false;
  bool hasColor = false;
  Color color;  // when hasColor
  bool operator==(const StyledChar&) const = default;
};

// With rich off, every character is literal.
std::vector<StyledChar> ParseRichText(std::string_view utf8, float baseSize, bool rich = true);

}  // namespace keg
