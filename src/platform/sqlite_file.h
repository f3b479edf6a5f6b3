// Files of the data folder that SQLite keeps (device storage, the embedded backend): each is
// readable by its owner only, and one that turns out damaged is moved aside, not overwritten.
//
// Only platform .cpp files include this: the SQLite types stay behind the platform's interfaces.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace keg {

struct CloseSqliteDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, CloseSqliteDb>;

bool SqliteExec(sqlite3* db, const char* sql);

// Runs `write` inside one transaction: all of it lands, or none. On failure the log names
// `storeName` and `file`.
bool SqliteTransaction(sqlite3* db, std::string_view storeName, const std::filesystem::path& file,
                       const std::function<bool()>& write);

// One prepared statement: bind from 1, step through rows, read columns from 0.
class SqliteQuery {
 public:
  SqliteQuery(sqlite3* db, const char* sql);
  SqliteQuery(sqlite3* db, const std::string& sql) : SqliteQuery(db, sql.c_str()) {}
  ~SqliteQuery();
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  bool ready() const { return _statement != nullptr; }
  SqliteQuery& Bind(int at, std::string_view text);
  SqliteQuery& Bind(int at, int64_t value);
  // True while there is a row to read.
  bool Row();
  // Runs a statement that returns no rows.
  bool Run();
  void Reset();
  bool failed() const { return !_statement || (_last != SQLITE_ROW && _last != SQLITE_DONE); }
  // Rows that the last statement of this connection changed.
  int changes() const;
  int64_t Int(int column) const;
  // A column that is never NULL.
  std::string String(int column) const { return Text(column).value_or(""); }
  std::optional<std::string> Text(int column) const;

 private:
  sqlite3_stmt* _statement = nullptr;
  int _last = SQLITE_OK;
};

// Opens `file` read-write, checks its pages, runs `schema`, then `load` (which answers a SQLite
// result code). A file that SQLite cannot read as a database, whose pages do not check out, or
// that `schema` or `load` finds of another shape, is moved aside with a warning naming
// `storeName`, and a new one is started in its place. Null with `error` saying why when the file
// cannot be used at all (unwritable folder, busy, full disk): such a file is left as it is.
SqliteDb OpenSqliteFile(const std::filesystem::path& file, std::string_view storeName, const char* schema,
                        const std::function<int(sqlite3*)>& load, std::string& error);

}  // namespace keg
