// Files of the data folder that SQLite keeps (device storage, the embedded backend): each is
// readable by its owner only, and one that turns out damaged is moved aside, not overwritten.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace keg {

// SQLite would create the file with the umask's mode; this makes it first, readable by its owner
// only, and tightens a file left by an older build. Empty when done, else why not.
std::string MakeOwnerOnlyFile(const std::filesystem::path& file);

// Whether a SQLite result code says the file itself is bad. A busy, unreadable or full disk says
// nothing about the file, so only "not a database", "corrupt" and a schema error count.
bool IsSqliteDamage(int resultCode);

// Renames the damaged file (and its journal) to a free name with the time; returns that name.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace keg
