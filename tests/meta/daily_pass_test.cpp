// The daily reward pass: the day's claim by mail, its badge, and the once-a-day gate.
#include <gtest/gtest.h>

#include "meta/mail/reward_mail.h"
#include "meta/pass/daily_reset_system.h"
#include "meta/pass/daily_reward_pass_auto_claimer.h"
#include "meta/pass/daily_reward_pass_status_ui.h"
#include "meta_fixture.h"

namespace keg::test {
namespace {

// Each claimer these tests build stands for one start of the game. What it sent is read back from
// the stored mails, so a repeat on the same day shows up as a change in their count.
class DailyPassTest : public MetaTest {
 protected:
  // The pass id and label are set while the object is still dormant, so the claimer already has
  // them when it first runs. The two steps then let it make its claim, and callers can check mails
  // and status text straight away.
  DailyRewardPassAutoClaimer& MakeClaimer(std::string passId) {
    DailyRewardPassAutoClaimer* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& root = UiNode("Claimer", nullptr);
      made = &root.AddComponent<DailyRewardPassAutoClaimer>();
      made->passId = std::move(passId);
      made->statusText = &UiNode("Status", &root).AddComponent<Label>();
    });
    Step(2);
    return *made;
  }
  // Unlike MakeClaimer this does not step, so a test can still change the label before the badge
  // first draws.
  DailyRewardPassStatusUI& MakeBadge(std::string passId) {
    DailyRewardPassStatusUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& root = UiNode("Badge", nullptr);
      made = &root.AddComponent<DailyRewardPassStatusUI>();
      made->passId = std::move(passId);
      made->activeIconRoot = &UiNode("Icon", &root);
      made->remainingDaysText = &UiNode("Days", &root).AddComponent<Label>();
    });
    return *made;
  }
  static std::vector<RewardMailData> Mails() { return MailStore::LoadRuntimeMailsFromPrefs(); }
  // Emptying the stored mails along with the clock change means the next count covers the new
  // day's claim alone.
  void NextDay() {
    clock.Advance(TimeSpan::FromHours(24));
    MailStore::SaveRuntimeMailsToPrefs({});
  }
};

TEST_F(DailyPassTest, EachDaysFirstStartMailsItsRewardUntilThePassEnds) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  // A two-day pass bought today covers today and tomorrow: the badge reads 2 days now, 1 day after
  // one NextDay, and the pass has expired after the second.
  ASSERT_TRUE(save.PurchaseDailyRewardPass("daily_pass_30", 2, 100, 0, true));
  DailyRewardPassStatusUI& badge = MakeBadge("daily_pass_30");
  Step(2);
  EXPECT_EQ(badge.remainingDaysText->text(), "2일");

  DailyRewardPassAutoClaimer& first = MakeClaimer("daily_pass_30");
  std::vector<RewardMailData> mails = Mails();
  ASSERT_EQ(mails.size(), 1u) << "gold only: one mail";
  EXPECT_EQ(mails[0].title, "패스 보상");
  EXPECT_TRUE(mails[0].mailId.starts_with("daily_pass_mail_daily_pass_30_") &&
              mails[0].mailId.ends_with("_0"));
  EXPECT_EQ(mails[0].rewards[0], (QuestReward{QuestRewardType::Gold, 100, ""}));
  EXPECT_EQ(first.statusText->text(), "오늘 보상 우편 발송 완료\n골드 100, 젬 0\n남은 기간 2일");

  // A second start on the same day finds the claim already made: the mail count stays at 1 and
  // only the status text differs.
  DailyRewardPassAutoClaimer& again = MakeClaimer("daily_pass_30");
  EXPECT_EQ(Mails().size(), 1u);
  EXPECT_EQ(again.statusText->text(), "오늘 보상은 이미 받았어요.\n남은 기간 2일");

  NextDay();  // the end date itself still pays
  MakeClaimer("daily_pass_30");
  EXPECT_EQ(Mails().size(), 1u);
  Step(2);
  EXPECT_EQ(badge.remainingDaysText->text(), "1일");

  NextDay();
  DailyRewardPassAutoClaimer& expired = MakeClaimer("daily_pass_30");
  EXPECT_TRUE(Mails().empty());
  EXPECT_EQ(expired.statusText->text(), "기간제 보상이 만료되었어요.");
  // No mail went out on this start, and the test asks the badges to redraw itself before expecting
  // the icon and the day count to be hidden.
  DailyRewardPassStatusUI::RefreshAll();
  Step(2);
  EXPECT_FALSE(badge.activeIconRoot->activeSelf());
  EXPECT_FALSE(badge.remainingDaysText->object().activeSelf());
}

