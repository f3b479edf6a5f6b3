// The save store's load, its coalesced writes and its broadcasts.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "engine/core/records.h"
#include "support/captured_log.h"
#include "support/temp_folder.h"

namespace keg::test {
namespace {

using SaveStoreTest = AccountTest;

// Follows a save record from its first read to its last write, with a fake backend that can hold,
// fail or answer each request on demand. The store reads the record, repairs it or creates a
// default, and tells its listeners; later changes go out one write at a time, and those made
// during a write are gathered into the next. Tests let held writes land one by one and parse the
// texts to see which state each carried. Others cover failed reads and writes, a restart after a
// crash, scene loads and the file backend. The store is a singleton that outlives scene loads, so
// a test that needs a second one destroys the first.
TEST_F(SaveStoreTest, ANewPlayerGetsTheDefaultRecordWrittenBeforeTheStoreCountsAsLoaded) {
  cloud->holdWrites = true;
  int setupAsked = 0;
  // The listener is connected while the store is being set up, because the event can be raised as
  // part of the load itself.
  SaveManager& store =
      MakeStore([&](SaveManager& s) { s.OnPlayerNameSetupRequired.Connect([&] { ++setupAsked; }); });
  ASSERT_EQ(cloud->waitingWrites(), 1);
  EXPECT_FALSE(store.IsLoaded());  // not before the new record has landed

  cloud->LandNext();
  Settle();
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_EQ(setupAsked, 1);
  SaveData written = Parse(cloud->stored);
  EXPECT_EQ(written.ownedUnits,
            (std::vector<OwnedUnitState>{{"NormalViking", 1, 0}, {"archer", 1, 0}, {"oak", 1, 0}}));
  EXPECT_EQ(written.battleDeck, (std::vector<std::string>{"NormalViking", "archer", "oak", "Thief", "oak",
                                                          "Shaman", "Spear", "Horn"}));
  EXPECT_EQ(written.gold, 0);
  // A new player already has a made-up name, so an empty name cannot be the sign that setup is
  // due; the separate flag is.
  EXPECT_FALSE(written.playerName.empty());
  EXPECT_FALSE(written.playerNameSetupCompleted);
  EXPECT_TRUE(store.IsPlayerNameSetupRequired());
}

TEST_F(SaveStoreTest, AbsentEmptyErasedAndUnreadableRecordsAllMakeANewPlayer) {
  struct Case {
    SaveLoad answer;
    bool keptAside;
  };
  // An empty text or "null" holds nothing worth keeping. "[1, 2, 3]" is well-formed JSON but no
  // object, so it is kept aside just like the text that breaks off; the deeply nested arrays must
  // end the same way and not crash the load.
  const Case cases[] = {{SaveLoad::Absent(), false},
                        {SaveLoad::Found(""), false},
                        {SaveLoad::Found("null"), false},
                        {SaveLoad::Found("{\"gold\": 5"), true},
                        {SaveLoad::Found("[1, 2, 3]"), true},
                        {SaveLoad::Found(std::string(5000, '[') + std::string(5000, ']')), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.text);
    // Each round needs empty storage, or a text kept aside in an earlier round would still be
    // found in this one.
    storage.DeleteAll();
    cloud = std::make_shared<FakeSaveBackend>();
    cloud->nextLoad = c.answer;
    test::CapturedLog log;
    SaveManager& store = MakeStore();
    Settle();
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_TRUE(store.IsPlayerNameSetupRequired());
    EXPECT_EQ(cloud->writes.size(), 1u);
    // The only copy of a record that does not parse is kept on the device before it is replaced.
    EXPECT_EQ(storage.Has(SaveManager::kUnreadableRecordKey), c.keptAside);
    if (c.keptAside) EXPECT_EQ(storage.GetString(SaveManager::kUnreadableRecordKey), c.answer.text);
    // The next round's store would remove itself if this one were still alive.
    world.DestroyImmediate(store.object());
  }
}

TEST_F(SaveStoreTest, AFailedReadWritesNothingAndIsTriedAgainUntilItSucceeds) {
  cloud->nextLoad = SaveLoad::Failed("not signed in");
  Label& toast = MakeToast();
  CapturedLog log;
  SaveManager& store = MakeStore();
  // The first read fails while the store is being made, so the message is there before any frame
  // is stepped.
  EXPECT_EQ(toast.text(), "저장 데이터를 불러오지 못했습니다. 잠시 후 다시 시도합니다.");
  // This covers two more failing tries; the small extra keeps the second from falling just beyond
  // the wait.
  StepSeconds(SaveManager::kLoadRetrySeconds * 2 + 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Info, "FloatingTextUI Show"), 1);  // told once, not at every try
  EXPECT_FALSE(store.IsLoaded());
  EXPECT_TRUE(store.loadFailing());
  EXPECT_TRUE(cloud->writes.empty());  // no default record over the player's own
  EXPECT_EQ(store.GetGold(), 0);
  // Without a record the balance reads as 0 and spending is refused, so nothing can be changed
  // that a later load would overwrite.
  EXPECT_FALSE(store.TrySpendGold(1));

