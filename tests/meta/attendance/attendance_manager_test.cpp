// The attendance manager over a loaded save, and its page: the day's claim, the week's legend,
// the page opening by itself once a date, and the day buttons' states.
#include "meta/attendance/attendance_reward_manager.h"

#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "battle/units/unit_def.h"
#include "meta/attendance/attendance_reward_page_ui.h"

namespace keg::test {
namespace {

// Tests prepare the save first and build the manager over it afterwards, since the attendance day
// is worked out from the stored record and the clock's date.
class AttendanceTest : public MetaTest {
 protected:
  // The static pointer outlives a single test; clearing it keeps the next test from finding this
  // one's manager.
  ~AttendanceTest() override { AttendanceRewardManager::I = nullptr; }

  // Read from the clock at each call, so after clock.Advance both helpers count from the new date.
  std::string Today() { return GameWallClock().Now().DayKey(); }
  std::string DaysAgo(int days) { return GameWallClock().Now().Date().AddDays(-days).DayKey(); }

  // A record whose attendance already reached `day` yesterday, unclaimed today.
  SaveData OnDay(int day) {
    SaveData record = ReturningPlayer();
    // For day 7 the record says day 6, opened yesterday, in a cycle begun 6 days ago. The first
    // opening today then moves it on to 7.
    record.attendanceDay = day - 1;
    record.attendanceLastOpenDate = DaysAgo(1);
    record.attendanceCycleStartDate = DaysAgo(day - 1);
    return record;
  }

  AttendanceRewardManager& MakeManager(std::shared_ptr<const UnitDatabase> units = Catalogue()) {
    AttendanceRewardManager* made = nullptr;
    // The catalogue and the flag are set inside the dormant build, so they are in place when the
    // manager starts up in the Step below.
    world.BuildDormant([&] {
      made = &SceneObject::Create("Attendance")->AddComponent<AttendanceRewardManager>();
      made->unitDatabase = std::move(units);
      // Keeps the page shut unless a test opens it. The test of automatic opening builds its own
      // manager for this reason.
      made->autoOpenOncePerDay = false;
    });
    Step();
    return *made;
  }

