// LoginFlagManager: remembers in device storage whether this device has signed in before. The
// login's route decision consumes the flag on every successful sign-in; only the withdrawal (which
// deletes the key) and the test reset clear it again.
//
// The record is read from the device once per run, by one load that every caller shares. A store
// that cannot be read or a text that does not parse counts as a device that never signed in.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class LoginFlagManager : public Component {
 public:
  struct FlagData {
    bool hasLoggedInOnce = false;
  };

  static inline Ref<LoginFlagManager> I;

  std::string flagKey = "login_flag_v1";
  bool debugLog = true;  // the informational lines; warnings and errors are always written

  bool IsLoaded() const { return _loaded; }
  bool HasLoggedInOnce() const { return _loaded && _data.hasLoggedInOnce; }

  Task<> EnsureLoadedAsync();
  // True exactly once per device: the first call after the flag was clear, which sets and stores it.
  Task<bool> ConsumeFirstLoginFlagAsync();
  Task<> ResetFlagForTestAsync();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Load();
  void Store();

  bool _loaded = false;
  FlagData _data;
  Task<> _loadTask;
};
BOOST_DESCRIBE_STRUCT(LoginFlagManager::FlagData, (), (hasLoggedInOnce))

}  // namespace keg
