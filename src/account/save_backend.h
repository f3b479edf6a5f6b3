// Where the save record's text is kept. The store uses the signed-in player's user data on the
// game backend; a file is a drop-in alternative that keeps the text in one file.
//
// A read tells three answers apart: the text, no record (never saved, or erased: the text "null"),
// and a failure (not signed in, no answer, an error). Only "no record" may make a new player.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/task.h"

namespace keg {

inline constexpr std::string_view kDefaultSaveKey = "save_v1";
// The text that marks an erased record.
inline constexpr std::string_view kErasedRecordText = "null";

struct SaveLoad {
  enum class Kind { Found, Absent, Failed };
  Kind kind = Kind::Absent;
  std::string text;   // Found: the stored text
  std::string error;  // Failed: what went wrong, for the log

  static SaveLoad Found(std::string text) { return {Kind::Found, std::move(text), {}}; }
  static SaveLoad Absent() { return {}; }
  static SaveLoad Failed(std::string error) { return {Kind::Failed, {}, std::move(error)}; }
};

class ISaveBackend {
 public:
  virtual ~ISaveBackend() = default;
  virtual Task<SaveLoad> LoadAsync() = 0;
  // Stores the text, nothing as "null". True when the write landed; a failure is logged here and
  // never thrown.
  virtual Task<bool> SaveAsync(std::optional<std::string> json) = 0;
};

// The signed-in player's user data entry `key` on the installed game backend.
class PlayFabSaveBackend final : public ISaveBackend {
 public:
  explicit PlayFabSaveBackend(std::string key);  // empty: "save_v1"
  Task<SaveLoad> LoadAsync() override;
  Task<bool> SaveAsync(std::optional<std::string> json) override;

  std::string key;
};

// One file. A write goes to `path` + ".tmp" first and is then renamed over `path`, so that an
// interruption leaves the old text or the new one, never neither.
class FileSaveBackend final : public ISaveBackend {
 public:
  explicit FileSaveBackend(std::string filePath) : path(std::move(filePath)) {}
  Task<SaveLoad> LoadAsync() override;
  Task<bool> SaveAsync(std::optional<std::string> json) override;

  std::string path;
};

}  // namespace keg
