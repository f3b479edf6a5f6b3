/*
 * Walks, measures, trims, compares, parses and splits UTF-8 text without a locale. Functions that
 * look at whole characters go through Step, which advances a byte index, so length, truncation,
 * trimming and comparison agree on where a character ends, even in broken input. The number
 * parsers trim ASCII blanks, check the sign and first digit, then hand the rest to
 * std::from_chars. A returned string_view points into the caller's buffer, which must outlive it.
 */
#include "engine/core/text.h"

#include <utf8.h>

#include <charconv>

namespace keg {
namespace {

constexpr std::string_view kAsciiBlanks = " \t\n\v\f\r";

// Trail bytes have the bit form 10xxxxxx, 0x80 to 0xBF.
bool IsTrailByte(unsigned char byte) {
  return (byte & 0xC0u) == 0x80u;
}

// Reads the character at `pos` and moves past it. An invalid sequence reads as U+FFFD and is
// skipped as SanitizeUtf8 skips it: a stray byte alone, a broken sequence with its trail bytes.
char32_t Step(std::string_view text, size_t& pos) {
  // Callers keep pos below text.size(), as the read is unchecked. Where char is signed, bytes from
  // 0x80 up would be negative without the cast and pass the ASCII test.
  auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80u) {
    ++pos;
    return lead;
  }
  auto it = text.begin() + static_cast<std::ptrdiff_t>(pos);
  try {
    // next advances a separate iterator and throws on bad input, so in the handler pos still marks
    // the lead byte.
    char32_t c = utf8::next(it, text.end());
    pos = static_cast<size_t>(it - text.begin());
    return c;
  } catch (const utf8::exception&) {
    ++pos;
    // Bytes E2 82 followed by "A" read as one U+FFFD, leaving pos at the "A". A stray trail byte,
    // or a byte from 0xF8 up, cannot lead and goes alone.
    bool canLead = !IsTrailByte(lead) && lead < 0xF8u;
    while (canLead && pos < text.size() && IsTrailByte(static_cast<unsigned char>(text[pos]))) ++pos;
    return kReplacementChar;
  }
}

// Code points from U+10000 up take a surrogate pair in UTF-16.
int Utf16Units(char32_t c) {
  return c >= 0x10000 ? 2 : 1;
}

char32_t FoldLatin(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // U+00D7 is the multiplication sign
  if (c < 0x100 || c > 0x17E) return c;
  // Must come before the parity test, which would take this even value for a capital and give
  // U+0179.
  if (c == 0x178) return 0xFF;  // Ÿ lowers outside its block
  // Latin Extended-A pairs capitals and small letters, with the parity flipping at two gaps
  // (U+0138 and U+0149 have no capital); U+0130 and U+0131 are the Turkish i's and stay apart.
  if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) return c;
  // Capitals are even elsewhere, so U+0100 gives U+0101; in these runs they are odd, so U+0139
  // gives U+013A.
  bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  bool isCapital = oddCapitals ? (c % 2 == 1) : (c % 2 == 0);
  return isCapital ? c + 1 : c;
}

std::string_view TrimAsciiBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(kAsciiBlanks);
  // Empty or all blank: substr from npos would throw.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kAsciiBlanks);
  return text.substr(first, last - first + 1);
}

// from_chars reads a "-" but not a "+": drops a leading "+" and says where the digits start.
size_t SkipSign(std::string_view& text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // Returning 0 without looking for a "-" makes "+-5" fail the callers' first-character check;
    // from_chars alone would accept the "-5" that is left.
    return 0;
  }
  return text.starts_with('-') ? 1 : 0;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
  text = TrimAsciiBlanks(text);
  size_t digitsAt = SkipSign(text);
  if (digitsAt >= text.size() || text[digitsAt] < '0' || text[digitsAt] > '9') return std::nullopt;
  Int value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" is caught by end and overflow
  // by error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class Float>
