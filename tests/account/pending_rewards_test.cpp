// The pending unit-reward queue in device storage, and its grants.
#include "account/pending_rewards.h"

#include <gtest/gtest.h>

#include "account_fixture.h"

namespace keg::test {
namespace {

using PendingRewardsTest = AccountTest;

// Exercises the queue of unit shard rewards, which is kept as one JSON list in device storage, the
// separate single-reward slot, and the store's grants that empty them. Because the list lives in
// storage, a test can plant raw text under the key and the next call works from it. Add refuses a
// tag that is already queued, while TryPop takes the oldest entry and writes the shorter list
// back. Loading the Start scene grants what is waiting a few frames later, if that scene is still
// active.
TEST_F(PendingRewardsTest, ATagIsQueuedOnceAndAnEmptyTagBecomesANewGuid) {
  PendingRewards::Add("oak", 5, "");
  PendingRewards::Add("oak", 5, "");
  PendingRewards::Add("oak", 5, "tutorial_completion_unit_reward_v1");
  PendingRewards::Add("oak", 5, "tutorial_completion_unit_reward_v1");
  PendingRewards::Add("oak", 0, "zero");
  PendingRewards::Add("", 5, "nobody");
  std::vector<PendingRewardEntry> list = PendingRewards::Load();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(list[0].tag, list[1].tag);
  EXPECT_EQ(list[0].tag.size(), 36u);
  EXPECT_TRUE(PendingRewards::Has("tutorial_completion_unit_reward_v1"));
  EXPECT_FALSE(PendingRewards::Has(""));
  EXPECT_TRUE(storage.saved().contains(PendingRewards::KEY_JSON));  // flushed at once
}

TEST_F(PendingRewardsTest, TheStoredListReadsAsWrittenAndPopsOldestFirst) {
  PendingRewards::Add("oak", 5, "tutorial_completion_unit_reward_v1");
  // The exact text is compared because lists already on a device must stay readable; renaming a
  // member would lose their rewards.
  EXPECT_EQ(storage.GetString(PendingRewards::KEY_JSON),
            R"({"list":[{"unitId":"oak","shards":5,"tag":"tutorial_completion_unit_reward_v1"}]})");
  std::string unit, tag;
  int shards = 0;
  EXPECT_TRUE(PendingRewards::TryPop(unit, shards, tag));
  EXPECT_EQ(unit, "oak");
  // Popping the last entry leaves an empty list under the key, not a missing key.
  EXPECT_EQ(storage.GetString(PendingRewards::KEY_JSON), R"({"list":[]})");
  EXPECT_FALSE(PendingRewards::TryPop(unit, shards, tag));
  EXPECT_EQ(storage.GetString(PendingRewards::KEY_JSON), R"({"list":[]})");

  // Text that cannot be parsed counts as an empty list, and the next Add replaces it with a valid
  // one.
  storage.SetString(PendingRewards::KEY_JSON, "{not json");
  EXPECT_EQ(PendingRewards::Count(), 0);
  PendingRewards::Add("archer", 2, "t");
  EXPECT_EQ(PendingRewards::Count(), 1);
}

TEST_F(PendingRewardsTest, RemovingByPrefixKeepsTheOthersInOrder) {
  PendingRewards::Add("a", 1, "waveclear_1_5");
  PendingRewards::Add("b", 1, "tutorial_completion_unit_reward_v1");
  PendingRewards::Add("c", 1, "waveclear_2_5");
  PendingRewards::Add("d", 1, "tutorial_completion_unit_reward_oak");
  // The prefix stops before "_v1", so it matches both b and d, whose tags differ only after it.
  PendingRewards::RemoveByTagPrefix("tutorial_completion_unit_reward");
  std::vector<PendingRewardEntry> list = PendingRewards::Load();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].unitId, "a");
  EXPECT_EQ(list[1].unitId, "c");
}

TEST_F(PendingRewardsTest, TheSingleSlotHoldsOneUsableReward) {
  std::string unit, tag;
  int shards = 0;
  EXPECT_FALSE(PendingReward::TryGet(unit, shards, tag));
  PendingReward::Set("oak", -3, "t");
  EXPECT_FALSE(PendingReward::TryGet(unit, shards, tag));  // stored as 0 shards: nothing to grant
  PendingReward::Set("oak", 4, "t");
  EXPECT_TRUE(PendingReward::TryGet(unit, shards, tag));
  EXPECT_EQ(shards, 4);
  PendingReward::Clear();
  EXPECT_FALSE(storage.Has(PendingReward::KEY_FLAG));
}

TEST_F(PendingRewardsTest, ClaimingAllDropsUnusableEntriesAndGrantsTheRest) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  // Planted as raw text because Add would refuse the entry with 0 shards.
  storage.SetString(PendingRewards::KEY_JSON,
                    R"({"list":[{"unitId":"oak","shards":0,"tag":"a"},{"unitId":"oak","shards":6,"tag":"b"},)"
                    R"({"unitId":"archer","shards":2,"tag":"c"}]})");
  int told = 0;
  store.OnOwnedUnitsChanged.Connect([&] { ++told; });
  std::vector<SaveManager::PendingRewardResult> results;
  EXPECT_EQ(store.ClaimAllPendingRewardsWithResults(results), 2);
  // The last member tells whether the unit was new to the player: oak was not owned, archer was.
  EXPECT_EQ(results, (std::vector<SaveManager::PendingRewardResult>{{"oak", 6, true}, {"archer", 2, false}}));
  // The signal comes once for the whole batch, not once per reward.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(PendingRewards::Count(), 0);
  EXPECT_FALSE(storage.Has("b"));  // these claims mark no tags
}

TEST_F(PendingRewardsTest, StartPresentsOnlyRewardsNotGrantedBeforeAndOnlyIfStillActive) {
  std::vector<RewardResultData> shown;
  Hooks().showRewardResults = [&](const std::vector<RewardResultData>& cards) {
    shown = cards;
    return true;
  };
  world.RegisterScene("Start", [] {});
  world.RegisterScene("Stage", [] {});
  SaveManager& store = MakeLoadedStore(ReturningPlayer());

  PendingRewards::Add("oak", 5, "waveclear_s1_10");
  world.LoadScene("Start");
  Step();
  world.LoadScene("Stage");  // another scene is active two frames later: nothing is granted
  // Three frames run past the two-frame wait, so a grant that ignored the scene change would show
  // up here.
  Step(3);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(PendingRewards::Count(), 1);

  // The reward's tag doubles as the storage key that marks it as granted. The queued oak entry is
  // therefore dropped without a card or a grant, and only the archer from the single slot is
  // shown.
  storage.SetInt("waveclear_s1_10", 1);  // granted before
  PendingReward::Set("archer", 3, "");
  world.LoadScene("Start");
  Step(4);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (RewardResultData{RewardResultData::RewardType::UnitShard, "archer", 3, false}));
  EXPECT_FALSE(store.HasUnit("oak"));
  EXPECT_EQ(PendingRewards::Count(), 0);
}

}  // namespace
}  // namespace keg::test
