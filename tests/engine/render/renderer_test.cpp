#include "engine/render/renderer.h"

#include <unistd.h>

#include <filesystem>

#include "engine/render/line_renderer.h"
#include "engine/render/offscreen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr uint32_t kBackground = 0x204060;
constexpr uint32_t kCoinFace = 0xf2b632;
constexpr uint32_t kGemFace = 0x3b7fe0;
constexpr uint32_t kMugBody = 0xe08a1e;

class Drawing : public Offscreen {
 protected:
  void SetUp() override {
    Offscreen::SetUp();
    if (!renderer) return;
    renderer->clearColor = Color::Hex(kBackground);
    sheet = SpriteSheet::LoadFolder(KEG_TEST_DATA);
    SpriteSheet::SetCurrent(sheet.get());
  }
  void TearDown() override {
    SpriteSheet::SetCurrent(nullptr);
    Offscreen::TearDown();
  }

  SpriteRenderer& Place(const char* sprite, Vec2 at, int order = 0) {
    auto& r = SceneObject::Create(sprite)->AddComponent<SpriteRenderer>();
    r.SetSprite(sprite);
    r.sortingOrder = order;
    r.object().SetLocalPosition(at);
    return r;
  }
  void RenderWorld() {
    renderer->Render(world, camera);
    pixels = ReadPixels(window->drawableSize().x, window->drawableSize().y);
  }

  World world;
  std::unique_ptr<SpriteSheet> sheet;
};

TEST_F(Drawing, SpritesLandWhereTheCameraSaysInSortOrder) {
  Place("render/coin", {0, 0}, 1);
  auto& gem = Place("render/gem", {0, 0}, 2);
  gem.object().SetLocalScale(0.5f);
  // The mug's pivot is its bottom: standing on y = -3 it rises above that line, not around it.
  Place("render/mug", {-1.5f, -3});
  auto& flipped = Place("render/coin", {1.5f, 2});
  flipped.flipX = true;
  flipped.object().SetLocalScale(2);

  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kGemFace));
  EXPECT_TRUE(Near(AtWorld({0.12f, 0}), kCoinFace));  // the coin shows around the smaller gem
  EXPECT_TRUE(Near(AtWorld({-1.5f, -3 + 0.25f}), kMugBody));
  EXPECT_TRUE(Near(AtWorld({-1.5f, -3 - 0.05f}), kBackground));
  EXPECT_TRUE(Near(AtWorld({1.5f + 0.25f, 2}), kCoinFace));  // scaled twice: a unit across
  EXPECT_TRUE(Near(AtWorld({2.5f, -4}), kBackground));
  // Four sprites on one atlas page, no effect: one draw call.
  EXPECT_EQ(renderer->stats().drawCalls, 1);

  gem.sortingOrder = 0;
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kCoinFace));

  // Tint and the animated colour multiply.
  gem.sortingOrder = 2;
  gem.color = Color::Hex(0xff0000);
  gem.SetAnimatedColor(Color::White().WithAlpha(0));
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kCoinFace));
}

// A sheet that hands its pages over keeps no copy: its textures must outlive any stretch in which
// nothing on them is drawn, since they could not be made again.
TEST_F(Drawing, PagesHandedToTheGpuAreDrawnAfterAnyPause) {
  if (!renderer) GTEST_SKIP();
  auto handed = SpriteSheet::LoadFolder(KEG_TEST_DATA, SpriteSheet::kPixelsPerUnit, SpritePixels::HandToGpu);
  SpriteSheet::SetCurrent(handed.get());
  auto& coin = Place("render/coin", {0, 0});
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kCoinFace));
  EXPECT_TRUE(handed->pages().front()->pixels.empty()) << "handed over, not held twice";
  coin.object().SetActive(false);
  for (int i = 0; i < 700; ++i) renderer->Render(world, camera);  // longer than unused textures stay
  coin.object().SetActive(true);
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kCoinFace));
  SpriteSheet::SetCurrent(sheet.get());
}

TEST_F(Drawing, MissingSpriteDrawsNothingAndIsNamed) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Place("render/helmet", {0, 0});
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), kBackground));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("render/helmet"), std::string::npos);
}

