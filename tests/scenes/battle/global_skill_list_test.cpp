#include "scenes/battle/global_skill_list_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "battle/skills/global_skill_list_ui.h"
#include "battle/skills/global_skill_source.h"
#include "battle/skills/unit_skill_def.h"
#include "engine/render/camera.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/inspect.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

class FakeSkills : public GlobalSkillSource {
 public:
  std::vector<const UnitSkillDef*> order;
  std::map<const UnitSkillDef*, int> levels;

  std::vector<const UnitSkillDef*> GlobalUnlockedSkills() const override { return order; }
  int GetGlobalSkillLevel(const UnitSkillDef* skill) const override {
    auto it = levels.find(skill);
    return it == levels.end() ? 0 : it->second;
  }
  void Win(const UnitSkillDef& skill, int level) {
    if (!levels.contains(&skill)) order.push_back(&skill);
    levels[&skill] = level;
    OnGlobalUnlockedSkillsChanged.Emit();
  }

 protected:
  void Awake() override { Publish(); }
};

std::unique_ptr<GlyphAtlas> TestGlyphs() {
  std::string error;
  if (const char* assets = std::getenv("KEG_ASSETS")) {
    if (auto baked = LoadGlyphAtlas(std::string(assets) + "/fonts", &error)) return baked;
  }
  return std::make_unique<GlyphAtlas>(testing::GameFonts(), testing::SmallAtlas());
}

class GlobalSkillListTest : public ::testing::Test {
 protected:
  GlobalSkillListTest() : camera(1080, 1920), events(world, camera) {
    SetMainGlyphAtlas(glyphs.get());
    Canvas::SetScreen(camera);
    source = &SceneObject::Create("KillRewardSystem")->AddComponent<FakeSkills>();
    kit::Widget screen = kit::Screen("Hud");
    list = &BuildGlobalSkillList(screen.object());
    detail = list->detailPanelUI.get();
  }
  ~GlobalSkillListTest() override {
    SetMainGlyphAtlas(nullptr);
    GlobalSkillSource::I.Reset();
  }

  UnitSkillDef& Skill(std::string title, bool levels = true) {
    UnitSkillDef& def = skills.emplace_back();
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
  World world;
  Camera camera;
  EventSystem events;
  FakeSkills* source = nullptr;
  GlobalUnlockedSkillListUI* list = nullptr;
  GlobalSkillDetailPanelUI* detail = nullptr;
  std::deque<UnitSkillDef> skills;
};

TEST_F(GlobalSkillListTest, EmptyRowHasFiveQuietSlotsAndNoPanel) {
  Frames(1);
  ASSERT_EQ(list->spawned.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Button& button = *Slot(i).button;
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(button.colors.disabled, button.colors.normal);
  }
  EXPECT_FALSE(detail->object().activeSelf());
}

// The run scene builds its row before the kill reward system that feeds it.
TEST_F(GlobalSkillListTest, ARowBuiltBeforeItsSourceFillsOnceTheSourceIsThere) {
  Destroy(source->object());
  GlobalSkillSource::I.Reset();
  kit::Widget screen = kit::Screen("Early");
  GlobalUnlockedSkillListUI& early = BuildGlobalSkillList(screen.object());
  Frames(2);
  EXPECT_TRUE(early.spawned.empty());

  auto& late = SceneObject::Create("KillRewardSystem")->AddComponent<FakeSkills>();
  Frames(1);
  ASSERT_EQ(early.spawned.size(), 5u);
  late.Win(Skill("서리 칼날"), 1);
  Frames(1);
  EXPECT_EQ(early.spawned[0]->boundSkill, &skills[0]);
}

TEST_F(GlobalSkillListTest, WonSkillsFillTheSlotsInOrderAndATapShowsTheirLevel) {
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
  UnitSkillDef& plain = Skill("방패벽", false);
  plain.skillDescription.clear();
  source->Win(plain, 1);
  Frames(2);
  TapAt(Slot(0).object());
  EXPECT_EQ(detail->titleText->text(), "방패벽");
  EXPECT_EQ(detail->descriptionText->text(), "방패벽");
  // The panel hangs below its slot; beside the first slot it stops at the screen's left edge.
  Rect slot = Slot(0).object().GetComponent<RectTransform>()->layoutRect();
  Rect panel = detail->panelRect->layoutRect();
  EXPECT_GT(panel.y, slot.y);
  EXPECT_NEAR(panel.x, 0, 1);
  EXPECT_LT(panel.x, slot.x);
  EXPECT_GT(panel.x + panel.width, slot.x + slot.width);

  TapAt(*detail->backgroundCloseButton->object().parent());  // the backdrop's middle, off the panel
  EXPECT_FALSE(detail->object().activeSelf());
}

}  // namespace
}  // namespace keg
