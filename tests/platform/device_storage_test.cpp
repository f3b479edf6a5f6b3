/*
 * Checks a key-value store that keeps typed settings in memory and writes them to a SQLite file on
 * Save. Tests write through one store, drop it, and open another on the same file to see what
 * lasted, or look at the file from outside through RawDb, its raw bytes and its mode. A save is
 * one transaction that either reaches the file whole or leaves it as it was, with the changes
 * still waiting. The last test uses the in-memory store, whose saved() shows what its saves have
 * kept.
 */
#include "platform/device_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>

#include "support/captured_log.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

using test::CapturedLog;
using test::TempFolder;

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; on failure the null
// store is still returned to the test.
std::unique_ptr<DeviceStorage> OpenOrFail(const std::filesystem::path& file,
                                          const ServiceFaults& faults = NoServiceFaults()) {
  std::string error;
  auto storage = OpenDeviceStorage(file, faults, error);
  EXPECT_TRUE(storage) << error;
  return storage;
}

// Another program's connection to the store file, to see what really reached the disk.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_db); }
  ~RawDb() { sqlite3_close(_db); }
  bool Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  int Rows() {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(_db, "SELECT count(*) FROM kv", -1, &statement, nullptr);
    // -1 stands for a count that could not be read, apart from the 0 of an empty table. With no kv
    // table the prepare leaves the statement null, and stepping null gives an error code and not a
    // row.
    int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* _db = nullptr;
};

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat info {};
  stat(file.c_str(), &info);
  return info.st_mode & 0777;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The database header counts the transactions that changed the file.
uint32_t ChangeCounter(const std::filesystem::path& file) {
  std::string header = ReadBytes(file);
  if (header.size() < 28) return 0;
  // Goes through unsigned char because a plain char may be signed: byte 0x80 would widen to
  // 0xFFFFFF80 and spoil the bits above it.
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
  // Four bytes, highest first: 0, 0, 1, 2 give 1 × 256 + 2 = 258.
  return byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
}

std::vector<std::filesystem::path> MovedAside(const TempFolder& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

TEST(DeviceStorage, TypedValuesSurviveASaveAndReopen) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  {
    // The inner block closes this store before the next one opens the file, so what is read below
    // came from disk.
    auto storage = OpenOrFail(file);
    storage->SetInt("REPLAY_COUNT", 3);
    storage->SetInt("lowest", INT_MIN);
    storage->SetFloat("SFX_VOL", 0.1f);
    storage->SetString("SELECTED_STAGE_KEY", "stage_2");
    storage->SetString("name", "바이킹 \"Ragnar\"");
    storage->SetString("empty", "");
    storage->SetInt("gone", 1);
    storage->Delete("gone");
    ASSERT_TRUE(storage->Save());
  }
  auto storage = OpenOrFail(file);
  EXPECT_EQ(storage->GetInt("REPLAY_COUNT"), 3);
  EXPECT_EQ(storage->GetInt("lowest"), INT_MIN);
  EXPECT_EQ(storage->GetFloat("SFX_VOL"), 0.1f);
  EXPECT_EQ(storage->GetString("SELECTED_STAGE_KEY"), "stage_2");
  EXPECT_EQ(storage->GetString("name"), "바이킹 \"Ragnar\"");
  EXPECT_TRUE(storage->Has("empty"));
  EXPECT_FALSE(storage->Has("gone"));

  // A key read as another type than it holds, or a missing one, gives the fallback.
  EXPECT_EQ(storage->GetInt("SFX_VOL", -1), -1);
  EXPECT_EQ(storage->GetString("REPLAY_COUNT", "none"), "none");
  EXPECT_EQ(storage->GetFloat("missing", 0.5f), 0.5f);

  // A key rewritten with another type takes the new type.
  storage->SetString("REPLAY_COUNT", "three");
  EXPECT_EQ(storage->GetInt("REPLAY_COUNT", -1), -1);
  EXPECT_EQ(storage->GetString("REPLAY_COUNT"), "three");
}

TEST(DeviceStorage, DeleteAllThenWritesSaveOnlyTheNewKeys) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  {
    auto storage = OpenOrFail(file);
    storage->SetInt("a", 1);
    storage->SetInt("b", 2);
    ASSERT_TRUE(storage->Save());
    // Deleting all and then writing inside one save must keep that order: c would be lost if the
    // delete ran last, and a and b would stay if it were skipped.
    storage->DeleteAll();
    storage->SetInt("c", 3);
    EXPECT_FALSE(storage->Has("a"));
    ASSERT_TRUE(storage->Save());
  }
  auto storage = OpenOrFail(file);
  EXPECT_FALSE(storage->Has("a"));
  EXPECT_FALSE(storage->Has("b"));
  EXPECT_EQ(storage->GetInt("c"), 3);
}

TEST(DeviceStorage, WritesReachTheFileOnlyOnSave) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  {
    auto storage = OpenOrFail(file);
    storage->SetInt("kept", 1);
    ASSERT_TRUE(storage->Save());
    storage->SetInt("lost", 2);
    EXPECT_TRUE(storage->HasUnsavedChanges());
    // The second key is still only in memory, so another connection counts one row.
    EXPECT_EQ(RawDb(file).Rows(), 1);
    // Dropped without a save, as a crash would.
  }
  auto storage = OpenOrFail(file);
  EXPECT_TRUE(storage->Has("kept"));
  EXPECT_FALSE(storage->Has("lost"));
}

