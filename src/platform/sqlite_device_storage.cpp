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

// One copy of the game holds the data folder, so waiting is only for a stray reader of the file.
constexpr int kBusyTimeoutMs = 250;
// No declared type on `value`, so each row keeps the type it was written with.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  return Statement(statement);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a prepared write once and readies it for the next.
bool StepOnce(sqlite3_stmt* statement) {
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

struct Opened {
  Db db;
  StorageValues values;
  std::string damage;   // the file is not a sound store: move it aside
  std::string failure;  // the file could not be read for another reason: leave it be
};

void NoteProblem(Opened& opened, int rc) {
  std::string why = opened.db ? sqlite3_errmsg(opened.db.get()) : sqlite3_errstr(rc);
  (IsSqliteDamage(rc) ? opened.damage : opened.failure) = std::move(why);
}

void ReadRow(sqlite3_stmt* rows, StorageValues& values) {
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), sqlite3_column_bytes(rows, 0));
  switch (sqlite3_column_type(rows, 1)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(rows, 1);
      if (value < INT_MIN || value > INT_MAX) {
        LogWarning(fmt::format("Device storage: '{}' holds {}, too large for an int; ignored", key, value));
        return;
      }
      values.emplace(std::move(key), static_cast<int>(value));
      return;
    }
    case SQLITE_FLOAT:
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

// Opens the file and reads every row. A file that SQLite cannot read as a database, whose pages
// do not check out or whose table has another shape comes back with `damage` saying why.
Opened OpenAndRead(const std::filesystem::path& file) {
  Opened opened;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  opened.db.reset(raw);
  if (rc != SQLITE_OK) {
    NoteProblem(opened, rc);
    return opened;
  }
  sqlite3* db = opened.db.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  Statement check;
  {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    check.reset(statement);
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    NoteProblem(opened, rc);
    return opened;
  }
  auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::strcmp(verdict, "ok") != 0) {
    opened.damage = verdict ? verdict : "the integrity check failed";
    return opened;
  }
  check.reset();

  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    NoteProblem(opened, rc);
    return opened;
  }
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr);
  Statement rows(statement);
  if (rc != SQLITE_OK) {
    NoteProblem(opened, rc);
    return opened;
  }
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) ReadRow(rows.get(), opened.values);
  if (rc != SQLITE_DONE) NoteProblem(opened, rc);
  return opened;
}

class SqliteDeviceStorage final : public DeviceStorage {
 public:
  SqliteDeviceStorage(Opened opened, std::filesystem::path file, const ServiceFaults& faults)
      : DeviceStorage(std::move(opened.values), faults), _db(std::move(opened.db)), _file(std::move(file)) {
    _upsert = Prepare(
        _db.get(), "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2");
    _erase = Prepare(_db.get(), "DELETE FROM kv WHERE key = ?1");
    _eraseAll = Prepare(_db.get(), "DELETE FROM kv");
  }

  bool ready() const { return _upsert && _erase && _eraseAll; }

 private:
  bool Write(const Changes& changes) override {
    sqlite3* db = _db.get();
    if (!Exec(db, "BEGIN IMMEDIATE")) return Fail("cannot begin");
    bool written = !changes.clearFirst || StepOnce(_eraseAll.get());
    for (const auto& [key, value] : changes.keys) {
      if (!written) break;
      written = value.has_value() ? Upsert(key, value.value()) : Erase(key);
    }
    if (written && Exec(db, "COMMIT")) return true;
    std::string why = sqlite3_errmsg(db);
    // A failed COMMIT leaves the transaction open; a failed statement may have ended it already.
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    LogError(fmt::format("Device storage: could not save {}: {}; the changes are kept for the next save",
                         _file, why));
    return false;
  }

  bool Upsert(const std::string& key, const StorageValue& value) {
    sqlite3_stmt* statement = _upsert.get();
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

  Db _db;
  std::filesystem::path _file;
  Statement _upsert;
  Statement _erase;
  Statement _eraseAll;
};

}  // namespace

std::unique_ptr<DeviceStorage> OpenDeviceStorage(const std::filesystem::path& file,
                                                 const ServiceFaults& faults, std::string& error) {
  error = MakeOwnerOnlyFile(file);
  if (!error.empty()) return nullptr;
  Opened opened = OpenAndRead(file);
  if (!opened.failure.empty()) {
    error = fmt::format("cannot read {}: {}", file, opened.failure);
    return nullptr;
  }
  if (!opened.damage.empty()) {
    opened.db.reset();
    std::error_code moveError;
    std::filesystem::path aside = MoveAside(file, moveError);
    if (moveError) {
      error = fmt::format("{} is damaged ({}) and cannot be moved aside: {}", file, opened.damage,
                          moveError.message());
      return nullptr;
    }
    LogWarning(
        fmt::format("Device storage: {} was damaged ({}); moved it to {} and started with an empty store",
                    file, opened.damage, aside));
    error = MakeOwnerOnlyFile(file);
    if (!error.empty()) return nullptr;
    opened = OpenAndRead(file);
    if (!opened.damage.empty() || !opened.failure.empty()) {
      error = fmt::format("cannot start a new store in {}: {}", file, opened.damage + opened.failure);
      return nullptr;
    }
  }
  auto storage = std::make_unique<SqliteDeviceStorage>(std::move(opened), file, faults);
  if (!storage->ready()) {
    error = fmt::format("cannot prepare the store in {}", file);
    return nullptr;
  }
  return storage;
}

}  // namespace keg
