/*
 * Checks number and composite text formatting by comparing results with exact expected strings.
 * Two table-driven tests pass rows of value, spec and expected text to FormatFloat and FormatInt,
 * and the later tests call FormatDouble, Format and TryFormat directly. Small local types stand in
 * for the argument kinds a caller may define: an enum with described names, an enum without them
 * and a struct with its own ToString. The last test captures log output to tell the quiet
 * TryFormat from Format, which logs.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/log.h"

namespace keg {
namespace {

// Described, so formatting yields the enumerator's name. A value without an enumerator, such as 9,
// comes out as its number, and the spec D asks for the number outright.
enum class Rarity { Normal = 0, Rare = 1, Hero = 2 };
BOOST_DESCRIBE_ENUM(Rarity, Normal, Rare, Hero)
enum class Plain { A = 3 };

struct UnitId {
  int value;
};
// The format header is included above this function, so a template there can find it only by
// argument-dependent lookup. It must therefore stay in the same namespace as UnitId.
std::string ToString(const UnitId& id) {
  return "unit#" + std::to_string(id.value);
}

struct FloatCase {
  float value;
  const char* spec;
  const char* expected;
};

// 1.005f is stored as about 1.00499999, which would give 1.00 if rounded directly. Taken to seven
// digits first it is 1.005000, and half away from zero then gives 1.01. A sign is dropped when no
// nonzero digit is left, so -0.001f with F2 is 0.00. The section for zero is likewise chosen after
// rounding: 0.001f under 0.0 rounds to nothing and prints the third section.
TEST(Format, FloatSpecs) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      // General: seven significant digits, so float noise never shows.
      {0.3f * 100, "", "30"},
      {0.1f, "", "0.1"},
      {1.0f / 3, "", "0.3333333"},
      {-2.5f, "", "-2.5"},
      {-0.0f, "", "0"},
      {1234567.0f, "", "1234567"},
      {12345678.0f, "", "1.234568E+07"},
      {1e7f, "", "1E+07"},
      {0.0001f, "", "0.0001"},
      {0.00001f, "", "1E-05"},
      {std::numeric_limits<float>::quiet_NaN(), "", "NaN"},
      {-kInf, "F2", "-Infinity"},
      {3.14159f, "G3", "3.14"},
      {1234.0f, "G2", "1.2E+03"},
      {0.1f, "R", "0.1"},
      {16777216.0f, "R", "16777216"},
      // Fixed, rounding half away from zero on the seven digits.
      {1.005f, "F2", "1.01"},
      {2.5f, "F0", "3"},
      {-2.5f, "F0", "-3"},
      {0.5f, "F3", "0.500"},
      {-0.001f, "F2", "0.00"},
      {123456.789f, "F1", "123456.8"},
      {1e20f, "F0", "100000000000000000000"},
      {1234.5f, "N2", "1,234.50"},
      {999.999f, "N2", "1,000.00"},
      {0.5f, "N0", "1"},
      // Custom patterns.
      {0.125f, "0.##", "0.13"},
      {1.5f, "0.##", "1.5"},
      {2.0f, "0.##", "2"},
      {-0.001f, "0.##", "0"},
      {2.05f, "0.#", "2.1"},
      {3.0f, "0.0", "3.0"},
      {1.23456f, "0.000", "1.235"},
      {0.4f, "0", "0"},
      {2.5f, "0", "3"},
      {1.5f, "0.##초", "1.5초"},
      {12.0f, "0.##초", "12초"},
      {0.5f, "#.##", ".5"},
      {0.0f, "#", ""},
      {0.25f, "0%", "25%"},
      {0.125f, "0.#%", "12.5%"},
      {1234567.0f, "#,##0.0", "1,234,567.0"},
      {-1.5f, "0.0;(0.0)", "(1.5)"},
      {0.001f, "0.0;-0.0;zero", "zero"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the expectation below has the same source line for
    // the whole table.
    SCOPED_TRACE(std::string(c.spec) + " of " + std::to_string(c.value));
    EXPECT_EQ(FormatFloat(c.value, c.spec), c.expected);
  }
}

struct IntCase {
  int64_t value;
  const char* spec;
  const char* expected;
};

// The smallest int64_t has a magnitude that does not fit in int64_t, so plain negation would
// overflow. D3 counts digits without the sign, hence -007. In the pattern 0 'x' 0 the digits fill
// from the right across the quoted text, so 3 lands in the last place and the first is padded with
// 0.
TEST(Format, IntegerSpecs) {
  const IntCase cases[] = {
      {0, "", "0"},
      {-42, "", "-42"},
      {std::numeric_limits<int64_t>::min(), "", "-9223372036854775808"},
      {12, "F2", "12.00"},
      {1234567, "N0", "1,234,567"},
      {-1234, "N0", "-1,234"},
      {999, "#,##0", "999"},
      {1000, "#,##0", "1,000"},
      {0, "#,##0", "0"},
      {1234567, "#,##0,", "1,235"},  // a comma before the end divides by a thousand
      {5, "00", "05"},
      {123, "00", "123"},
      {7, "D3", "007"},
      {-7, "D3", "-007"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {5, "+0;-0;zero", "+5"},
      {-5, "+0;-0;zero", "-5"},
      {0, "+0;-0;zero", "zero"},
      {5, "'#'0", "#5"},
      {5, "\\#0", "#5"},
      {3, "0 'x' 0", "0 x 3"},
      {120, "0.##초", "120초"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " of " + std::to_string(c.value));
    EXPECT_EQ(FormatInt(c.value, c.spec), c.expected);
  }
}

TEST(Format, DoubleKeepsFifteenDigits) {
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(FormatDouble(1.0 / 3, "R"), "0.3333333333333333");
  // The double nearest 2.675 lies slightly below it, so the result 2.68 depends on rounding to
  // fifteen digits before rounding to two decimals.
  EXPECT_EQ(FormatDouble(2.675, "F2"), "2.68");
  EXPECT_EQ(FormatDouble(1e15), "1E+15");
  // The qualifier is needed: ToString(UnitId) in the unnamed namespace hides the outer overloads
  // from unqualified lookup, and a float has no associated namespace to search.
  EXPECT_EQ(keg::ToString(0.1f + 0.2f), "0.3");
}

TEST(Format, CompositeOverEveryArgumentKind) {
  std::string name = "Bjorn";
  const char* none = nullptr;
  EXPECT_EQ(Format("{0} x {1:0.##}", name, 1.5f), "Bjorn x 1.5");
  // A null C string formats as empty text, so the fourth placeholder adds nothing.
  EXPECT_EQ(Format("{0}{1}{2}{3}", std::string_view("a"), "b", 'c', none), "abc");
  EXPECT_EQ(Format("{0} {1}", true, false), "True False");
  EXPECT_EQ(Format("{0} {1} {2:D}", Rarity::Hero, static_cast<Rarity>(9), Rarity::Rare), "Hero 9 1");
  EXPECT_EQ(Format("{0}", Plain::A), "3");
  // A spec applies to each component: 0.25 under F1 becomes 0.3. Without a spec, vectors show two
  // decimals.
  EXPECT_EQ(Format("{0} {1:F1}", Vec2(1, 2), Vec3(0.25f, -1, 3)), "(1.00, 2.00) (0.3, -1.0, 3.0)");
  EXPECT_EQ(Format("{0}", UnitId{7}), "unit#7");
  EXPECT_EQ(Format("{0} {1}", std::numeric_limits<uint64_t>::max(), int16_t{-3}), "18446744073709551615 -3");
  // Placeholders may repeat and come in any order, and an argument without a placeholder is
  // ignored.
  EXPECT_EQ(Format("{1}{0}{1}", 1, 2, "unused"), "212");
  EXPECT_EQ(Format("{{{0}}} {{}}", 5), "{5} {}");
  EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

TEST(Format, AlignmentCountsUtf16Units) {
  EXPECT_EQ(Format("[{0,5}]", "ab"), "[   ab]");
  EXPECT_EQ(Format("[{0,-5}]", "ab"), "[ab   ]");
  // Two UTF-16 units but six bytes of UTF-8: width 4 adds two spaces, where counting bytes would
  // add none.
  EXPECT_EQ(Format("[{0,4}]", "맥주"), "[  맥주]");
  EXPECT_EQ(Format("[{0,6:F1}]", 2.25f), "[   2.3]");
  EXPECT_EQ(Format("[{0,2}]", "long"), "[long]");
}

TEST(Format, BadPlaceholdersFailOrStayAsWrittenAndLogOnce) {
  // Declared before the sink, whose lambda refers to it, so that it is destroyed after the sink.
  std::vector<std::string> lines;
  ScopedLogSink sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });

  std::string out = "untouched";
  EXPECT_FALSE(TryFormat(out, "{1}", 5));
  EXPECT_FALSE(TryFormat(out, "{0:F2", 5));
  EXPECT_FALSE(TryFormat(out, "a } b", 5));
  EXPECT_FALSE(TryFormat(out, "{x}", 5));
  EXPECT_FALSE(TryFormat(out, "{0:D}", 1.5f));  // D is for integers
  // A failed TryFormat leaves the output string as it was, and reports through its return value
  // without logging.
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(TryFormat(out, "{0}", 5));
  EXPECT_EQ(out, "5");
  EXPECT_TRUE(lines.empty());

  // One good placeholder among two bad ones: index 1 has no argument and -1 is no index. Format
  // fills in the good one and copies the others unchanged.
  const char* pattern = "a {0} {1:F2} {-1} b";
  EXPECT_EQ(Format(pattern, 5), "a 5 {1:F2} {-1} b");
  EXPECT_EQ(Format(pattern, 5), "a 5 {1:F2} {-1} b");
  EXPECT_EQ(Format("{0} {", 1), "1 {");
  // Three calls but two lines: the repeated pattern is logged the first time, and the unclosed
  // brace adds the second line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(pattern), std::string::npos);
}

}  // namespace
}  // namespace keg