  // Several legends give the weekly pick a real choice, and the hero is there to be passed over.
  static std::shared_ptr<const UnitDatabase> Catalogue() {
    return std::make_shared<UnitDatabase>(UnitDatabase{{UnitDef{.id = "dragon", .su = UnitRare::legend},
                                                        UnitDef{.id = "DrunkenLord", .su = UnitRare::legend},
                                                        UnitDef{.id = "Valkyrie", .su = UnitRare::legend},
                                                        UnitDef{.id = "Berserker", .su = UnitRare::hero}}});
  }
};

TEST_F(AttendanceTest, TheFirstLaunchOffersDayOneOnceAndTheNextDateDayTwo) {
  MakeLoadedStore(ReturningPlayer());
  AttendanceRewardManager& manager = MakeManager();
  EXPECT_EQ(manager.GetCurrentAttendanceDay(), 1);
  EXPECT_TRUE(manager.CanClaimDay(1));
  EXPECT_FALSE(manager.CanClaimDay(2));

  RewardResultData card;
  ASSERT_TRUE(manager.TryClaimReward(1, card));
  EXPECT_EQ(card, RewardResultData::Gold(500));
  EXPECT_EQ(SaveManager::I->GetGold(), 500);
  EXPECT_TRUE(manager.HasClaimedToday());
  // The refused second claim must also leave the gold at 500, not just return false.
  EXPECT_FALSE(manager.TryClaimReward(1, card));
  EXPECT_EQ(SaveManager::I->GetGold(), 500);

  clock.Advance(TimeSpan::FromDays(1));
  // No Step runs after the clock moves, so the answer must already reflect the new date.
  EXPECT_EQ(manager.GetCurrentAttendanceDay(), 2);
  EXPECT_FALSE(manager.CanClaimDay(1));
  EXPECT_TRUE(manager.CanClaimDay(2));
  // Day two belongs to the same cycle, so its start stays on the first day, now yesterday.
  EXPECT_EQ(SaveManager::I->GetAttendanceCycleStartDate(), DaysAgo(1));
}

TEST_F(AttendanceTest, NothingCountsOrPaysBeforeTheSaveHasLoaded) {
  // Set before the store is made, so that its load is held and the manager starts with no record
  // to read. Day 0 stands for a day not yet known.
  cloud->holdLoads = true;
  MakeStore();
  AttendanceRewardManager& manager = MakeManager();
  EXPECT_EQ(manager.GetCurrentAttendanceDay(), 0);
  EXPECT_FALSE(manager.CanClaimDay(1));
  EXPECT_FALSE(manager.ClaimReward(1));
  EXPECT_FALSE(manager.initialized());
}

TEST_F(AttendanceTest, TheSeventhDayPaysTheWeeksLegendAndMakesItOwned) {
  MakeLoadedStore(OnDay(7));
  AttendanceRewardManager& manager = MakeManager();
  ASSERT_EQ(manager.GetCurrentAttendanceDay(), 7);
  // Taken before the claim, so the card and the owned unit are compared with what the player was
  // shown.
  const std::string shown = manager.GetRewardData(7).unitId;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(manager.GetRewardUnitDef(7)->su, UnitRare::legend);

  RewardResultData card;
  ASSERT_TRUE(manager.TryClaimReward(7, card));
  EXPECT_EQ(card, RewardResultData::UnitShard(shown, 5, true));
  EXPECT_TRUE(SaveManager::I->HasUnit(shown));

  // After the last day a new date starts the next cycle.
  clock.Advance(TimeSpan::FromDays(1));
  EXPECT_EQ(manager.GetCurrentAttendanceDay(), 1);
  EXPECT_EQ(SaveManager::I->GetAttendanceCycleStartDate(), Today());
}

TEST_F(AttendanceTest, WithoutALegendTheSeventhDayCannotBeClaimed) {
  MakeLoadedStore(OnDay(7));
  AttendanceRewardManager& manager = MakeManager(std::make_shared<UnitDatabase>());
  EXPECT_TRUE(manager.GetRewardData(7).unitId.empty());
  EXPECT_FALSE(manager.CanClaimDay(7));
  EXPECT_FALSE(manager.ClaimReward(7));
  // A refused claim must not write the date, or the day would count as used without a reward.
  EXPECT_TRUE(SaveManager::I->GetAttendanceLastClaimDate().empty());
}

class AttendancePageTest : public AttendanceTest {
 protected:
  // Pointers into the built scene, which owns the objects. Entry i belongs to day i + 1.
  struct Day {
    AttendanceRewardDayButton* button;
    SceneObject* claimable;
    SceneObject* claimed;
  };

  AttendanceRewardPageUI& MakePage(RewardResultCanvasUI* result = nullptr) {
    AttendanceRewardPageUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("AttendancePage", nullptr);
      made = &holder.AddComponent<AttendanceRewardPageUI>();
      // The page component sits on the holder rather than on Root, so hiding Root at the end of
      // the build leaves the component's own object active.
      SceneObject& root = UiNode("Root", &holder);
      made->root = &root;
      made->messageText = &UiNode("Message", &root).AddComponent<Label>();
      made->currentDayText = &UiNode("Current", &root).AddComponent<Label>();
      for (int i = 0; i < AttendanceRewardPageUI::kDays; ++i) {
        SceneObject& node = UiNode("Day", &root);
        node.AddComponent<Image>();
        node.AddComponent<Button>();
        // Added after the Image and Button on the same node. Nothing here assigns its button or
        // frameImage, yet the tests read both, so the component has to find them itself.
        auto& day = node.AddComponent<AttendanceRewardDayButton>();
        day.claimableStateObject = &UiNode("Claimable", &node);
        day.claimedMark = &UiNode("Claimed", &node);
        made->weeklyDayButtons[static_cast<size_t>(i)] = &day;
        days.push_back({&day, day.claimableStateObject.get(), day.claimedMark.get()});
      }
      made->rewardResultCanvas = result;
      root.SetActive(false);
    });
    return *made;
  }

  std::vector<Day> days;
};

