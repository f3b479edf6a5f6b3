// Nicknames: their rules and messages, random names; and the hidden five-tap progress reset.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "engine/core/text.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

class NamesResetTest : public AccountTest {
 protected:
  NamesResetTest() {
    world.RegisterScene("Start", [] {});
    world.LoadScene("Start");
    Step();
    // Connected after the first load has finished, so sceneLoads counts only the loads a test
    // causes.
    world.sceneLoaded.Connect([this](const Scene&, LoadMode) { ++sceneLoads; });
  }
  void WithPopup() { popup = MakePopup(); }
  // The delay comes before the tap, so afterSeconds is the gap since the previous one.
  void Tap(SaveManager& store, float afterSeconds) {
    StepSeconds(afterSeconds);
    store.ResetSaveAndRestart();
  }

  int sceneLoads = 0;
  TestPopup popup;
};

TEST_F(NamesResetTest, TypedNamesAreCleanedThenCheckedInOrder) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  // Cleaning comes before the length check: the first name is 12 characters as typed and fits the
  // limit of 8 only once its spaces are trimmed and joined, which leaves 7. "Ragnar!" has 7, so it
  // passes the length check and fails on its characters. Single consonants such as ㄱ are refused
  // where whole syllables are accepted.
  const struct {
    std::string typed;
    std::string message;  // empty: accepted
    std::string stored;
  } cases[] = {
      {"  용감한   바이킹 ", "", "용감한 바이킹"},
      {"Erik 12", "", "Erik 12"},
      {"１２３４", "", "１２３４"},  // full-width digits are decimal digits
      {"", "닉네임을 입력해주세요.", ""},
      {"    ", "닉네임을 입력해주세요.", ""},
      {"가나다라마바사아자", "닉네임은 최대 8글자까지 가능합니다.", ""},
      {"Ragnar!", "닉네임에는 한글, 영문, 숫자만 사용할 수 있습니다.", ""},
      {"ㄱㄴㄷ", "닉네임에는 한글, 영문, 숫자만 사용할 수 있습니다.", ""},
      {"Café", "닉네임에는 한글, 영문, 숫자만 사용할 수 있습니다.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The store is shared by all rows, so each refused name must leave the last accepted one,
    // "１２３４", in place.
    std::string before = store.GetPlayerName();
    std::string error;
    EXPECT_EQ(store.TrySetPlayerName(c.typed, error), c.message.empty());
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(store.GetPlayerName(), c.message.empty() ? c.stored : before);
  }
}

TEST_F(NamesResetTest, WithoutARecordTheNameWaitsForTheSave) {
  cloud->holdLoads = true;
  SaveManager& store = MakeStore();
  std::string error;
  EXPECT_FALSE(store.TrySetPlayerName("Bjorn", error));
  EXPECT_EQ(error, "저장 데이터를 불러오는 중입니다.");
}

TEST_F(NamesResetTest, TheRandomNameButtonCutsWithoutCheckingAndFillsABlankName) {
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  std::vector<std::string> told;
  store.OnPlayerNameChanged.Connect([&](const std::string& name) { told.push_back(name); });
  (void)store.SetPlayerName("abcdefghijkl");
  EXPECT_EQ(store.GetPlayerName(), "abcdefgh");
  (void)store.SetPlayerName("    ");
  EXPECT_TRUE(store.GetPlayerName().ends_with("바이킹")) << store.GetPlayerName();
  // The limit counts UTF-16 units, not bytes: "바이킹" is 3 units but 9 bytes in UTF-8.
  EXPECT_LE(Utf16Length(store.GetPlayerName()), 8);
  EXPECT_EQ(told.size(), 2u);
  Settle();
  EXPECT_EQ(Parse(cloud->stored).playerName, store.GetPlayerName());
}

