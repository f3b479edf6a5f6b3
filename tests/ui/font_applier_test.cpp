/*
 * Tests that one font, loaded by key, reaches every label, is applied again on a timer and after
 * scene loads, and is given back when its manager goes. The fixture registers a counting loader in
 * the shared FontLibrary and two scenes that bring their own text. Tests make labels and a
 * manager, step the world, then compare each label's atlas with the fixture's by address.
 */
#include "engine/render/text/font_library.h"
#include "engine/render/text/glyph_atlas.h"
#include "support/captured_log.h"
#include "ui/runtime_font_auto_manager.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

constexpr const char* kKey = "test-font";

class FontApplierTest : public UiTest {
 protected:
  FontApplierTest() {
    // The fixture's canvas goes with the first scene load: scenes bring their own.
    world.RegisterScene("A", [this] { TextBox("SceneText", &AddCanvas("CanvasA").object()); });
    world.RegisterScene("B", [this] { TextBox("OtherText", &AddCanvas("CanvasB").object()); });
    FontLibrary::Main().Register(kKey, [this](std::string*) {
      ++loads;
      return font;
    });
  }
  // The registered loader captures this fixture, so the key must leave the shared library before
  // the fixture is gone.
  ~FontApplierTest() override { FontLibrary::Main().Unregister(kKey); }

  // Built dormant so that the reference is set before the component wakes and starts to load.
  RuntimeFontAutoManager& MakeManager(const std::string& reference = kKey) {
    RuntimeFontAutoManager* made = nullptr;
    world.BuildDormant([&] {
      made = &SceneObject::Create("Fonts")->AddComponent<RuntimeFontAutoManager>();
      made->fontReference = reference;
      made->logDebug = false;
    });
    return *made;
  }

  std::shared_ptr<GlyphAtlas> font =
      std::make_shared<GlyphAtlas>(nullptr, GlyphAtlas::Settings{64, 64, 16, 2, 1});
  // Counts calls of the loader, not uses of the font: it stays 1 however many labels or scenes
  // share the load.
  int loads = 0;
};

TEST_F(FontApplierTest, EveryTextGetsTheFontAndLaterOnesWithinAnInterval) {
  Label& before = TextBox("Before");
  Label& hidden = TextBox("Hidden");
  hidden.object().SetActive(false);
  RuntimeFontAutoManager& fonts = MakeManager();
  Step(3);
  ASSERT_EQ(fonts.loadedFont(), font.get());
  EXPECT_EQ(before.atlas, font.get());
  EXPECT_EQ(hidden.atlas, font.get()) << "inactive texts too";

  Label& later = TextBox("Later");
  before.SetAtlas(nullptr);  // another component changed it back
  // The two changed are Later, which never had the font, and Before, which was set back. Hidden
  // still has it and is not counted.
  EXPECT_EQ(fonts.ApplyFontToAll(), 2);
  EXPECT_EQ(fonts.ApplyFontToAll(), 0) << "an unchanged scene changes nothing";

  Label& paused = TextBox("Paused");
  world.SetTimeScale(0);
  StepSeconds(2);
  EXPECT_EQ(paused.atlas, nullptr) << "the watch runs on game time";
  world.SetTimeScale(1);
  StepSeconds(1.1f);
  EXPECT_EQ(paused.atlas, font.get());
  EXPECT_EQ(later.atlas, font.get());
  EXPECT_EQ(loads, 1);
}

// A screen whose texts come and go without a scene load (a run in the lobby, round after round)
// leaves nothing of them behind.
TEST_F(FontApplierTest, TextsDestroyedWithinASceneAreForgotten) {
  Label& kept = TextBox("Kept");
  RuntimeFontAutoManager& fonts = MakeManager();
  Step(3);
  // Each round's apply returns 1, since Kept already has the font and only the new label changes.
  for (int round = 0; round < 5; ++round) {
    Label& passing = TextBox("Passing");
    EXPECT_EQ(fonts.ApplyFontToAll(), 1);
    world.DestroyImmediate(passing.object());
  }
  fonts.ApplyFontToAll();
  // Six labels have been given the font by now, but only Kept is still alive.
  EXPECT_EQ(fonts.rememberedTexts(), 1u);
  EXPECT_EQ(kept.atlas, font.get());
}

TEST_F(FontApplierTest, QuickSceneLoadsShareOneLoadAndBothApply) {
  MakeManager();
  world.LoadScene("A");
  Step();
  // Asked for one step after the first load, so both scenes must be served by a single call of the
  // loader.
  world.LoadScene("B");
  Step(4);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(world.FindObjectByName("OtherText")->GetComponent<Label>()->atlas, font.get());
}

TEST_F(FontApplierTest, AMissingReferenceIsOneErrorPerTryAndTextsKeepTheirFont) {
  CapturedLog log;
  Label& text = TextBox("Text");
  RuntimeFontAutoManager& fonts = MakeManager("");
  Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "[RuntimeFontAutoManager]"), 1);
  EXPECT_EQ(text.atlas, nullptr);
  world.LoadScene("A");
  // Long enough for the timed watch to run, so a retry from there would push the error count above
  // 2.
  StepSeconds(2);
  EXPECT_EQ(log.Count(LogLevel::Error, "[RuntimeFontAutoManager]"), 2)
      << "tried again at the scene load only";
  EXPECT_EQ(fonts.loadedFont(), nullptr);
}

TEST_F(FontApplierTest, TheFontIsReleasedWithTheManagerAndTextsGoBackToTheMainOne) {
  Label& text = TextBox("Text");
  RuntimeFontAutoManager& fonts = MakeManager();
  Step(3);
  ASSERT_EQ(text.atlas, font.get());
  EXPECT_EQ(FontLibrary::Main().heldCount(), 1);
  world.DestroyImmediate(fonts.object());
  // Nothing is stepped after the destroy: the labels must let go of the atlas in the same call
  // that releases it.
  EXPECT_EQ(text.atlas, nullptr);
  EXPECT_EQ(FontLibrary::Main().heldCount(), 0);
}

}  // namespace
}  // namespace keg::test
