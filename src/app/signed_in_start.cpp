/*
 * Signs the device in, stores a save record if one was given, and then asks for the scene whatever
 * came of it. SignInAndStore answers with an empty string or with a sentence naming the step that
 * failed, and OpenSignedIn logs that and passes it on. The backend calls go through Within, so a
 * silent backend delays the load but does not block it.
 */
#include "app/signed_in_start.h"

#include "account/save_backend.h"
#include "account/tutorial_gate.h"
#include "account/zuvo_login_manager.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/backend.h"

namespace keg {
namespace {

// As long as the boot scene waits for its login; a backend told to stay silent must not hold the
// start for good.
constexpr float kAnswerLimitSeconds = 9;

// The answer, or nothing when it did not come in time.
template <class T>
Task<std::optional<T>> Within(Task<T> call) {
  const double deadline = World::Current().clock().unscaledTime + kAnswerLimitSeconds;
  if (!call.done())
    co_await Until(
        [call, deadline] { return call.done() || World::Current().clock().unscaledTime >= deadline; });
  // An answer that arrives in the same check as the deadline still counts, because done() is
  // tested again here.
  if (!call.done()) co_return std::nullopt;
  co_return call.result();
}

Task<std::string> SignInAndStore(Backend& backend, std::optional<std::string> record) {
  std::string id = ZuvoLoginManager::GetOrCreatePersistentGuid(ZuvoLoginManager::kDefaultCustomIdKey, false);
  std::optional<BackendResult<LoginInfo>> login =
      co_await Within(backend.LoginWithCustomId(std::move(id), true));
  // Two layers: an empty optional means no answer in time, while a result that tests false carries
  // the backend's own error.
  if (!login) co_return "the sign-in got no answer";
  if (!*login) co_return "the sign-in failed: " + login->error().GenerateErrorReport();
  if (!record) co_return "";

  UserData data{{std::string(kDefaultSaveKey), std::move(*record)}};
  std::optional<BackendResult<>> stored =
      co_await Within(backend.UpdateUserData(std::move(data), UserDataPermission::Default));
  if (!stored) co_return "storing the save record got no answer";
  if (!*stored) co_return "storing the save record failed: " + stored->error().GenerateErrorReport();
  Task<> seen = TutorialGateManager::MarkCurrentTutorialSeenAsync();
  if (seen.faulted()) co_return "the tutorial could not be marked as seen";
  co_return "";
}

}  // namespace

// `start` is held by value across the waits, but `backend` is a reference and must outlive the
// task. `failure` may be null.
Task<> OpenSignedIn(Backend& backend, SignedInStart start, std::shared_ptr<std::string> failure) {
  std::string problem;
  // An exception becomes a problem text like any other, so the load below still runs.
  try {
    problem = co_await SignInAndStore(backend, std::move(start.saveRecord));
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (!problem.empty()) {
    LogError("[Start] " + problem);
    if (failure) *failure = problem;
  }
  World& world = World::Current();
  if (start.scene.empty()) {
    world.LoadScene(0);
  } else {
    world.LoadScene(start.scene);
  }
}

}  // namespace keg