std::optional<Float> ParseReal(std::string_view text) {
  text = TrimAsciiBlanks(text);
  size_t digitsAt = SkipSign(text);
  if (digitsAt >= text.size()) return std::nullopt;
  // A digit or a point must come first: this keeps out "inf", "nan" and their spellings.
  char first = text[digitsAt];
  if (first != '.' && (first < '0' || first > '9')) return std::nullopt;
  Float value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "0x10" reads as 0 and stops at the "x", so the end test rejects it; a lone "." passes the
  // check above but fails here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int Utf16Length(std::string_view text) {
  int units = 0;
  for (size_t pos = 0; pos < text.size();) units += Utf16Units(Step(text, pos));
  return units;
}

std::string_view TruncateUtf16(std::string_view text, int maxUnits) {
  int units = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // Steps a copy, so a character that does not fit is left out whole: with maxUnits 2, "a" and
    // an emoji need 1 + 2 units and only "a" is kept. A limit of zero or less gives an empty view.
    size_t next = pos;
    int more = Utf16Units(Step(text, next));
    if (units + more > maxUnits) break;
    units += more;
    pos = next;
  }
  return text.substr(0, pos);
}

std::string SanitizeUtf8(std::string_view text) {
  if (utf8::is_valid(text.begin(), text.end())) return std::string(text);
  return utf8::replace_invalid(text, kReplacementChar);
}

bool IsValidUtf8(std::string_view text) {
  return utf8::is_valid(text.begin(), text.end());
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  // A character takes at least one byte, so the byte count is enough room.
  decoded.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) decoded.push_back(Step(text, pos));
  return decoded;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string encoded;
  for (char32_t c : codePoints) {
    // utf8::append throws on surrogates and on values past U+10FFFF.
    bool encodable = c < 0x110000 && !(c >= 0xD800 && c <= 0xDFFF);
    utf8::append(encodable ? c : kReplacementChar, std::back_inserter(encoded));
  }
  return encoded;
}

bool IsWhiteSpace(char32_t c) {
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return true;
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view TrimStart(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = pos;
    if (!IsWhiteSpace(Step(text, next))) break;
    pos = next;
  }
  return text.substr(pos);
}

// Scans forward, noting the end of the last character that is not white space: "a b " sets keep to
// 1, then 3. All white space leaves it 0.
std::string_view TrimEnd(std::string_view text) {
  size_t keep = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (!IsWhiteSpace(Step(text, pos))) keep = pos;
  }
  return text.substr(0, keep);
}

std::string_view Trim(std::string_view text) {
  return TrimEnd(TrimStart(text));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Broken sequences all read as U+FFFD and so equal one another. Byte sizes may then differ for
    // equal texts, which rules out comparing sizes first.
    if (FoldLatin(Step(a, i)) != FoldLatin(Step(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::string ToLower(std::string_view text) {
  std::string lowered(text);
  // Bytes of multi-byte characters are all outside the ASCII range, so working bytewise cannot
  // damage them.
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lowered;
}

std::string ToUpper(std::string_view text) {
  std::string raised(text);
  for (char& c : raised)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return raised;
}

std::optional<int> ParseInt(std::string_view text) {
  return ParseInteger<int>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
  return ParseInteger<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
  return ParseReal<double>(text);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, bool skipEmpty) {
  std::vector<std::string> pieces;
  // An empty separator would be found at start each time and the loop would never advance.
  if (separator.empty()) {
    if (!(skipEmpty && text.empty())) pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    std::string_view piece =
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!(skipEmpty && piece.empty())) pieces.emplace_back(piece);
    // The tail is added before returning, so "a," gives "a" and "", and an empty text gives one
    // empty piece unless skipEmpty is set.
    if (at == std::string_view::npos) return pieces;
    start = at + separator.size();
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string replaced;
  size_t start = 0;
  // Searching resumes after the match, so matches do not overlap: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    replaced += text.substr(start, at - start);
    replaced += to;
  }
  replaced += text.substr(start);
  return replaced;
}

}  // namespace keg