TEST(DeviceStorage, ASaveIsOneTransactionAndAFailedOneIsKeptForTheNext) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  auto storage = OpenOrFail(file);
  storage->SetInt("first", 1);
  ASSERT_TRUE(storage->Save());

  storage->Delete("first");
  for (int i = 0; i < 20; ++i) storage->SetInt("key" + std::to_string(i), i);
  {
    // A reader in the middle of a transaction keeps the writer from committing.
    RawDb reader(file);
    ASSERT_TRUE(reader.Exec("BEGIN"));
    // BEGIN alone takes no lock in SQLite; this read does, and holds it until COMMIT. Without it
    // the save below would go through.
    ASSERT_EQ(reader.Rows(), 1);
    CapturedLog log;
    EXPECT_FALSE(storage->Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "could not save"), 1) << log.Text();
    EXPECT_EQ(reader.Rows(), 1);
    reader.Exec("COMMIT");
  }
  // Nothing of the failed save is on disk: the old row is there and no new one.
  EXPECT_EQ(RawDb(file).Rows(), 1);
  EXPECT_TRUE(storage->HasUnsavedChanges());

  uint32_t before = ChangeCounter(file);
  ASSERT_TRUE(storage->Save());
  // The delete and the 20 writes are 21 changes, yet the counter moves by one; a commit for each
  // would move it by 21.
  EXPECT_EQ(ChangeCounter(file), before + 1);
  EXPECT_FALSE(storage->HasUnsavedChanges());
  EXPECT_EQ(RawDb(file).Rows(), 20);
}

TEST(DeviceStorage, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::filesystem::path& file) { WriteBytes(file, "this is no database at all, just text"); }},
      {"a table of another shape",
       [](const std::filesystem::path& file) { RawDb(file).Exec("CREATE TABLE kv (only_one_column)"); }},
      {"pages overwritten",
       [](const std::filesystem::path& file) {
         {
           std::string error;
           auto storage = OpenDeviceStorage(file, NoServiceFaults(), error);
           // 500 values of 100 characters fill over 50000 bytes, far past the 4096 where the
           // overwriting starts, so thousands of bytes change.
           for (int i = 0; i < 500; ++i) storage->SetString("key" + std::to_string(i), std::string(100, 'x'));
           storage->Save();
         }
         std::string bytes = ReadBytes(file);
         // Keep the header, so that only the page check can tell.
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(file, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto file = DeviceStorageFile(folder.path());
    c.damage(file);
    // Read before the open, to check that the file moved aside holds the same bytes and was not
    // repaired or cut.
    std::string damagedBytes = ReadBytes(file);

    CapturedLog log;
    auto storage = OpenOrFail(file);
    ASSERT_TRUE(storage);
    EXPECT_FALSE(storage->Has("key0"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1) << log.Text();

    auto aside = MovedAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
    EXPECT_EQ(ModeOf(file), 0600u);

    storage->SetInt("fresh", 1);
    EXPECT_TRUE(storage->Save());
    EXPECT_EQ(OpenOrFail(file)->GetInt("fresh"), 1);
  }
}

TEST(DeviceStorage, AStoreThatCannotBeOpenedIsAnErrorAndNotMovedAside) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  // A folder in the file's place cannot be opened as a database, but it is no damaged store, so it
  // stays where it is and the error names it.
  std::filesystem::create_directory(file);
  std::string error;
  EXPECT_FALSE(OpenDeviceStorage(file, NoServiceFaults(), error));
  EXPECT_NE(error.find("device_storage.db"), std::string::npos) << error;
  EXPECT_TRUE(MovedAside(folder).empty());
}

TEST(DeviceStorage, FileIsReadableByItsOwnerOnly) {
  TempFolder folder;
  auto file = DeviceStorageFile(folder.path());
  // With no mask the mode comes from the store's own code and not from the environment. The mask
  // belongs to the whole process, so it is put back.
  mode_t previous = umask(0);
  {
    auto storage = OpenOrFail(file);
    storage->SetInt("a", 1);
    storage->Save();
  }
  umask(previous);
  EXPECT_EQ(ModeOf(file), 0600u);

  // A file left readable by others is tightened when opened.
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  OpenOrFail(file);
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(DeviceStorage, AFaultySaveWritesNothingAndKeepsTheChanges) {
  struct Case {
    ServiceFault fault;
    int errors;
    int warnings;
  };
  const Case cases[] = {
      {ServiceFault::Error, 1, 0},
      {ServiceFault::Silent, 0, 0},
      {ServiceFault::Off, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ServiceFaultName(c.fault));
    ServiceFaults faults;
    MemoryDeviceStorage storage({{"old", 1}}, faults);
    storage.SetInt("new", 2);
    // Switched after the store was made and the change written, so the store has to look at the
    // switch when it saves.
    faults.storage = c.fault;
    CapturedLog log;
    EXPECT_FALSE(storage.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    EXPECT_FALSE(storage.saved().contains("new"));
    // The unsaved value can still be read, and the next save writes it without a second SetInt.
    EXPECT_EQ(storage.GetInt("new"), 2);

    faults.storage = ServiceFault::None;
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(std::get<int>(storage.saved().at("new")), 2);
    EXPECT_EQ(std::get<int>(storage.saved().at("old")), 1);
  }
}

}  // namespace
}  // namespace keg
