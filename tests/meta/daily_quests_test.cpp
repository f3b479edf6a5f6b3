// The daily quest model: quest keys, cycles in UTC+9, progress, claims and the stored record.
#include "meta/quests/daily_quest_manager.h"

#include <gtest/gtest.h>

#include "meta/quests/server_time.h"
#include "meta_fixture.h"

namespace keg::test {
namespace {

// Builds a definition and freezes it behind a shared const pointer. The name matters only to tests
// that leave the id blank, since the quest key then falls back to it.
QuestDefinitionRef Quest(std::string id, DailyQuestType type, int target,
                         QuestResetType reset = QuestResetType::Daily, std::vector<QuestReward> rewards = {},
                         std::string name = "") {
  DailyQuestDefinitionSO def;
  def.name = std::move(name);
  def.questId = std::move(id);
  def.questType = type;
  def.targetValue = target;
  def.resetType = reset;
  def.rewards = std::move(rewards);
  return std::make_shared<const DailyQuestDefinitionSO>(std::move(def));
}

class DailyQuestsTest : public MetaTest {
 protected:
  // Automatic loading is turned off so the manager holds exactly the quests passed in and the
  // shipped ones cannot mix with them.
  DailyQuestManager& MakeManager(std::vector<QuestDefinitionRef> quests) {
    DailyQuestManager* manager = nullptr;
    world.BuildDormant([&] {
      manager = &SceneObject::Create("Quests")->AddComponent<DailyQuestManager>();
      manager->autoLoadQuestDefinitions = false;
      manager->allQuestDefinitions = std::move(quests);
    });
    Step();  // starts: refreshes, then counts the launch
    return *manager;
  }
  // The instance pointer is static and outlives the fixture, so it is cleared here to keep the
  // next test from seeing this test's manager.
  ~DailyQuestsTest() override { DailyQuestManager::I = nullptr; }

