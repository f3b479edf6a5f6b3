// The default device storage: one table in a SQLite file of the user's data folder.
#include <sqlite3.h>

#include <climits>
#include <cstring>

#include <fmt/core.h>
#include <fmt/std.h>

#include "engine/core/log.h"
#include "platform/device_storage.h"
#include "platform/sqlite_file.h"

namespace keg {
namespace {

// No declared type on `value`, so each row keeps the type it was written with.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Lets a unique_ptr own a prepared statement, so each early return finalizes it; a null pointer
// never reaches the deleter.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Gives null when the SQL does not compile against the open database, for instance when a column
// is missing; ready() later checks for that.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  return Statement(statement);
}

// Runs a prepared write once and readies it for the next.
bool StepOnce(sqlite3_stmt* statement) {
  // The result is taken before the reset. Clearing the bindings matters because text is bound by
  // pointer without a copy: the statement outlives the strings and must not keep pointing at them.
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

void ReadRow(sqlite3_stmt* rows, StorageValues& values) {
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), sqlite3_column_bytes(rows, 0));
  // The type is asked of each row, since the column declares none and one table mixes ints, floats
  // and text.
  switch (sqlite3_column_type(rows, 1)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(rows, 1);
      // An integer of 3000000000 is above INT_MAX (2147483647): it is logged and left out instead
      // of wrapping, and the remaining rows still load.
      if (value < INT_MIN || value > INT_MAX) {
        LogWarning(fmt::format("Device storage: '{}' holds {}, too large for an int; ignored", key, value));
        return;
      }
      values.emplace(std::move(key), static_cast<int>(value));
      return;
    }
    case SQLITE_FLOAT:
      // SQLite stores floats as doubles, which hold any float exactly, so narrowing returns the
      // number that was saved.
      values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows, 1)));
      return;
    case SQLITE_TEXT:
      values.emplace(std::move(key), std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                                                 sqlite3_column_bytes(rows, 1)));
      return;
    default:
      // NULL is what SQLite makes of a NaN float; a blob was never written by us.
      return;
  }
}

// Reads every row; a table of another shape fails here and counts as damage.
int ReadRows(sqlite3* db, StorageValues& values) {
  // OpenSqliteFile can call this twice, first on a damaged file and then on its replacement;
  // without the clear, rows read before the damage showed would survive into the new store.
  values.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr);
  Statement rows(statement);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) ReadRow(rows.get(), values);
  // A finished read ends in SQLITE_DONE, but the caller takes anything except SQLITE_OK as a
  // failure, so the code is mapped here.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

class SqliteDeviceStorage final : public DeviceStorage {
 public:
  SqliteDeviceStorage(SqliteDb db, StorageValues values, std::filesystem::path file,
                      const ServiceFaults& faults)
      : DeviceStorage(std::move(values), faults), _db(std::move(db)), _file(std::move(file)) {
    _upsert = Prepare(
        _db.get(), "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2");
    _erase = Prepare(_db.get(), "DELETE FROM kv WHERE key = ?1");
    _eraseAll = Prepare(_db.get(), "DELETE FROM kv");
  }

  // A constructor has no result to return, so OpenDeviceStorage asks this before handing the
  // object out.
  bool ready() const { return _upsert && _erase && _eraseAll; }

 private:
  bool Write(const Changes& changes) override {
    sqlite3* db = _db.get();
    // IMMEDIATE takes the write lock at once, so a competing writer makes the save fail here,
    // before any row is touched.
    if (!SqliteExec(db, "BEGIN IMMEDIATE")) return Fail("cannot begin");
    // The wipe comes before the keys, so values set after a clear survive it. Without clearFirst
    // this step counts as done.
    bool written = !changes.clearFirst || StepOnce(_eraseAll.get());
    for (const auto& [key, value] : changes.keys) {
      if (!written) break;
      // A key without a value stands for a deletion; one with a value is inserted or overwritten.
      written = value.has_value() ? Upsert(key, value.value()) : Erase(key);
    }
    if (written && SqliteExec(db, "COMMIT")) return true;
    // Copied before the ROLLBACK, which would replace the connection's message with its own
    // outcome.
    std::string why = sqlite3_errmsg(db);
    // A failed COMMIT leaves the transaction open; a failed statement may have ended it already.
    if (!sqlite3_get_autocommit(db)) SqliteExec(db, "ROLLBACK");
    LogError(fmt::format("Device storage: could not save {}: {}; the changes are kept for the next save",
                         _file, why));
    return false;
  }

  bool Upsert(const std::string& key, const StorageValue& value) {
    sqlite3_stmt* statement = _upsert.get();
    // SQLITE_STATIC skips the copy: the caller's key and value stay alive until StepOnce has run
    // the statement and dropped the bindings.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(statement, 2, *i);
    // A NaN goes in as NULL, and reads back as a missing key.
    if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, 2, *f);
    if (auto* s = std::get_if<std::string>(&value)) {
      sqlite3_bind_text(statement, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    }
    return StepOnce(statement);
  }

  bool Erase(const std::string& key) {
    sqlite3_bind_text(_erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return StepOnce(_erase.get());
  }

  bool Fail(std::string_view what) {
    LogError(fmt::format("Device storage: {} a save of {}: {}", what, _file, sqlite3_errmsg(_db.get())));
    return false;
  }

  // Declared before the statements and so destroyed after them: they are finalized while the
  // connection is still open.
  SqliteDb _db;
  std::filesystem::path _file;
  Statement _upsert;
  Statement _erase;
  Statement _eraseAll;
};

}  // namespace

std::unique_ptr<DeviceStorage> OpenDeviceStorage(const std::filesystem::path& file,
                                                 const ServiceFaults& faults, std::string& error) {
  StorageValues values;
  // The callback fills `values` by reference during this call, so they may be moved into the
  // storage only after it returns.
  SqliteDb db = OpenSqliteFile(
      file, "Device storage", kCreateTable, [&values](sqlite3* opened) { return ReadRows(opened, values); },
      error);
  if (!db) return nullptr;
  auto storage = std::make_unique<SqliteDeviceStorage>(std::move(db), std::move(values), file, faults);
  if (!storage->ready()) {
    error = fmt::format("cannot prepare the store in {}", file);
    return nullptr;
  }
  return storage;
}

}  // namespace keg