  SaveData record = ReturningPlayer();
  record.gold = 700;
  cloud->nextLoad = SaveLoad::Found(ToJson(record, true));
  StepSeconds(SaveManager::kLoadRetrySeconds + 0.1f);
  // One read at the start, two failing retries and the one that succeeds make four.
  EXPECT_EQ(cloud->loads, 4);
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_FALSE(store.loadFailing());
  EXPECT_EQ(store.GetGold(), 700);
  // This record needed no repair, so loading it causes no write.
  EXPECT_TRUE(cloud->writes.empty());
}

TEST_F(SaveStoreTest, ALoadedRecordIsRepairedAndCountsAsNamed) {
  // Missing keys keep their defaults, wrong types and huge numbers are set aside, and a blank
  // name is replaced: the repaired record is saved once.
  cloud->nextLoad = SaveLoad::Found(R"({"gold": -40, "gem": 99999999999, "bestWave": "12",
      "playerName": "   ", "starterUnitsGranted": true,
      "ownedUnits": [{"id": "oak", "level": 0, "shards": -3}, {"id": "oak", "level": 3, "shards": 2},
                     {"id": "", "level": 9}, {"id": "Oak", "level": 2}],
      "battleDeck": ["oak"], "clearedStageIds": [" s1 ", "S1", "", "s2"], "unknownKey": {"a": [1]}})");
  int setupAsked = 0;
  SaveManager& store =
      MakeStore([&](SaveManager& s) { s.OnPlayerNameSetupRequired.Connect([&] { ++setupAsked; }); });
  ASSERT_TRUE(store.IsLoaded());
  const SaveData& data = *store.data();
  // The negative gold is raised to 0. The gem count does not fit in 32 bits and the best wave is a
  // string, so both fall back to their default of 0.
  EXPECT_EQ(data.gold, 0);
  EXPECT_EQ(data.gem, 0);
  EXPECT_EQ(data.bestWave, 0);
  EXPECT_TRUE(data.musicOn);
  EXPECT_TRUE(data.sfxOn);
  EXPECT_FALSE(store.GetPlayerName().empty());
  // The setup flag is missing from the text, yet a record that already exists counts as named, so
  // the player is not asked.
  EXPECT_FALSE(store.IsPlayerNameSetupRequired());
  EXPECT_EQ(setupAsked, 0);
  // The first "oak" is raised from level 0 and -3 shards to 1 and 0, then merged with the second
  // by the larger values, giving 3 and 2. "Oak" is a different unit because case matters, and the
  // entry with an empty id is dropped.
  EXPECT_EQ(data.ownedUnits, (std::vector<OwnedUnitState>{{"oak", 3, 2}, {"Oak", 2, 0}}));
  EXPECT_EQ(data.clearedStageIds, (std::vector<std::string>{"s1", "s2"}));
  // The deck is padded to eight slots and filled from the default. Slot 1 takes its own default,
  // archer. Slot 2's default is oak, already in the deck, so it takes the first missing id,
  // NormalViking. Slot 3 takes Thief; slots 4 to 6 find their defaults taken and get Shaman, Spear
  // and Horn. Nothing is left for slot 7.
  EXPECT_EQ(data.battleDeck, (std::vector<std::string>{"oak", "archer", "NormalViking", "Thief", "Shaman",
                                                       "Spear", "Horn", ""}));
  Step();
  EXPECT_EQ(cloud->writes.size(), 1u);
  // The replacement name is part of the saved repair; otherwise the next start would have to make
  // up another.
  EXPECT_EQ(Parse(cloud->stored).playerName, store.GetPlayerName());
}

