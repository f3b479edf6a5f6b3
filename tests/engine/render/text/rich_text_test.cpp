/*
 * Checks how ParseRichText turns UTF-8 markup into a flat list of characters, each with its own
 * size, weight and colour. Accepted tags vanish into those styles, anything else must come through
 * as text with the style unchanged, and broken UTF-8 must turn into replacement marks.
 */
#include "engine/render/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"

namespace keg {
namespace {

std::u32string Text(const std::vector<StyledChar>& chars) {
  std::u32string s;
  for (const auto& c : chars) s.push_back(c.codepoint);
  return s;
}

TEST(RichTextTest, NestedTagsStyleTheirCharactersAndRestoreOnClose) {
  // 50% is taken of the base size 10 and gives 5, while 20 is absolute; closing the inner tag goes
  // back to 5, not to 10. The b tag closes while the colour is still open, so f loses the weight
  // and keeps the colour.
  auto chars = ParseRichText("<size=50%>a<size=20>b</size>c</size>d<b><color=#FF000080>e</b>f</color>g", 10);
  ASSERT_EQ(Text(chars), U"abcdefg");
  const float sizes[] = {5, 20, 5, 10, 10, 10, 10};
  for (size_t i = 0; i < chars.size(); ++i) EXPECT_FLOAT_EQ(chars[i].size, sizes[i]) << i;
  EXPECT_TRUE(chars[4].bold && chars[4].hasColor);
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255.
  EXPECT_EQ(chars[4].color, Color::Hex(0xff0000, 128 / 255.0f));
  EXPECT_TRUE(!chars[5].bold && chars[5].hasColor);
  EXPECT_TRUE(!chars[6].bold && !chars[6].hasColor);
}

TEST(RichTextTest, AnythingElseRendersLiterally) {
  const char* literal[] = {
      "<colour=#ff0000>x",
      "<color=#GG0000>x",
      "<color=red>x",
      "<color=#fff>x",
      "</b>x",
      "</color>x",
      "<b",
      "a<3",
      "<size=-5>x",
      "<size=abc%>x",
      "<size=>x",
      "<i>x</i>",
      "<B>x",
  };
  for (const char* text : literal) {
    auto chars = ParseRichText(text, 10);
    EXPECT_EQ(Text(chars), DecodeUtf8(text)) << text;
    for (const auto& c : chars) EXPECT_TRUE(!c.bold && !c.hasColor && c.size == 10) << text;
  }
  // A stray closing tag stays text while real tags around it still work.
  EXPECT_EQ(Text(ParseRichText("<b>a</color>b</b>", 10)), U"a</color>b");
  // With rich text off, tags are text too.
  EXPECT_EQ(Text(ParseRichText("<b>a</b>", 10, false)), U"<b>a</b>");
}

TEST(RichTextTest, EachMalformedSequenceBecomesOneReplacementMark) {
  struct Case {
    const char* bytes;
    std::u32string text;
  };
  // The first literal is in two pieces because b is a hex digit and would otherwise be read as
  // part of the \xff escape.
  const Case cases[] = {
      {"a\xff"
       "b",
       U"a\uFFFDb"},
      {"\xc3", U"\uFFFD"},            // cut short
      {"\xc0\xaf", U"\uFFFD"},        // overlong
      {"\xed\xa0\x80!", U"\uFFFD!"},  // a UTF-16 surrogate
      {"가\xe2\x82", U"가\uFFFD"},
  };
  for (const Case& c : cases) {
    std::u32string got = Text(ParseRichText(c.bytes, 10));
    EXPECT_EQ(got, c.text);
  }
}

}  // namespace
}  // namespace keg
