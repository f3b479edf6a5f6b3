/*
 * Finds an old save on the device, checks that it parses and sends its text unchanged to the
 * backend as private user data. The search and the checks run inside the call to
 * TryMigrateLegacyToPlayFab; the upload and what follows it run in a free coroutine that carries
 * onDone along. Old copies are deleted and the done mark is set only after the backend has
 * accepted the data. A refused upload therefore leaves the device as it was, and a later call
 * tries again.
 */
#include "account/legacy_migrator.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "account/save_data.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/records.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/backend.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

// A file whose whole text is this counts as no save, and the device key is tried next.
constexpr std::string_view kErased = "null";
constexpr int kDone = 1;

void Report(const std::function<void(bool)>& onDone, bool done) {
  if (onDone) onDone(done);
}

std::filesystem::path LegacyFilePath(const std::string& fileName) {
  return Platform().dataFolder / fileName;
}

// Copies of the migrator's fields, taken when the upload starts, so that the coroutine does not
// need the component once the answer arrives.
struct MigrationSettings {
  std::string legacyDeviceStoreKey;
  std::filesystem::path legacyFile;
  std::string migrationDoneKey;
  bool deleteLegacyFile;
  bool deleteLegacyPrefs;
  bool debugLog;
};

// A free coroutine: the answer may come after the migrator's object has gone.
Task<> Upload(Backend* backend, UserData data, MigrationSettings settings, std::function<void(bool)> onDone) {
  BackendResult<> answer = co_await backend->UpdateUserData(std::move(data), UserDataPermission::Private);
  // Leaving here, before any deletion and before the mark, is what keeps the old save available
  // for another attempt.
  if (!answer) {
    LogError("[MIGRATE] PlayFab upload failed");
    LogError(answer.error().GenerateErrorReport());
    Report(onDone, false);
    co_return;
  }
  if (settings.debugLog) LogInfo("[MIGRATE] PlayFab upload success");
  DeviceStorage& storage = Platform().Storage();
  if (settings.deleteLegacyPrefs) storage.Delete(settings.legacyDeviceStoreKey);
  // A file that cannot be deleted brings only a warning: the data is already in the backend, so
  // the migration still counts as done.
  if (settings.deleteLegacyFile) {
    std::error_code error;
    if (std::filesystem::exists(settings.legacyFile, error))
      std::filesystem::remove(settings.legacyFile, error);
    if (error) LogWarning("[MIGRATE] legacy file delete failed: " + error.message());
  }
  // One Save covers the deleted key and the mark together, and onDone runs after it, so the
  // callback finds the migration already recorded.
  storage.SetInt(settings.migrationDoneKey, kDone);
  storage.Save();
  Report(onDone, true);
}

}  // namespace

void LegacyToPlayFabMigrator::Awake() {
  KeepFirstInstance(I, *this);
}

void LegacyToPlayFabMigrator::OnDestroy() {
  if (I.get() == this) I.Reset();
}

std::optional<std::string> LegacyToPlayFabMigrator::GetLegacyJson() const {
  const std::filesystem::path path = LegacyFilePath(legacyFileName);
  if (debugLog) LogInfo("[MIGRATE] checking legacy file: " + path.string());
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    // An unreadable file does not end the search. Like an empty or blank one, it falls through to
    // the save under the device key.
    if (!in.is_open() || in.bad()) {
      LogWarning("[MIGRATE] legacy file read failed: cannot read " + path.string());
    } else if (std::string json = text.str(); !Trim(json).empty() && json != kErased) {
      if (debugLog) LogInfo("[MIGRATE] using legacy file save.json");
      return json;
    }
  }
  std::string stored = Platform().Storage().GetString(legacyDeviceStoreKey);
  if (Trim(stored).empty()) return std::nullopt;
  if (debugLog) LogInfo("[MIGRATE] using legacy DeviceStore save");
  return stored;
}

void LegacyToPlayFabMigrator::TryMigrateLegacyToPlayFab(std::function<void(bool)> onDone) {
  DeviceStorage& storage = Platform().Storage();
  // The mark is tested before anything is read, so a finished device reports true even when its
  // old save is still there.
  if (storage.GetInt(migrationDoneKey) == kDone) {
    if (debugLog) LogInfo("[MIGRATE] already done");
    Report(onDone, true);
    return;
  }
  std::optional<std::string> json = GetLegacyJson();
  if (!json) {
    LogWarning("[MIGRATE] no legacy save found");
    Report(onDone, false);
    return;
  }
  if (debugLog) {
    LogInfo(Format("[MIGRATE] legacy json found, length={0}", Utf16Length(*json)));
    LogInfo("[MIGRATE] legacy json preview=" + *json);
  }
  // The parsed record serves as a check and for the log only. The upload sends the original text,
  // so entries that SaveData does not know are not lost on the way.
  ReadResult<SaveData> parsed = FromJson<SaveData>(*json, JsonMode::Lenient, legacyDeviceStoreKey);
  if (!parsed) {
    // An empty error here means the text was read without a parse error but gave no record.
    if (parsed.error.empty())
      LogError("[MIGRATE] parsed SaveData is null");
    else
      LogError("[MIGRATE] legacy json parse failed: " + parsed.error);
    Report(onDone, false);
    return;
  }
  if (debugLog)
    LogInfo(Format("[MIGRATE] parsed gold={0}, gem={1}, bestWave={2}, owned={3}", parsed->gold, parsed->gem,
                   parsed->bestWave, parsed->ownedUnits.size()));

  Backend* backend = Platform().backend;
  // This comes after the local checks, so a signed-out call throws only when there is a readable
  // save to send; without one it reports false, and after a finished migration true.
  if (!backend || !backend->IsLoggedIn()) throw std::runtime_error("[MIGRATE] no player is signed in");
  // The save and its three markers go in a single request, so one answer decides for all four
  // entries.
  UserData data{{playFabSaveKey, *json},
                {"migration_version", "1"},
                {"migrated_from_legacy", "true"},
                {"migrated_at_utc", GameWallClock().UtcNow().ToIsoString()}};
  // The values are matched to the struct's fields by position. Swapping the two delete flags, or
  // two of the strings, would still compile.
  MigrationSettings settings{
      legacyDeviceStoreKey,           LegacyFilePath(legacyFileName),  migrationDoneKey,
      deleteLegacyFileAfterMigration, deleteLegacyPrefsAfterMigration, debugLog};
  (void)Upload(backend, std::move(data), std::move(settings), std::move(onDone));
}

}  // namespace keg
