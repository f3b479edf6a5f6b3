/*
 * Checks the way from UTF-8 text to atlas pixels with real font files: which font of the stack
 * draws a code point, what happens when none does, and how a baked atlas is saved, loaded and
 * extended. TextLayout asks a GlyphAtlas for glyphs, which adds missing ones on demand, and the
 * quads that come back carry uvs into its image. Tests that lay out text build small atlases of
 * their own over one shared font stack, so pixels and missing lists don't carry over between them.
 * The test of the shipped text needs the staged assets and is skipped without KEG_ASSETS. The
 * final test needs no font: it feeds source text straight to CollectQuotedText.
 */
#include "engine/render/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/text/text_layout.h"
#include "engine/render/text/text_scan.h"
#include "text_fixtures.h"

namespace keg {
namespace {

using testing::GameFonts;
using testing::SmallAtlas;

TEST(FontStackTest, EachCodePointComesFromTheFirstFontThatDrawsIt) {
  auto fonts = GameFonts();
  // The cases below name fonts by their position in the stack, so a stack of another size would
  // make them meaningless.
  ASSERT_EQ(fonts->size(), 4u);
  struct Case {
    char32_t codepoint;
    int font;
  };
  // The first font maps ₩ and → to empty placeholders: they must fall through.
  const Case cases[] = {
      {U'A', 0},           {U'가', 0}, {U' ', 0},      {U'₩', 1},  {U'→', 1},
      {U'\u2022', 2},      {U'⚠', 2},  {U'\uFFFD', 2}, {U'갂', 3},  // a syllable only the last font has
      {U'\U0010FFFD', -1},
  };
  // Pick gives the index of the font, or -1 when no font in the stack has the character, as for
  // U+10FFFD.
  for (const Case& c : cases) EXPECT_EQ(fonts->Pick(c.codepoint), c.font) << DescribeCodepoint(c.codepoint);
}

// Runs fn with a log sink in place and returns the error messages in the order they came; other
// levels are dropped. The sink writes to errors by reference, so errors is declared first and
// outlives it.
std::vector<std::string> CaptureErrors(const std::function<void()>& fn) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  fn();
  return errors;
}

TEST(GlyphAtlasTest, AMissingGlyphIsReportedOnceByNameAndDrawnAsTheReplacementMark) {
  GlyphAtlas atlas(GameFonts(), SmallAtlas());
  TextLayout layout;
  TextMesh mesh;
  auto errors = CaptureErrors([&] {
    // Both builds use the same atlas and the same missing character, so the single error expected
    // below shows that the atlas remembers what it has reported.
    mesh = layout.Build(atlas, "a\U0010FFFDb");
    layout.Build(atlas, "\U0010FFFD again");
  });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("U+10FFFD"), std::string::npos) << errors[0];
  EXPECT_EQ(atlas.missing(), std::vector<char32_t>{U'\U0010FFFD'});
  ASSERT_EQ(mesh.quads.size(), 3u);
  // Corner 3 of a quad carries its glyph's uvMin, so equal uvs mean the middle quad samples the
  // replacement mark.
  EXPECT_EQ(mesh.quads[1].corners[3].uv, atlas.Glyph(kReplacementChar).uvMin);
}

TEST(GlyphAtlasTest, InvalidUtf8AndVariationSelectorsAreNotMissing) {
  GlyphAtlas atlas(GameFonts(), SmallAtlas());
  TextLayout layout;
  TextMesh mesh;
  // Four code points come out of this string: a, the replacement for the bad byte, the warning
  // sign and the selector. The selector draws nothing, which leaves three quads.
  auto errors = CaptureErrors([&] { mesh = layout.Build(atlas, "a\xff⚠\uFE0F"); });
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(atlas.missing().empty());
  ASSERT_EQ(mesh.quads.size(), 3u);
  const GlyphInfo& mark = atlas.Glyph(kReplacementChar);
  EXPECT_EQ(mesh.quads[1].corners[3].uv, mark.uvMin);
}

