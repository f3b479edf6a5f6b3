// QRVVisibilityHelper: tells game code when the host app hides or shows the game. Each host
// visibility message reaches OnVisibilityChanged with its flag (true visible), repeats included.
//
//   QRVVisibilityHelper::OnVisibilityChanged().Connect(*this, &AudioAutoPause::OnVisibility);
//   Apply(QRVVisibilityHelper::IsVisible());
#pragma once

#include "engine/scene/signal.h"

namespace keg::bridge {

class QRVVisibilityHelper {
 public:
  // Start-up hook: listens to the core's visibility messages, without making the core.
  static void Initialize();
  // Always true: the helper keeps no state, so this is the state to start from.
  static bool IsVisible();
  static Signal<bool>& OnVisibilityChanged();

 private:
  static void HandleVisibilityChanged(bool isVisible);
  static inline bool _initialized = false;
};

}  // namespace keg::bridge