TEST_F(SaveStoreTest, TheStoredTextHoldsAllTwentyKeysInOrderPrettyPrinted) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  store.AddGoldInstant(5);
  ASSERT_EQ(cloud->writes.size(), 1u);
  const std::string& text = *cloud->writes[0];
  const char* keys[] = {"gold",
                        "gem",
                        "bestWave",
                        "playerName",
                        "playerNameSetupCompleted",
                        "starterUnitsGranted",
                        "ownedUnits",
                        "battleDeck",
                        "clearedStageIds",
                        "claimedStageRewardIds",
                        "attendanceLastOpenDate",
                        "attendanceLastClaimDate",
                        "attendanceCycleStartDate",
                        "attendanceDay",
                        "dailyFreeNormalDrawDate",
                        "dailyAdPremiumDrawDate",
                        "removeAdsPurchased",
                        "dailyRewardPasses",
                        "musicOn",
                        "sfxOn"};
  size_t at = 0;
  for (const char* key : keys) {
    // Each search starts where the previous key was found, so a key that is present but out of
    // order fails as well.
    size_t found = text.find("\"" + std::string(key) + "\"", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_NE(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find("\"id\""), std::string::npos);
}

TEST_F(SaveStoreTest, TenChangesInAFrameCostTwoWritesAndTheSecondCarriesThemAll) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  cloud->holdWrites = true;
  // The first change starts a write at once, with the text as it is then. The other nine only mark
  // the record as changed, because that write has not landed.
  for (int i = 0; i < 10; ++i) store.AddGoldInstant(1);
  EXPECT_EQ(cloud->writes.size(), 1u);
  EXPECT_EQ(Parse(cloud->writes[0]).gold, 1);  // the record as it was at the first change

  Step(3);
  EXPECT_EQ(cloud->writes.size(), 1u);  // never two at once
  cloud->LandNext();
  Settle();
  ASSERT_EQ(cloud->writes.size(), 2u);
  // The second text is made when it is sent, not when the changes were made, so one write carries
  // all ten.
  EXPECT_EQ(Parse(cloud->writes[1]).gold, 10);
  cloud->LandNext();
  Settle();
  EXPECT_EQ(cloud->writes.size(), 2u);
  EXPECT_FALSE(store.saveQueued());
}

TEST_F(SaveStoreTest, ANameSetDuringAWriteIsSentAfterItSoTheLastToLandHoldsIt) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  cloud->holdWrites = true;
  store.AddGoldInstant(50);
  std::string error;
  // The name is accepted while the gold write is still out. If both were sent together, the older
  // text could land last and erase the name.
  ASSERT_TRUE(store.TrySetPlayerName("Bjorn", error)) << error;
  EXPECT_EQ(cloud->writes.size(), 1u);
  cloud->LandNext();
  Settle();
  ASSERT_EQ(cloud->writes.size(), 2u);
  cloud->LandNext();
  Settle();
  EXPECT_EQ(Parse(cloud->stored).playerName, "Bjorn");
  EXPECT_EQ(Parse(cloud->stored).gold, 50);
}

TEST_F(SaveStoreTest, AFailedWriteStaysQueuedAndIsTriedAgainAfterAPauseAndOnQuit) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  cloud->failWrites = true;
  store.AddGemInstant(30);
  EXPECT_EQ(cloud->writes.size(), 1u);
  // Half the pause is too early for a retry; the next wait goes just past the full pause.
  StepSeconds(SaveWriter::kRetrySeconds / 2);
  EXPECT_EQ(cloud->writes.size(), 1u);
  StepSeconds(SaveWriter::kRetrySeconds / 2 + 0.1f);
  EXPECT_EQ(cloud->writes.size(), 2u);

  // Quitting while the retry waits sends the record once more, at once.
  cloud->failWrites = false;
  // Quitting does not wait for the rest of the pause, as no later frame would come to send the
  // record.
  world.Quit();
  EXPECT_EQ(cloud->writes.size(), 3u);
  EXPECT_EQ(Parse(cloud->stored).gem, 30);
}

