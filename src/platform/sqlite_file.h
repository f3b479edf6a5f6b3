// Files of the data folder that SQLite keeps (device storage, the embedded backend): each is
// readable by its owner only, and one that turns out damaged is moved aside, not overwritten.
//
// Only platform .cpp files include this: the SQLite types stay behind the platform's interfaces.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace keg {

struct CloseSqliteDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, CloseSqliteDb>;

bool SqliteExec(sqlite3* db, const char* sql);

// Opens `file` read-write, checks its pages, runs `schema`, then `load` (which answers a SQLite
// result code). A file that SQLite cannot read as a database, whose pages do not check out, or
// that `schema` or `load` finds of another shape, is moved aside with a warning naming
// `storeName`, and a new one is started in its place. Null with `error` saying why when the file
// cannot be used at all (unwritable folder, busy, full disk): such a file is left as it is.
SqliteDb OpenSqliteFile(const std::filesystem::path& file, std::string_view storeName, const char* schema,
                        const std::function<int(sqlite3*)>& load, std::string& error);

}  // namespace keg
