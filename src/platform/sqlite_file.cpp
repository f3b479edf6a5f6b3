#include "platform/sqlite_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/core.h>
#include <fmt/std.h>

#include "engine/core/log.h"

namespace keg {
namespace {

constexpr mode_t kOwnerOnly = 0600;
// One copy of the game holds the data folder, so waiting is only for a stray reader of the file.
constexpr int kBusyTimeoutMs = 250;

std::string FileTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// SQLite would create the file with the umask's mode; this makes it first, readable by its owner
// only, and tightens a file left by an older build. Empty when done, else why not.
std::string MakeOwnerOnlyFile(const std::filesystem::path& file) {
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) return fmt::format("cannot open {}: {}", file, std::strerror(errno));
  int changed = fchmod(fd, kOwnerOnly);
  int chmodError = errno;
  close(fd);
  if (changed != 0)
    return fmt::format("cannot restrict {} to its owner: {}", file, std::strerror(chmodError));
  return {};
}

// Whether a SQLite result code says the file itself is bad. A busy, unreadable or full disk says
// nothing about the file, so only "not a database", "corrupt" and a schema error count.
bool IsSqliteDamage(int resultCode) {
  int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Renames the damaged file (and its journal) to a free name with the time; returns that name.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  std::string stem = file.string() + ".damaged-" + FileTimestamp();
  std::filesystem::path target = stem;
  for (int n = 2; std::filesystem::exists(target); ++n) target = fmt::format("{}-{}", stem, n);
  std::filesystem::rename(file, target, error);
  if (error) return {};
  std::filesystem::path journal = file.string() + "-journal";
  std::error_code ignored;
  if (std::filesystem::exists(journal, ignored)) {
    std::filesystem::rename(journal, target.string() + "-journal", ignored);
  }
  return target;
}

struct Opened {
  SqliteDb db;
  std::string damage;   // the file is not a sound store: move it aside
  std::string failure;  // the file could not be used for another reason: leave it be
};

Opened OpenAndCheck(const std::filesystem::path& file, const char* schema,
                    const std::function<int(sqlite3*)>& load) {
  Opened opened;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  opened.db.reset(raw);
  auto note = [&](int code) {
    std::string why = opened.db ? sqlite3_errmsg(opened.db.get()) : sqlite3_errstr(code);
    (IsSqliteDamage(code) ? opened.damage : opened.failure) = std::move(why);
    return std::move(opened);
  };
  if (rc != SQLITE_OK) return note(rc);
  sqlite3* db = opened.db.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return note(rc);
  if (verdict != "ok") {
    opened.damage = verdict.empty() ? "the integrity check failed" : verdict;
    return opened;
  }
  rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return note(rc);
  rc = load(db);
  if (rc != SQLITE_OK) return note(rc);
  return opened;
}

}  // namespace

bool SqliteExec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteTransaction(sqlite3* db, std::string_view storeName, const std::filesystem::path& file,
                       const std::function<bool()>& write) {
  if (SqliteExec(db, "BEGIN IMMEDIATE")) {
    if (write() && SqliteExec(db, "COMMIT")) return true;
    // A failed COMMIT leaves the transaction open; a failed statement may have ended it already.
    if (!sqlite3_get_autocommit(db)) SqliteExec(db, "ROLLBACK");
  }
  LogError(fmt::format("{}: a write to {} failed: {}", storeName, file, sqlite3_errmsg(db)));
  return false;
}

SqliteQuery::SqliteQuery(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) _statement = nullptr;
}

SqliteQuery::~SqliteQuery() {
  sqlite3_finalize(_statement);
}

SqliteQuery& SqliteQuery::Bind(int at, std::string_view text) {
  if (_statement)
    sqlite3_bind_text(_statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteQuery& SqliteQuery::Bind(int at, int64_t value) {
  if (_statement) sqlite3_bind_int64(_statement, at, value);
  return *this;
}

bool SqliteQuery::Row() {
  if (!_statement) return false;
  _last = sqlite3_step(_statement);
  return _last == SQLITE_ROW;
}

bool SqliteQuery::Run() {
  Row();
  return _last == SQLITE_DONE;
}

void SqliteQuery::Reset() {
  sqlite3_reset(_statement);
  sqlite3_clear_bindings(_statement);
  _last = SQLITE_OK;
}

int SqliteQuery::changes() const {
  return _statement ? sqlite3_changes(sqlite3_db_handle(_statement)) : 0;
}

int64_t SqliteQuery::Int(int column) const {
  return sqlite3_column_int64(_statement, column);
}

std::optional<std::string> SqliteQuery::Text(int column) const {
  if (sqlite3_column_type(_statement, column) == SQLITE_NULL) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(_statement, column)),
                     sqlite3_column_bytes(_statement, column));
}

SqliteDb OpenSqliteFile(const std::filesystem::path& file, std::string_view storeName, const char* schema,
                        const std::function<int(sqlite3*)>& load, std::string& error) {
  error = MakeOwnerOnlyFile(file);
  if (!error.empty()) return nullptr;
  Opened opened = OpenAndCheck(file, schema, load);
  if (!opened.failure.empty()) {
    error = fmt::format("cannot read {}: {}", file, opened.failure);
    return nullptr;
  }
  if (opened.damage.empty()) return std::move(opened.db);

  opened.db.reset();
  std::error_code moveError;
  std::filesystem::path aside = MoveAside(file, moveError);
  if (moveError) {
    error = fmt::format("{} is damaged ({}) and cannot be moved aside: {}", file, opened.damage,
                        moveError.message());
    return nullptr;
  }
  LogWarning(fmt::format("{}: {} was damaged ({}); moved it to {} and started empty", storeName, file,
                         opened.damage, aside));
  error = MakeOwnerOnlyFile(file);
  if (!error.empty()) return nullptr;
  opened = OpenAndCheck(file, schema, load);
  if (!opened.damage.empty() || !opened.failure.empty()) {
    error = fmt::format("cannot start a new {} in {}: {}", storeName, file, opened.damage + opened.failure);
    return nullptr;
  }
  return std::move(opened.db);
}

}  // namespace keg
