// The quest panel over the quest model: the two lists in priority order, the row pool, the bar,
// the answers to taps, and a claim's cards.
#include "meta/quests/quest_panel_ui.h"

#include <gtest/gtest.h>

#include "battle/units/unit_def.h"
#include "engine/render/sprite_sheet.h"
#include "engine/widgets/slider.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta_fixture.h"

namespace keg::test {
namespace {

// Builds quest definitions in code, hands them to a DailyQuestManager and watches the panel that
// lists them. The manager holds definitions and progress, the panel splits them into a daily and a
// cumulative list, and a tap on a row either explains itself in a toast or claims into SaveManager
// and opens the result panel. The manager is made before the panel, and tests that add progress
// load a save before both. Quest uses the id as the name and counts kills, so one AddProgress call
// moves every quest in a test.
QuestDefinitionRef Quest(std::string id, int priority, int target,
                         QuestResetType reset = QuestResetType::Daily,
                         std::vector<QuestReward> rewards = {{QuestRewardType::Gold, 100, {}}}) {
  DailyQuestDefinitionSO def;
  def.questId = id;
  def.questName = id;
  def.questType = DailyQuestType::KillEnemyCount;
  def.targetValue = target;
  def.resetType = reset;
  def.priority = priority;
  def.rewards = std::move(rewards);
  return std::make_shared<const DailyQuestDefinitionSO>(std::move(def));
}

class QuestPanelTest : public MetaTest {
 protected:
  // The manager is reached through a static pointer, which would otherwise carry over from this
  // test into the next.
  ~QuestPanelTest() override { DailyQuestManager::I = nullptr; }

  DailyQuestManager& MakeQuests(std::vector<QuestDefinitionRef> quests) {
    DailyQuestManager* made = nullptr;
    world.BuildDormant([&] {
      made = &SceneObject::Create("Quests")->AddComponent<DailyQuestManager>();
      // Set before the manager starts, so the definitions passed in are the ones it works with.
      made->autoLoadQuestDefinitions = false;
      made->allQuestDefinitions = std::move(quests);
    });
    Step();
    return *made;
  }

  // The result panel is optional. Without one, the list can be tested but a claim has nowhere to
  // show its cards.
  QuestPanelUI& MakePanel(RewardResultCanvasUI* result = nullptr) {
    QuestPanelUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("QuestPanel", nullptr);
      made = &holder.AddComponent<QuestPanelUI>();
      SceneObject& root = UiNode("Root", &holder);
      made->panelRoot = &root;
      made->dailyContentRoot = UiNode("Daily", &root).GetComponent<RectTransform>();
      made->cumulativeContentRoot = UiNode("Cumulative", &root).GetComponent<RectTransform>();
      made->questItemPrefab = &rowTemplate;
      made->rewardResultCanvas = result;
      // The badge has no parent, so its state does not depend on whether the panel is open.
      made->activeWhenAnyQuestClaimable = {Ref<SceneObject>(&UiNode("Badge", nullptr))};
    });
    Step();
    return *made;
  }

  // Leaves out inactive rows, because the pool keeps them in the list and a hidden one may still
  // carry an old id.
  static std::vector<std::string> Ids(const std::vector<Ref<QuestItemUI>>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows)
      if (row->object().activeSelf()) ids.push_back(row->questId());
    return ids;
  }

  // The builder runs at instantiation, so it may point to shard, although that member is declared
  // after it. Its database knows one unit, oak, which leaves other ids to test the fallback.
  Template rowTemplate{"test/quest_row", [this](SceneObject& root) {
                         root.AddComponent<RectTransform>();
                         auto& row = root.AddComponent<QuestItemUI>();
                         row.questName = &UiNode("Name", &root).AddComponent<Label>();
                         row.progressText = &UiNode("Progress", &root).AddComponent<Label>();
                         row.progressSlider = &UiNode("Bar", &root).AddComponent<Slider>();
                         row.questButton = &root.AddComponent<Button>();
                         row.completePanel = &UiNode("Done", &root);
                         row.stateColorTarget = &root.AddComponent<Image>();
                         row.stageRewardItemPrefab = &cellTemplate;
                         row.shardSprite = &shard;
                         row.unitDatabase = std::make_shared<UnitDatabase>(
                             UnitDatabase{{UnitDef{.id = "oak", .title = "오크", .su = UnitRare::hero}}});
                       }};
  // An empty picture; the tests compare its address alone.
  Sprite shard;
};

TEST_F(QuestPanelTest, ListsSplitByResetKindInPriorityOrderAndRowsArePooled) {
  DailyQuestManager& quests =
      MakeQuests({Quest("five", 5, 9), Quest("nine", 9, 9, QuestResetType::Cumulative), Quest("one", 1, 9),
                  Quest("three", 3, 9), Quest("two", 2, 9)});
  QuestPanelUI& panel = MakePanel();
  // Given as 5, 1, 3, 2 and listed as 5, 3, 2, 1: the highest priority comes first. The quest with
  // 9 outranks them all but is cumulative, so it goes to the other list.
  EXPECT_EQ(Ids(panel.dailyItems()), (std::vector<std::string>{"five", "three", "two", "one"}));
  EXPECT_EQ(Ids(panel.cumulativeItems()), (std::vector<std::string>{"nine"}));

  // Two quests fewer: the four rows stay, two of them hidden.
  quests.allQuestDefinitions = {Quest("five", 5, 9), Quest("one", 1, 9)};
  // Replacing the list is not enough; the manager's map has to be rebuilt before the panel is
  // refreshed.
  quests.BuildDefinitionMap();
  panel.RefreshUI();
  // The size counts pooled rows and Ids counts visible ones, so 4 against 2 shows that rows were
  // hidden and not destroyed.
  EXPECT_EQ(panel.dailyItems().size(), 4u);
  EXPECT_EQ(Ids(panel.dailyItems()), (std::vector<std::string>{"five", "one"}));
}