TEST_F(Drawing, GlowRingsTheOutsideAndFlashWhitens) {
  auto& coin = Place("render/coin", {0, 0});
  coin.object().SetLocalScale(4);  // the glow's width is in the sprite's pixels, so it scales too
  coin.effect.glowColor = Color::Hex(0x40ff40);
  coin.effect.glowWidth = 12;
  RenderWorld();
  float radius = 4 * 44.0f / 192;  // the coin's outline circle
  float reach = 4 * 12.0f / 192;
  auto greenish = [](Rgba c) { return c.g > c.r + 80 && c.g > c.b + 80; };
  EXPECT_TRUE(greenish(AtWorld({radius + reach * 0.3f, 0})));
  EXPECT_TRUE(greenish(AtWorld({0, -radius - reach * 0.6f})));
  EXPECT_TRUE(Near(AtWorld({radius + reach * 1.5f, 0}), kBackground));
  EXPECT_TRUE(Near(AtWorld({0, 0}), kCoinFace));  // drawn outside only
  EXPECT_EQ(renderer->stats().drawCalls, 1);

  coin.effect.glowWidth = 0;
  coin.effect.flashAmount = 1;
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xffffff));
  EXPECT_TRUE(Near(AtWorld({radius + reach * 0.3f, 0}), kBackground));
}

TEST_F(Drawing, LinesDrawWithTheirGradient) {
  auto& line = SceneObject::Create("trail")->AddComponent<LineRenderer>();
  line.points = {{-2, 1}, {2, 1}};
  line.startWidth = line.endWidth = 0.3f;
  line.SetGradient({{Color::Hex(0xff0000), 0}, {Color::Hex(0x0000ff), 1}});
  RenderWorld();
  EXPECT_TRUE(Near(AtWorld({-1.95f, 1}), 0xff0000, 12));
  EXPECT_TRUE(Near(AtWorld({1.95f, 1}), 0x0000ff, 12));
  EXPECT_TRUE(Near(AtWorld({0, 1}), 0x800080, 12));
  EXPECT_TRUE(Near(AtWorld({0, 1.3f}), kBackground));
}

TEST_F(Drawing, ImagesAreUploadedOnceAndAgainWhenTheirVersionChanges) {
  DynamicImage image;
  image.width = image.height = 2;
  image.channels = 4;
  image.pixels.assign(16, 255);
  image.version = 1;
  Quad q = PivotQuad({2, 2}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  DrawList list;
  list.AddQuads(&image, {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xffffff));
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 0);
  for (size_t i = 0; i < 16; i += 4) image.pixels[i + 1] = 0;
  ++image.version;
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xff00ff));
}

