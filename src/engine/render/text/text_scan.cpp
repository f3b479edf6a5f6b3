/*
 * Walks source text byte by byte, skipping C++ comments and character literals and copying string
 * contents into one UTF-8 buffer. Strings are consumed whole, so "//" inside one is not taken for
 * a comment. The buffer is decoded once at the end, which keeps multi-byte characters intact.
 * BaseCharacterSet is independent of the scan and returns a fixed set.
 */
#include "engine/render/text/text_scan.h"

#include <optional>

#include "engine/core/text.h"

namespace keg {
namespace {

constexpr std::u32string_view kBaseSymbols = U"\uFFFD₩→←↑↓•⚠…·×★☆♥○●▲▼「」『』～％";

// At most 8 digits are passed in, so the value fits in 32 bits.
std::optional<uint32_t> ParseHex(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) {
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return value;
}

}  // namespace

std::u32string CollectQuotedText(std::string_view s, SourceKind kind) {
  std::string found;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (kind == SourceKind::Cpp && c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      size_t end = s.find('\n', i);
      i = end == std::string_view::npos ? s.size() : end;
      continue;
    }
    if (kind == SourceKind::Cpp && c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
      continue;
    }
    // A character literal such as '"' or '\'' would otherwise open a string.
    if (kind == SourceKind::Cpp && c == '\'') {
      // Three bytes for 'x', four for '\n'. Where no quote closes it there, as in 1'000, only the
      // apostrophe is skipped.
      size_t len = i + 2 < s.size() && s[i + 1] == '\\' ? 4 : 3;
      if (i + len - 1 < s.size() && s[i + len - 1] == '\'') {
        i += len;
        continue;
      }
      ++i;
      continue;
    }
    if (c != '"') {
      ++i;
      continue;
    }
    // A line end also closes a string, so a stray quote takes in at most the rest of its line.
    for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ++i) {
      if (s[i] != '\\' || i + 1 >= s.size()) {
        found.push_back(s[i]);
        continue;
      }
      char e = s[++i];
      if (e == 'n' || e == 't' || e == 'r') continue;
      if ((e == 'u' && i + 4 < s.size()) || (e == 'U' && i + 8 < s.size())) {
        size_t digits = e == 'u' ? 4 : 8;
        if (auto cp = ParseHex(s.substr(i + 1, digits))) {
          char32_t decoded = static_cast<char32_t>(*cp);
          found += EncodeUtf8(std::u32string_view(&decoded, 1));
          i += digits;
          continue;
        }
      }
      found.push_back(e);
    }
    ++i;  // the closing quote
  }
  return DecodeUtf8(found);
}

std::u32string BaseCharacterSet() {
  std::u32string set;
  for (char32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
  set += kBaseSymbols;
  return set;
}

}  // namespace keg
