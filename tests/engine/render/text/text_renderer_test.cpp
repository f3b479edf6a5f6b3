/*
 * Follows a text from a TextRenderer component to the quads it hands to a sink. The component
 * finds its atlas through SetMainGlyphAtlas, keeps its mesh in local units and applies the
 * object's transform when it draws. Changes to the text or the style must show the next time the
 * mesh is read.
 */
#include "engine/render/text/text_renderer.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "text_fixtures.h"

namespace keg {
namespace {

// Keeps what was submitted for later checks. The quads are copied because a span does not own what
// it points to.
struct RecordingSink : TextQuadSink {
  struct Call {
    const DynamicImage* atlas;
    SdfStyle style;
    std::vector<Quad> quads;
    int sortKey;
  };
  std::vector<Call> calls;
  void SubmitSdfQuads(const DynamicImage& atlas, const SdfStyle& style, std::span<const Quad> quads,
                      int sortKey) override {
    calls.push_back({&atlas, style, {quads.begin(), quads.end()}, sortKey});
  }
};

TEST(TextRendererTest, DrawsItsMeshAtTheObjectAndRebuildsWhenTheTextChanges) {
  World world;
  GlyphAtlas atlas(testing::GameFonts(), testing::SmallAtlas());
  SetMainGlyphAtlas(&atlas);
  SceneObject* object = SceneObject::Create("Title");
  object->SetLocalPosition(Vec2(100, 50));
  object->SetLocalScale(2);
  auto& text = object->AddComponent<TextRenderer>();
  text.SetText("맥주 <b>통</b>");
  text.sortKey = 7;

  RecordingSink sink;
  text.Draw(sink);
  ASSERT_EQ(sink.calls.size(), 2u);  // plain and bold runs
  EXPECT_EQ(sink.calls[0].atlas, &atlas.image());
  EXPECT_EQ(sink.calls[0].sortKey, 7);
  EXPECT_EQ(sink.calls[0].quads.size() + sink.calls[1].quads.size(), 3u);
  const Quad& local = text.mesh().quads[0];
  // The object's scale comes first and its position after, so the offset of (100, 50) is not
  // doubled.
  EXPECT_EQ(sink.calls[0].quads[0].corners[0].position, local.corners[0].position * 2.0f + Vec2(100, 50));

  Rect bounds = text.worldBounds();
  EXPECT_FLOAT_EQ(bounds.width, text.mesh().bounds.width * 2);

  text.SetText("맥주");
  EXPECT_EQ(text.mesh().quads.size(), 2u);
  // The style is a plain field with no setter to announce the change, so mesh() has to notice it
  // by itself.
  text.style.alpha = 0.5f;
  EXPECT_FLOAT_EQ(text.mesh().quads[0].corners[0].color.a, 0.5f);

  object->SetActive(false);
  sink.calls.clear();
  text.Draw(sink);
  EXPECT_TRUE(sink.calls.empty());
  // The atlas is local to this test; clearing the global pointer keeps it from dangling
  // afterwards.
  SetMainGlyphAtlas(nullptr);
}

}  // namespace
}  // namespace keg
