/*
 * Runs the withdrawal as a chain of coroutines: deletion on the device, the cloud erase, a pause,
 * the outcome event and a scene load. The device deletions are saved before the cloud step begins,
 * so a cloud failure does not bring them back. Every failure that ends the chain travels as an
 * exception up to WithdrawAsync, which means the scene load is reached only when the steps before
 * it succeeded.
 */
#include "account/account_withdrawal.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "account/pending_rewards.h"
#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr std::string_view kTitle = "탈퇴(데이터 삭제)";
constexpr std::string_view kMessage = "모든 진행 데이터가 삭제됩니다.\n정말 탈퇴하시겠어요?";
constexpr std::string_view kLegacySaveFile = "save.json";
constexpr std::string_view kOlderPrefix = "pp_";  // keys of an older storage layer
constexpr std::string_view kOlderLoginFlagKey = "LOGIN_FLAG";

}  // namespace

void AccountWithdrawalManager::RequestWithdraw() {
  // The popup can call back long after this method has returned, so the callback holds a Ref and
  // tests it instead of using a bare `this`.
  Ref<AccountWithdrawalManager> self(this);
  auto start = [self] {
    if (self) (void)self->WithdrawAsync();
  };
  // The popup assigned to the field wins over the shared one; with neither, the withdrawal starts
  // without a question.
  if (ConfirmPopup* popup = confirmPopup ? confirmPopup.get() : ConfirmPopup::I.get()) {
    popup->Open(std::string(kTitle), std::string(kMessage), start);
    return;
  }
  start();
}

Task<> AccountWithdrawalManager::WithdrawAsync() {
  // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
  // failure event is sent after the block.
  std::exception_ptr failure;
  try {
    co_await DeleteAllUserDataAsync();
    // The default 700 waits 0.7 seconds; 0 or a negative value skips the wait.
    if (postDeleteDelayMs >= 1) co_await RealSeconds(postDeleteDelayMs / 1000.0f);
    if (sendAnalytics) co_await SendEventAsync(successEventName, std::nullopt);
    LogInfo("[Withdraw] Editor fallback -> Restart");
    World& world = World::Current();
    world.LoadScene(restartSceneName.empty() ? world.activeScene().name() : restartSceneName);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  LogWarning(Format("[Withdraw] failed: {0}", ExceptionText(failure)));
  if (sendAnalytics) co_await SendEventAsync(failedEventName, ExceptionText(failure));
}

Task<> AccountWithdrawalManager::DeleteAllUserDataAsync() {
  std::error_code error;
  const std::filesystem::path legacyFile = Platform().dataFolder / kLegacySaveFile;
  // The error_code overloads report through `error` instead of throwing, so a file that cannot be
  // deleted is logged and the remaining deletions still run.
  if (std::filesystem::exists(legacyFile, error)) std::filesystem::remove(legacyFile, error);
  if (error) LogWarning("[Withdraw] delete save.json failed: " + error.message());

  DeviceStorage& storage = Platform().Storage();
  const std::string older(kOlderPrefix);
  // The names built from saveKey and loginFlagKey follow those fields: with the defaults, `older +
  // saveKey` is "pp_save_v1". Changing a field changes which keys are deleted.
  const std::string keys[] = {older + saveKey,
                              older + loginFlagKey,
                              std::string(KEY_DAILY_RESET_DATE),
                              std::string(PendingRewards::KEY_JSON),
                              std::string(PendingReward::KEY_FLAG),
                              std::string(PendingReward::KEY_UNIT),
                              std::string(PendingReward::KEY_SHARDS),
                              std::string(PendingReward::KEY_TAG),
                              loginFlagKey,
                              older + loginFlagKey,
                              std::string(kOlderLoginFlagKey),
                              saveKey,
                              older + saveKey};
  for (const std::string& key : keys) storage.Delete(key);
  SaveManager::ClearLocalProgressPrefsForReset();
  storage.Save();

  // Both throws below come after the device data has gone; WithdrawAsync turns them into a warning
  // and the failure event.
  if (!SaveManager::I) throw std::runtime_error("no save store to erase the cloud record");
  // The store loads its record again meanwhile: a new default one, or the old one if it survived.
  const bool erased = co_await SaveManager::I->CoResetSaveAndRestart(false);
  if (!erased) throw std::runtime_error("the cloud save record could not be erased");
}

Task<> AccountWithdrawalManager::SendEventAsync(const std::string& eventName,
                                                const std::optional<std::string>& reason) const {
  // No analytics service is called here: the outcome is only written to the log.
  LogInfo("[Withdraw] (Editor) " + eventName + " reason=" + reason.value_or(""));
  // There is no co_await in this function, so it is an ordinary one: the line is logged during the
  // call itself.
  return CompletedTask();
}

}  // namespace keg
