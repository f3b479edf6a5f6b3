#include "account/save_backend.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "platform/backend.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

SaveLoad NoBackend() {
  return SaveLoad::Failed("no game backend is installed");
}

// Free coroutines with their arguments by value: the backend object may go while a call is out.
Task<SaveLoad> LoadUserRecord(std::string key) {
  Backend* backend = Platform().backend;
  if (!backend) co_return NoBackend();
  BackendResult<UserData> answer = co_await backend->GetUserData({});
  if (!answer) {
    std::string report = answer.error().GenerateErrorReport();
    LogWarning("[SaveManager] PlayFab load failed: " + report);
    co_return SaveLoad::Failed(report);
  }
  auto found = answer.value().find(key);
  if (found == answer.value().end() || found->second.empty() || found->second == kErasedRecordText)
    co_return SaveLoad::Absent();
  co_return SaveLoad::Found(found->second);
}

Task<bool> StoreUserRecord(std::string key, std::string text) {
  Backend* backend = Platform().backend;
  if (!backend) {
    LogWarning("[SaveManager] PlayFab save failed: no game backend is installed");
    co_return false;
  }
  UserData data{{std::move(key), std::move(text)}};
  BackendResult<> answer = co_await backend->UpdateUserData(std::move(data), UserDataPermission::Default);
  if (!answer) {
    LogWarning("[SaveManager] PlayFab save failed: " + answer.error().GenerateErrorReport());
    co_return false;
  }
  co_return true;
}

}  // namespace

PlayFabSaveBackend::PlayFabSaveBackend(std::string recordKey)
    : key(recordKey.empty() ? std::string(kDefaultSaveKey) : std::move(recordKey)) {}

Task<SaveLoad> PlayFabSaveBackend::LoadAsync() {
  return LoadUserRecord(key);
}

Task<bool> PlayFabSaveBackend::SaveAsync(std::optional<std::string> json) {
  return StoreUserRecord(key, json ? std::move(*json) : std::string(kErasedRecordText));
}

Task<SaveLoad> FileSaveBackend::LoadAsync() {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    if (error) return CompletedTask(SaveLoad::Failed(error.message()));
    return CompletedTask(SaveLoad::Absent());
  }
  // A file that is there but cannot be read is a failure: taking it for "no record" would write
  // a new player over it.
  if (!std::filesystem::is_regular_file(path, error))
    return CompletedTask(SaveLoad::Failed(path + " is not a file"));
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return CompletedTask(SaveLoad::Failed("cannot open " + path));
  std::ostringstream text;
  if (in.peek() != std::ifstream::traits_type::eof()) text << in.rdbuf();
  if (in.bad()) return CompletedTask(SaveLoad::Failed("cannot read " + path));
  return CompletedTask(SaveLoad::Found(text.str()));
}

Task<bool> FileSaveBackend::SaveAsync(std::optional<std::string> json) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (json) out << *json;
    out.flush();
    if (!out) {
      LogWarning("[SaveManager] File save failed: cannot write " + temporary);
      return CompletedTask(false);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    LogWarning("[SaveManager] File save failed: " + error.message());
    return CompletedTask(false);
  }
  return CompletedTask(true);
}

}  // namespace keg
