// The store's operations on currencies, units, levels, the deck, stages, the best wave and flags.
#include <gtest/gtest.h>

#include <climits>

#include "account_fixture.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Checks each operation that changes a loaded record: what it returns, the value it leaves, which
// event it raises and whether it writes. Tests build a store from a returning player, connect
// listeners, call operations and then compare the recorded events and the texts the fake backend
// received. Operations that change nothing are tested as closely as those that do, since a
// needless event or save is also a failure. Some tests step a frame before looking at the writes,
// because a save can be queued instead of sent at once.
class SaveProgressTest : public AccountTest {
 protected:
  SaveManager& Loaded(int gold = 100) {
    SaveData record = ReturningPlayer();
    record.gold = gold;
    return MakeLoadedStore(record);
  }
};

TEST_F(SaveProgressTest, SpendingGoldTellsItsQuestAndListenersOnlyWhenItSpends) {
  SaveManager& store = Loaded(100);
  std::vector<int> told, questSpent;
  store.OnGoldChanged.Connect([&](int gold) { told.push_back(gold); });
  Hooks().goldSpent = [&](int gold) { questSpent.push_back(gold); };

  EXPECT_TRUE(store.TrySpendGold(0));  // nothing to pay: no save, no event
  EXPECT_TRUE(cloud->writes.empty());
  // The balance is 100, so 101 is refused outright; nothing is taken in part. Of the three calls
  // only the spend of 50 raises events and writes.
  EXPECT_FALSE(store.TrySpendGold(101));
  EXPECT_TRUE(store.TrySpendGold(50));
  EXPECT_EQ(store.GetGold(), 50);
  EXPECT_EQ(told, std::vector<int>{50});
  EXPECT_EQ(questSpent, std::vector<int>{50});
  EXPECT_EQ(cloud->writes.size(), 1u);
}

TEST_F(SaveProgressTest, BalancesStayWithinZeroAndTheLargestThirtyTwoBitValue) {
  SaveManager& store = Loaded(200);
  // Taking 500 from 200 stops at 0 and does not go negative.
  store.AddGoldInstant(-500);
  EXPECT_EQ(store.GetGold(), 0);
  store.AddGoldInstant(INT_MAX);
  store.AddGoldInstant(INT_MAX);  // would wrap negative in 32 bits and then be floored to 0
  EXPECT_EQ(store.GetGold(), INT_MAX);
  store.AddGemInstant(INT_MAX);
  store.AddGemInstant(1);
  EXPECT_EQ(store.GetGem(), INT_MAX);
  store.AddShards("archer", INT_MAX);
  // Index 1 is "archer", the second unit a returning player owns. Its shards obey the same upper
  // limit as the currencies.
  EXPECT_EQ(store.data()->ownedUnits[1].shards, INT_MAX);
}

TEST_F(SaveProgressTest, AddingCurrencyAsksFirstWhenAPopupIsThere) {
  SaveManager& store = Loaded(0);
  TestPopup popup = MakePopup();
  // With a popup in the scene, this only asks; the gold is added when the player confirms.
  store.AddGold(300);
  EXPECT_EQ(popup.asked(), "확인|골드을(를) 300만큼 추가할까요?");
  EXPECT_EQ(store.GetGold(), 0);
  popup.Confirm();
  EXPECT_EQ(store.GetGold(), 300);

  store.AddGem(0);  // a non-positive amount is not asked about, and adds nothing
  EXPECT_EQ(popup.asked(), "");
  // With the flag off the popup is skipped and the gems are added at once, even though a popup is
  // present.
  store.addCurrency.confirmOnAddCurrency = false;
  store.AddGem(7);
  EXPECT_EQ(store.GetGem(), 7);

  // A popup that answers after the store is gone changes nothing and does not crash.
  store.addCurrency.confirmOnAddCurrency = true;
  store.AddGold(5);
  // The reference to the store is dead after this line, so only the popup is used from here on.
  world.DestroyImmediate(store.object());
  popup.Confirm();
}

