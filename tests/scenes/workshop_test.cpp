/*
 * Opens the workshop scene offscreen at two screen sizes and checks its layout, its controls and
 * the shared popup, toast and goal banner. The fixture builds a new world for each test, while the
 * art is loaded once and shared. Widgets are found by their path in the scene, taps and drags go
 * through the event system, and results are read back as visible text. With KEG_SCREENSHOTS set,
 * some tests also save pictures into that folder.
 */
#include "scenes/workshop/workshop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/asset_files.h"
#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/animator_controller.h"
#include "engine/render/offscreen.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/scene/world.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/inspect.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/workshop/drag_card.h"

namespace keg {
namespace {

// The game's own pictures, fonts and clips, loaded once for every test here.
struct GameArt {
  std::unique_ptr<SpriteSheet> sheet = SpriteSheet::LoadFolder(AssetPath("art"));
  GlyphAtlas atlas{testing::GameFonts()};
  AnimationLibrary clips;
  std::shared_ptr<const AnimatorController> unit;
  // The members are initialised before this body runs; the clips are then filled first, because
  // the controller is loaded against them.
  GameArt() {
    clips.LoadFolder(AssetPath("data/animations"));
    unit = std::make_shared<AnimatorController>(
        AnimatorController::Load(AssetPath("data/animators/unit.json"), clips));
  }
  static GameArt& Get() {
    // Loaded on the first call and kept until the program ends. The two globals are set again on
    // each call, as other code may have pointed them elsewhere in between.
    static GameArt art;
    SpriteSheet::SetCurrent(art.sheet.get());
    SetMainGlyphAtlas(&art.atlas);
    return art;
  }
};

class WorkshopTest : public Offscreen, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    Open(GetParam());
    // Without a window nothing more is built and the world stays null. TearDown copes with that,
    // since resetting an empty pointer does nothing.
    if (!window) return;
    art = &GameArt::Get();
    world = std::make_unique<World>();
    events = std::make_unique<EventSystem>(*world, camera);
    world->RegisterScene("Workshop", [this] { BuildWorkshop(art->unit); });
    world->LoadScene("Workshop");
    // Half a second for the scene to settle before a test measures or taps anything.
    Frames(30);
  }
  void TearDown() override {
    // The event system was built on the world, so it goes first, and both go before the base class
    // tears down.
    events.reset();
    world.reset();
    Offscreen::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f / 60);
  }
  void Pointer(InputEventType type, Vec2 layout) {
    InputEvent e;
    e.type = type;
    // Callers give layout units while the event system takes screen positions, so the point is
    // converted here.
    e.position = camera.LayoutToScreen(layout);
    events->Feed(e);
    Frames(1);
  }
  // Finds a tap target by its path, or records a failure and returns null. The pointer leads into
  // _targets, which the next call refills, so take what you need from it before calling again.
  const TapTarget* Target(std::string_view path) {
    _targets = TapTargets(*world);
    for (const TapTarget& t : _targets)
      if (t.path == path) return &t;
    ADD_FAILURE() << path << " is not a tap target";
    return nullptr;
  }
  Rect Where(std::string_view path) {
    const TapTarget* t = Target(path);
    // A missing target gives an empty rect; Target has already recorded the failure, so the test
    // goes on without a null pointer.
    return t ? t->rect : Rect{};
  }
  void Tap(std::string_view path) {
    const TapTarget* t = Target(path);
    if (!t) return;
    // Copied out of the target before the pointer events step the world.
    Vec2 at = t->rect.center();
    EXPECT_TRUE(TapReaches(*world, *t->object, at)) << path;
    Pointer(InputEventType::PointerDown, at);
    Pointer(InputEventType::PointerUp, at);
  }
  std::string TextAt(std::string_view path) {
    for (const ShownText& t : VisibleTexts(*world))
      if (t.path == path) return t.text;
    // Tests also compare with this value on purpose, to show that a text has gone.
    return "(not shown)";
  }

  GameArt* art = nullptr;
  std::unique_ptr<World> world;
  std::unique_ptr<EventSystem> events;

 private:
  std::vector<TapTarget> _targets;
};

TEST_P(WorkshopTest, EveryTextIsOnScreenLargeEnoughAndClearOfTheOthers) {
  auto texts = VisibleTexts(*world);
  // Guards the loops below, which would pass without checking anything on an empty scene.
  ASSERT_GT(texts.size(), 20u);
  // The width is fixed in layout units while the height follows the screen, so the taller size is
  // checked against its own bottom edge.
  Rect screen{0, 0, Camera::kLayoutWidth, camera.layoutHeight()};
  for (size_t i = 0; i < texts.size(); ++i) {
    const ShownText& a = texts[i];
    EXPECT_TRUE(screen.Contains(a.rect.min()) && screen.Contains(a.rect.max())) << a.path;
    // Starting at i + 1 checks each pair once and never a text against itself.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const ShownText& b = texts[j];
      // Cards inside the scrolling shelf are cut by its edge; two texts there never meet either.
      EXPECT_FALSE(a.rect.Overlaps(b.rect))
          << a.path << " \"" << a.text << "\" and " << b.path << " \"" << b.text << "\"";
    }
  }
  EXPECT_TRUE(art->sheet->missing().empty()) << art->sheet->missing().front();
  if (const char* dir = std::getenv("KEG_SCREENSHOTS")) {
    renderer->Render(*world, camera);
    // Gives names such as workshop_1080x1920.png, so the two sizes do not overwrite each other.
    SaveScreenshot(std::string(dir) + "/workshop_" + std::to_string(GetParam().x) + "x" +
                       std::to_string(GetParam().y) + ".png",
                   GetParam().x, GetParam().y);
  }
}

