// Day keys, rewarded-ad counters, summon days and the daily reward passes.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "engine/core/clock.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Checks the parts of the save store that depend on the calendar day, with the game clock pinned
// to 10:00 on 1 March 2027 and a local offset of zero. Each test loads a returning player or lets
// the load fail, performs purchases, claims or counts, and compares the results with day keys such
// as "20270301". Passes and summon days live in the save record, while ad counters live in device
// storage under a key per request and day. The clock and the offset are global, so the fixture
// sets them on entry and restores them on exit.
class SaveLedgerTest : public AccountTest {
 protected:
  SaveLedgerTest() {
    SetLocalOffsetOverride(0);
    SetGameWallClock(&clock);
  }
  ~SaveLedgerTest() override {
    // The global clock points at a member of this fixture, so it is cleared here, before that
    // member is destroyed.
    SetGameWallClock(nullptr);
    SetLocalOffsetOverride(std::nullopt);
  }
  void NextDay() { clock.Advance(TimeSpan::FromDays(1)); }

  SettableWallClock clock{*DateTime::FromParts(2027, 3, 1, 10, 0, 0)};
};

TEST_F(SaveLedgerTest, AThirtyDayPassRunsItsTermAndExtendsOrRestartsWhenBoughtAgain) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  ASSERT_TRUE(store.PurchaseDailyRewardPass("pass30", 30, 100, 5, true));
  // This reference points into the record's vector, so it is read only before the next purchase;
  // the later checks index the vector afresh.
  const DailyRewardPassState& pass = store.data()->dailyRewardPasses.at(0);
  EXPECT_EQ(pass.startDate, "20270301");
  // Both ends of the term count: 30 days from 1 March end on 30 March, and the remaining days
  // include today.
  EXPECT_EQ(pass.endDate, "20270330");
  EXPECT_EQ(store.GetDailyRewardPassRemainingDays("pass30"), 30);

  int gold = 0, gem = 0;
  std::string reason;
  EXPECT_TRUE(store.TryClaimDailyRewardPassToday("pass30", gold, gem, reason));
  EXPECT_EQ(reason, "claimed");
  EXPECT_EQ(store.GetGold(), 100);
  EXPECT_FALSE(store.TryClaimDailyRewardPassToday("pass30", gold, gem, reason));
  EXPECT_EQ(reason, "already_claimed_today");

  // Pass ids match whatever their case, so this finds "pass30". The new 30 days follow the old
  // end, 30 March, and reach 29 April; the claim already made is kept.
  ASSERT_TRUE(store.PurchaseDailyRewardPass("PASS30", 30, 100, 5, true));  // extends the running term
  EXPECT_EQ(store.data()->dailyRewardPasses.size(), 1u);
  EXPECT_EQ(store.data()->dailyRewardPasses[0].endDate, "20270429");
  EXPECT_EQ(store.data()->dailyRewardPasses[0].claimedDays, 1);
  // With the last argument false, the term starts again today and the claim history is wiped.
  ASSERT_TRUE(store.PurchaseDailyRewardPass("pass30", 30, 100, 5, false));  // restarts it
  EXPECT_EQ(store.data()->dailyRewardPasses[0].endDate, "20270330");
  EXPECT_EQ(store.data()->dailyRewardPasses[0].claimedDays, 0);
  EXPECT_EQ(store.data()->dailyRewardPasses[0].lastClaimDate, "");
}

TEST_F(SaveLedgerTest, APassIdWithBlanksFindsThePassStoredTrimmed) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  // The id is trimmed before it is stored and before it is looked up, so the second purchase
  // extends this pass.
  ASSERT_TRUE(store.PurchaseDailyRewardPass(" daily_pass ", 7, 10, 0, true));
  ASSERT_TRUE(store.PurchaseDailyRewardPass("daily_pass ", 7, 10, 0, true));
  ASSERT_EQ(store.data()->dailyRewardPasses.size(), 1u);  // no second pass whose days are never reached
  EXPECT_EQ(store.data()->dailyRewardPasses[0].passId, "daily_pass");
  EXPECT_TRUE(store.HasActiveDailyRewardPass("  DAILY_PASS"));
}

TEST_F(SaveLedgerTest, APassEndsAfterItsLastDayAndADayPassLastsOneDay) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  // A length of 0 days is raised to one, so the pass starts and ends today.
  store.PurchaseDailyRewardPass("one", 0, 0, 3, true);
  EXPECT_EQ(store.data()->dailyRewardPasses[0].startDate, store.data()->dailyRewardPasses[0].endDate);
  EXPECT_EQ(store.GetDailyRewardPassRemainingDays("one"), 1);
  EXPECT_TRUE(store.HasActiveDailyRewardPass("one"));

  // The debug day moves the passes, not the ad counters.
  store.AddRewardAdCount("revive_once");
  // This shifts the day that passes see without moving the game clock, so the ad counter still
  // reads under the same day key.
  store.DebugAdvanceOneDay();
  EXPECT_EQ(store.GetDailyRewardPassRemainingDays("one"), 0);
  EXPECT_FALSE(store.HasActiveDailyRewardPass("one"));
  int gold = 0, gem = 0;
  std::string reason;
  EXPECT_FALSE(store.TryClaimDailyRewardPassToday("one", gold, gem, reason));
  EXPECT_EQ(reason, "expired");
  EXPECT_EQ(store.GetRewardAdCount("revive_once"), 1);
  // Brings the passes back to 1 March, the day the table below is written for.
  store.DebugResetDateOffset();

  struct Case {
    const char* id;
    DailyRewardPassState pass;
    const char* reason;
  };
  const Case cases[] = {
      {"later", {"later", "20270305", "20270310", "", 0, 5, 0, 6}, "not_started"},
      {"broken", {"broken", "2027-03-01", "20270310", "", 0, 5, 0, 6}, "invalid_date"},
      {"empty", {"empty", "20270301", "20270310", "", 0, 0, 0, 6}, "empty_reward"},
      {"none", {}, "no_pass"},
  };
  // These states are written straight into a copy of the record, so each reason can be reached
  // without a purchase. "broken" has dashes in its start date, "empty" grants nothing, and "none"
  // has no pass id and is therefore left out of the record.
  SaveData record = *store.data();
  for (const Case& c : cases)
    if (c.pass.passId.size()) record.dailyRewardPasses.push_back(c.pass);
  store.SetLoadedRecord(record);
  for (const Case& c : cases) {
    EXPECT_FALSE(store.TryGetDailyRewardPassTodayReward(c.id, gold, gem, reason));
    EXPECT_EQ(reason, c.reason) << c.id;
  }
}

