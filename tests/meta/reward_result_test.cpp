// The shared result panel: how each kind of card looks, the staged reveal, and a close mid-reveal.
#include "meta/rewards/reward_result_canvas_ui.h"

#include <gtest/gtest.h>

#include "engine/widgets/canvas.h"
#include "meta/rewards/gacha_result_card_ui.h"
#include "meta_fixture.h"

namespace keg::test {
namespace {

class RewardResultTest : public MetaTest {
 protected:
  RewardResultTest() {
    panel.unitDatabase = std::make_shared<UnitDatabase>(
        UnitDatabase{{UnitDef{.id = "dragon", .title = "용", .su = UnitRare::legend}}});
  }

  RewardResultCanvasUI& panel = MakeResultPanel();
};

TEST_F(RewardResultTest, CardsLookByTheirKindAndAnUnknownUnitShowsItsId) {
  panel.visualConfigs[0].label = "";  // the gold row without a label
  struct Case {
    RewardResultData reward;
    std::string amount;
    std::string label;
    RewardGlowType glow;
    bool newTag;
  };
  const Case cases[] = {
      {RewardResultData::Custom(7), "7", "Reward", RewardGlowType::None, false},
      {RewardResultData::Gold(-5), "0", "Gold", RewardGlowType::Gold, false},
      {RewardResultData::Gem(30), "30", "Gem", RewardGlowType::Gem, false},
      {RewardResultData::UnitShard("dragon", 3, true), "3", "용", RewardGlowType::LegendUnit, true},
      {RewardResultData::UnitShard("nobody", 1, true), "1", "nobody", RewardGlowType::None, true},
  };
  for (const Case& c : cases) {
    const RewardResultCanvasUI::RewardView view = panel.BuildView(c.reward);
    EXPECT_EQ(view.amountText, c.amount) << c.label;
    EXPECT_EQ(view.label, c.label);
    EXPECT_EQ(view.glowType, c.glow) << c.label;
    EXPECT_EQ(view.showNewTag, c.newTag) << c.label;
    EXPECT_EQ(view.icon, nullptr) << c.label;
  }
}

TEST_F(RewardResultTest, CardsComeInOneByOneAndAClosingMidRevealEndsItAtOnce) {
  int closed = 0;
  panel.OnResultPanelClosed.Connect([&] { ++closed; });
  panel.ShowRewardResults({});
  EXPECT_FALSE(panel.resultPanelRoot->activeSelf());

  panel.ShowRewardResults({RewardResultData::Gold(1), RewardResultData::Gem(2), RewardResultData::Gold(3)});
  ASSERT_EQ(panel.cards().size(), 3u);
  Step(2);
  EXPECT_TRUE(panel.revealing());
  EXPECT_EQ(panel.cards()[2]->object().GetComponent<CanvasGroup>()->alpha, 0);
  // Three cards of 0.12 + 0.18 s with 0.08 s between them are all in place after about 1.06 s.
  StepSeconds(1.2f);
  EXPECT_FALSE(panel.revealing());
  for (StageSelectRewardItemUI* card : panel.cards()) {
    EXPECT_EQ(card->object().GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(card->object().localScale(), Vec3(1, 1, 1));
  }

  panel.ShowRewardResults({RewardResultData::Gold(4), RewardResultData::Gold(5)});
  Step(3);
  ASSERT_TRUE(panel.revealing());
  panel.CloseResultPanel();
  EXPECT_FALSE(panel.revealing());
  EXPECT_FALSE(panel.resultPanelRoot->activeSelf());
  EXPECT_TRUE(panel.cards().empty());
  EXPECT_EQ(closed, 1);
  panel.CloseResultPanel();  // already closed: nothing more is heard
  Step(30);
  EXPECT_EQ(closed, 1);
}

// The plain summon card: the unit's title or its id, "NEW" or "DUP", the count never below 0; gold,
// gems and anything else by their kind, without a picture.
TEST_F(RewardResultTest, TheSummonCardNamesAndTagsEachKindOfReward) {
  SceneObject& root = UiNode("Card", nullptr);
  auto& card = root.AddComponent<GachaResultCardUI>();
  card.unitDatabase = panel.unitDatabase;
  card.icon = Ref<Image>(&UiNode("Icon", &root).AddComponent<Image>());
  card.nameText = Ref<Label>(&UiNode("Name", &root).AddComponent<Label>());
  card.tagText = Ref<Label>(&UiNode("Tag", &root).AddComponent<Label>());
  card.shardsText = Ref<Label>(&UiNode("Shards", &root).AddComponent<Label>());
  struct Case {
    RewardResultData reward;
    std::string name, tag, count;
  };
  const Case cases[] = {
      {RewardResultData::UnitShard("dragon", 5, true), "용", "NEW", "+5"},
      {RewardResultData::Gold(100), "Gold", "GOLD", "+100"},
      {RewardResultData::UnitShard("nobody", -2, false), "nobody", "DUP", "+0"},
      {RewardResultData::Gem(3), "Gem", "GEM", "+3"},
      {RewardResultData::Custom(-1), "Reward", "", "+0"},
  };
  for (const Case& c : cases) {
    card.icon->SetEnabled(true);  // left on by the card before
    card.BindReward(c.reward);
    EXPECT_EQ(card.nameText->text(), c.name);
    EXPECT_EQ(card.tagText->text(), c.tag) << c.name;
    EXPECT_EQ(card.shardsText->text(), c.count) << c.name;
    EXPECT_FALSE(card.icon->enabled()) << c.name << ": no picture to show";
  }
}

}  // namespace
}  // namespace keg::test
