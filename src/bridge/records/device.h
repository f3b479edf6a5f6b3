// Host records of the device, the safe area and the host's visibility events.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::GenerateHapticFeedback.
struct HapticFeedbackOptions {
  bridge::HapticFeedbackType Type = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(HapticFeedbackOptions, Type, _extensionData)

// Argument of QRV::SetDeviceOrientation.
struct SetDeviceOrientationOptions {
  bridge::SetDeviceOrientationOptionsType Type = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetDeviceOrientationOptions, Type, _extensionData)

// Argument of QRV::SetIosSwipeGestureEnabled.
struct SetIosSwipeGestureEnabledOptions {
  bool IsEnabled = false;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetIosSwipeGestureEnabledOptions, IsEnabled, _extensionData)

// Argument of QRV::SetScreenAwakeMode.
struct SetScreenAwakeModeOptions {
  bool Enabled = false;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetScreenAwakeModeOptions, Enabled, _extensionData)

// Result of QRV::SetScreenAwakeMode.
struct SetScreenAwakeModeResult {
  bool Enabled = false;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetScreenAwakeModeResult, Enabled, error, _extensionData)

// Argument of QRV::SetSecureScreen.
struct SetSecureScreenOptions {
  bool Enabled = false;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetSecureScreenOptions, Enabled, _extensionData)

// Result of QRV::SetSecureScreen.
struct SetSecureScreenResult {
  bool Enabled = false;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SetSecureScreenResult, Enabled, error, _extensionData)

// Result of QRV::SafeAreaInsetsGet, and what a QRV::SafeAreaInsetsSubscribe handler receives.
struct SafeAreaInsets {
  Number Top = 0;
  Number Bottom = 0;
  Number Left = 0;
  Number Right = 0;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SafeAreaInsets, Top, Bottom, Left, Right, error, _extensionData)

// Argument of QRV::SafeAreaInsetsSubscribe. One underscore before the 0: names with two belong to
// the compiler.
struct SafeAreaInsetsSubscribe_0 {
  Handler<SafeAreaInsets> OnEvent;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SafeAreaInsetsSubscribe_0, _extensionData)

struct OnVisibilityChangedByTransparentServiceWebEventParamsOptions {
  Text CallbackId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(OnVisibilityChangedByTransparentServiceWebEventParamsOptions, CallbackId, _extensionData)

// A parameter bundle; no call takes it.
struct OnVisibilityChangedByTransparentServiceWebEventParams {
  Nested<bridge::OnVisibilityChangedByTransparentServiceWebEventParamsOptions> Options;
  Handler<bool> OnEvent;
  AnyHandler OnError;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(OnVisibilityChangedByTransparentServiceWebEventParams, Options, _extensionData)

}  // namespace keg::bridge
