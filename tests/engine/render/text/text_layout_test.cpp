/*
 * Checks line breaking, alignment, measuring, shrinking and styling in TextLayout with exact
 * numbers. FixedGlyphs stands in for the atlas, so widths follow from character counts, no font is
 * opened, and the uv of a quad tells which character it draws. Build returns the placed quads with
 * their bounds and runs, while Measure gives just the size the text would take. Coordinates have y
 * growing upwards.
 */
#include "engine/render/text/text_layout.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

namespace keg {
namespace {

using testing::DrawnLines;
using testing::FixedGlyphs;

// At size 10: Latin 5 units, Hangul 10, a space 2.5, a line 10.
TextLayout Sized(float width) {
  TextLayout layout;
  layout.size = 10;
  layout.box = {width, 0};
  // With this pivot the box starts at x = 0, so a quad's x can be compared with the width
  // directly. A width of 0 turns wrapping off.
  layout.pivot = {0, 0};
  return layout;
}

TEST(TextLayoutTest, WrapsAtSpacesThenBetweenSyllablesAndNeverBeforeClosingPunctuation) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::u32string> lines;
  };
  // Some widths are chosen to sit close to a limit. In 26 units, "hello" takes 25, so it fits only
  // if the 7.5 units of spaces after it are not counted. In 30, three syllables fill the line and
  // the full stop would overflow; as it may not start a line, the last syllable moves down with
  // it. In 25, ₩100 takes 20 and stays whole, so the break comes before the ₩.
  const Case cases[] = {
      {"hello world", 40, {U"hello", U"world"}},
      {"hello world", 60, {U"helloworld"}},
      {"hello   world", 26, {U"hello", U"world"}},  // trailing spaces do not count against the width
      {"가나다라", 25, {U"가나", U"다라"}},
      {"가나 다라마", 45, {U"가나", U"다라마"}},           // a whole word moves down rather than split
      {"가 나다라마바", 40, {U"가", U"나다라마", U"바"}},  // a word wider than the line still breaks
      {"a 가나다", 30, {U"a", U"가나다"}},
      {"가나다.", 30, {U"가나", U"다."}},
      {"공격력 +3", 30, {U"공격력", U"+3"}},
      {"abcdefgh", 20, {U"abcd", U"efgh"}},  // no break opportunity: broken where it overflows
      {"a\nb", 0, {U"a", U"b"}},
      {"가₩100", 25, {U"가", U"₩100"}},
      {"no wrap without a width", 0, {U"nowrapwithoutawidth"}},
  };
  FixedGlyphs glyphs;
  for (const Case& c : cases) {
    TextMesh mesh = Sized(c.width).Build(glyphs, c.text);
    EXPECT_EQ(DrawnLines(mesh), c.lines) << c.text << " in " << c.width;
    for (const Quad& q : mesh.quads)
      if (c.width > 0 && std::string_view(c.text) != "abcdefgh")
        EXPECT_LE(q.corners[1].position.x, c.width + 0.01f) << c.text;
  }
}

TEST(TextLayoutTest, EmptyLinesAndATrailingNewlineKeepTheirHeight) {
  FixedGlyphs glyphs;
  TextLayout layout = Sized(0);
  EXPECT_EQ(layout.Build(glyphs, "a\n\nb").lineCount, 3);
  // The width is that of the widest line, 5, and the empty middle line counts in full: 3 lines of
  // 10 give 30. Empty text, by contrast, has no height at all.
  EXPECT_EQ(layout.Measure(glyphs, "a\n\nb"), Vec2(5, 30));
  EXPECT_EQ(layout.Measure(glyphs, "a\n"), Vec2(5, 20));
  EXPECT_EQ(layout.Measure(glyphs, ""), Vec2(0, 0));
}

// Alignment places the text in the box, then the pivot shifts the box against the origin. Top
// gives y = 50 - 10 = 40, and centring gives (100 - 10) / 2 = 45 and (50 - 10) / 2 = 20. A pivot
// of one half takes away 50 and 25, which leaves -5 and -5.
TEST(TextLayoutTest, AlignsLinesInTheBox) {
  struct Case {
    HAlign h;
    VAlign v;
    Vec2 pivot;
    Rect bounds;
  };
  // "ab" is 10 wide and 10 high, in a box of 100 by 50.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, {0, 0}, {0, 40, 10, 10}},
      {HAlign::Center, VAlign::Middle, {0, 0}, {45, 20, 10, 10}},
      {HAlign::Right, VAlign::Bottom, {0, 0}, {90, 0, 10, 10}},
      {HAlign::Center, VAlign::Middle, {0.5f, 0.5f}, {-5, -5, 10, 10}},
      {HAlign::Right, VAlign::Top, {1, 1}, {-10, -10, 10, 10}},
  };
  FixedGlyphs glyphs;
  for (const Case& c : cases) {
    TextLayout layout = Sized(100);
    layout.box.y = 50;
    layout.hAlign = c.h;
    layout.vAlign = c.v;
    layout.pivot = c.pivot;
    TextMesh mesh = layout.Build(glyphs, "ab");
    EXPECT_EQ(mesh.bounds, c.bounds) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    // The first glyph starts at the line's left edge.
    EXPECT_FLOAT_EQ(mesh.quads[0].corners[0].position.x, c.bounds.x);
  }
}

TEST(TextLayoutTest, CentresEachLineOnItsOwnWidth) {
  FixedGlyphs glyphs;
  TextLayout layout = Sized(40);
  layout.hAlign = HAlign::Center;
  TextMesh mesh = layout.Build(glyphs, "ab\nabcd");
  ASSERT_EQ(mesh.quads.size(), 6u);
  // "ab" is 10 wide in a box of 40, so it starts at 15. The second line is 20 wide and starts at
  // 10; its first quad is number 2.
  EXPECT_FLOAT_EQ(mesh.quads[0].corners[0].position.x, 15);
  EXPECT_FLOAT_EQ(mesh.quads[2].corners[0].position.x, 10);
}