TEST_F(NamesResetTest, NumberedNamesMayBeLongerAndAreCutAtTheNextLoad) {
  SaveManager& first = MakeStore([](SaveManager& s) { s.names.useKoreanRandomPlayerName = false; });
  const std::string name = first.GetPlayerName();
  // "Player" and four digits make 10 characters, two over the limit for typed names.
  ASSERT_EQ(name.size(), 10u);
  EXPECT_TRUE(name.starts_with("Player"));
  const int number = std::stoi(name.substr(6));
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9999);
  world.DestroyImmediate(first.object());

  cloud->nextLoad = SaveLoad::Found(*cloud->stored);
  // Emptied so that the count at the end covers only the second store's writes.
  cloud->writes.clear();
  SaveManager& again = MakeStore();
  // For example, "Player1234" comes back as "Player12", and the shortened name is written once.
  EXPECT_EQ(again.GetPlayerName(), name.substr(0, 8));
  EXPECT_FALSE(again.IsPlayerNameSetupRequired());  // a loaded record always counts as named
  Step();
  EXPECT_EQ(cloud->writes.size(), 1u);
}

TEST_F(NamesResetTest, TheFifthQuickTapAsksAndAPauseStartsTheCountAgain) {
  WithPopup();
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  for (int tap = 0; tap < 4; ++tap) Tap(store, 0.5f);
  EXPECT_EQ(popup.asked(), "");
  Tap(store, 1.3f);  // too late: this is the first tap again
  // The late tap counts as one and these three make four. Gaps of 1.1 s keep the count going and
  // 1.3 s breaks it, so the limit applies between neighbouring taps, not to the whole series.
  for (int tap = 0; tap < 3; ++tap) Tap(store, 1.1f);
  EXPECT_EQ(popup.asked(), "");
  Tap(store, 1.1f);
  EXPECT_EQ(popup.asked(), "경고|모든 진행 데이터가 삭제되고 처음부터 시작합니다.\n정말 초기화할까요?");
  EXPECT_TRUE(store.IsLoaded());  // asking changes nothing
}

TEST_F(NamesResetTest, AConfirmedResetErasesTheRecordAndStartsANewPlayerInTheReloadedScene) {
  WithPopup();
  SaveData record = ReturningPlayer();
  record.gold = 900;
  record.ownedUnits.push_back({"dragon", 3, 40});
  SaveManager& store = MakeLoadedStore(record);
  storage.SetString("SELECTED_STAGE_KEY", "stage_3");
  storage.SetInt("REWARD_AD_COUNT_V1_revive_once_20270301", 2);
  storage.SetInt("tutorial_seen_v2", 1);
  PendingRewards::Add("oak", 5, "waveclear_1_5");
  for (int tap = 0; tap < 5; ++tap) Tap(store, 0.2f);
  ASSERT_TRUE(popup.popup->hasPendingAction());

  // Holding the write keeps the store between erasing and reloading, so the state in between can
  // be checked.
  cloud->holdWrites = true;
  int setupAsked = 0;
  store.OnPlayerNameSetupRequired.Connect([&] { ++setupAsked; });
  popup.Confirm();
  EXPECT_FALSE(store.IsLoaded());
  EXPECT_EQ(store.GetGold(), 0);
  EXPECT_FALSE(storage.Has("SELECTED_STAGE_KEY"));
  EXPECT_EQ(PendingRewards::Count(), 0);
  // The ad counter and the tutorial mark outlive the reset, so resetting gives no fresh ad
  // allowance and does not replay the tutorial.
  EXPECT_TRUE(storage.Has("REWARD_AD_COUNT_V1_revive_once_20270301"));
  EXPECT_TRUE(storage.Has("tutorial_seen_v2"));
  ASSERT_EQ(cloud->waitingWrites(), 1);
  cloud->LandNext();
  // The record is overwritten with the JSON text null, not removed.
  EXPECT_EQ(cloud->stored, "null");

  // Set before the frames run, since the reloading store must find the erased record, not the old
  // one.
  cloud->nextLoad = SaveLoad::Found("null");
  Settle();
  ASSERT_EQ(cloud->waitingWrites(), 1);  // the new default record, before the store counts as loaded
  EXPECT_FALSE(store.IsLoaded());
  cloud->LandNext();
  Settle();
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_EQ(store.GetOwnedUnits(), (std::vector<std::string>{"NormalViking", "archer", "oak"}));
  EXPECT_EQ(store.GetGold(), 0);
  EXPECT_TRUE(store.IsPlayerNameSetupRequired());
  EXPECT_EQ(setupAsked, 1);
  EXPECT_EQ(sceneLoads, 1);
}

}  // namespace
}  // namespace keg::test
