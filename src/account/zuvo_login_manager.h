// ZuvoLoginManager: signs the device in to the game backend and opens the first playable scene.
//
// The device keeps a random custom id under "playfab_custom_id_v1" (made on first use), so the
// same device always reaches the same account, which the backend creates the first time. The
// login waits at most loginTotalTimeoutMs of real time for the answer; a failure, a time-out or an
// exception shows the retry panel, and the player stays in the boot scene until retry. After a
// sign-in it routes to tutorialScene while the tutorial is unseen, else to startScene, through
// three bounded checks that fall back to startScene.
//
// Only one login runs at a time: a call during a login returns at once. The first manager to
// wake publishes itself as I and survives scene loads; later ones destroy themselves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/guid.h"
#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class Button;
class SceneObject;

class ZuvoLoginManager : public Component {
 public:
  static inline Ref<ZuvoLoginManager> I;
  static constexpr std::string_view kDefaultCustomIdKey = "playfab_custom_id_v1";

  // Where a device's first custom id comes from. Empty: the system's random source, so that no
  // two devices meet on one account. Scripted play draws it from the seeded generator instead,
  // so that a replay signs in as the same player.
  static inline std::function<Guid()> newCustomId;

  bool autoLoginOnStart = false;
  std::string tutorialScene = "Tutorial";
  std::string startScene = "Start";
  bool routeSceneOnLogin = true;
  bool debugLog = true;  // the informational lines; warnings and errors are always written
  int loginTotalTimeoutMs = 9000;
  int flagLoadTimeoutMs = 3000;
  int tutorialCheckTimeoutMs = 3000;
  Ref<SceneObject> loginFailPanel;
  Ref<Button> retryLoginButton;
  Ref<Button> closeFailPanelButton;
  std::string playFabIdSaveKey = std::string(kDefaultCustomIdKey);

  // Signs in and routes. Ends when the attempt has ended: routed, failed or skipped.
  Task<> LoginAsync();
  void OnClickRetryLogin();
  bool isLoggingIn() const { return _isLoggingIn; }

  // Bounded waits on the real-time clock, checked once a frame; a finished task is never taken
  // for a late one, and a failed one rethrows. A wait never lasts less than half a second.
  static Task<bool> TimeoutTask(Task<> task, int timeoutMs, std::string label);
  static Task<bool> TimeoutTaskBool(Task<bool> task, int timeoutMs, bool fallbackValue, std::string label);
  // The custom id stored under `key`, made and stored first when there is none. Never log it.
  static std::string GetOrCreatePersistentGuid(std::string_view key, bool debugLog);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BindFailPanelButtons();
  void SetLoginFailPanel(bool show);
  Task<bool> PlayFabLoginAsync();
  Task<std::string> DecideTargetSceneAsync();

  bool _isLoggingIn = false;
  Task<> _login;
};

}  // namespace keg
