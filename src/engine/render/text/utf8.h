// UTF-8 in and out. Text arrives as UTF-8 from data files, sources and text input; layout works on
// code points.
#pragma once

#include <string>
#include <string_view>

namespace keg {

constexpr char32_t kReplacementChar = 0xFFFD;

// Every malformed sequence becomes one U+FFFD, so that bad bytes show as a mark instead of vanishing.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t codepoint);

// "U+20A9 '₩'": how a code point is named in reports.
std::string DescribeCodepoint(char32_t codepoint);

}  // namespace keg