TEST_F(SaveProgressTest, ShardsMakeAUnitOwnedAndSpendingThemNeedsEnough) {
  SaveManager& store = Loaded();
  int unitsTold = 0;
  store.OnOwnedUnitsChanged.Connect([&] { ++unitsTold; });
  // The unit becomes owned even though the amount is negative: it is created at level 1, and its
  // shards stay at 0.
  store.AddShards("Thief", -4);
  EXPECT_TRUE(store.HasUnit("Thief"));
  EXPECT_EQ(store.GetOwnedUnitStates().back(), (OwnedUnitState{"Thief", 1, 0}));
  store.AddShards("Thief", 12);
  EXPECT_FALSE(store.TrySpendShards("Thief", 13));
  EXPECT_TRUE(store.TrySpendShards("Thief", 10));
  EXPECT_FALSE(store.TrySpendShards("Spear", 1));  // not owned
  // A cost of 0 succeeds even for a unit that is not owned, and it does not make the unit owned.
  EXPECT_TRUE(store.TrySpendShards("Spear", 0));
  EXPECT_EQ(store.GetOwnedUnitStates().back().shards, 2);
  // The three changes are the new unit, the 12 shards added and the 10 spent. The refused and the
  // free spends tell nobody.
  EXPECT_EQ(unitsTold, 3);

  EXPECT_FALSE(store.HasUnit("thief"));  // unit ids are case-sensitive
  store.AddUnit("Thief");                // already owned: nothing
  EXPECT_EQ(store.GetOwnedUnits(), (std::vector<std::string>{"NormalViking", "archer", "Thief"}));
}

TEST_F(SaveProgressTest, LevelsHaveACostTableButNoUpperClampWhenSet) {
  SaveManager& store = Loaded();
  // Starting from -1 shows that a failed lookup writes 0 to its outputs and does not leave them
  // untouched.
  int shards = -1, gold = -1;
  EXPECT_TRUE(store.TryGetLevelUpCost(3, shards, gold));
  EXPECT_EQ(shards, 35);
  EXPECT_EQ(gold, 350);
  // The costs end with level 3, so level 4 has no row: it counts as the highest level and cannot
  // be paid for.
  EXPECT_FALSE(store.TryGetLevelUpCost(4, shards, gold));
  EXPECT_EQ(shards, 0);
  EXPECT_FALSE(store.TryGetLevelUpCost(0, shards, gold));
  EXPECT_TRUE(store.IsMaxLevel(4));
  EXPECT_FALSE(store.IsMaxLevel(3));
  // With this flag a level without a cost row can still go up, at no cost.
  store.levels.allowLevelUpWhenNoCostRow = true;
  EXPECT_TRUE(store.TryGetLevelUpCost(9, shards, gold));
  EXPECT_EQ(store.GetNeedShardsForNextLevel(9), 0);

  // Setting a level does not consult the cost table, so 7 is accepted. The result tells whether
  // the level changed: the same value again gives false, and -3 is raised to 1.
  EXPECT_TRUE(store.TrySetUnitLevel("archer", 7));
  EXPECT_FALSE(store.TrySetUnitLevel("archer", 7));
  EXPECT_TRUE(store.TrySetUnitLevel("archer", -3));
  EXPECT_EQ(store.GetOwnedUnitStates()[1].level, 1);
  store.DebugSetAllOwnedUnitLevels_6();
  EXPECT_EQ(store.GetOwnedUnitStates()[0].level, 6);
}

TEST_F(SaveProgressTest, TheDeckHasEightSlotsThatTakeAnyIdOrNone) {
  SaveManager& store = Loaded();
  // Valid slots are 0 to 7; an index outside them is refused and changes nothing.
  EXPECT_FALSE(store.SetBattleDeckUnit(8, "oak"));
  EXPECT_FALSE(store.SetBattleDeckUnit(-1, "oak"));
  EXPECT_TRUE(store.SetBattleDeckUnit(2, std::nullopt));
  EXPECT_EQ(store.data()->battleDeck[2], "");
  EXPECT_TRUE(store.SetBattleDeckUnit(3, " Spear "));  // unchecked: the deck screen checks
  EXPECT_TRUE(store.IsInBattleDeck(" Spear "));
  // Reading the deck repairs the empty slot from the default deck and saves the repair.
  cloud->writes.clear();
  Step();
  std::vector<std::string> deck = store.GetBattleDeck();
  EXPECT_EQ(deck.size(), 8u);
  EXPECT_EQ(deck[2], "Thief");  // "oak" stands in slot 4, so the first default id it lacks
  Step();
  EXPECT_EQ(cloud->writes.size(), 1u);
}