  // The lookup result is dereferenced unchecked, so the key must belong to an active quest.
  int Progress(const DailyQuestManager& m, std::string_view key) {
    return m.GetActiveQuestData(key)->progress;
  }
};

TEST(QuestCycleTest, ACycleIsTheCalendarDayInUtcPlus9) {
  const auto ms = [](int day, int hour, int minute) {
    return DateTime::FromParts(2027, 3, day, hour, minute)->ToUnixMilliseconds();
  };
  // 14:59 UTC is 23:59 in UTC+9, still the 1st, and one minute later the key moves to the 2nd. The
  // last case, 23:00 on the 31st, becomes 08:00 on April 1, so the month has to roll over too.
  EXPECT_EQ(MakeCycleKeyFromServerMs(ms(1, 14, 59)), "20270301");
  EXPECT_EQ(MakeCycleKeyFromServerMs(ms(1, 15, 0)), "20270302");  // midnight in UTC+9
  EXPECT_EQ(MakeCycleKeyFromServerMs(ms(31, 23, 0)), "20270401");
}

TEST_F(DailyQuestsTest, RepeatedIdsGetNumberedKeysAndAThirdDuplicateIsIgnored) {
  // The first takes "win". " win " is trimmed, repeats it and becomes "win#2". The blank id falls
  // back to the name "win" and becomes "win#3". The last one's own id equals a key already given
  // out, so four quests leave three keys.
  DailyQuestManager& m = MakeManager(
      {Quest("win", DailyQuestType::ClearWaveCount, 1), Quest(" win ", DailyQuestType::ClearWaveCount, 1),
       Quest(" ", DailyQuestType::ClearWaveCount, 1, QuestResetType::Daily, {}, "win"),
       Quest("win#2", DailyQuestType::ClearWaveCount, 1)});
  EXPECT_EQ(m.QuestKeys(), (std::vector<std::string>{"win", "win#2", "win#3"}));
}

TEST_F(DailyQuestsTest, ProgressStopsAtTheTargetAndAClaimedQuestTakesNoMore) {
  DailyQuestManager& m = MakeManager(
      {Quest("spend", DailyQuestType::SpendGold, 100), Quest("login", DailyQuestType::Attendance, 1)});
  EXPECT_EQ(Progress(m, "login"), 1);  // the launch itself
  int told = 0;
  // Connected after the launch has been counted, so the attendance progress is not among the
  // signals.
  m.OnQuestDataUpdated.Connect([&] { ++told; });
  m.AddProgress(DailyQuestType::SpendGold, 90);
  // Zero and negative amounts are ignored without a signal, so three calls tell listeners once.
  m.AddProgress(DailyQuestType::SpendGold, 0);
  m.AddProgress(DailyQuestType::SpendGold, -5);
  EXPECT_EQ(told, 1);
  // 90 + 25 would be 115, and the progress is cut to the target of 100.
  m.AddProgress(DailyQuestType::SpendGold, 25);
  EXPECT_EQ(Progress(m, "spend"), 100);
  const int saves = storage.saveCount();
  m.AddProgress(DailyQuestType::SpendGold, 25);
  EXPECT_EQ(storage.saveCount(), saves);  // nothing changed, nothing written
  EXPECT_EQ(told, 2);
}

TEST_F(DailyQuestsTest, AClaimPaysOnceAndOnlyWithALoadedSave) {
  DailyQuestManager& m =
      MakeManager({Quest("kill", DailyQuestType::KillEnemyCount, 2, QuestResetType::Daily,
                         {{QuestRewardType::Gold, 500, ""}, {QuestRewardType::UnitShard, 10, "dragon"}})});
  m.AddProgress(DailyQuestType::KillEnemyCount, 2);
  // The refused claim must not mark the quest as claimed, or the reward would be lost: the same
  // claim succeeds below once the save is loaded.
  EXPECT_FALSE(m.Claim("kill"));  // no save yet
  MakeLoadedStore(ReturningPlayer());
  EXPECT_TRUE(m.HasAnyClaimableQuest());
  EXPECT_TRUE(m.Claim("kill"));
  EXPECT_EQ(SaveManager::I->GetGold(), 500);
  EXPECT_EQ(SaveManager::I->GetOwnedUnitStates().back(), (OwnedUnitState{"dragon", 1, 10}));
  EXPECT_FALSE(m.Claim("kill"));
  m.AddProgress(DailyQuestType::KillEnemyCount, 1);
  EXPECT_EQ(Progress(m, "kill"), 2);
  EXPECT_FALSE(m.HasAnyClaimableQuest());
}

TEST_F(DailyQuestsTest, TheNextUtcPlus9DayResetsDailyQuestsOnlyAndTheRecordSurvivesARelaunch) {
  // 14:00 UTC is 23:00 in UTC+9, so the one-hour advance further down lands exactly on midnight of
  // March 2 there, while the UTC date is still March 1.
  clock.Set(*DateTime::FromParts(2027, 3, 1, 14, 0));
  const std::vector<QuestDefinitionRef> quests = {
      Quest("daily", DailyQuestType::ClearWaveCount, 3),
      Quest("total", DailyQuestType::KillEnemyCount, 10, QuestResetType::Cumulative),
      Quest("total_done", DailyQuestType::ClearWaveCount, 1, QuestResetType::Cumulative)};
  DailyQuestManager* m = &MakeManager(quests);
  // One report feeds every quest of its type: "daily" reaches 3 of 3, while "total_done" stops at
  // its target of 1.
  m->AddProgress(DailyQuestType::ClearWaveCount, 3);
  m->AddProgress(DailyQuestType::KillEnemyCount, 7);
  MakeLoadedStore(ReturningPlayer());
  ASSERT_TRUE(m->Claim("daily"));
  ASSERT_TRUE(m->Claim("total_done"));

  // The old manager is gone before the new one is built, so whatever the new one knows came from
  // the stored record.
  Destroy(m->object());  // a relaunch on the same device, an hour later: the next day in UTC+9
  Step();
  clock.Advance(TimeSpan::FromHours(1));
  m = &MakeManager(quests);
  EXPECT_EQ(m->saveData().cycleKey, "20270302");
  // The daily quest loses both progress and claimed flag and can be earned again. The cumulative
  // ones keep both, so "total_done" cannot pay a second time.
  EXPECT_EQ(*m->GetActiveQuestData("daily"), (ActiveDailyQuestData{"daily", 0, false}));
  EXPECT_EQ(*m->GetActiveQuestData("total"), (ActiveDailyQuestData{"total", 7, false}));
  EXPECT_EQ(*m->GetActiveQuestData("total_done"), (ActiveDailyQuestData{"total_done", 1, true}));
}

TEST_F(DailyQuestsTest, ADamagedRecordStartsAFreshCycleAndTheViewsSortByPriority) {
  // The JSON breaks off before its closing brace. The manager has to treat it as no record and
  // open today's cycle instead of failing at start.
  storage.SetString("daily_quest_save_v2", "{\"cycleKey\": 2027");
  // Quest returns a pointer to const, so the definitions are copied out to let the priority be
  // changed, then wrapped again.
  DailyQuestDefinitionSO low = *Quest("low", DailyQuestType::Attendance, 5);
  DailyQuestDefinitionSO high = *Quest("high", DailyQuestType::Attendance, 5);
  DailyQuestDefinitionSO tie = *Quest("tie", DailyQuestType::Attendance, 5);
  high.priority = 10;
  DailyQuestManager& m = MakeManager({std::make_shared<const DailyQuestDefinitionSO>(low),
                                      std::make_shared<const DailyQuestDefinitionSO>(high),
                                      std::make_shared<const DailyQuestDefinitionSO>(tie)});
  std::vector<std::string> order;
  for (const DailyQuestViewModel& row : m.GetTodayQuestViewModels()) order.push_back(row.questId);
  // Higher priority comes first. "low" and "tie" have equal priority and keep the order in which
  // they were defined, so the sort must be stable.
  EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "tie"}));
  EXPECT_EQ(m.saveData().cycleKey, "20270301");
}

TEST_F(DailyQuestsTest, TheShippedQuestsLoadAndCoverEveryTypeAndBothResets) {
  std::vector<QuestDefinitionRef> quests = LoadQuestDefinitions();
  // Sets drop repeats, so their sizes count the distinct types and resets the shipped quests use,
  // however many quests there are. Shipping a quest of a further type changes the 6.
  std::set<DailyQuestType> types;
  std::set<QuestResetType> resets;
  for (const QuestDefinitionRef& q : quests) {
    types.insert(q->questType);
    resets.insert(q->resetType);
  }
  EXPECT_EQ(types.size(), 6u);
  EXPECT_EQ(resets.size(), 2u);
}

}  // namespace
}  // namespace keg::test