// A mail's reward claimed while the backend hangs, then the process dies: the mail's claim is on
// the device, so the record that holds its gems must be too, and the next start takes it first.
TEST_F(SaveStoreTest, AChangeTheBackendNeverConfirmedOutlivesACrashAndIsSentAgain) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  cloud->holdWrites = true;
  store.AddGemInstant(500);
  ASSERT_EQ(cloud->waitingWrites(), 1);
  // The write is never answered and no quit is announced, so the only trace of the gems is what
  // the store had already put on the device.
  world.DestroyImmediate(store.object());

  // What a restart finds: the device's saved keys, and the backend's record without the gems.
  MemoryDeviceStorage restarted(storage.saved());
  // From here on the platform's storage is the copied one, so the second store sees the device as
  // a restart would.
  ScopedPlatformServices restartedServices{PlatformServices{&restarted, nullptr, nullptr, dataFolder.path()}};
  auto backend = std::make_shared<FakeSaveBackend>();
  // The backend's record has no gems, so the 500 found below can only come from the device's copy.
  backend->nextLoad = SaveLoad::Found(ToJson(ReturningPlayer(), true));
  SaveManager* again = nullptr;
  world.BuildDormant([&] {
    again = &SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
    again->backend = backend;
  });
  Settle();
  ASSERT_TRUE(again->IsLoaded());
  EXPECT_EQ(again->GetGem(), 500);
  // Taking the device's copy is not enough: it has to be sent again so that the backend catches
  // up.
  ASSERT_FALSE(backend->writes.empty());
  EXPECT_EQ(Parse(backend->stored).gem, 500);

  // Once the backend holds the latest text, the device's copy goes: it never outvotes a later load.
  EXPECT_FALSE(restarted.saved().contains(SaveManager::kUnsentRecordKey));
}

TEST_F(SaveStoreTest, ANameWhoseOwnWriteFailsIsWrittenAgainAfterThePause) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  cloud->failWrites = true;
  std::string error;
  // Success means that the name is valid and set in the record, not that it has reached the
  // backend; the failed write shows only in the queue.
  ASSERT_TRUE(store.TrySetPlayerName("Bjorn", error)) << error;
  Settle();
  EXPECT_EQ(cloud->writes.size(), 1u);
  EXPECT_TRUE(store.saveQueued());

  cloud->failWrites = false;
  StepSeconds(SaveWriter::kRetrySeconds + 0.1f);
  EXPECT_EQ(cloud->writes.size(), 2u);
  EXPECT_EQ(Parse(cloud->stored).playerName, "Bjorn");
  EXPECT_FALSE(store.saveQueued());
}

TEST_F(SaveStoreTest, LoadingStartBeforeTheRecordBroadcastsOnceLoadedAndPresentsPendingRewards) {
  // The reward is queued before any store exists and has to wait until a record is loaded to take
  // it.
  PendingRewards::Add("oak", 5, "tutorial_completion_unit_reward_v1");
  std::vector<RewardResultData> shown;
  Hooks().showRewardResults = [&](const std::vector<RewardResultData>& cards) {
    shown = cards;
    // Returning true tells the caller that the cards were shown.
    return true;
  };
  world.RegisterScene("Start", [&] { MakeStore(); });
  // Holding the read lets the scene finish loading first, which is the order this test is about.
  cloud->holdLoads = true;
  int goldTold = 0, stagesTold = 0;
  world.LoadScene("Start");
  Step();
  ASSERT_TRUE(SaveManager::I);
  SaveManager& store = *SaveManager::I;
  store.OnGoldChanged.Connect([&](int) { ++goldTold; });
  store.OnClearedStagesChanged.Connect([&] { ++stagesTold; });
  Step(5);
  // No balance is announced without a record, or the screens would briefly show zeros as if they
  // were real.
  EXPECT_EQ(goldTold, 0);

  SaveData record = ReturningPlayer();
  cloud->AnswerLoad(SaveLoad::Found(ToJson(record)));
  Settle();
  EXPECT_EQ(goldTold, 2);  // the load's full broadcast, then the late scene broadcast
  // Cleared stages are part of only one of the two broadcasts, while gold is part of both.
  EXPECT_EQ(stagesTold, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (RewardResultData{RewardResultData::RewardType::UnitShard, "oak", 5, true}));
  // The player did not own "oak", so the pending shards also create the unit, at level 1 with 5
  // shards.
  EXPECT_EQ(store.data()->ownedUnits.back(), (OwnedUnitState{"oak", 1, 5}));
  EXPECT_EQ(PendingRewards::Count(), 0);
  // The reward's id is set on the device as a flag once it has been granted.
  EXPECT_EQ(storage.GetInt("tutorial_completion_unit_reward_v1"), 1);
}

