/*
 * Pins the text helpers at their edges: UTF-8 repair and conversion, UTF-16 length limits,
 * trimming, case, number parsing, and splitting and joining. Strings are UTF-8 bytes throughout,
 * while the length limits count UTF-16 units. Bad text becomes replacement characters, whereas a
 * bad number gives an empty optional.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace keg {
namespace {

const std::string kEmoji = "\xF0\x9F\x8D\xBA";  // U+1F37A, two UTF-16 units

TEST(Text, Utf16LengthAndTruncation) {
  EXPECT_EQ(Utf16Length(""), 0);
  EXPECT_EQ(Utf16Length("abc"), 3);
  EXPECT_EQ(Utf16Length("맥주통"), 3);
  EXPECT_EQ(Utf16Length("a" + kEmoji), 3);
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(Utf16Length("a\xFF"
                        "b"),
            3);  // a stray byte counts as one replacement

  EXPECT_EQ(TruncateUtf16("맥주통을", 2), "맥주");
  EXPECT_EQ(TruncateUtf16("ab", 5), "ab");
  EXPECT_EQ(TruncateUtf16("abc", 0), "");
  // One unit left is not room for a surrogate pair: the emoji goes whole or not at all.
  EXPECT_EQ(TruncateUtf16("a" + kEmoji + "b", 2), "a");
  // The letter takes one unit and the emoji two, which uses up the limit of 3 and leaves out the
  // b.
  EXPECT_EQ(TruncateUtf16("a" + kEmoji + "b", 3), "a" + kEmoji);
}

TEST(Text, SanitizeAndDecode) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string input, expected;
  };
  // A broken sequence that has a lead byte collapses into one replacement, however many of its
  // bytes were read, while stray trail bytes count one each. The byte after a cut sequence is
  // kept, as the A shows.
  const Case cases[] = {
      {"맥주 ok", "맥주 ok"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\xC0\x80", fffd},             // overlong NUL
      {"\xED\xA0\x80x", fffd + "x"},  // an encoded surrogate
      {"\xE3\x81"
       "A",
       fffd + "A"},                 // a sequence cut short mid-text
      {"ok\xE3\x81", "ok" + fffd},  // ... and at the end
      {"\x80\x80", fffd + fffd},    // two stray trail bytes
      {"\xF4\x90\x80\x80", fffd},   // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SanitizeUtf8(c.input), c.expected);
    // The repaired text must itself be valid, or repairing twice could change it again.
    EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(c.input)));
    // Decoding reads invalid input the same way.
    EXPECT_EQ(DecodeUtf8(c.input), DecodeUtf8(c.expected));
  }
  EXPECT_EQ(DecodeUtf8("a맥" + kEmoji), (std::u32string{U'a', U'맥', U'\U0001F37A'}));
  EXPECT_EQ(EncodeUtf8(U"a맥\U0001F37A"), "a맥" + kEmoji);
  // A lone surrogate has no UTF-8 form, so encoding replaces it instead of writing bytes the
  // decoder would reject.
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800}), fffd);
}

TEST(Text, TrimUnicodeWhiteSpace) {
  EXPECT_EQ(Trim("  \t맥주\r\n"), "맥주");
  EXPECT_EQ(Trim("\u3000\u00A0닉네임\u2003"), "닉네임");
  EXPECT_EQ(Trim("a b"), "a b");
  EXPECT_EQ(Trim(" \u3000 "), "");
  EXPECT_EQ(Trim("\u200Bx"), "\u200Bx");  // zero width space is not white space
  EXPECT_EQ(TrimStart("  a  "), "a  ");
  EXPECT_EQ(TrimEnd("  a  "), "  a");
}

TEST(Text, CaseFolding) {
  EXPECT_TRUE(EqualsIgnoreCase("Start", "sTART"));
  EXPECT_TRUE(EqualsIgnoreCase("ÉCOLE", "école"));
  EXPECT_TRUE(EqualsIgnoreCase("ŁÓDŹ", "łódź"));
  EXPECT_TRUE(EqualsIgnoreCase("Ÿ", "ÿ"));
  // These two signs are 0x20 apart, just like the Latin-1 letter pairs around them, so folding by
  // a plain offset would wrongly match them.
  EXPECT_FALSE(EqualsIgnoreCase("×", "÷"));
  // Unicode uppercases the dotless i to a plain I, so comparing uppercased text would match here;
  // the folding must not.
  EXPECT_FALSE(EqualsIgnoreCase("I", "ı"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
  EXPECT_TRUE(EqualsIgnoreCase("맥주", "맥주"));
  // Unlike the comparison above, ToLower and ToUpper change ASCII letters only and leave É and é
  // as they are.
  EXPECT_EQ(ToLower("HeLLo 맥주 É"), "hello 맥주 É");
  EXPECT_EQ(ToUpper("hello é"), "HELLO é");
}

TEST(Text, ParseIntegers) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // Outer white space and one sign are allowed, and the rest must be digits to the end. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus applies.
  const Case cases[] = {
      {"42", 42},
      {"  -17 ", -17},
      {"+8", 8},
      {"\t0\n", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt(c.text), c.expected);
  }
  EXPECT_EQ(ParseInt64("9000000000"), 9000000000);
}

TEST(Text, ParseFloats) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // A digit may be missing on one side of the point. 1e39 is above the largest float, about
  // 3.4e38, and gives no value rather than infinity.
  const Case cases[] = {
      {"1.5", 1.5f},         {" -0.25 ", -0.25f},   {"+2", 2.0f},          {".5", 0.5f},
      {"3.", 3.0f},          {"1e3", 1000.0f},      {"1,5", std::nullopt}, {"1e39", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt},    {"0x1p3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFloat(c.text), c.expected);
  }
  // Parsing by way of float would lose digits and fail this exact comparison.
  EXPECT_EQ(ParseDouble("0.1"), 0.1);
}

TEST(Text, SplitJoinReplace) {
  EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  // The third argument drops empty pieces, both the one in the middle and the one after the last
  // comma.
  EXPECT_EQ(Split("a,,b,", ",", true), (std::vector<std::string>{"a", "b"}));
  // Empty text still yields one empty piece, not an empty list.
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("ab", ""), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(Join(std::vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(Join(std::vector<std::string_view>{}, ","), "");
  // Replaced text is not scanned again; otherwise the new a's would match without end.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("{name}님 {name}", "{name}", "토르"), "토르님 토르");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_TRUE(StartsWith("playfab_id", "playfab"));
  EXPECT_TRUE(Contains("abc", "bc"));
  EXPECT_FALSE(Contains("abc", "cb"));
}

}  // namespace
}  // namespace keg