TEST_F(SaveLedgerTest, MarkingAPassClaimedGrantsNothing) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  store.PurchaseDailyRewardPass("p", 3, 50, 0, true);
  EXPECT_TRUE(store.MarkDailyRewardPassClaimedToday("p"));
  // A second mark on the same day still reports success, but the claimed days stay at 1. Only an
  // unknown pass gives false.
  EXPECT_TRUE(store.MarkDailyRewardPassClaimedToday("p"));
  EXPECT_EQ(store.data()->dailyRewardPasses[0].claimedDays, 1);
  EXPECT_EQ(store.GetGold(), 0);
  EXPECT_TRUE(store.HasClaimedDailyRewardPassToday("p"));
  EXPECT_FALSE(store.MarkDailyRewardPassClaimedToday("q"));
}

TEST_F(SaveLedgerTest, AdCountersCountPerRequestAndDayWithOrWithoutARecord) {
  // The counters do not need the record: with the load failed they still work from device storage.
  cloud->nextLoad = SaveLoad::Failed("offline");
  SaveManager& store = MakeStore();
  test::CapturedLog log;
  for (int views = 0; views < 3; ++views) {
    EXPECT_TRUE(store.CanWatchRewardAd("revive_once", 3));
    store.AddRewardAdCount("revive_once");
  }
  EXPECT_FALSE(store.CanWatchRewardAd("revive_once", 3));
  // The key is made of a fixed prefix, the request id and the day, so each request has its own
  // counter every day.
  EXPECT_EQ(storage.GetInt("REWARD_AD_COUNT_V1_revive_once_20270301"), 3);
  EXPECT_FALSE(store.CanWatchRewardAd("other", -1));  // a negative limit is 0
  EXPECT_EQ(store.GetRemainingRewardAdCount("revive_once", 5), 2);

  // A negative amount counts as 0, so the counter goes from 3 to 3 instead of down to 1.
  store.AddRewardAdCount("revive_once", -2);  // unchanged, yet written and logged
  EXPECT_EQ(store.GetRewardAdCount("revive_once"), 3);
  EXPECT_EQ(log.Count(LogLevel::Info, "AddRewardAdCount key=REWARD_AD_COUNT_V1_revive_once_20270301, 3 -> 3"),
            1);

  // A blank request id is counted under "unknown" instead of under a key with an empty part.
  store.AddRewardAdCount("  ");
  EXPECT_EQ(storage.GetInt("REWARD_AD_COUNT_V1_unknown_20270301"), 1);
  NextDay();
  // Nothing is reset at midnight: the new day makes a new key, which has no value yet and reads as
  // 0.
  EXPECT_EQ(store.GetRewardAdCount("revive_once"), 0);
  store.SetRewardAdCount("revive_once", -4);
  EXPECT_EQ(store.GetRewardAdCount("revive_once"), 0);
  EXPECT_TRUE(storage.saved().contains("REWARD_AD_COUNT_V1_revive_once_20270301"));  // past days stay
}

TEST_F(SaveLedgerTest, ASummonDayTakesTheOlderDeviceValueOnce) {
  // The device value has to be there before the first read, which copies it into the record.
  storage.SetString("gacha_daily_free_normal_draw_date_v1", "20270228");
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  EXPECT_EQ(store.GetDailyFreeNormalDrawDate("gacha_daily_free_normal_draw_date_v1"), "20270228");
  EXPECT_EQ(store.data()->dailyFreeNormalDrawDate, "20270228");
  store.SetDailyFreeNormalDrawDate("20270301");
  // Once the record has its own day it wins, even though the caller still passes the old device
  // key.
  EXPECT_EQ(store.GetDailyFreeNormalDrawDate("gacha_daily_free_normal_draw_date_v1"), "20270301");
  EXPECT_EQ(store.GetDailyAdPremiumDrawDate(""), "");

  store.SetAttendanceState("20270301", "20270301", "20270220", 4);
  // The shorter form leaves the cycle's start date as it was, and the negative day is stored as 0.
  store.SetAttendanceState("20270302", "20270302", -2);
  EXPECT_EQ(store.GetAttendanceCycleStartDate(), "20270220");
  EXPECT_EQ(store.GetAttendanceDay(), 0);
}

}  // namespace
}  // namespace keg::test