TEST_F(AttendancePageTest, DaysBehindAreMarkedTodayIsLitAndAClaimShowsOneCard) {
  MakeLoadedStore(OnDay(3));
  AttendanceRewardManager& manager = MakeManager();
  RewardResultCanvasUI& result = MakeResultPanel();
  AttendanceRewardPageUI& page = MakePage(&result);
  page.Open();
  for (int i = 0; i < 7; ++i) {
    const Day& day = days[static_cast<size_t>(i)];
    const bool today = i == 2;
    EXPECT_EQ(day.button->button->interactable(), today) << "day " << i + 1;
    EXPECT_EQ(day.claimable->activeSelf(), today) << "day " << i + 1;
    // Days 1 and 2 must carry the mark although OnDay records no claim for them: being behind the
    // current day is enough.
    EXPECT_EQ(day.claimed->activeSelf(), i < 2) << "day " << i + 1;
    EXPECT_EQ(day.button->frameImage->color,
              today ? day.button->claimableFrameColor : day.button->defaultFrameColor)
        << "day " << i + 1;
  }
  EXPECT_EQ(page.messageText->text(), "3일차 보상을 받을 수 있습니다.");

  // Pressing the day's button runs the whole claim; the page must then show the new state without
  // being opened again.
  days[2].button->button->Press();
  EXPECT_TRUE(manager.HasClaimedToday());
  EXPECT_EQ(result.cards().size(), 1u);
  EXPECT_TRUE(days[2].claimed->activeSelf());
  EXPECT_FALSE(days[2].button->button->interactable());
  EXPECT_EQ(page.messageText->text(), "오늘 출석 보상은 이미 받았습니다.");
}

TEST_F(AttendancePageTest, TheManagerOpensThePageByItselfOnceADate) {
  MakeLoadedStore(ReturningPlayer());
  AttendanceRewardPageUI& page = MakePage();
  // Built directly because MakeManager switches automatic opening off. The page already exists, so
  // the manager has something to open.
  world.BuildDormant([&] { SceneObject::Create("Attendance")->AddComponent<AttendanceRewardManager>(); });
  StepSeconds(0.2f);
  EXPECT_FALSE(page.IsOpen());  // it waits a moment first
  StepSeconds(0.3f);
  EXPECT_TRUE(page.IsOpen());
  // The date goes into local storage under its own key, which is how a later manager knows the
  // page was already shown.
  EXPECT_EQ(storage.GetString(AttendanceRewardManager::AutoOpenShownDateKey), Today());

  // A second launch the same date: the page stays shut.
  page.Close();
  // The first manager is destroyed and a Step run before the second is made, so the two launches
  // do not overlap.
  Destroy(AttendanceRewardManager::I->object());
  Step();
  world.BuildDormant([&] { SceneObject::Create("Attendance")->AddComponent<AttendanceRewardManager>(); });
  // A full second is twice the 0.5 seconds that opened the page before, so a shut page here cannot
  // be just the delay.
  StepSeconds(1);
  EXPECT_FALSE(page.IsOpen());

  // The account reset forgets the date.
  AttendanceRewardManager::ClearLocalAttendanceFlagsForReset();
  EXPECT_EQ(storage.GetString(AttendanceRewardManager::AutoOpenShownDateKey), "");
}

// Smaller units are cut off, not rounded: 5 hours 59 minutes reads as 5 hours, and minutes vanish
// beside days. Under an hour, minutes are shown and 40 seconds still counts as 1, so a running
// period never reads as nothing. Zero and negative spans both read as 0 hours.
TEST(AttendancePeriodTest, RemainingTimeReadsInDaysHoursOrMinutes) {
  const struct {
    TimeSpan left;
    const char* text;
  } cases[] = {
      {TimeSpan::FromDays(9) + TimeSpan::FromHours(14) + TimeSpan::FromMinutes(5), "9일 14시간"},
      {TimeSpan::FromHours(5) + TimeSpan::FromMinutes(59), "5시간"},
      {TimeSpan::FromSeconds(40), "1분"},
      {TimeSpan::FromMinutes(12), "12분"},
      {TimeSpan{}, "0시간"},
      {TimeSpan::FromSeconds(-3), "0시간"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRemainingPeriod(c.left), c.text);
}

}  // namespace
}  // namespace keg::test
