// Copying a save kept on the device by older versions into the backend record.
#include <gtest/gtest.h>

#include <fstream>

#include "account/legacy_migrator.h"
#include "backend_fixture.h"
#include "engine/core/date_time.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Checks how a save kept in a device file or under a device storage key is copied into the
// signed-in player's backend record. Each test plants one or both sources, runs the migrator
// through Migrate, and compares the backend's keys with the migration_done_v1 flag. The file is
// tried before the key, and the flag is set only once an upload has succeeded, after which later
// runs stop early. A player must be signed in first, because the migrator throws otherwise.
constexpr std::string_view kLegacyRecord =
    R"({"gold": 120, "gem": 3, "ownedUnits": [{"id": "oak"}], "oldField": 7})";

class MigrationTest : public AccountBackendTest {
 protected:
  MigrationTest() {
    world.BuildDormant(
        [&] { migrator = &SceneObject::Create("Migrator")->AddComponent<LegacyToPlayFabMigrator>(); });
  }
  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before the migrator reads it.
  void WriteLegacyFile(std::string_view text) { std::ofstream(folder / "save.json") << text; }
  // Runs the migration to its answer.
  bool Migrate() {
    // An empty optional means no answer yet, which a plain bool could not tell from an answer of
    // false.
    std::optional<bool> outcome;
    migrator->TryMigrateLegacyToPlayFab([&](bool done) { outcome = done; });
    StepUntil([&] { return outcome.has_value(); });
    return *outcome;
  }
  // The empty key list sets no filter, so one call brings both the save and the migration markers.
  UserData Cloud() { return Await(backend->GetUserData({})).value(); }

  LegacyToPlayFabMigrator* migrator = nullptr;
};

TEST_F(MigrationTest, TheFileWinsAndIsUploadedExactlyAsReadWithItsMarkers) {
  SignIn();
  WriteLegacyFile(kLegacyRecord);
  // The two sources hold different gold, 120 and 1, so the uploaded text shows which one won.
  storage.SetString("save_v1", R"({"gold": 1})");
  EXPECT_TRUE(Migrate());
  UserData cloud = Cloud();
  EXPECT_EQ(cloud["save_v1"], kLegacyRecord);  // not re-written: members the record lacks go too
  EXPECT_EQ(cloud["migration_version"], "1");
  EXPECT_EQ(cloud["migrated_from_legacy"], "true");
  EXPECT_TRUE(DateTime::ParseIso(cloud["migrated_at_utc"])) << cloud["migrated_at_utc"];
  EXPECT_TRUE(cloud["migrated_at_utc"].ends_with("Z"));
  EXPECT_EQ(storage.saved().at("migration_done_v1"), StorageValue(1));
  // With the delete settings off, both copies stay and the flag keeps them from going twice.
  EXPECT_TRUE(std::filesystem::exists(folder / "save.json"));
  EXPECT_TRUE(storage.Has("save_v1"));
  CapturedLog log;
  // The answer is true again although nothing is uploaded: it means the save has been migrated,
  // not that this call did it.
  EXPECT_TRUE(Migrate());
  EXPECT_EQ(log.Count(LogLevel::Info, "[MIGRATE] already done"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[MIGRATE] checking legacy file"), 0);
}

TEST_F(MigrationTest, AFileHoldingNullGivesWayToTheDeviceKeyWhichTheDeletesRemove) {
  SignIn();
  WriteLegacyFile("null");
  storage.SetString("save_v1", R"({"gold": 9})");
  migrator->deleteLegacyFileAfterMigration = true;
  migrator->deleteLegacyPrefsAfterMigration = true;
  EXPECT_TRUE(Migrate());
  EXPECT_EQ(Cloud()["save_v1"], R"({"gold": 9})");
  // The file goes too, although the uploaded record came from the device key.
  EXPECT_FALSE(std::filesystem::exists(folder / "save.json"));
  EXPECT_FALSE(storage.Has("save_v1"));
}

TEST_F(MigrationTest, NothingToMigrateOrNothingReadableWritesNothing) {
  SignIn();
  EXPECT_FALSE(Migrate());
  for (std::string_view text : {std::string_view("{\"gold\": "), std::string_view("null")}) {
    storage.SetString("save_v1", text);  // a device text of "null" goes to the parser, unlike the file's
    EXPECT_FALSE(Migrate());
  }
  // Setting the flag here would make a readable save that turns up later be skipped.
  EXPECT_FALSE(storage.Has("migration_done_v1"));
  EXPECT_FALSE(Cloud().contains("save_v1"));
}

TEST_F(MigrationTest, AnUploadErrorLeavesTheFlagUnsetForALaterTry) {
  SignIn();
  storage.SetString("save_v1", kLegacyRecord);
  // The fault starts after the sign-in, so it is the migration's own requests that fail.
  faults.backend = ServiceFault::Error;
  EXPECT_FALSE(Migrate());
  EXPECT_FALSE(storage.Has("migration_done_v1"));
  faults.backend = ServiceFault::None;
  EXPECT_TRUE(Migrate());
}

TEST_F(MigrationTest, WithoutASignedInPlayerItThrowsAndAnswersNothing) {
  storage.SetString("save_v1", kLegacyRecord);
  bool answered = false;
  EXPECT_THROW(migrator->TryMigrateLegacyToPlayFab([&](bool) { answered = true; }), std::runtime_error);
  // A few frames give a late callback the chance to show itself.
  Step(3);
  EXPECT_FALSE(answered);
  EXPECT_FALSE(storage.Has("migration_done_v1"));
}

}  // namespace
}  // namespace keg::test
