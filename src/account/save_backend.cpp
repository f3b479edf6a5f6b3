#include "account/save_backend.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/zuvo_login_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "platform/backend.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

SaveLoad NoBackend() {
  return SaveLoad::Failed("no game backend is installed");
}

// The id of the account this device already holds, as the sign-in uses it, or "" when it has
// never signed in.
std::string DeviceAccountId() {
  DeviceStorage* storage = Platform().storage;
  if (!storage) return {};
  std::string id = storage->GetString(ZuvoLoginManager::kDefaultCustomIdKey);
  return Trim(id).empty() ? std::string() : id;
}

Task<> SignInAgain(Backend& backend, std::string id) {
  BackendResult<LoginInfo> answer = co_await backend.LoginWithCustomId(std::move(id), false);
  if (!answer) {
    LogWarning("[SaveManager] Signing in again failed: " + answer.error().GenerateErrorReport());
    co_return;
  }
  LogInfo("[SaveManager] Signed in again after the session ended");
}

// `call` on the installed backend, in a session. A session that the service has ended (its ticket
// ran out), before the call or by turning it down, is opened again for the account this device
// already holds, and the call made once more: otherwise every later read and write fails until
// the next launch, and whatever was earned meanwhile is lost. No account is made here. Nothing
// when no backend is installed, or it went while a call was out.
template <class T, class Call>
Task<std::optional<BackendResult<T>>> InSession(Call call) {
  for (int attempt = 0;; ++attempt) {
    Backend* backend = Platform().backend;
    if (!backend) co_return std::nullopt;
    if (!backend->IsLoggedIn())
      if (std::string id = DeviceAccountId(); !id.empty()) co_await SignInAgain(*backend, std::move(id));
    backend = Platform().backend;
    if (!backend) co_return std::nullopt;
    BackendResult<T> answer = co_await call(*backend);
    if (answer || attempt > 0 || Platform().backend != backend || backend->IsLoggedIn() ||
        DeviceAccountId().empty())
      co_return answer;
  }
}

// Free coroutines with their arguments by value: the backend object may go while a call is out.
Task<SaveLoad> LoadUserRecord(std::string key) {
  std::optional<BackendResult<UserData>> answer =
      co_await InSession<UserData>([](Backend& backend) { return backend.GetUserData({}); });
  if (!answer) co_return NoBackend();
  if (!*answer) {
    std::string report = answer->error().GenerateErrorReport();
    LogWarning("[SaveManager] PlayFab load failed: " + report);
    co_return SaveLoad::Failed(report);
  }
  auto found = answer->value().find(key);
  if (found == answer->value().end() || found->second.empty() || found->second == kErasedRecordText)
    co_return SaveLoad::Absent();
  co_return SaveLoad::Found(found->second);
}

Task<bool> StoreUserRecord(std::string key, std::string text) {
  std::optional<BackendResult<>> answer = co_await InSession<std::monostate>([&key, &text](Backend& backend) {
    return backend.UpdateUserData({{key, text}}, UserDataPermission::Default);
  });
  if (!answer) {
    LogWarning("[SaveManager] PlayFab save failed: no game backend is installed");
    co_return false;
  }
  if (!*answer) {
    LogWarning("[SaveManager] PlayFab save failed: " + answer->error().GenerateErrorReport());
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