TEST_F(SaveProgressTest, StagesCompareIgnoringCaseAndOnlyNewOnesSaveAndTell) {
  SaveManager& store = Loaded();
  int told = 0;
  store.OnClearedStagesChanged.Connect([&] { ++told; });
  // Ids are trimmed and blank ones dropped, and the whole list raises a single event.
  store.MarkStageCleared({" Stage1 ", "", "stage2"});
  EXPECT_EQ(store.GetClearedStageIds(), (std::vector<std::string>{"Stage1", "stage2"}));
  EXPECT_TRUE(store.HasClearedStage("STAGE1"));
  // Any save still queued from the first call goes out here, before the writes are cleared, so
  // that a write seen later can only come from the second call.
  Step();
  cloud->writes.clear();
  store.MarkStageCleared({"stage1", "STAGE2"});
  EXPECT_EQ(told, 1);
  Step();
  EXPECT_TRUE(cloud->writes.empty());

  store.MarkStageRewardClaimed(" stage_reward:10:0 ");
  // Reward ids are trimmed when stored and compared ignoring case, like stage ids; a blank id is
  // never claimed.
  EXPECT_TRUE(store.HasClaimedStageReward("STAGE_REWARD:10:0"));
  EXPECT_FALSE(store.HasClaimedStageReward("   "));
}

TEST_F(SaveProgressTest, OnlyAHigherWaveIsTheNewBest) {
  SaveData record = ReturningPlayer();
  record.bestWave = 15;
  SaveManager& store = MakeLoadedStore(record);
  std::vector<int> told;
  store.OnBestWaveChanged.Connect([&](int wave) { told.push_back(wave); });
  store.ReportWaveReached(12);
  // Reaching the best wave again is not a new best: only 16 passes the stored 15.
  store.ReportWaveReached(15);
  store.ReportWaveReached(16);
  EXPECT_EQ(told, std::vector<int>{16});
  EXPECT_EQ(store.BestWave(), 16);
}

TEST_F(SaveProgressTest, FlagsChangeOnlyWhenTheyDifferAndDefaultToOnWithoutARecord) {
  cloud->nextLoad = SaveLoad::Failed("offline");
  SaveManager& unloaded = MakeStore();
  EXPECT_TRUE(unloaded.IsMusicOn());
  EXPECT_TRUE(unloaded.IsSfxOn());
  unloaded.ToggleMusicOn();  // asks for off without a record: nothing
  EXPECT_TRUE(unloaded.IsMusicOn());
  // Only one store may live at a time. Without this the second store would remove itself and never
  // load.
  world.DestroyImmediate(unloaded.object());

  // The previous backend is still set to fail its loads, so the second store gets a fresh one.
  cloud = std::make_shared<FakeSaveBackend>();
  SaveManager& store = Loaded();
  std::vector<bool> music;
  store.OnMusicOnChanged.Connect([&](bool on) { music.push_back(on); });
  test::CapturedLog log;
  store.ToggleMusicOn();
  // The toggle has already turned music off, so this call changes nothing and adds neither an
  // event nor a log line.
  store.SetMusicOn(false);
  store.ToggleSfxOn();
  store.SetRemoveAdsPurchased(true);
  EXPECT_EQ(music, std::vector<bool>{false});
  EXPECT_FALSE(store.IsSfxOn());
  EXPECT_TRUE(store.IsRemoveAdsPurchased());
  EXPECT_EQ(log.Count(LogLevel::Info, "[SaveManager] Music On saved: False"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[SaveManager] RemoveAdsPurchased saved: True"), 1);
}

}  // namespace
}  // namespace keg::test