TEST_F(QuestPanelTest, TheBarShowsRawProgressAgainstATargetOfAtLeastOne) {
  MakeLoadedStore(ReturningPlayer());
  DailyQuestManager& quests = MakeQuests({Quest("over", 2, 5), Quest("zero", 1, 0)});
  // The 7 kills go to both quests. The one with target 5 stops at 5.
  quests.AddProgress(DailyQuestType::KillEnemyCount, 7);
  QuestPanelUI& panel = MakePanel();
  QuestItemUI& over = *panel.dailyItems()[0];
  QuestItemUI& zero = *panel.dailyItems()[1];
  EXPECT_EQ(over.progressText->text(), "5/5");  // the model keeps progress at the target
  EXPECT_EQ(over.progressSlider->value(), over.progressSlider->maxValue);
  // A target of 0 would give the bar an empty range, so its maximum is raised to 1.
  EXPECT_EQ(zero.progressSlider->maxValue, 1);
  // The bar is a display; a player must not be able to drag it.
  EXPECT_FALSE(over.progressSlider->interactable());
}

TEST_F(QuestPanelTest, TapsOnUnfinishedAndClaimedRowsSayWhyAndAClaimShowsItsCards) {
  Label& toast = MakeToast();
  MakeLoadedStore(ReturningPlayer());
  RewardResultCanvasUI& result = MakeResultPanel();
  // Three rewards, of which the gem amount is 0, so the claim can show that such an entry pays and
  // displays nothing.
  DailyQuestManager& quests = MakeQuests({Quest("kill", 2, 3, QuestResetType::Daily,
                                                {{QuestRewardType::Gold, 300, {}},
                                                 {QuestRewardType::Gem, 0, {}},
                                                 {QuestRewardType::UnitShard, 5, "oak"}}),
                                          Quest("later", 1, 99)});
  QuestPanelUI& panel = MakePanel(&result);
  ASSERT_FALSE(panel.activeWhenAnyQuestClaimable[0]->activeSelf());

  // Row 0 is kill, since its priority of 2 puts it above later.
  panel.dailyItems()[0]->OnClickQuest();
  EXPECT_EQ(toast.text(), "아직 퀘스트를 달성하지 못했습니다.");

  // Reaches the target of 3 exactly, which is enough to finish kill, while later stands at 3 of
  // 99. The badge lights without a call to RefreshUI, so the panel follows the manager's progress
  // by itself.
  quests.AddProgress(DailyQuestType::KillEnemyCount, 3);
  EXPECT_TRUE(panel.activeWhenAnyQuestClaimable[0]->activeSelf());
  // Fetched again after the progress, so the test does not depend on the refresh keeping the same
  // row object in place.
  QuestItemUI& row = *panel.dailyItems()[0];
  EXPECT_EQ(row.stateColorTarget->color, row.completeColor);
  row.OnClickQuest();
  EXPECT_EQ(SaveManager::I->GetGold(), 300);
  EXPECT_TRUE(SaveManager::I->HasUnit("oak"));
  EXPECT_EQ(CardsOn(result).size(), 2u);  // the gem row of 0 shows no card
  // The quest left over is unfinished, so nothing claimable remains and the badge goes out.
  EXPECT_FALSE(panel.activeWhenAnyQuestClaimable[0]->activeSelf());
  EXPECT_TRUE(row.completePanel->activeSelf());
  EXPECT_EQ(row.stateColorTarget->color, row.claimedColor);

  // A second tap on the claimed row changes the toast but not the gold, which stays at 300.
  row.OnClickQuest();
  EXPECT_EQ(toast.text(), "이미 받은 보상입니다.");
  EXPECT_EQ(SaveManager::I->GetGold(), 300);
}

TEST_F(QuestPanelTest, AShardRewardOfAnUnknownUnitFallsBackToTheShardPictureAndItsId) {
  QuestItemUI* row = nullptr;
  // A row without a panel or a manager is enough here, because BuildRewardView works from the
  // reward and the row's own references.
  world.BuildDormant([&] { row = rowTemplate.Instantiate(nullptr)->GetComponent<QuestItemUI>(); });
  // Two cases in one: ghost is not in the database, so its id becomes the label and it gets no
  // glow, and the amount of -2 is shown as 0.
  const RewardView unknown = row->BuildRewardView({QuestRewardType::UnitShard, -2, "ghost"});
  EXPECT_EQ(unknown.sprite, &shard);
  EXPECT_EQ(unknown.label, "ghost");
  EXPECT_EQ(unknown.amountText, "0");
  EXPECT_EQ(unknown.glowType, RewardGlowType::None);
  // A known unit supplies its title as the label, and its hero rarity picks the glow.
  const RewardView known = row->BuildRewardView({QuestRewardType::UnitShard, 5, "oak"});
  EXPECT_EQ(known.label, "오크");
  EXPECT_EQ(known.glowType, RewardGlowType::HeroUnit);
}

}  // namespace
}  // namespace keg::test
