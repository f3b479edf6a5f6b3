/*
 * Runs the sign-in attempt from custom id to scene load. LoginAsync starts the backend login,
 * waits for it against a deadline, then asks DecideTargetSceneAsync for the scene and loads it.
 * Failures of the sign-in end at the fail panel, whose retry button starts LoginAsync again, while
 * failures of the route checks end in a fallback scene instead. The _isLoggingIn flag spans the
 * whole attempt, routing included.
 */
#include "account/zuvo_login_manager.h"

#include <algorithm>
#include <exception>

#include "account/login_flag_manager.h"
#include "account/tutorial_gate.h"
#include "engine/core/format.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "platform/backend.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

// The floor for the route checks: a timeout of 200 ms still waits 0.5 s, while 3000 ms waits 3 s.
constexpr double kShortestCheckSeconds = 0.5;
constexpr std::string_view kFallbackScene = "Start";

double RealNow() {
  return World::Current().clock().unscaledTime;
}

double CheckDeadline(int timeoutMs) {
  return RealNow() + std::max(kShortestCheckSeconds, timeoutMs / 1000.0);
}

}  // namespace

void ZuvoLoginManager::Awake() {
  KeepFirstInstance(I, *this);
}

void ZuvoLoginManager::OnEnable() {
  BindFailPanelButtons();
}

void ZuvoLoginManager::Start() {
  BindFailPanelButtons();
  SetLoginFailPanel(false);
  if (autoLoginOnStart) _login = LoginAsync();
}

void ZuvoLoginManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the manager that is still in use.
  if (I.get() == this) I.Reset();
}

// Runs from both OnEnable and Start, so each listener is removed before it is added. Without that,
// one click on retry would call the handler once per binding.
void ZuvoLoginManager::BindFailPanelButtons() {
  if (retryLoginButton) {
    retryLoginButton->onClick.RemoveListener(*this, &ZuvoLoginManager::OnClickRetryLogin);
    retryLoginButton->onClick.AddListener(*this, &ZuvoLoginManager::OnClickRetryLogin);
  }
  if (closeFailPanelButton) {
    closeFailPanelButton->onClick.RemoveAllListeners();
    closeFailPanelButton->onClick.AddListener(*this, [this] { SetLoginFailPanel(false); });
  }
}

void ZuvoLoginManager::SetLoginFailPanel(bool show) {
  if (loginFailPanel) loginFailPanel->SetActive(show);
}

// Needs no check of its own for a login in progress, as LoginAsync returns early in that case.
void ZuvoLoginManager::OnClickRetryLogin() {
  if (debugLog) LogInfo("[Login] Retry button clicked");
  _login = LoginAsync();
}

