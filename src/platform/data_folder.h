// The user's data folder: where device storage, the embedded backend and the lock file live.
#pragma once

#include <filesystem>
#include <string>

namespace keg {

// $XDG_DATA_HOME/kegkeeper, else ~/.local/share/kegkeeper. A relative XDG_DATA_HOME is ignored,
// as the XDG rules say. Empty when neither gives a place (no HOME either).
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);
// The same, from this process's environment.
std::filesystem::path DefaultDataFolder();

// Creates the folder (owner only) when missing and makes sure a file can be written in it.
// Empty when the folder is ready; otherwise one sentence saying what is wrong.
std::string PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace keg
