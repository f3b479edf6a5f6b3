// The account withdrawal: what it deletes, what it keeps, and a cloud erase that does not land.
#include <gtest/gtest.h>

#include <fstream>

#include "account/account_withdrawal.h"
#include "account_fixture.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Starts each test from a loaded player with 450 gold whose cloud copy is the same record. A
// finished withdrawal therefore shows as 0 gold, and one that did not go through shows as 450
// again.
class WithdrawalTest : public AccountTest {
 protected:
  WithdrawalTest() {
    world.RegisterScene("Start", [] {});
    world.RegisterScene("Title", [] {});
    world.LoadScene("Start");
    Step();
    // Connected only after the first Start load, so the list holds just the scenes loaded from
    // here on, which in these tests means the restart.
    world.sceneLoaded.Connect([this](const Scene& scene, LoadMode) { loaded.push_back(scene.name()); });
    SaveData record = ReturningPlayer();
    record.gold = 450;
    store = &MakeLoadedStore(record);
    cloud->stored = ToJson(record, true);
    cloud->loadFromStored = true;
    world.BuildDormant(
        [&] { manager = &SceneObject::Create("Withdrawal")->AddComponent<AccountWithdrawalManager>(); });
  }
  // Runs 1.5 s of frames after the request, so that the expectations see the outcome of work that
  // is spread over frames. With a popup in place the same call gets no further than the question.
  void Withdraw() {
    manager->RequestWithdraw();
    StepSeconds(1.5f);
  }

  SaveManager* store = nullptr;
  AccountWithdrawalManager* manager = nullptr;
  std::vector<std::string> loaded;
};

TEST_F(WithdrawalTest, WithoutAPopupOnePressDeletesTheProgressButKeepsTheAccountAndTheTutorialFlag) {
  for (const char* key : {"save_v1", "pp_save_v1", "login_flag_v1", "pp_login_flag_v1", "LOGIN_FLAG",
                          "DAILY_RESET_DATE", "pending_reward_flag", "SELECTED_STAGE_PROGRESS_KEY"})
    storage.SetString(key, "x");
  storage.SetString("playfab_custom_id_v1", "device-id");
  storage.SetInt("tutorial_seen_v2", 1);
  // This reward is checked below through pending_rewards_json, a key that the list above does not
  // fill.
  PendingRewards::Add("oak", 5, "waveclear_1_5");
  std::ofstream(dataFolder / "save.json") << "{}";
  CapturedLog log;
  Withdraw();

  // Looks at the saved copy rather than the live values: a deletion that was never saved would
  // bring the keys back on the next run.
  for (const char* key :
       {"save_v1", "pp_save_v1", "login_flag_v1", "pp_login_flag_v1", "LOGIN_FLAG", "DAILY_RESET_DATE",
        "pending_reward_flag", "SELECTED_STAGE_PROGRESS_KEY", "pending_rewards_json"})
    EXPECT_FALSE(storage.saved().contains(key)) << key;
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "save.json"));
  EXPECT_EQ(storage.GetString("playfab_custom_id_v1"), "device-id");
  EXPECT_EQ(storage.GetInt("tutorial_seen_v2"), 1);
  // The first write has to be the erase. A record written for the fresh player may follow it, but
  // if one came before, the erase would wipe that too.
  EXPECT_EQ(cloud->writes.front(), std::nullopt);  // the erase, sent as "null"
  EXPECT_TRUE(store->IsLoaded());
  EXPECT_EQ(store->GetGold(), 0);
  // The store is already loaded again as a new player: no gold, the three starting units, and a
  // name still to be chosen.
  EXPECT_EQ(store->GetOwnedUnits(), (std::vector<std::string>{"NormalViking", "archer", "oak"}));
  EXPECT_TRUE(store->IsPlayerNameSetupRequired());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start"}));
  EXPECT_EQ(log.Count(LogLevel::Info, "[Withdraw] (Editor) withdraw_success reason="), 1);
}

TEST_F(WithdrawalTest, ThePopupAsksFirstAndCancellingChangesNothing) {
  TestPopup popup = MakePopup();
  Withdraw();
  EXPECT_EQ(popup.asked(), "탈퇴(데이터 삭제)|모든 진행 데이터가 삭제됩니다.\n정말 탈퇴하시겠어요?");
  EXPECT_EQ(store->GetGold(), 450);  // not confirmed: a cancel simply never runs the action
  EXPECT_TRUE(cloud->writes.empty());

  // Set between the question and the answer: both fields are read when the confirmed action runs,
  // not when the withdrawal was requested.
  manager->restartSceneName = "Title";
  manager->sendAnalytics = false;
  CapturedLog log;
  popup.Confirm();
  StepSeconds(1.5f);
  EXPECT_EQ(store->GetGold(), 0);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Title"}));
  // The prefix without an outcome covers success and failure alike, so neither event is logged
  // with analytics off.
  EXPECT_EQ(log.Count(LogLevel::Info, "[Withdraw] (Editor) "), 0);
}

TEST_F(WithdrawalTest, AnEraseThatDoesNotLandIsAFailureWithoutARestartAndTheOldRecordLoadsAgain) {
  cloud->failWrites = true;
  CapturedLog log;
  Withdraw();
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Withdraw] failed: the cloud save record could not be erased"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info,
                      "[Withdraw] (Editor) withdraw_failed reason=the cloud save record could not be erased"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Info, "withdraw_success"), 0);
  // A failed erase must not leave the player without a record: the store loads again, and the
  // cloud copy that was not erased gives back the 450 gold.
  EXPECT_TRUE(store->IsLoaded());
  EXPECT_EQ(store->GetGold(), 450);
}

}  // namespace
}  // namespace keg::test
