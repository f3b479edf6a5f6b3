/*
 * Drives the row of won skills and its detail panel with real pointer events, against a fake
 * source that the tests fill. A win is recorded in the source, which signals the change; after a
 * frame the row shows it, and a tap on a slot opens the panel. The fixture creates the source
 * before the row, and one test reverses that order on purpose. Frames are stepped by hand, and
 * taps aim at laid-out rectangles, so a frame must pass before tapping.
 */
#include "scenes/battle/global_skill_list_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "battle/skills/global_skill_list_ui.h"
#include "battle/skills/global_skill_source.h"
#include "battle/skills/unit_skill_def.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/inspect.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

// Keeps skills by address: the order list and the level map hold pointers, so the definitions must
// stay in place while the source is in use.
class FakeSkills : public GlobalSkillSource {
 public:
  std::vector<const UnitSkillDef*> order;
  std::map<const UnitSkillDef*, int> levels;

  std::vector<const UnitSkillDef*> GlobalUnlockedSkills() const override { return order; }
  int GetGlobalSkillLevel(const UnitSkillDef* skill) const override {
    auto it = levels.find(skill);
    return it == levels.end() ? 0 : it->second;
  }
  // Winning a skill again changes its level but not its place, because it is appended to the order
  // on the first win alone. The signal goes out after both containers are up to date, so listeners
  // read the new state.
  void Win(const UnitSkillDef& skill, int level) {
    if (!levels.contains(&skill)) order.push_back(&skill);
    levels[&skill] = level;
    OnGlobalUnlockedSkillsChanged.Emit();
  }

 protected:
  // Publishing on Awake makes this object the shared source that the row looks for.
  void Awake() override { Publish(); }
};

// A small sheet holding the pictures the row and a won skill use.
std::unique_ptr<SpriteSheet> TestSprites() {
  // Each picture is 4 by 4 pixels at four bytes a pixel, 64 bytes in total.
  std::vector<SpriteImage> images;
  for (const char* name : {"ui/skill_empty", "ui/panel", "skills/bolt"})
    images.push_back({name, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)});
  return SpriteSheet::Build(std::move(images));
}

// Prefers the baked fonts when the environment names an assets folder and they load; otherwise it
// falls back to a small atlas, so the tests also run without baked assets.
std::unique_ptr<GlyphAtlas> TestGlyphs() {
  std::string error;
  if (const char* assets = std::getenv("KEG_ASSETS")) {
    if (auto baked = LoadGlyphAtlas(std::string(assets) + "/fonts", &error)) return baked;
  }
  return std::make_unique<GlyphAtlas>(testing::GameFonts(), testing::SmallAtlas());
}

class GlobalSkillListTest : public ::testing::Test {
 protected:
  // The glyphs and sprites are declared ahead of the world, so they exist by the time this body
  // makes them current. That has to happen before the row is built.
  GlobalSkillListTest() : camera(1080, 1920), events(world, camera) {
    SetMainGlyphAtlas(glyphs.get());
    SpriteSheet::SetCurrent(sprites.get());
    Canvas::SetScreen(camera);
    source = &SceneObject::Create("KillRewardSystem")->AddComponent<FakeSkills>();
    kit::Widget screen = kit::Screen("Hud");
    list = &BuildGlobalSkillList(screen.object());
    detail = list->detailPanelUI.get();
  }
  // Clears the shared pointers before the members behind them are destroyed, and resets the source
  // so that the next test starts without one.
  ~GlobalSkillListTest() override {
    SetMainGlyphAtlas(nullptr);
    SpriteSheet::SetCurrent(nullptr);
    GlobalSkillSource::I.Reset();
  }

