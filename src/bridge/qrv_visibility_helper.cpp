/*
 * Relays the core's visibility messages to game code through one signal, connecting to the core
 * once however often Initialize runs.
 */
#include "bridge/qrv_visibility_helper.h"

#include "bridge/qrv_core.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace keg::bridge {

void QRVVisibilityHelper::Initialize() {
  if (_initialized) return;
  _initialized = true;
  QRVCore::OnVisibilityStateChangedInternal().Connect(&QRVVisibilityHelper::HandleVisibilityChanged);
}

bool QRVVisibilityHelper::IsVisible() {
  // Asking for the state also subscribes, so later changes are relayed even if the start-up hook
  // has not run.
  Initialize();
  return true;
}

Signal<bool>& QRVVisibilityHelper::OnVisibilityChanged() {
  static Signal<bool> signal;
  return signal;
}

void QRVVisibilityHelper::HandleVisibilityChanged(bool isVisible) {
  LogInfo(Format("[QRVVisibilityHelper] Visibility changed: {0}", isVisible));
  if (!OnVisibilityChanged().empty()) OnVisibilityChanged().Emit(isVisible);
}

}  // namespace keg::bridge
