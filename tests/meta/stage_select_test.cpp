// The stage picker: progress ids, unlocks, the stored selection, and stage reward claims.
#include "meta/stages/stage_select_ui.h"

#include <gtest/gtest.h>

#include "battle/waves/wave_spawner.h"
#include "meta/stages/stage_rules.h"
#include "meta_fixture.h"

namespace keg::test {
namespace {

// Checks stage progress in two layers: plain functions that parse and number progress ids, then a
// StageSelectUI wired to a wave spawner, storage and a reward panel. MakePicker always gives the
// spawner the stages s1 to s3 and takes the slots from the test, so a slot's key may or may not be
// found there. Unlocks and claims come from the cleared and claimed ids in the save, so the tests
// that need them load a record before they build the picker.
TEST(StageRulesTest, ProgressIdsNameTheirChapterAndStage) {
  struct Case {
    std::string id;
    int sourceOrder;
    ChapterAndStage expected;
  };
  // A bare number runs through chapters of ten and keeps its own value as the stage: "10" still
  // belongs to chapter 1, "11" to chapter 2. Text without a number falls back to the source order
  // plus one, so "abc" at 12 becomes 13 in chapter 2.
  const Case cases[] = {{"1", 0, {1, 1}},     {"10", 4, {1, 10}}, {"11", 0, {2, 11}}, {" 2-3 ", 0, {2, 3}},
                        {"abc", 12, {2, 13}}, {"", 3, {1, 4}},    {"x-4", 0, {1, 4}}};
  for (const Case& c : cases) EXPECT_EQ(ParseProgressId(c.id, c.sourceOrder), c.expected) << c.id;
  // Each stage gets its running number within its chapter. The 0 counts as chapter 1, so it
  // becomes that chapter's third stage.
  EXPECT_EQ(DisplayStageNumbers({1, 1, 2, 0, 2}), (std::vector<int>{1, 2, 1, 3, 2}));
  // The id is trimmed and joined to the reward's index; a blank id turns into 0.
  EXPECT_EQ(StageRewardClaimId(" 4 ", 1), "stage_reward:4:1");
  EXPECT_EQ(StageRewardClaimId(" ", 0), "stage_reward:0:0");
  // The highest plain number cleared is 5, so the next challenge is 6, whatever gaps lie below it.
  EXPECT_EQ(CurrentChallengeStageLabel({"1", "2", "5", "2-3", " "}), "6");
  EXPECT_EQ(CurrentChallengeStageLabel({}), "1");
}

class StageSelectTest : public MetaTest {
 protected:
  StageSelectUI& MakePicker(std::vector<StageSlotConfig> slots) {
    StageSelectUI* picker = nullptr;
    world.BuildDormant([&] {
      WaveSpawner& spawner = SceneObject::Create("Spawner")->AddComponent<WaveSpawner>();
      for (const char* key : {"s1", "s2", "s3"}) {
        auto def = std::make_shared<StageDefinition>();
        def->stageId = key;
        spawner.stageDefinitions.push_back({key, {key, def}});
      }
      SceneObject& root = UiNode("Picker", nullptr);
      picker = &root.AddComponent<StageSelectUI>();
      picker->targetWaveSpawner = Ref<WaveSpawner>(&spawner);
      // Has to come before the next line, which moves the slots away and would leave a count of
      // zero.
      picker->stageCount = static_cast<int>(slots.size());
      picker->stageSlots = std::move(slots);
      picker->rewardContentRoot = Ref<RectTransform>(UiNode("Rewards", &root).GetComponent<RectTransform>());
      picker->rewardItemPrefab = &cellTemplate;
      picker->rewardResultCanvas = Ref<RewardResultCanvasUI>(&result);
      picker->startButton = Ref<Button>(&UiNode("Start", &root).AddComponent<Button>());
      picker->startButtonLockHintText = Ref<Label>(&UiNode("Hint", &root).AddComponent<Label>());
      // The only rare unit in the catalogue, so a reward of rare shards has just one unit to go
      // to.
      picker->unitDatabase =
          std::make_shared<UnitDatabase>(UnitDatabase{{UnitDef{.id = "oak", .su = UnitRare::rare}}});
    });
    Step();
    return *picker;
  }
  static std::vector<StageSlotConfig> ThreeSlots() {
    return {{"A", "s1", {}}, {"B", "s2", {}}, {"C", "s3", {}}};
  }

