/*
 * Converts between UTF-8 and code points through the utf8cpp library, whose checked calls throw on
 * malformed input, so both directions put kReplacementChar in place of bad values before
 * converting.
 */
#include "engine/render/text/utf8.h"

#include <fmt/format.h>
#include <utf8.h>

namespace keg {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  // Valid text takes this path and avoids the repaired copy made below.
  if (utf8::find_invalid(text.begin(), text.end()) == text.end()) {
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
  }
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), kReplacementChar);
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) out += EncodeUtf8(cp);
  return out;
}

std::string EncodeUtf8(char32_t codepoint) {
  // Surrogates and values above U+10FFFF have no UTF-8 form, and utf8::append would throw on them.
  if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) codepoint = kReplacementChar;
  std::string out;
  utf8::append(static_cast<uint32_t>(codepoint), std::back_inserter(out));
  return out;
}

std::string DescribeCodepoint(char32_t codepoint) {
  // Control characters are shown by number alone, so a newline gives U+000A and does not split the
  // message.
  if (codepoint < 0x20) return fmt::format("U+{:04X}", static_cast<uint32_t>(codepoint));
  return fmt::format("U+{:04X} '{}'", static_cast<uint32_t>(codepoint), EncodeUtf8(codepoint));
}

}  // namespace keg