TEST_F(Drawing, AnImageThatSaysWhichRowsChangedIsDrawnWithTheChange) {
  // A coverage mask, as the glyph atlas is: white where it is set.
  DynamicImage mask;
  mask.width = mask.height = 64;
  mask.channels = 1;
  mask.pixels.assign(64 * 64, 255);
  mask.version = 1;
  Quad q = PivotQuad({2, 2}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  DrawList list;
  list.AddQuads(&mask, {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  // The bottom half cleared in two changes, the second of them a row more than needed.
  std::fill(mask.pixels.begin() + 32 * 64, mask.pixels.begin() + 48 * 64, 0);
  mask.ChangeRows(32, 48);
  std::fill(mask.pixels.begin() + 48 * 64, mask.pixels.end(), 0);
  mask.ChangeRows(47, 64);
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 1);
  EXPECT_TRUE(Near(AtWorld({0, 0.5f}), 0xffffff));
  EXPECT_TRUE(Near(AtWorld({0, -0.5f}), kBackground));
  // A change it does not describe sends it whole, and is drawn too.
  std::fill(mask.pixels.begin(), mask.pixels.begin() + 32 * 64, 0);
  ++mask.version;
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 1);
  EXPECT_TRUE(Near(AtWorld({0, 0.5f}), kBackground));
}

TEST_F(Drawing, BatchesBreakOnlyWhereTheTextureChanges) {
  DynamicImage other = WhiteImage();
  DynamicImage third = WhiteImage();
  Quad q = PivotQuad({0.1f, 0.1f}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  DrawList list;
  // Plain colour draws in any texture's call; two other images on one spot break it twice.
  for (int i = 0; i < 50; ++i) list.AddQuads(i % 2 ? nullptr : &other, {&q, 1}, SortKey::Single(0, i, i + 1));
  list.AddQuads(&third, {&q, 1}, SortKey::Single(0, 50, 100));
  for (int i = 0; i < 50; ++i) list.AddQuads(&other, {&q, 1}, SortKey::Single(0, 51 + i, 200 + i));
  Draw(list);
  EXPECT_EQ(renderer->stats().drawCalls, 3);
  EXPECT_EQ(renderer->stats().quads, 101);
}

TEST_F(Drawing, PagesOfASheetDrawInOneCall) {
  // Two pictures too large to share a page, each one colour, beside a quad in plain colour.
  auto solid = [](const char* name, uint32_t rgb) {
    // Too tall for two on a page, and narrow enough to share one.
    SpriteImage image{name, 1024, 1300};
    image.rgba.resize(size_t(1024) * 1300 * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      image.rgba[i] = uint8_t(rgb >> 16), image.rgba[i + 1] = uint8_t(rgb >> 8),
      image.rgba[i + 2] = uint8_t(rgb);
      image.rgba[i + 3] = 255;
    }
    return image;
  };
  std::vector<SpriteImage> images;
  images.push_back(solid("coin", kCoinFace));
  images.push_back(solid("gem", kGemFace));
  auto big = SpriteSheet::Build(std::move(images));
  ASSERT_EQ(big->pages().size(), 2u);
  DrawList list;
  list.AddSprite(*big->Find("coin"), Mat3(0.25f), Color::White(), false, false, SortKey::Single(0, 0, 1));
  Quad plain = PivotQuad({1, 1}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::Hex(kMugBody));
  list.AddQuads(nullptr, {&plain, 1}, SortKey::Single(0, 1, 2));
  Mat3 right(0.2f);
  right[2] = Vec3(2, 0, 1);
  list.AddSprite(*big->Find("gem"), right, Color::White(), false, false, SortKey::Single(0, 2, 3));
  Draw(list);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_TRUE(Near(AtWorld({-0.58f, 0}), kCoinFace));
  EXPECT_TRUE(Near(AtWorld({0, 0}), kMugBody));
  EXPECT_TRUE(Near(AtWorld({2, 0}), kGemFace));
}

TEST_F(Drawing, ScreenshotIsAReadablePng) {
  Place("render/coin", {0, 0});
  RenderWorld();
  auto folder = std::filesystem::temp_directory_path() / ("keg_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(
      SaveScreenshot((folder / "shot.png").string(), window->drawableSize().x, window->drawableSize().y));
  // Read back through the art loader, which is what any PNG of ours goes through.
  auto shot = SpriteSheet::LoadFolder(folder.string());
  std::filesystem::remove_all(folder);
  const Sprite* sprite = shot->Find("shot");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pixelSize, Vec2(270, 480));
  Vec2 centre = camera.WorldToScreen({0, 0});
  const DynamicImage& page = *sprite->page;
  int x = int(sprite->uv.x * page.width + centre.x), y = int(sprite->uv.y * page.height + centre.y);
  const uint8_t* p = &page.pixels[(size_t(y) * page.width + x) * 4];
  EXPECT_TRUE(Near({p[0], p[1], p[2], p[3]}, kCoinFace));
}

// A round distance field: 0.5 on a circle of radius 20 texels, 0.1 for every 8 texels from it.
DynamicImage CircleField() {
  DynamicImage field;
  field.width = field.height = 64;
  field.channels = 1;
  field.pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
      field.pixels[y * 64 + x] = uint8_t(std::lround(Clamp01(0.5f + (20 - d) / 80) * 255));
    }
  field.version = 1;
  return field;
}