// Every outcome after the flag is set, exceptions included, flows down to the line that clears it.
// An early co_return added in between would leave the flag set and block every later attempt.
Task<> ZuvoLoginManager::LoginAsync() {
  if (_isLoggingIn) {
    if (debugLog) LogInfo("[Login] already logging in, skip");
    co_return;
  }
  _isLoggingIn = true;
  SetLoginFailPanel(false);
  std::exception_ptr failure;
  try {
    if (debugLog) LogInfo("[Login] Mode = PlayFab");
    Task<bool> login = PlayFabLoginAsync();
    // The deadline is absolute and covers the sign-in alone: 9000 ms gives now + 9.0 s. The route
    // checks that follow have their own limits, so a whole attempt can last longer.
    const double deadline = RealNow() + loginTotalTimeoutMs / 1000.0;
    // A late answer is ignored: the next attempt starts a login of its own.
    if (!login.done()) co_await Until([login, deadline] { return login.done() || RealNow() >= deadline; });
    // The result is read only when the task is done. If the login threw, result() rethrows here
    // and the catch below takes it.
    const bool ok = login.done() && login.result();
    if (!ok) {
      LogWarning("[Login] login failed or timed out");
      SetLoginFailPanel(true);
    } else if (debugLog) {
      LogInfo("[Login] loginOk = true");
    }
    // With routing off, a successful sign-in ends here and the current scene stays open.
    if (ok && !routeSceneOnLogin) {
      if (debugLog) LogInfo("[Login] routeSceneOnLogin=false");
    } else if (ok) {
      std::string target = co_await DecideTargetSceneAsync();
      // Covers a scene name left blank in the settings; DecideTargetSceneAsync can return such a
      // name unchanged.
      if (Trim(target).empty()) {
        LogWarning("[Login] target scene empty -> fallback Start");
        target = kFallbackScene;
      }
      if (debugLog) LogInfo("[Login] LoadScene -> " + target);
      World::Current().LoadScene(target);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Logged with the panel shown even when debugLog is off, so a thrown failure looks to the
    // player like a refused login.
    LogWarning(Format("[Login] Exception: {0}", ExceptionText(failure)));
    SetLoginFailPanel(true);
  }
  _isLoggingIn = false;
  if (debugLog) LogInfo("[Login] LoginAsync finished");
}

// Returns false for a blank id or an error answer from the backend, but throws when no backend is
// installed. LoginAsync shows the fail panel either way.
Task<bool> ZuvoLoginManager::PlayFabLoginAsync() {
  std::string id = GetOrCreatePersistentGuid(playFabIdSaveKey, debugLog);
  if (Trim(id).empty()) {
    LogError("[PlayFab] Custom ID is null or empty");
    co_return false;
  }
  Backend* backend = Platform().backend;
  // Thrown inside the coroutine, so it reaches LoginAsync through the task's result.
  if (!backend) throw std::runtime_error("no game backend is installed");
  // The id is the account's only key on this device: it never goes to the log.
  Task<BackendResult<LoginInfo>> call = backend->LoginWithCustomId(std::move(id), true);
  if (debugLog) LogInfo("[PlayFab] LoginWithCustomID");
  BackendResult<LoginInfo> answer = co_await call;
  if (!answer) {
    LogError("[PlayFab] Login failed");
    LogError(answer.error().GenerateErrorReport());
    co_return false;
  }
  if (debugLog) {
    LogInfo("[PlayFab] Login success");
    LogInfo("[PlayFab] PlayFabId = " + answer.value().playerId);
  }
  co_return true;
}

// A stored value of nothing but spaces counts as missing and is replaced. Any other value is
// returned exactly as stored, because a changed id would sign in to a different account.
std::string ZuvoLoginManager::GetOrCreatePersistentGuid(std::string_view key, bool debugLog) {
  DeviceStorage& storage = Platform().Storage();
  std::string stored = storage.GetString(key);
  if (!Trim(stored).empty()) return stored;
  // An installed newCustomId takes precedence over the system source, but only when no id is
  // stored yet.
  std::string id = (newCustomId ? newCustomId() : Guid::NewFromOs()).ToHex();
  storage.SetString(key, id);
  storage.Save();
  if (debugLog) LogInfo("[PlayFab] New Custom ID created");
  return id;
}

// Picks the scene after a sign-in. Problems with the login flag lead to startScene, so a player
// who is signed in is not held back by a failed check.
Task<std::string> ZuvoLoginManager::DecideTargetSceneAsync() {
  if (!LoginFlagManager::I) {
    LogWarning("[Login] LoginFlagManager missing -> fallback Start scene");
    co_return startScene;
  }
  std::exception_ptr failure;
  try {
    if (debugLog) LogInfo("[Login] EnsureLoadedAsync start");
    // False means a missing task or a timeout. A load that failed throws instead and lands in the
    // catch below, with the same fallback.
    bool loaded = co_await TimeoutTask(LoginFlagManager::I->EnsureLoadedAsync(), flagLoadTimeoutMs,
                                       "LoginFlagManager.EnsureLoadedAsync");
    if (!loaded) {
      LogWarning("[Login] EnsureLoadedAsync timeout/fail -> fallback Start scene");
      co_return startScene;
    }
    if (debugLog) LogInfo("[Login] ConsumeFirstLoginFlagAsync start");
    // Only logged: consuming stores the flag, and the route depends on the tutorial alone.
    bool isFirst =
        co_await TimeoutTaskBool(LoginFlagManager::I->ConsumeFirstLoginFlagAsync(), flagLoadTimeoutMs, false,
                                 "LoginFlagManager.ConsumeFirstLoginFlagAsync");
    if (debugLog) LogInfo("[Login] ShouldShowCurrentTutorialAsync start");
    // The fallback is false, so a check that takes too long skips the tutorial rather than forcing
    // it on a player who may have seen it.
    bool show = co_await TimeoutTaskBool(TutorialGateManager::ShouldShowCurrentTutorialAsync(),
                                         tutorialCheckTimeoutMs, false,
                                         "TutorialGateManager.ShouldShowCurrentTutorialAsync");
    std::string target = show ? tutorialScene : startScene;
    if (debugLog)
      LogInfo("[Login] Route decision -> " + target + " " +
              Format("(isFirst={0}, shouldShowTutorial={1}, tutorialKey={2})", isFirst, show,
                     TutorialGateManager::CurrentTutorialSeenKey));
    co_return target;
  } catch (...) {
    failure = std::current_exception();
  }
  LogWarning(Format("[Login] Route check exception -> fallback Start scene: {0}", ExceptionText(failure)));
  co_return startScene;
}

// The bool tells whether the task finished in time, not what it produced.
Task<bool> ZuvoLoginManager::TimeoutTask(Task<> task, int timeoutMs, std::string label) {
  if (!task.valid()) {
    LogWarning("[Login] " + label + " task is null");
    co_return false;
  }
  const double deadline = CheckDeadline(timeoutMs);
  while (true) {
    // Tested before the deadline, so a task that finishes during a long frame still counts even if
    // the time ran out in that frame.
    if (task.done()) {
      // Called for its rethrow alone: a Task<> has no value, but its failure must reach the
      // caller.
      task.result();
      co_return true;
    }
    if (RealNow() >= deadline) {
      LogWarning(Format("[Login] {0} timeout after {1}ms", label, timeoutMs));
      co_return false;
    }
    co_await NextFrame();
  }
}

// Like TimeoutTask, but returns the task's own answer. A caller cannot tell a fallback from a real
// answer of the same value, except by the warning in the log.
Task<bool> ZuvoLoginManager::TimeoutTaskBool(Task<bool> task, int timeoutMs, bool fallbackValue,
                                             std::string label) {
  if (!task.valid()) {
    LogWarning(Format("[Login] {0} task is null -> fallback {1}", label, fallbackValue));
    co_return fallbackValue;
  }
  const double deadline = CheckDeadline(timeoutMs);
  while (true) {
    if (task.done()) co_return task.result();
    if (RealNow() >= deadline) {
      LogWarning(Format("[Login] {0} timeout after {1}ms -> fallback {2}", label, timeoutMs, fallbackValue));
      co_return fallbackValue;
    }
    co_await NextFrame();
  }
}

}  // namespace keg