TEST(TextLayoutTest, MeasureGivesThePreferredSize) {
  FixedGlyphs glyphs;
  EXPECT_EQ(Sized(0).Measure(glyphs, "ab"), Vec2(10, 10));
  EXPECT_EQ(Sized(0).Measure(glyphs, "ab\nabcd"), Vec2(20, 20));
  // At 22.5 units the text exceeds 15 and wraps. The space at the break adds nothing to the width
  // of 10.
  EXPECT_EQ(Sized(15).Measure(glyphs, "ab cd"), Vec2(10, 20));
  // The first letter is set at size 20 and is 10 wide, the second is 5 wide, and the taller one
  // sets the line height.
  EXPECT_EQ(Sized(0).Measure(glyphs, "<size=200%>a</size>a"), Vec2(15, 20));
  TextLayout spaced = Sized(0);
  spaced.lineSpacing = 1.5f;
  // The spacing factor applies to the last line as well: 2 lines of 10 times 1.5 give 30.
  EXPECT_EQ(spaced.Measure(glyphs, "a\na"), Vec2(5, 30));
}

TEST(TextLayoutTest, ShrinksToFitButNotBelowTheMinimumAndNeverDropsText) {
  FixedGlyphs glyphs;
  TextLayout layout = Sized(25);
  layout.box.y = 10;
  layout.autoShrink = true;
  layout.minSize = 2;
  // 50 units at size 10: only a smaller size keeps the word whole on one line.
  TextMesh shrunk = layout.Build(glyphs, "abcdefghij");
  EXPECT_TRUE(shrunk.fits);
  // 50 units at size 10 become 25 at size 5, exactly the width of the box. The range allows for a
  // search that stops just short of that.
  EXPECT_LE(shrunk.size, 5.01f);
  EXPECT_GT(shrunk.size, 4.9f);
  EXPECT_LE(shrunk.bounds.width, 25.01f);
  EXPECT_EQ(shrunk.lineCount, 1);

  layout.minSize = 8;
  TextMesh overflowing = layout.Build(glyphs, "abcdefghij");
  // At the minimum of 8 the word is still 40 units wide in a box of 25. The mesh says that it does
  // not fit, yet holds all ten letters.
  EXPECT_FALSE(overflowing.fits);
  EXPECT_FLOAT_EQ(overflowing.size, 8);
  EXPECT_EQ(overflowing.quads.size(), 10u);

  // Wrapping comes before shrinking: six syllables make two lines of three at full size.
  layout.box = {30, 20};
  // Three syllables fill the width of 30 and two lines fill the height of 20, so an exact fit must
  // count as fitting.
  TextMesh wrapped = layout.Build(glyphs, "가나다라마바");
  EXPECT_TRUE(wrapped.fits);
  EXPECT_FLOAT_EQ(wrapped.size, 10);
  EXPECT_EQ(wrapped.lineCount, 2);
}

TEST(TextLayoutTest, VariationSelectorTakesNoRoom) {
  FixedGlyphs glyphs;
  TextLayout layout = Sized(0);
  // FixedGlyphs would return a visible glyph half an em wide for the selector, so the layout
  // itself has to leave it out.
  TextMesh mesh = layout.Build(glyphs, "⚠\uFE0F!");
  ASSERT_EQ(mesh.quads.size(), 2u);
  EXPECT_EQ(testing::DrawnChar(mesh.quads[1]), U'!');
  EXPECT_EQ(layout.Measure(glyphs, "⚠\uFE0F!"), layout.Measure(glyphs, "⚠!"));
}

TEST(TextLayoutTest, StylesReachVertexColoursAndRuns) {
  FixedGlyphs glyphs;
  TextStyle style;
  // Gradient corners use the same numbering as quad corners, as the checks on corners 0 and 2
  // show.
  style.gradient = true;
  style.gradientCorners[0] = Color::Hex(0xff0000);
  style.gradientCorners[2] = Color::Hex(0x0000ff);
  style.alpha = 0.5f;
  style.outlineWidth = 0.2f;
  style.underlayColor = Color::Black();
  TextMesh mesh = Sized(0).Build(glyphs, "a<color=#00FF00>b</color><b>c</b>", style);
  ASSERT_EQ(mesh.quads.size(), 3u);
  EXPECT_EQ(mesh.quads[0].corners[0].color, Color::Hex(0xff0000, 0.5f));
  EXPECT_EQ(mesh.quads[0].corners[2].color, Color::Hex(0x0000ff, 0.5f));
  // A colour tag replaces the gradient.
  EXPECT_EQ(mesh.quads[1].corners[0].color, Color::Hex(0x00ff00, 0.5f));
  EXPECT_EQ(mesh.quads[1].corners[2].color, Color::Hex(0x00ff00, 0.5f));
  // Bold is a run of its own with more dilate; the others share one.
  ASSERT_EQ(mesh.runs.size(), 2u);
  // The letters a and b differ in colour, but colour travels in the vertices, so they can share a
  // run. Dilate belongs to the run's style, which is why bold needs another.
  EXPECT_EQ(mesh.runs[0].quadCount, 2u);
  EXPECT_FLOAT_EQ(mesh.runs[1].style.dilate, style.boldDilate);
  EXPECT_FLOAT_EQ(mesh.runs[0].style.outlineWidth, 0.2f);
  // The style's alpha reaches the underlay colour too, not just the vertices.
  EXPECT_FLOAT_EQ(mesh.runs[0].style.underlayColor.a, 0.5f);
}

}  // namespace
}  // namespace keg
