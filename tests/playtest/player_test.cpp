// What playtest does before the first scene: --scene and --save sign the device in first, and a
// new device's id comes from the seed.
#include <gtest/gtest.h>

#include <sstream>

#include "account/zuvo_login_manager.h"
#include "app/game_assets.h"
#include "platform/data_folder.h"
#include "platform/device_storage.h"
#include "playtest/player.h"
#include "support/temp_folder.h"

namespace keg::playtest {
namespace {

// Loaded on first use and then shared by every play in the process, so the cost is paid once.
GameAssets& Assets() {
  static std::unique_ptr<GameAssets> assets = [] {
    std::string error;
    auto loaded = GameAssets::Load(error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
  }();
  return *assets;
}

// The code is 0 when the script passed, 1 when a check failed and -1 when the player could not
// start. In the last case the text is the start error instead of the script's output.
struct Played {
  int code = 0;
  std::string out;
};

Played Play(const std::filesystem::path& folder, std::string script, std::string scene = "",
            std::optional<std::string> record = std::nullopt) {
  PlayerSetup setup;
  setup.launch.dataDir = folder;
  // The same seed for each play, so a new device gets the same id in any empty folder.
  setup.launch.seed = 1;
  setup.launch.scene = std::move(scene);
  setup.saveRecord = std::move(record);
  std::ostringstream out;
  Player player(setup, Assets(), out);
  std::string error;
  if (!player.Start(error)) return {-1, error};
  ParsedScript parsed = ParseScript(script);
  EXPECT_TRUE(parsed.errors.empty());
  int code = player.Run(parsed);
  return {code, out.str()};
}

// Opens the folder's storage after the play has ended and reads the id it left behind. A storage
// that will not open fails the test and gives an empty string.
std::string StoredCustomId(const std::filesystem::path& folder) {
  std::string error;
  ServiceFaults faults;
  auto storage = OpenDeviceStorage(DeviceStorageFile(folder), faults, error);
  EXPECT_TRUE(storage) << error;
  return storage ? storage->GetString(ZuvoLoginManager::kDefaultCustomIdKey) : "";
}

TEST(PlaytestStart, ASavedRecordIsThePlayersAndTheTutorialIsSeen) {
  test::TempFolder folder;
  Played played = Play(folder.path(),
                       "check scene == Start\n"
                       "wait 0.5\n"
                       "check gold == 1234\n"
                       "check name == 울프\n"
                       "absent \"닉네임 설정\"\n",
                       "Start", R"({"gold": 1234, "playerName": "울프", "playerNameSetupCompleted": true})");
  EXPECT_EQ(played.code, 0) << played.out;

  // Without --save the same scene opens signed in, on a new record.
  test::TempFolder fresh;
  // The new record has no player name, so the name prompt that was absent above has to appear here
  // within two seconds.
  played = Play(fresh.path(), "check scene == Start\nuntil \"닉네임 설정\" 2\ncheck gold == 0\n", "Start");
  EXPECT_EQ(played.code, 0) << played.out;
}

TEST(PlaytestStart, TwoReplaysSignInAsTheSamePlayer) {
  test::TempFolder first, second;
  ASSERT_EQ(Play(first.path(), "until \"건너뛰기\" 5\n").code, 0);
  ASSERT_EQ(Play(second.path(), "until \"건너뛰기\" 5\n").code, 0);
  const std::string id = StoredCustomId(first.path());
  EXPECT_EQ(id.size(), 32u);
  // The folders share nothing, so equal ids can only come from the seed.
  EXPECT_EQ(StoredCustomId(second.path()), id);
}

TEST(PlaytestUntil, WaitsForACheckToHoldAndSaysWhatItFoundWhenItNeverDoes) {
  test::TempFolder folder;
  // At 60 frames a second, 30 frames take half of the one second allowed. The check for fewer than
  // 40 shows that until stops once its condition holds, as waiting out the second would reach 60.
  Played played = Play(folder.path(), "until frame >= 30 1\ncheck frame >= 30\ncheck frame < 40\n", "Start");
  EXPECT_EQ(played.code, 0) << played.out;

  played = Play(folder.path(), "until scene == Game 0.5\n", "Start");
  EXPECT_EQ(played.code, 1);
  EXPECT_NE(played.out.find("scene == Game within 0.5 s, but scene is \"Start\""), std::string::npos)
      << played.out;
}

TEST(PlaytestCheck, AnUnquotedKeyStandsForItsValueAndAQuotedWordForItself) {
  test::TempFolder folder;
  // The first line compares a value with itself and holds. The second asks for an order between a
  // number and a key that has no value yet, which counts as a failed check.
  Played played = Play(folder.path(), "check frame == frame\ncheck frame > result\n", "Start");
  EXPECT_EQ(played.code, 1) << "a number and null cannot be ordered";
  EXPECT_NE(played.out.find("FAILED line 2"), std::string::npos) << played.out;

  // In quotes, frame is just a word, and the scene's name differs from it; without quotes it would
  // be the frame number.
  played = Play(folder.path(), "check scene != \"frame\"\ncheck scene == scene\n", "Start");
  EXPECT_EQ(played.code, 0) << played.out;
}

TEST(PlaytestChange, ChecksHowFarANotedNumberMovedAndNeedsTheNoteFirst) {
  test::TempFolder folder;
  // Half a second is 30 frames, so the third line holds exactly and the fourth, which wants more
  // than 31, has to fail.
  Played played =
      Play(folder.path(), "note frame\nwait 0.5\nchange frame == 30\nchange frame > 31\n", "Start");
  EXPECT_EQ(played.code, 1);
  EXPECT_NE(played.out.find("FAILED line 4"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("frame's change since noted > 31, but frame went from"), std::string::npos)
      << played.out;

  // Each play starts a new player, so the note taken in the play before does not count here.
  played = Play(folder.path(), "change frame == 0\n", "Start");
  EXPECT_EQ(played.code, 1);
  EXPECT_NE(played.out.find("frame noted before its change is checked"), std::string::npos) << played.out;
}

}  // namespace
}  // namespace keg::playtest
