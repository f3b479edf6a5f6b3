/*
 * Cleans and checks typed nicknames and makes up random ones. Cleaning works on bytes, the length
 * limit on UTF-16 units and the character check on whole code points. ValidatePlayerName only
 * judges: spaces at the ends of the text count towards the length, so text meant to be cleaned has
 * to be cleaned first.
 */
#include "account/player_names.h"

#include <algorithm>
#include <array>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/text.h"

namespace keg {
namespace {

constexpr char32_t kFirstHangulSyllable = 0xAC00;
constexpr char32_t kLastHangulSyllable = 0xD7A3;

// The zero of every run of ten decimal digits in the Basic Multilingual Plane. A character beyond
// that plane takes two UTF-16 units, neither of which is a digit.
constexpr std::array<char32_t, 37> kDecimalDigitZeros{
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

bool IsDecimalDigit(char32_t c) {
  // Each zero covers itself and the nine code points after it: 0x0660 accepts 0x0660 to 0x0669.
  return std::any_of(kDecimalDigitZeros.begin(), kDecimalDigitZeros.end(),
                     [c](char32_t zero) { return c >= zero && c < zero + 10; });
}

bool IsAllowedInName(char32_t c) {
  // Only composed syllables fall in this range; a single letter such as ㄱ (0x3131) is refused.
  if (c >= kFirstHangulSyllable && c <= kLastHangulSyllable) return true;
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  return c == U' ' || IsDecimalDigit(c);
}

}  // namespace

std::string CleanPlayerNameInput(std::string_view name) {
  std::string_view trimmed = Trim(name);
  std::string cleaned;
  cleaned.reserve(trimmed.size());
  // Going byte by byte cannot damage a character, because in UTF-8 the space byte never occurs
  // inside a longer sequence. "A   B" becomes "A B".
  for (char c : trimmed) {
    if (c == ' ' && !cleaned.empty() && cleaned.back() == ' ') continue;
    cleaned += c;
  }
  return cleaned;
}

bool ValidatePlayerName(std::string_view name, int maxLength, std::string& errorMessage) {
  errorMessage.clear();
  if (Trim(name).empty()) {
    errorMessage = name_message::kBlank;
    return false;
  }
  // A Hangul syllable is one unit, so "용감한 바이킹" measures 3 + 1 + 3 = 7 and fits the default limit
  // of 8.
  if (Utf16Length(name) > maxLength) {
    errorMessage = Format(name_message::kTooLong, maxLength);
    return false;
  }
  for (char32_t c : DecodeUtf8(name)) {
    if (IsAllowedInName(c)) continue;
    errorMessage = name_message::kBadCharacter;
    return false;
  }
  return true;
}

std::string NormalizePlayerName(std::string_view name, int maxLength) {
  std::string cleaned = CleanPlayerNameInput(name);
  return std::string(TruncateUtf16(cleaned, maxLength));
}

std::string GenerateRandomPlayerName(const PlayerNameSettings& settings, Random& random) {
  if (settings.useKoreanRandomPlayerName) {
    std::string keyword = PickKoreanRandomNameKeyword(settings.koreanRandomNameKeywords, random);
    std::string suffix(Trim(settings.koreanRandomNameSuffix));
    if (suffix.empty()) suffix = "바이킹";
    std::string name = keyword.empty() ? suffix : keyword + " " + suffix;
    name = NormalizePlayerName(name, settings.MaxLength());
    if (!name.empty()) return name;
  }
  int low = std::max(settings.randomNameMinNumber, 0);
  // Raised to at least low, so a minimum of 1000 with a maximum of 500 gives 1000. At INT32_MAX
  // adding 1 would overflow, so there the top number itself is left out.
  int high = std::max(settings.randomNameMaxNumber, low);
  // Int excludes its upper bound; the top number must be possible too.
  int number = high == INT32_MAX ? random.Int(low, high) : random.Int(low, high + 1);
  std::string prefix(Trim(settings.randomNamePrefix));
  if (prefix.empty()) prefix = "Player";
  return prefix + std::to_string(number);
}

std::string PickKoreanRandomNameKeyword(const std::vector<std::string>& keywords, Random& random) {
  const int count = static_cast<int>(keywords.size());
  // Picks may repeat, so a usable keyword can be missed: with one blank and one real keyword, both
  // picks are blank one time in four. An empty list skips the loop and never asks for a number
  // below 0.
  for (int attempt = 0; attempt < count; ++attempt) {
    std::string_view pick = Trim(keywords[random.Below(count)]);
    if (!pick.empty()) return std::string(pick);
  }
  return "";
}

}  // namespace keg
