// Text helpers over UTF-8 std::string / std::string_view.
//
// Lengths that players see or that stored limits count (nicknames, mail titles) are in UTF-16
// code units, as the game's text limits were specified: "맥주" is 2, an emoji outside the BMP is 2.
// Invalid UTF-8 is never passed through to the renderer or the save: SanitizeUtf8 first.
// Parsing is locale-free: "." is always the decimal point.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

constexpr char32_t kReplacementChar = 0xFFFD;

// Invalid sequences count as one U+FFFD each.
int Utf16Length(std::string_view text);
// The longest prefix of at most maxUnits UTF-16 units that ends on a character boundary.
std::string_view TruncateUtf16(std::string_view text, int maxUnits);
// Each invalid sequence (stray byte, overlong form, surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

// Unicode white space: ASCII blanks, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029,
// U+202F, U+205F and the ideographic space U+3000. Zero-width characters are not white space.
bool IsWhiteSpace(char32_t c);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
// Empty or only white space.
inline bool IsBlank(std::string_view text) {
  return Trim(text).empty();
}

// Code point by code point, folding ASCII and the Latin-1 and Latin Extended-A letters; no locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// ASCII letters only; other bytes are copied as they are.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// An optional sign and decimal digits, with ASCII blanks allowed around them. Overflow, an empty
// text and anything else give nullopt.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Decimal or exponent form ("-1.5", ".5", "2e3"), surrounding blanks allowed. Rejects ",", hex,
// "inf", "nan" and values out of range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Split("a,,b", ",") is {"a", "", "b"}; with skipEmpty, {"a", "b"}. An empty separator gives
// the whole text as one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool skipEmpty = false);
template <class Range>
std::string Join(const Range& pieces, std::string_view separator) {
  std::string joined;
  bool first = true;
  for (const auto& piece : pieces) {
    if (!first) joined += separator;
    joined += std::string_view(piece);
    first = false;
  }
  return joined;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}
inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
// Replaces every occurrence, left to right, without rescanning inserted text. An empty `from`
// changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace keg
