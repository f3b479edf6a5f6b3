#include "playtest/screen.h"

#include <gtest/gtest.h>

#include "engine/render/text/text_fixtures.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_fixture.h"

namespace keg::playtest {
namespace {

// A menu: a start button with its caption, a plain heading holding the same word, a slot of a
// board, and a sheet that can be slid over the button or hidden.
class ScreenTest : public test::WidgetTest {
 protected:
  ScreenTest() : atlas(testing::GameFonts(), testing::SmallAtlas()) {
    SetMainGlyphAtlas(&atlas);
    heading = Text("Heading", "시작하기 전에", {540, 300}, canvas->object());
    start = Box("Start", {540, 1500}, {400, 120});
    start->AddComponent<Button>();
    Text("Label", "시작", {200, 60}, *start);
    SceneObject* board = Box("Board", {540, 900}, {800, 400});
    board->GetComponent<Image>()->raycastTarget = false;
    Box("Slot5", {100, 100}, {100, 100}, board)->AddComponent<Button>();
    Box("Slot15", {300, 100}, {100, 100}, board)->AddComponent<Button>();
    sheet = Box("Sheet", {540, 1500}, {1080, 400});
    sheet->SetActive(false);
    Step();
  }
  ~ScreenTest() override { SetMainGlyphAtlas(nullptr); }

  SceneObject* Text(std::string name, std::string text, Vec2 center, SceneObject& parent) {
    SceneObject* o = Box(std::move(name), center, {400, 80}, &parent);
    world.DestroyImmediate(*o->GetComponent<Image>());
    auto& label = o->AddComponent<Label>();
    label.SetText(std::move(text));
    label.raycastTarget = false;
    return o;
  }

  std::optional<Found> Find(const Word& word) {
    return FindTarget(ReadScreen(world, camera), world, camera, Target::FromWord(word));
  }

  GlyphAtlas atlas;
  SceneObject* heading = nullptr;
  SceneObject* start = nullptr;
  SceneObject* sheet = nullptr;
};

TEST_F(ScreenTest, TargetsNameTextsPathsAndPoints) {
  struct Case {
    Word word;
    const char* path;  // what it finds; nullptr for nothing
  } cases[] = {
      {{"시작", true}, "Canvas/Start/Label"},          // the whole text before one that holds it
      {{"하기 전", true}, "Canvas/Heading"},           // a part is enough
      {{"Start", false}, "Canvas/Start"},              // a name
      {{"Board/Slot5", false}, "Canvas/Board/Slot5"},  // the end of a path
      {{"lot5", false}, nullptr},                      // but not the end of a name
      {{"Start", true}, nullptr},                      // quoted, it is text, and no text says it
      {{"Sheet", false}, nullptr},                     // inactive
      {{"540,1500", false}, "Canvas/Start"},           // a point finds what is in front there
  };
  for (const Case& c : cases) {
    auto found = Find(c.word);
    if (!c.path) {
      EXPECT_FALSE(found) << c.word.text << " found " << found->item.path;
      continue;
    }
    ASSERT_TRUE(found) << c.word.text;
    EXPECT_EQ(found->item.path, c.path) << c.word.text;
  }
  Vec2 center = Find({"Start", false})->point;
  EXPECT_NEAR(center.x, 540, 0.5f);
  EXPECT_NEAR(center.y, 1500, 0.5f);
}

TEST_F(ScreenTest, ATapIsRefusedWhenSomethingElseIsInFront) {
  auto caption = Find({"시작", true});
  ASSERT_TRUE(caption);
  // The caption takes no rays itself: its button does, so the tap reaches.
  EXPECT_EQ(Covering(world, ReadScreen(world, camera), *caption), "");

  sheet->SetActive(true);
  Step();
  caption = Find({"시작", true});
  ASSERT_TRUE(caption);
  EXPECT_EQ(Covering(world, ReadScreen(world, camera), *caption), "Canvas/Sheet");
  auto button = Find({"Start", false});
  ASSERT_TRUE(button);
  EXPECT_EQ(Covering(world, ReadScreen(world, camera), *button), "Canvas/Sheet");
}

TEST_F(ScreenTest, SaysWhyATargetIsNotThere) {
  sheet->AddComponent<Button>();
  EXPECT_EQ(WhyUnseen(world, Target::FromWord({"Sheet", false})), "hidden (Canvas/Sheet is inactive)");
  start->SetActive(false);
  EXPECT_EQ(WhyUnseen(world, Target::FromWord({"시작", true})), "hidden (Canvas/Start is inactive)");
  start->SetActive(true);
  start->GetComponent<RectTransform>()->SetAnchoredPosition({540, 500});  // above the top edge
  Step();
  EXPECT_FALSE(Find({"Start", false}));
  EXPECT_EQ(WhyUnseen(world, Target::FromWord({"Start", false})),
            "off screen, faded out or masked (Canvas/Start)");
  EXPECT_EQ(WhyUnseen(world, Target::FromWord({"Nowhere", false})), "not in the scene");
}

TEST_F(ScreenTest, LookListsTextsThenControls) {
  std::vector<std::string> lines = Describe(ReadScreen(world, camera));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("text \"시작하기 전에\" Canvas/Heading ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("text \"시작\" Canvas/Start/Label ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("button Canvas/Start 340,1440 400x120")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("button Canvas/Board/Slot5 ")) << lines[3];
}

}  // namespace
}  // namespace keg::playtest
