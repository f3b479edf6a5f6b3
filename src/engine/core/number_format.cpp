/*
 * Turns floats, doubles and integers into text according to a format spec. A finite value first
 * becomes a string of decimal digits; an empty spec or a letter with an optional precision then
 * picks a standard layout, and other specs are parsed as custom patterns. Rounding works on those
 * digits, so a float is already cut to seven of them before a pattern sees it. The Append
 * functions return false when a letter does not suit the type, and the Format functions then fall
 * back to the default layout.
 */
#include "engine/core/number_format.h"

#include <charconv>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace keg {
namespace {

// Except under R, binary noise past these digits is hidden: 0.1f as F10 gives 0.1000000000, and
// the float nearest 123456789 as F0 gives 123456800.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// Integers in the general form are always written out in full.
constexpr int kIntegerPrecision = 64;

// A finite number as decimal digits: value = 0.d1d2d3... x 10^exponent. Zero has no digits.
struct Decimal {
  bool negative = false;
  // Most significant digit first: 123.45 is "12345" with exponent 3, and 0.05 is "5" with exponent
  // -1.
  std::string digits;
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
};

// Dropping zeros at the end leaves the value alone, since the exponent counts from the front.
void TrimTrailingZeros(Decimal& number) {
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  if (number.digits.empty()) number.exponent = 0;
}

// Reads to_chars' scientific text, "-1.2345e+02".
Decimal FromScientific(std::string_view text) {
  Decimal number;
  if (text.starts_with('-')) {
    number.negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') number.digits += c;
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // from_chars does not accept a leading plus sign.
  if (exponentText.starts_with('+')) exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // Scientific form has one digit before the point and Decimal has none, hence the extra one:
  // 1.2345e+02 becomes 0.12345 x 10^3.
  number.exponent = exponent + 1;
  size_t leading = number.digits.find_first_not_of('0');
  if (leading == std::string::npos) number.digits.clear();
  TrimTrailingZeros(number);
  return number;
}

// The value rounded to `significant` digits, the precision the runtime keeps before formatting;
// with significant == 0, the shortest digits that read back to the same value.
template <class Float>
Decimal FromFloat(Float value, int significant) {
  char buffer[64];
  // The precision of to_chars counts digits after the first, so seven significant digits ask for
  // six.
  auto result = significant > 0
                    ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                    significant - 1)
                    : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  Decimal number = FromScientific(std::string_view(buffer, result.ptr));
  if (number.IsZero()) number.negative = false;  // -0 prints as 0
  return number;
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
  Decimal number;
  if (magnitude == 0) return number;
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  number.digits.assign(buffer, result.ptr);
  // Must be set before the zeros are trimmed: 1200 has exponent 4 but ends up with digits "12".
  number.exponent = static_cast<int>(number.digits.size());
  number.negative = negative;
  TrimTrailingZeros(number);
  return number;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the digits held.
void RoundAt(Decimal& number, int decimals) {
  // keep is how many leading digits survive. For 2.675 at 2 decimals it is 1 + 2 = 3, the next
  // digit is 5, and the result is 2.68.
  int keep = number.exponent + decimals;
  if (keep >= static_cast<int>(number.digits.size())) return;
  // The value is below a tenth of the last kept place, so it rounds to zero: 0.004 at 1 decimal
  // gives keep -1.
  if (keep < 0) {
    number.digits.clear();
    TrimTrailingZeros(number);
    return;
  }
  bool up = number.digits[keep] >= '5';
  number.digits.resize(keep);
  if (up) {
    int at = keep - 1;
    while (at >= 0 && number.digits[at] == '9') number.digits[at--] = '0';
    if (at >= 0) {
      ++number.digits[at];
    } else {
      // The kept digits were all nines, or none were kept, so the carry opens a new leading place:
      // 9.995 at 2 decimals becomes 10, and 0.06 at 1 decimal becomes 0.1.
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    }
  }
  TrimTrailingZeros(number);
}

// The number's integer digits, at least minDigits of them.
std::string IntegerDigits(const Decimal& number, int minDigits) {
  std::string digits;
  // Trimmed zeros are put back here: "12" with exponent 5 gives 12000. Below 1 the string stays
  // empty unless minDigits pads it, which is why "#" prints nothing for 0.
  if (number.exponent > 0) {
    digits = number.digits.substr(0, std::min<size_t>(number.exponent, number.digits.size()));
    digits.append(number.exponent - digits.size(), '0');
  }
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

// Exactly `count` digits after the point.
std::string FractionDigits(const Decimal& number, int count) {
  std::string digits(count, '0');
  for (int k = 0; k < count; ++k) {
    // Positions before the first digit or past the last keep the '0' fill. 0.05 with count 2 reads
    // positions -1 and 0, giving 05.
    int at = number.exponent + k;
    if (at >= 0 && at < static_cast<int>(number.digits.size())) digits[k] = number.digits[at];
  }
  return digits;
}

// rightIndexOfFirst says how many integer digits lie to the right of the first one passed in, so a
// number can be written in pieces and still get its commas in the right places.
void AppendGrouped(std::string& out, std::string_view digits, int rightIndexOfFirst, bool grouping) {
  for (size_t k = 0; k < digits.size(); ++k) {
    out += digits[k];
    int rightIndex = rightIndexOfFirst - static_cast<int>(k);
    if (grouping && rightIndex > 0 && rightIndex % 3 == 0) out += ',';
  }
}

// One section of a custom pattern such as "#,##0.00초".
struct Section {
  enum class Piece : uint8_t { Digit, Point, Literal };
  struct Token {
    Piece piece;
    std::string literal;
  };
  // Kept in pattern order, while the counts below sum them up. "#,##0.00" gives 4 integer places
  // with 1 required, 2 fraction places with both required, and grouping.
  std::vector<Token> tokens;
  int integerPlaces = 0;
  int minIntegerDigits = 0;
  int fractionPlaces = 0;
  int minFractionDigits = 0;
  int percent = 0;
  // Number of divisions by a thousand: "0,," shows 1234567 as 1.
  int scaleThousands = 0;
  bool grouping = false;
};

// Merges neighbouring literals, so a multi-byte character that arrives byte by byte ends up whole
// in one token.
void AddLiteral(Section& section, std::string_view text) {
  if (!section.tokens.empty() && section.tokens.back().piece == Section::Piece::Literal) {
    section.tokens.back().literal += text;
    return;
  }
  section.tokens.push_back({Section::Piece::Literal, std::string(text)});
}

// The meaning of a comma depends on what follows it, so commas stay pending until another integer
// digit turns them into grouping, or the point or the end turns them into scaling.
Section ParseSection(std::string_view text) {
  Section section;
  bool afterPoint = false;
  int firstZero = -1;
  int pendingCommas = 0;
  auto settleCommas = [&] {
    // Commas straight before the point or the end divide by a thousand each.
    section.scaleThousands += pendingCommas;
    pendingCommas = 0;
  };
  for (size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    if (c == '0' || c == '#') {
      if (afterPoint) {
        // A zero makes its own place and those before it required, so "0.#0" shows 2 decimals.
        if (c == '0') section.minFractionDigits = section.fractionPlaces + 1;
        ++section.fractionPlaces;
      } else {
        if (pendingCommas > 0 && section.integerPlaces > 0) section.grouping = true;
        pendingCommas = 0;
        // The first zero makes each place from there down to the units required, so "0##" pads to
        // 3 digits.
        if (c == '0' && firstZero < 0) firstZero = section.integerPlaces;
        ++section.integerPlaces;
      }
      section.tokens.push_back({Section::Piece::Digit, {}});
    } else if (c == '.' && !afterPoint) {
      settleCommas();
      afterPoint = true;
      section.tokens.push_back({Section::Piece::Point, {}});
    } else if (c == '.') {
      continue;  // only the first point counts
    } else if (c == ',') {
      if (!afterPoint) ++pendingCommas;
    } else if (c == '%') {
      ++section.percent;
      AddLiteral(section, "%");
    } else if (c == '\\' && k + 1 < text.size()) {
      AddLiteral(section, text.substr(++k, 1));
    } else if (c == '\'' || c == '"') {
      // A backslash has no special meaning inside quotes, and an unclosed quote runs to the end of
      // the section.
      size_t close = text.find(c, k + 1);
      if (close == std::string_view::npos) close = text.size();
      AddLiteral(section, text.substr(k + 1, close - k - 1));
      k = close;
    } else {
      AddLiteral(section, text.substr(k, 1));
    }
  }
  if (!afterPoint) settleCommas();
  if (firstZero >= 0) section.minIntegerDigits = section.integerPlaces - firstZero;
  return section;
}

// Follows the same quoting rules as ParseSection, so a quoted or escaped semicolon does not split.
// The result has at least one entry, even for an empty pattern, and its views point into the
// pattern.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t k = 0; k < pattern.size(); ++k) {
    char c = pattern[k];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++k;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, k - start));
      start = k + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// Lays the rounded number into the section's placeholders. The sign comes first, as a whole.
std::string Render(const Section& section, const Decimal& number, bool withSign) {
  std::string integer = IntegerDigits(number, section.minIntegerDigits);
  std::string fraction = FractionDigits(number, section.fractionPlaces);
  // Zeros in optional places are dropped, down to the required count: 12.5 under "0.00#" gives
  // 12.50.
  while (static_cast<int>(fraction.size()) > section.minFractionDigits && fraction.back() == '0')
    fraction.pop_back();

  std::string out;
  if (withSign && number.negative && !number.IsZero()) out += '-';
  int length = static_cast<int>(integer.size());
  int integerSeen = 0, fractionSeen = 0;
  bool afterPoint = false;
  for (const auto& token : section.tokens) {
    switch (token.piece) {
      case Section::Piece::Literal:
        out += token.literal;
        break;
      case Section::Piece::Point:
        // With no integer places the integer digits still show, just before the point.
        if (section.integerPlaces == 0) AppendGrouped(out, integer, length - 1, section.grouping);
        // With no fraction digits left the point goes too: 5 under "0.##" is 5.
        if (!fraction.empty()) out += '.';
        afterPoint = true;
        break;
      case Section::Piece::Digit:
        if (afterPoint) {
          if (fractionSeen < static_cast<int>(fraction.size())) out += fraction[fractionSeen];
          ++fractionSeen;
          break;
        }
        int rightIndex = section.integerPlaces - 1 - integerSeen++;
        // With 1234567 under "#,##0", the first place has rightIndex 3 and writes "1,234,"; the
        // other three write 5, 6 and 7.
        if (integerSeen == 1) {
          // The leftmost place takes every digit the pattern has no room for.
          if (length > rightIndex)
            AppendGrouped(out, std::string_view(integer).substr(0, length - rightIndex), length - 1,
                          section.grouping);
        } else if (rightIndex < length) {
          // Places to the left of a shorter number write nothing, since required zeros are already
          // part of integer.
          AppendGrouped(out, std::string_view(integer).substr(length - 1 - rightIndex, 1), rightIndex,
                        section.grouping);
        }
        break;
    }
  }
  return out;
}

// Percent signs and scaling commas only shift the exponent, so no digits are lost before rounding:
// 0.256 under "0%" becomes 25.6, then 26. The parameter is a copy because FormatCustom may scale
// the same value again for another section.
Decimal Scaled(Decimal number, const Section& section) {
  if (!number.IsZero()) number.exponent += 2 * section.percent - 3 * section.scaleThousands;
  RoundAt(number, section.fractionPlaces);
  return number;
}

std::string FormatCustom(const Decimal& number, std::string_view pattern) {
  auto texts = SplitSections(pattern);
  Section positive = ParseSection(texts[0]);
  Decimal rounded = Scaled(number, positive);
  // The zero section is chosen after rounding by the first section, so 0.001 under
  // "0.00;-0.00;none" prints none.
  if (texts.size() >= 3 && rounded.IsZero() && !texts[2].empty()) {
    return Render(ParseSection(texts[2]), Scaled(number, ParseSection(texts[2])), false);
  }
  // This section supplies its own sign or brackets, so Render adds none: -5 under "0;(0)" gives
  // (5). An empty one falls through to the first section, with a minus sign.
  if (texts.size() >= 2 && number.negative && !texts[1].empty()) {
    Section negative = ParseSection(texts[1]);
    return Render(negative, Scaled(number, negative), false);
  }
  return Render(positive, rounded, true);
}

// Builds by hand the section a pattern like "0.00" would parse to, so fixed and custom formats
// share Render.
std::string FormatFixed(Decimal number, int decimals, bool grouping) {
  Section section;
  section.integerPlaces = 1;
  section.minIntegerDigits = 1;
  section.fractionPlaces = decimals;
  section.minFractionDigits = decimals;
  section.grouping = grouping;
  section.tokens.push_back({Section::Piece::Digit, {}});
  section.tokens.push_back({Section::Piece::Point, {}});
  section.tokens.resize(2 + decimals, {Section::Piece::Digit, {}});
  RoundAt(number, decimals);
  return Render(section, number, true);
}

// Positional unless the exponent is at least the precision or -5 and below, like the runtime.
std::string FormatGeneral(const Decimal& number, int precision) {
  if (number.IsZero()) return "0";
  std::string out = number.negative ? "-" : "";
  const std::string& d = number.digits;
  int exponent = number.exponent;
  int scientific = exponent - 1;
  // With precision 7, 1234567 has scientific 6 and prints in full, while 12345678 has 7 and prints
  // as 1.234568E+07. At the small end 0.0001 stays positional and 0.00001 becomes 1E-05.
  if (scientific > -5 && scientific < precision) {
    if (exponent <= 0) {
      out += "0.";
      out.append(-exponent, '0');
      out += d;
    } else if (exponent >= static_cast<int>(d.size())) {
      out += d;
      out.append(exponent - d.size(), '0');
    } else {
      out += d.substr(0, exponent);
      out += '.';
      out += d.substr(exponent);
    }
    return out;
  }
  out += d[0];
  if (d.size() > 1) {
    out += '.';
    out += d.substr(1);
  }
  out += scientific < 0 ? "E-" : "E+";
  int magnitude = std::abs(scientific);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

// A standard spec: one letter and an optional precision of up to two digits ("F2", "N0", "G").
struct Standard {
  char letter = 0;  // upper case
  int precision = -1;
};

// nullopt is not an error: it tells AppendNumber to read the spec as a custom pattern. A precision
// of -1 means none was given, which differs from an explicit 0.
std::optional<Standard> ParseStandard(std::string_view spec) {
  if (spec.empty() || spec.size() > 3) return std::nullopt;
  char letter = spec[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  Standard standard{static_cast<char>(letter & ~0x20), -1};
  auto digits = spec.substr(1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), standard.precision);
  return standard;
}

// A value ready for any spec.
struct Number {
  Decimal value;     // rounded to the digits the type keeps
  int precision;     // those digits: 7 for float, 15 for double, 0 for integers (all of theirs)
  Decimal shortest;  // floating values: the shortest digits that read back the same
  uint64_t bits;     // integers: the two's complement bits, for hexadecimal

  bool IsInteger() const { return precision == 0; }
  int GeneralPrecision() const { return IsInteger() ? kIntegerPrecision : precision; }
};

// On false nothing has been appended, so the caller can try another spec on the same string.
bool AppendNumber(std::string& out, const Number& number, std::string_view spec) {
  if (spec.empty()) {
    out += FormatGeneral(number.value, number.GeneralPrecision());
    return true;
  }
  auto standard = ParseStandard(spec);
  if (!standard) {
    out += FormatCustom(number.value, spec);
    return true;
  }
  int p = standard->precision;
  switch (standard->letter) {
    case 'G': {
      if (number.IsInteger() || p <= 0) {
        out += FormatGeneral(number.value, number.GeneralPrecision());
        return true;
      }
      Decimal rounded = number.value;
      // The second argument is chosen so that p digits remain in total: 1234.5 under G3 has
      // exponent 4, passes -1, and prints 1.23E+03.
      RoundAt(rounded, p - rounded.exponent);
      out += FormatGeneral(rounded, p);
      return true;
    }
    case 'F':
    case 'N':
      out += FormatFixed(number.value, p < 0 ? 2 : p, standard->letter == 'N');
      return true;
    // The float 12345678 prints in full here, but as 1.234568E+07 under G.
    case 'R':
      // The round-trip digits may outnumber a float's usual seven; they switch to an exponent later.
      out += FormatGeneral(number.IsInteger() ? number.value : number.shortest, kDoubleDigits);
      return true;
    case 'D':
      if (!number.IsInteger()) return false;
      // The sign does not count towards the padding: -42 under D5 is -00042.
      if (number.value.negative) out += '-';
      out += IntegerDigits(number.value, std::max(p, 1));
      return true;
    case 'X': {
      if (!number.IsInteger()) return false;
      char buffer[24];
      // Negative values show their full 64-bit pattern, so -1 gives sixteen f digits.
      auto result = std::to_chars(buffer, buffer + sizeof buffer, number.bits, 16);
      std::string hex(buffer, result.ptr);
      // Looks at the spec itself, because standard->letter has already lost its case.
      if (spec[0] == 'X') hex = ToUpper(hex);
      if (static_cast<int>(hex.size()) < p) hex.insert(0, p - hex.size(), '0');
      out += hex;
      return true;
    }
    default:
      return false;
  }
}

// Must run before FromFloat, since the text for an infinity has no exponent for FromScientific to
// read. The spec plays no part for these values.
bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

uint64_t Magnitude(int64_t value) {
  // Negating in unsigned arithmetic keeps the lowest int64_t valid: its magnitude, 2^63, does not
  // fit in int64_t.
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

bool AppendInteger(std::string& out, uint64_t magnitude, bool negative, uint64_t rawBits,
                   std::string_view spec) {
  // Precision 0 marks the value as an integer; shortest can stay empty because the integer paths
  // do not read it.
  return AppendNumber(out, {FromInteger(magnitude, negative), 0, {}, rawBits}, spec);
}

}  // namespace

namespace number_format {

bool AppendFloat(std::string& out, float value, std::string_view spec) {
  if (AppendNonFinite(out, value)) return true;
  // Both digit strings come from the float itself. Widening to double first would turn the
  // shortest form of 0.1f into 0.10000000149011612.
  return AppendNumber(out, {FromFloat(value, kFloatDigits), kFloatDigits, FromFloat(value, 0), 0}, spec);
}

bool AppendDouble(std::string& out, double value, std::string_view spec) {
  if (AppendNonFinite(out, value)) return true;
  return AppendNumber(out, {FromFloat(value, kDoubleDigits), kDoubleDigits, FromFloat(value, 0), 0}, spec);
}

bool AppendInt(std::string& out, int64_t value, std::string_view spec) {
  return AppendInteger(out, Magnitude(value), value < 0, static_cast<uint64_t>(value), spec);
}

bool AppendUInt(std::string& out, uint64_t value, std::string_view spec) {
  return AppendInteger(out, value, false, value, spec);
}

}  // namespace number_format

using namespace number_format;

namespace {

// The value in the given format, or in the default one when the given one does not suit it.
template <typename T>
std::string FormatOrDefault(T value, std::string_view spec,
                            bool (*append)(std::string&, T, std::string_view)) {
  std::string out;
  // FormatDouble(1.5, "D") is refused by append and comes out as 1.5. The Append functions accept
  // an empty spec for any value, so the second call needs no check.
  if (!append(out, value, spec)) {
    out.clear();
    append(out, value, {});
  }
  return out;
}

}  // namespace

std::string FormatFloat(float value, std::string_view spec) {
  return FormatOrDefault(value, spec, AppendFloat);
}

std::string FormatDouble(double value, std::string_view spec) {
  return FormatOrDefault(value, spec, AppendDouble);
}

std::string FormatInt(int64_t value, std::string_view spec) {
  return FormatOrDefault(value, spec, AppendInt);
}

}  // namespace keg