TEST_F(SaveStoreTest, LoadingStartAfterTheRecordBroadcastsAtOnceAndAsksForTheNameWhileRequired) {
  world.RegisterScene("Start", [] {});
  world.RegisterScene("Stage", [] {});
  SaveManager& store = MakeStore();  // a new player: the setup is required
  Settle();
  int setupAsked = 0, unitsTold = 0;
  // The listeners are connected after the first load has settled, so they count only what the
  // scene loads cause.
  store.OnPlayerNameSetupRequired.Connect([&] { ++setupAsked; });
  store.OnOwnedUnitsChanged.Connect([&] { ++unitsTold; });
  world.LoadScene("Stage");
  Step();
  EXPECT_EQ(unitsTold, 1);
  // Every scene load repeats the broadcast, but the name is asked for only in "Start".
  EXPECT_EQ(setupAsked, 0);
  world.LoadScene("Start");
  Step();
  EXPECT_EQ(unitsTold, 2);
  EXPECT_EQ(setupAsked, 1);
  EXPECT_TRUE(SaveManager::I);  // the store outlives both loads
}

TEST_F(SaveStoreTest, ASecondStoreRemovesItselfAndNeverLoads) {
  SaveManager& first = MakeLoadedStore(ReturningPlayer());
  auto otherCloud = std::make_shared<FakeSaveBackend>();
  // A Ref turns empty when its object is destroyed, so the test can see that the second store is
  // gone; a plain reference would dangle.
  Ref<SaveManager> second;
  world.BuildDormant([&] {
    second = &SceneObject::Create("LateSave")->AddComponent<SaveManager>();
    second->backend = otherCloud;
  });
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(otherCloud->loads, 0);
  EXPECT_EQ(SaveManager::I.get(), &first);
}

TEST_F(SaveStoreTest, AFileBackendKeepsTheOldTextWhenItCannotWriteAndFailsAnUnreadableFile) {
  TempFolder folder;
  std::string path = (folder / "save.json").string();
  FileSaveBackend file(path);
  // The file backend finishes its work within the call, so the result can be read without stepping
  // a frame.
  Task<SaveLoad> absent = file.LoadAsync();
  EXPECT_EQ(absent.result().kind, SaveLoad::Kind::Absent);

  EXPECT_TRUE(file.SaveAsync(std::string("{\"gold\": 1}")).result());
  EXPECT_EQ(file.LoadAsync().result().text, "{\"gold\": 1}");
  // The text goes to a temporary file that is then renamed over the real one, so none is left
  // after a successful save.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // A temporary name that cannot be made leaves the saved text alone.
  std::filesystem::create_directory(path + ".tmp");
  test::CapturedLog log;
  EXPECT_FALSE(file.SaveAsync(std::string("{\"gold\": 2}")).result());
  EXPECT_EQ(log.Count(LogLevel::Warning, "[SaveManager] File save failed: "), 1);
  EXPECT_EQ(file.LoadAsync().result().text, "{\"gold\": 1}");
  std::filesystem::remove(path + ".tmp");
  EXPECT_TRUE(file.SaveAsync(std::string("{\"gold\": 3}")).result());  // renamed over the old file
  EXPECT_EQ(file.LoadAsync().result().text, "{\"gold\": 3}");

  // A path that is there but is no readable file is a failure, never "no record".
  FileSaveBackend folderAsFile(folder.path().string());
  // If this were reported as absent, the store would take the player for a new one and write a
  // default record; a failure makes it try again instead.
  EXPECT_EQ(folderAsFile.LoadAsync().result().kind, SaveLoad::Kind::Failed);
}

}  // namespace
}  // namespace keg::test