  RewardResultCanvasUI& result = MakeResultPanel();
};

TEST_F(StageSelectTest, AStageOpensWhenTheOneListedBeforeItIsCleared) {
  SaveData record = ReturningPlayer();
  // B is cleared while A is not: that opens C, but B itself stays locked because it looks at A.
  record.clearedStageIds = {"b"};
  MakeLoadedStore(record);
  StageSelectUI& picker = MakePicker(ThreeSlots());
  EXPECT_TRUE(picker.IsStageUnlocked(0));
  EXPECT_FALSE(picker.IsStageUnlocked(1));
  EXPECT_TRUE(picker.IsStageUnlocked(2));  // B (matched ignoring case) is cleared
  EXPECT_EQ(picker.GetStageLockHint(1), "스테이지 A 클리어 필요");

  picker.OnClickRight();  // to the locked B: still viewed and stored
  EXPECT_FALSE(picker.startButton->interactable());
  EXPECT_EQ(picker.startButtonLockHintText->text(), "스테이지 A 클리어 필요");
  EXPECT_EQ(storage.saved().at("SELECTED_STAGE_PROGRESS_KEY"), StorageValue(std::string("B")));
  // Calls the handler past the disabled button: a locked stage is refused there as well.
  picker.OnClickStart();
  EXPECT_FALSE(picker.initializing());

  picker.unlockAllStagesForTest = true;
  // The flag is a plain field, so the button changes only once the UI is refreshed.
  picker.RefreshUI();
  EXPECT_TRUE(picker.startButton->interactable());
}

TEST_F(StageSelectTest, SlotsTheSpawnerLacksAreSkippedAndKeepTheirPositionsIds) {
  // Only the first and last slots resolve: the second key is blank, the third is unknown, and "S3"
  // matches s3 ignoring case. Blank progress ids are filled from the slot's position, so the last
  // stage is "4" although it is second in the list.
  StageSelectUI& picker = MakePicker({{"", "s1", {}}, {"", " ", {}}, {"", "nowhere", {}}, {"", "S3", {}}});
  ASSERT_EQ(picker.runtimeStages().size(), 2u);
  EXPECT_EQ(picker.runtimeStages()[1].progressId, "4");
  EXPECT_EQ(picker.runtimeStages()[1].key, "s3");
  picker.OnClickLeft();  // at the first stage: nothing is written
  EXPECT_FALSE(storage.saved().contains("SELECTED_STAGE_KEY"));
}

TEST_F(StageSelectTest, OneTapClaimsEveryRewardOfAClearedStageOnce) {
  std::vector<StageSlotConfig> slots = ThreeSlots();
  // The empty gem reward at index 1 gets no cell but keeps its index, so the three claims are
  // stored as 0, 2 and 3.
  slots[0].rewards = {{StageRewardType::Gold, 1000, UnitRare::normal},
                      {StageRewardType::Gem, 0, UnitRare::normal},
                      {StageRewardType::Gem, 30, UnitRare::normal},
                      {StageRewardType::UnitShard, 5, UnitRare::rare}};
  MakeLoadedStore(ReturningPlayer());
  StageSelectUI& picker = MakePicker(slots);
  ASSERT_EQ(picker.spawnedRewardItems().size(), 3u);  // no cell for the empty reward
  EXPECT_FALSE(picker.spawnedRewardItems()[0]->clickButton->interactable());

  SaveManager::I->MarkStageCleared({"a"});  // the open picker hears of it at once
  ASSERT_TRUE(picker.spawnedRewardItems()[1]->clickButton->interactable());
  // Pressing the gem cell claims the gold and the shards along with it.
  picker.spawnedRewardItems()[1]->clickButton->Press();
  EXPECT_EQ(SaveManager::I->GetGold(), 1000);
  EXPECT_EQ(SaveManager::I->GetGem(), 30);
  // The shards go to a unit the player did not own, which joins at level 1 with all 5.
  EXPECT_EQ(SaveManager::I->GetOwnedUnitStates().back(), (OwnedUnitState{"oak", 1, 5}));
  EXPECT_EQ(SaveManager::I->data()->claimedStageRewardIds,
            (std::vector<std::string>{"stage_reward:A:0", "stage_reward:A:2", "stage_reward:A:3"}));
  EXPECT_EQ(result.cards().size(), 3u);
  EXPECT_TRUE(result.cards()[2]->newTagObject->activeSelf());
  EXPECT_TRUE(picker.spawnedRewardItems()[0]->claimedStateObject->activeSelf());

  // A direct second claim, with the id in the other case, pays nothing: the stored claim for A
  // still matches.
  picker.OnClickStageReward("a", 0);
  EXPECT_EQ(SaveManager::I->GetGold(), 1000);
}

}  // namespace
}  // namespace keg::test