TEST_F(DailyPassTest, BothCurrenciesShareTheClaimsTicksAndTheVipPassHasItsOwnTitle) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  // The pass is bought as "VIP_Pass" and claimed as "vip_pass", so the lookup must ignore case.
  // The title check at the end does the same with "VIP_PASS".
  ASSERT_TRUE(save.PurchaseDailyRewardPass("VIP_Pass", 30, 10, 20, true));
  MakeClaimer("vip_pass");
  std::vector<RewardMailData> mails = Mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].title, "VIP 보상");
  // Cutting off the last character leaves the part both mails of one claim share, ticks included.
  // Only the final index, 0 for gold and 1 for gems, tells the ids apart.
  EXPECT_EQ(mails[0].mailId.substr(0, mails[0].mailId.size() - 1),
            mails[1].mailId.substr(0, mails[1].mailId.size() - 1));
  EXPECT_TRUE(mails[1].mailId.ends_with("_1"));
  EXPECT_EQ(mails[1].rewards[0], (QuestReward{QuestRewardType::Gem, 20, ""}));

  DailyRewardPassAutoClaimer& claimer = MakeClaimer("none");
  EXPECT_EQ(claimer.statusText->text(), "활성화된 기간제 보상이 없어요.");
  // A blank pass id is replaced by "daily_pass" inside the mail id, so the id never has an empty
  // middle part.
  ASSERT_TRUE(claimer.SendDailyPassRewardMails("  ", 1, 0));
  EXPECT_TRUE(Mails().back().mailId.starts_with("daily_pass_mail_daily_pass_"));
  EXPECT_EQ(DailyRewardPassAutoClaimer::BuildMailTitle("VIP_PASS"), "VIP 보상");
}

TEST_F(DailyPassTest, ABadgeEnabledBeforeTheSaveLoadsWaitsForIt) {
  cloud->holdLoads = true;
  MakeStore();
  DailyRewardPassStatusUI& badge = MakeBadge("daily_pass_30");
  // A marker text: if the badge drew anything before the save arrived, it would overwrite this.
  badge.remainingDaysText->SetText("authored");
  Step(3);
  EXPECT_EQ(badge.remainingDaysText->text(), "authored");
  SaveData record = ReturningPlayer();
  // The first and last day both count, so on 20270301 a pass ending 20270305 has 5 - 1 + 1 = 5
  // days left.
  record.dailyRewardPasses = {{"daily_pass_30", "20270301", "20270305", "", 0, 0, 100, 5}};
  cloud->AnswerLoad(SaveLoad::Found(ToJson(record, true)));
  Settle();
  EXPECT_EQ(badge.remainingDaysText->text(), "5일");
  EXPECT_TRUE(badge.activeIconRoot->activeSelf());
}

TEST_F(DailyPassTest, TheDailyGateRunsOnceADayAndNeverWithoutTheSave) {
  DailyResetSystem* gate = nullptr;
  world.BuildDormant([&] { gate = &SceneObject::Create("Gate")->AddComponent<DailyResetSystem>(); });
  int runs = 0;
  // With no save the gate reports no new day, runs nothing and stores no date. The day therefore
  // stays unused, and the first call after loading still runs.
  EXPECT_FALSE(gate->IsNewDay());
  EXPECT_FALSE(gate->RunOncePerDay([&runs] { ++runs; }));
  gate->MarkToday();
  EXPECT_EQ(storage.GetString("DAILY_RESET_DATE"), "");

  MakeLoadedStore(ReturningPlayer());
  EXPECT_TRUE(gate->RunOncePerDay([&runs] { ++runs; }));
  EXPECT_FALSE(gate->RunOncePerDay([&runs] { ++runs; }));
  clock.Advance(TimeSpan::FromHours(24));
  // A null action still uses up the day: the call returns true and moves the stored date on, while
  // the counter stays at 1.
  EXPECT_TRUE(gate->RunOncePerDay(nullptr));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(storage.GetString("DAILY_RESET_DATE"), DailyResetSystem::TodayKey());
}

}  // namespace
}  // namespace keg::test
