/*
 * Turns tagged UTF-8 into a flat list of styled characters in one left-to-right pass.
 * ParseRichText decodes first, so indexes and tag lengths count code points, then carries a
 * current State that is stamped on every character it emits. An opening tag saves the State and
 * changes one part of it; the matching closing tag puts only that part back. The small parsers
 * return nullopt for a bad value, which sends the tag down the literal path.
 */
#include "engine/render/text/rich_text.h"

#include <charconv>
#include <optional>

#include "engine/core/text.h"

namespace keg {
namespace {

// Longest tag we recognise; a '<' with no '>' within this many characters is plain text.
constexpr size_t kMaxTagLength = 24;

std::optional<int> HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return std::nullopt;
}

// Takes '#' and 6 or 8 digits, two per channel; alpha stays 1 when the last pair is absent.
// "#FF8000" gives 255/255, 128/255 and 0. The length check keeps v[i + 1] in range.
std::optional<Color> ParseHexColor(std::u32string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
    auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
    if (!hi || !lo) return std::nullopt;
    channels[k] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// "70%" gives 0.7 of the current size, "48" gives 48 units; nothing else is a size.
std::optional<float> ParseSize(std::u32string_view v, float current) {
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.empty() || v.size() > 8) return std::nullopt;
  std::string ascii;
  // from_chars reads char, so the code points are narrowed once they are known to be ASCII. Signs
  // and exponents are refused here too.
  for (char32_t c : v) {
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  float value = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The whole string must be used up: "1.2.3" stops at the second point and is refused, as is
  // zero.
  if (ec != std::errc() || end != ascii.data() + ascii.size() || value <= 0) return std::nullopt;
  return percent ? current * value / 100.0f : value;
}

struct State {
  float size;
  bool bold;
  bool hasColor;
  Color color;
};

enum class TagKind { Color, Size, Bold };

bool StartsWith(std::u32string_view s, std::u32string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<StyledChar> ParseRichText(std::string_view utf8, float baseSize, bool rich) {
  std::u32string text = DecodeUtf8(utf8);
  std::vector<StyledChar> out;
  out.reserve(text.size());
  State state{baseSize, false, false, Color::White()};
  // Each open tag keeps the state from before it, restored by its closing tag.
  std::vector<std::pair<TagKind, State>> open;

  auto emit = [&](char32_t c) { out.push_back({c, state.size, state.bold, state.hasColor, state.color}); };

  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (!rich || c != '<') {
      emit(c);
      continue;
    }
    size_t close = text.find('>', i + 1);
    if (close == std::u32string::npos || close - i > kMaxTagLength) {
      emit(c);
      continue;
    }
    std::u32string_view tag(text.data() + i + 1, close - i - 1);
    bool handled = false;
    if (StartsWith(tag, U"color=")) {
      if (auto color = ParseHexColor(tag.substr(6))) {
        open.push_back({TagKind::Color, state});
        state.hasColor = true;
        state.color = *color;
        handled = true;
      }
    } else if (StartsWith(tag, U"size=")) {
      // Percentages compound: <size=50%> inside <size=50%> at base size 40 gives 10.
      if (auto size = ParseSize(tag.substr(5), state.size)) {
        open.push_back({TagKind::Size, state});
        state.size = *size;
        handled = true;
      }
    } else if (tag == U"b") {
      open.push_back({TagKind::Bold, state});
      state.bold = true;
      handled = true;
    } else if (tag == U"/color" || tag == U"/size" || tag == U"/b") {
      TagKind kind = tag == U"/color" ? TagKind::Color : tag == U"/size" ? TagKind::Size : TagKind::Bold;
      // Closes the innermost open tag of its kind; tags opened inside it stay open.
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k].first != kind) continue;
        // Only the part that belongs to this kind is restored. In "<b><size=20>x</b>y" the y is no
        // longer bold but keeps size 20.
        const State& before = open[k].second;
        if (kind == TagKind::Color) {
          state.hasColor = before.hasColor;
          state.color = before.color;
        } else if (kind == TagKind::Size) {
          state.size = before.size;
        } else {
          state.bold = before.bold;
        }
        open.erase(open.begin() + static_cast<ptrdiff_t>(k));
        handled = true;
        break;
      }
    }
    // Only the '<' is emitted and the scan goes on right after it, so "<<b>" gives a literal '<'
    // and then opens bold.
    if (!handled) {
      emit(c);
      continue;
    }
    // The loop's ++i then steps past the '>'.
    i = close;
  }
  return out;
}

}  // namespace keg