  UnitSkillDef& Skill(std::string title, bool levels = true) {
    UnitSkillDef& def = skills.emplace_back();
    // The id is copied before the next line moves the title away; swapping the two would leave the
    // id without its text.
    def.skillId = title;
    def.skillTitle = std::move(title);
    def.useSkillLevel = levels;
    def.skillDescription = "적중 시 {0:0}%";
    def.effectType = SkillEffectType::CriticalDoubleDamageOnHit;
    return def;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // Aims at the middle of the target's layout rectangle and steps a frame after the press and
  // after the release, so the two are handled separately.
  void TapAt(const SceneObject& target) {
    Rect at = target.GetComponent<RectTransform>()->layoutRect();
    for (InputEventType type : {InputEventType::PointerDown, InputEventType::PointerUp}) {
      InputEvent e;
      e.type = type;
      e.position = at.center();
      events.Feed(e);
      Frames(1);
    }
  }
  GlobalUnlockedSkillIconItemUI& Slot(int i) { return *list->spawned[i]; }

  std::unique_ptr<GlyphAtlas> glyphs = TestGlyphs();
  std::unique_ptr<SpriteSheet> sprites = TestSprites();
  World world;
  Camera camera;
  EventSystem events;
  FakeSkills* source = nullptr;
  GlobalUnlockedSkillListUI* list = nullptr;
  GlobalSkillDetailPanelUI* detail = nullptr;
  // A deque keeps earlier elements in place when one is added at the end; the source and the tests
  // hold pointers to them.
  std::deque<UnitSkillDef> skills;
};

TEST_F(GlobalSkillListTest, EmptyRowHasFiveQuietSlotsAndNoPanel) {
  Frames(1);
  ASSERT_EQ(list->spawned.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Button& button = *Slot(i).button;
    EXPECT_FALSE(button.interactable());
    // Equal colours keep an empty slot from looking greyed out although its button is disabled.
    EXPECT_EQ(button.colors.disabled, button.colors.normal);
  }
  EXPECT_FALSE(detail->object().activeSelf());
}

// The run scene builds its row before the kill reward system that feeds it.
TEST_F(GlobalSkillListTest, ARowBuiltBeforeItsSourceFillsOnceTheSourceIsThere) {
  // Removes the fixture's source and clears the shared pointer, so the row below is built with
  // nothing to read.
  Destroy(source->object());
  GlobalSkillSource::I.Reset();
  kit::Widget screen = kit::Screen("Early");
  GlobalUnlockedSkillListUI& early = BuildGlobalSkillList(screen.object());
  Frames(2);
  EXPECT_TRUE(early.spawned.empty());

  // The early row is not rebuilt or told about the source; it has to find it by itself within a
  // frame.
  auto& late = SceneObject::Create("KillRewardSystem")->AddComponent<FakeSkills>();
  Frames(1);
  ASSERT_EQ(early.spawned.size(), 5u);
  late.Win(Skill("서리 칼날"), 1);
  Frames(1);
  EXPECT_EQ(early.spawned[0]->boundSkill, &skills[0]);
}

TEST_F(GlobalSkillListTest, HiddenAndShownAgainTheSlotsKeepTheirPicturesAndThePopUpCloses) {
  UnitSkillDef& won = Skill("번개");
  won.skillIcon = "skills/bolt";
  source->Win(won, 1);
  Frames(1);
  TapAt(Slot(0).object());
  ASSERT_TRUE(detail->IsShowing(&won));
  // Remembered before the row is hidden, as the picture the empty slots must show again
  // afterwards.
  const Sprite* empty = Slot(1).iconImage->sprite();
  ASSERT_NE(empty, nullptr);

  list->object().SetActive(false);
  EXPECT_FALSE(detail->object().activeSelf());
  Frames(1);
  list->object().SetActive(true);
  Frames(1);
  ASSERT_EQ(list->spawned.size(), 5u);
  // Counts the children under the icon root as well, so that old slots left beside new ones would
  // be noticed.
  EXPECT_EQ(list->iconRoot->children().size(), 5u);
  EXPECT_EQ(Slot(0).iconImage->sprite(), sprites->Find("skills/bolt"));
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Slot(i).iconImage->sprite(), empty) << "slot " << i;
}

TEST_F(GlobalSkillListTest, WonSkillsFillTheSlotsInOrderAndATapShowsTheirLevel) {
  // Seven wins against five slots: the first five stay in order and the last two get no slot. The
  // first skill is won at level 0, the others at 2.
  for (int i = 0; i < 7; ++i) source->Win(Skill("스킬" + std::to_string(i)), i == 0 ? 0 : 2);
  Frames(2);
  ASSERT_EQ(list->spawned.size(), 5u);
  EXPECT_EQ(Slot(0).boundSkill, &skills[0]);
  EXPECT_EQ(Slot(4).boundSkill, &skills[4]);
  EXPECT_TRUE(Slot(0).button->interactable());

  // Level 0 reads as 1; a second tap on the same slot closes.
  TapAt(Slot(0).object());
  EXPECT_TRUE(detail->IsShowing(&skills[0]));
  EXPECT_EQ(detail->titleText->text(), "스킬0 Lv.1");
  EXPECT_EQ(detail->descriptionText->text(), "적중 시 25%");
  TapAt(Slot(1).object());
  EXPECT_TRUE(detail->IsShowing(&skills[1]));
  EXPECT_EQ(detail->titleText->text(), "스킬1 Lv.2");
  TapAt(Slot(1).object());
  EXPECT_FALSE(detail->object().activeSelf());
}

TEST_F(GlobalSkillListTest, BackdropClosesThePanelAndAnEmptyTextShowsTheTitle) {
  // Without levels the title carries no "Lv." suffix, and the cleared description makes the panel
  // repeat the title as its text.
  UnitSkillDef& plain = Skill("방패벽", false);
  plain.skillDescription.clear();
  source->Win(plain, 1);
  Frames(2);
  TapAt(Slot(0).object());
  EXPECT_EQ(detail->titleText->text(), "방패벽");
  EXPECT_EQ(detail->descriptionText->text(), "방패벽");
  // The panel stands beside its slot, level with it, and on screen.
  Rect slot = Slot(0).object().GetComponent<RectTransform>()->layoutRect();
  Rect panel = detail->panelRect->layoutRect();
  EXPECT_NEAR(panel.center().y, slot.center().y, 1);
  EXPECT_GT(panel.x, slot.x + slot.width);
  EXPECT_LT(panel.x + panel.width, 1080);

  TapAt(*detail->backgroundCloseButton->object().parent());  // the backdrop's middle, off the panel
  EXPECT_FALSE(detail->object().activeSelf());
}

}  // namespace
}  // namespace keg