TEST_P(WorkshopTest, ItsControlsWorkByMouse) {
  Tap("Canvas/Drawer/Inner/Rows/Buttons/Attack");
  EXPECT_EQ(TextAt("Canvas/Captions/Waves/Caption"), "8 / 12");

  // The text event below carries no target, so the name field has to be tapped first to receive
  // it.
  Tap("Canvas/Drawer/Inner/Rows/NameRow/Name");
  InputEvent typed;
  typed.type = InputEventType::Text;
  typed.text = "라그나";
  events->Feed(typed);
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Drawer/Inner/Rows/NameRow/Greeting"), "안녕, 라그나!");

  // Carry the card onto its slot.
  SceneObject* card = world->FindObjectByName("DragMe");
  Vec2 from = Where("Canvas/Board/DragMe").center();
  Vec2 to = world->FindObjectByName("Slot")->GetComponent<RectTransform>()->layoutRect().center();
  Pointer(InputEventType::PointerDown, from);
  // Six moves, one frame apart: i = 3 is halfway and i = 6 is the middle of the slot, so the drag
  // arrives before the release.
  for (int i = 1; i <= 6; ++i) Pointer(InputEventType::PointerMove, glm::mix(from, to, float(i) / 6));
  Pointer(InputEventType::PointerUp, to);
  // Lets the card come to rest before its state is read.
  Frames(20);
  EXPECT_TRUE(card->GetComponent<DragCard>()->inSlot());

  Tap("Canvas/Drawer/Inner/Rows/Buttons/Pause");
  Frames(20);
  EXPECT_EQ(TextAt("Canvas/PauseModal/Window/Title/Text"), "일시정지");
  SceneObject* attack = world->FindObjectByName("Attack");
  // Asks whether a tap at the button's middle would reach it, without sending one, so nothing
  // changes if the modal fails to cover it.
  EXPECT_FALSE(TapReaches(*world, *attack, attack->GetComponent<RectTransform>()->layoutRect().center()))
      << "the modal covers the drawer";
}

TEST_P(WorkshopTest, TheSharedPopupToastAndBannerShowOverIt) {
  // Saves a picture under the given name and the screen size, or does nothing when no folder is
  // set.
  auto shot = [this](const std::string& name) {
    const char* dir = std::getenv("KEG_SCREENSHOTS");
    if (!dir) return;
    renderer->Render(*world, camera);
    SaveScreenshot(std::string(dir) + "/" + name + "_" + std::to_string(GetParam().x) + "x" +
                       std::to_string(GetParam().y) + ".png",
                   GetParam().x, GetParam().y);
  };
  Tap("Canvas/Drawer/Inner/Rows/Buttons/Reroll");
  Frames(20);
  EXPECT_EQ(TextAt("PopupCanvas/ConfirmPopup/Dialog/Window/Title/Text"), "다시 뽑기");
  EXPECT_EQ(TextAt("PopupCanvas/ConfirmPopup/Dialog/Window/Message"),
            "카드를 모두 다시 뽑을까요?\n지금 카드는 사라져요.");
  SceneObject* attack = world->FindObjectByName("Attack");
  EXPECT_FALSE(TapReaches(*world, *attack, attack->GetComponent<RectTransform>()->layoutRect().center()))
      << "the popup's dim covers the screen";
  shot("confirm");

  Tap("PopupCanvas/ConfirmPopup/Dialog/Window/Buttons/Confirm");
  // Twelve frames are enough for the dialog to go but not for the toast, which is read next and
  // must be gone after 100 more.
  Frames(12);
  EXPECT_EQ(TextAt("PopupCanvas/ConfirmPopup/Dialog/Window/Title/Text"), "(not shown)");
  EXPECT_EQ(TextAt("ToastCanvas/FloatingText/Message"), "새 카드가 나왔어요!");
  shot("toast");
  Frames(100);
  EXPECT_EQ(TextAt("ToastCanvas/FloatingText/Message"), "(not shown)");

  Tap("Canvas/Drawer/Inner/Rows/Buttons/Attack");
  // The banner is read 22 frames after the tap, while it is up.
  Frames(22);
  EXPECT_EQ(TextAt("GoalIntroCanvas/GoalIntro/Root/Card/Title/Text"), "WAVE 8");
  EXPECT_EQ(TextAt("GoalIntroCanvas/GoalIntro/Root/Card/Body"), "맥주통을 지켜라!");
  shot("goal");
  EXPECT_TRUE(art->sheet->missing().empty()) << art->sheet->missing().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkshopTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2520)),
                         [](const auto& info) {
                           // Ends each test's name in its size, such as 1080x2520; gtest accepts
                           // only letters, digits and underscores here.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace keg