TEST_F(Drawing, DistanceFieldTextHasFaceOutlineAndShadow) {
  DynamicImage field = CircleField();
  // 640 layout units for 64 texels: a texel is 10 layout units.
  Quad q{{{{220, 1280}, {0, 1}, Color::Hex(0xffffff)},
          {{860, 1280}, {1, 1}, Color::Hex(0xffffff)},
          {{860, 640}, {1, 0}, Color::Hex(0xffffff)},
          {{220, 640}, {0, 0}, Color::Hex(0xffffff)}}};
  SdfStyle style;
  style.outlineWidth = 0.1f;  // 8 texels: 80 layout units of ring
  style.outlineColor = Color::Hex(0xff0000);
  DrawList list;
  list.AddUiSdfQuads(field, style, {&q, 1}, {});
  Draw(list);
  EXPECT_TRUE(Near(AtLayout({540, 960}), 0xffffff));
  EXPECT_TRUE(Near(AtLayout({540 + 240, 960}), 0xff0000, 10));  // 24 texels out: in the ring
  EXPECT_TRUE(Near(AtLayout({540 + 340, 960}), kBackground));

  // A hard shadow down and right, 6 texels: it shows beyond the face on that side only.
  style.softness = 0.02f;
  style.outlineWidth = 0;
  style.underlayColor = Color::Black();
  style.underlayOffset = {6, 6};
  style.underlaySoftness = 0;
  list.Clear();
  list.AddUiSdfQuads(field, style, {&q, 1}, {});
  Draw(list);
  EXPECT_TRUE(Near(AtLayout({540 + 240, 960 + 80}), 0x000000));
  EXPECT_TRUE(Near(AtLayout({540 - 240, 960 - 80}), kBackground));
}

TEST_F(Drawing, WorldTextIsOutlinedAndSortsWithSprites) {
  GlyphAtlas atlas(testing::GameFonts(), testing::SmallAtlas());
  SetMainGlyphAtlas(&atlas);
  auto& text = SceneObject::Create("label")->AddComponent<TextRenderer>();
  text.object().SetLocalScale(1.0f / 192);  // the mesh is in layout units
  text.layout.size = 200;
  text.style.color = Color::White();
  text.style.outlineWidth = 0.15f;
  text.style.outlineColor = Color::Hex(0xff0000);
  text.SetText("맥주");
  text.sortKey = 5;
  Place("render/coin", {0, 0}, 4).object().SetLocalScale(12);  // behind the text, then over it

  // Pixels of a colour inside the text's box on screen.
  auto count = [&](uint32_t rgb) {
    Rect world = text.worldBounds();
    Vec2 a = camera.WorldToScreen(world.min()), b = camera.WorldToScreen(world.max());
    int n = 0;
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(a.x); x < int(b.x); ++x) n += bool(Near(At({float(x), float(y)}), rgb, 30));
    return n;
  };
  RenderWorld();
  int face = count(0xffffff), outline = count(0xff0000);
  EXPECT_GT(face, 200);
  EXPECT_GT(outline, 200);

  text.sortKey = 3;
  RenderWorld();
  EXPECT_EQ(count(0xffffff), 0);
  SetMainGlyphAtlas(nullptr);
}

TEST_F(Drawing, UiClipsAndFadesGroups) {
  Quad full{{{{0, 1920}, {0, 1}, Color::White()},
             {{1080, 1920}, {1, 1}, Color::White()},
             {{1080, 0}, {1, 0}, Color::White()},
             {{0, 0}, {0, 0}, Color::White()}}};
  DrawList list;
  list.AddUiQuads(nullptr, {&full, 1}, {.clip = Rect{0, 0, 540, 1920}});
  list.AddUiQuads(nullptr, {&full, 1}, {.clip = Rect{540, 960, 540, 960}, .alpha = 0.5f});
  Draw(list);
  EXPECT_TRUE(Near(AtLayout({100, 100}), 0xffffff));
  EXPECT_TRUE(Near(AtLayout({900, 100}), kBackground));
  // Half white over the background.
  EXPECT_TRUE(Near(AtLayout({900, 1500}), 0x8f9faf, 3));
  EXPECT_EQ(renderer->stats().drawCalls, 2);
}

class Letterbox : public Offscreen {
 protected:
  void SetUp() override { Open({480, 300}); }
};

TEST_F(Letterbox, WideWindowsGetSideBars) {
  if (!renderer) return;
  renderer->clearColor = Color::Hex(kBackground);
  renderer->barColor = Color::Hex(0x000000);
  DrawList list;
  // A world-space quad far wider than the view must still stay inside the game's area.
  Quad q = PivotQuad({40, 2}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  list.AddQuads(nullptr, {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  Rect v = camera.viewport();
  EXPECT_TRUE(Near(At({v.x - 5, 150}), 0x000000));
  EXPECT_TRUE(Near(At({v.x + v.width + 5, 150}), 0x000000));
  EXPECT_TRUE(Near(At({v.x + 5, 150}), 0xffffff));
  EXPECT_TRUE(Near(At({v.x + 5, 10}), kBackground));
}

}  // namespace
}  // namespace keg