TEST(GlyphAtlasTest, FieldsArePackedWithoutOverlapAndLayoutIsDeterministic) {
  const char* text = "맥주통을 지켜라! ₩1,200 → 공격력 +3 • ⚠";
  GlyphAtlas first(GameFonts(), SmallAtlas());
  GlyphAtlas second(GameFonts(), SmallAtlas());
  TextLayout layout;
  layout.box = {300, 0};
  TextMesh a = layout.Build(first, text);
  TextMesh b = layout.Build(second, text);
  ASSERT_EQ(a.quads.size(), b.quads.size());
  // Comparing bytes is stricter than comparing floats with a tolerance. The size check before it
  // must stop the test on a mismatch, or memcmp could read past the shorter mesh.
  EXPECT_EQ(0, std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(Quad)));
  EXPECT_EQ(first.image().pixels, second.image().pixels);

  std::vector<Rect> rects;
  for (const Quad& q : a.quads) {
    Vec2 lo = q.corners[3].uv, hi = q.corners[1].uv;
    Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // A repeated character, such as the 0 in 1,200, samples the same field again. Without this
    // check its two equal rectangles would count as an overlap below.
    if (std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << " " << j;
  // The field's edge (128) lies inside the quad: something was drawn.
  auto maxPixel = *std::max_element(first.image().pixels.begin(), first.image().pixels.end());
  EXPECT_GT(maxPixel, 128);
}

TEST(GlyphAtlasTest, ABakedAtlasLoadsAsSavedAndStillRendersTypedText) {
  std::string path = (std::filesystem::temp_directory_path() / "keg_glyph_atlas_test.bin").string();
  GlyphAtlas baked(GameFonts(), SmallAtlas());
  baked.Prepare(U"가나다abc₩");
  // These names are just data stored with the atlas. The files need not exist, because the
  // callback below records the names and returns the game's fonts whatever they are.
  std::vector<std::string> files = {"a.ttf", "b.ttf"};
  ASSERT_TRUE(baked.SaveBaked(path, files));

  std::vector<std::string> askedFor;
  std::string error;
  auto loaded = GlyphAtlas::LoadBaked(
      path,
      [&](const std::vector<std::string>& f) {
        askedFor = f;
        return GameFonts();
      },
      &error);
  // The file goes away before the loaded atlas is used, so everything below has to work from
  // memory.
  std::remove(path.c_str());
  ASSERT_TRUE(loaded.atlas) << error;
  GlyphAtlas& atlas = *loaded.atlas;
  EXPECT_EQ(askedFor, files);
  EXPECT_EQ(atlas.image().pixels, baked.image().pixels);

  TextLayout layout;
  // Seven characters, none of them a space, make the 7 quads compared. Both temporary meshes live
  // until the end of the full expression, so their data pointers hold through memcmp.
  EXPECT_EQ(0, std::memcmp(layout.Build(atlas, "가나다abc₩").quads.data(),
                           layout.Build(baked, "가나다abc₩").quads.data(), 7 * sizeof(Quad)));
  // The layout above found its glyphs among the baked ones; a count above 0 would mean that
  // loading had lost some.
  EXPECT_EQ(atlas.renderedCount(), 0);

  // A typed syllable is rendered on demand, below the baked rows.
  const GlyphInfo& typed = atlas.Glyph(U'뷁');
  EXPECT_EQ(atlas.renderedCount(), 1);
  EXPECT_TRUE(typed.visible);
  float bakedBottom = 0;
  for (char32_t c : std::u32string_view(U"가나다abc₩"))
    bakedBottom = std::max(bakedBottom, atlas.Glyph(c).uvMax.y);
  // Image rows count downwards, so a glyph placed below the baked rows has a uvMin.y no smaller
  // than the largest baked uvMax.y. The reference typed is read after further Glyph calls and has
  // to stay valid through them.
  EXPECT_GE(typed.uvMin.y, bakedBottom);
}

TEST(GlyphAtlasTest, RejectsFilesThatAreNotBakedAtlases) {
  std::string path = (std::filesystem::temp_directory_path() / "keg_glyph_atlas_bad.bin").string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("KEGGLYPH but then nonsense", f);
    std::fclose(f);
  }
  std::string error;
  // The callback is empty, so the file has to be turned down before any fonts are asked for.
  EXPECT_FALSE(GlyphAtlas::LoadBaked(path, {}, &error).atlas);
  EXPECT_NE(error.find(path), std::string::npos);
  std::remove(path.c_str());
  // The same path once more, now with no file there: this too gives no atlas.
  EXPECT_FALSE(GlyphAtlas::LoadBaked(path, {}, &error).atlas);
}

TEST(GlyphAtlasTest, TheBuildBakesTheShippedText) {
  const char* assets = std::getenv("KEG_ASSETS");
  if (!assets) GTEST_SKIP() << "run from the build, with KEG_ASSETS";
  std::string error;
  auto atlas = LoadGlyphAtlas(std::string(assets) + "/fonts", &error);
  ASSERT_TRUE(atlas) << error;
  for (char32_t c : BaseCharacterSet()) EXPECT_TRUE(atlas->Contains(c)) << DescribeCodepoint(c);
  // Every character of the shipped data is there already (or drawn by no font, and reported).
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(assets) + "/data")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Control characters, zero-width characters and those no font can draw are left out, since the
    // atlas has no picture to hold for them.
    for (char32_t c : CollectQuotedText(text, SourceKind::Json))
      if (c >= 0x20 && !IsZeroWidth(c) && atlas->fonts()->Pick(c) >= 0)
        EXPECT_TRUE(atlas->Contains(c)) << DescribeCodepoint(c) << " in " << entry.path();
  }
  // Loading must take its glyphs from the baked file; rendering them at startup would also satisfy
  // the checks above, but would raise this count.
  EXPECT_EQ(atlas->renderedCount(), 0);
  ASSERT_NE(atlas->fonts(), nullptr);
  EXPECT_EQ(atlas->fonts()->size(), 4u);
}

TEST(TextScanTest, FindsQuotedTextInSourcesAndData) {
  const char* cpp = R"(// "주석" is a comment
    auto a = "공격력"; char q = '"'; /* "블록" */ auto b = "\"₩\"\n\u2192";)";
  EXPECT_EQ(CollectQuotedText(cpp, SourceKind::Cpp), U"공격력\"₩\"→");
  EXPECT_EQ(CollectQuotedText(R"({"name": "바이킹", "note": "\ud55c"})", SourceKind::Json),
            U"name바이킹note한");
}

}  // namespace
}  // namespace keg
