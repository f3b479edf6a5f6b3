// Host records of login, certificates, the host environment, the event log and app events.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Result of QRV::AppLogin.
struct AppLoginResult {
  Text AuthorizationCode;
  bridge::AppLoginResultReferrer Referrer = {};
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AppLoginResult, AuthorizationCode, Referrer, error, _extensionData)

// Argument of QRV::QuorvaneSignZuvoCert.
struct QuorvaneSignZuvoCertParams {
  Text TxId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(QuorvaneSignZuvoCertParams, TxId, _extensionData)

// Result of QRV::GetQuorvaneGlobals.
struct QuorvaneGlobals {
  Text DeploymentId;
  Text BrandDisplayName;
  Text BrandIcon;
  Text BrandPrimaryColor;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(QuorvaneGlobals, DeploymentId, BrandDisplayName, BrandIcon, BrandPrimaryColor, error,
                _extensionData)

// Argument of QRV::IsMinVersionSupported.
struct IsMinVersionSupportedMinVersions {
  Text Android;
  Text Ios;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IsMinVersionSupportedMinVersions, Android, Ios, _extensionData)

// Argument of QRV::EventLog; its keys are "log_name", "log_type" and "params".
struct EventLogParams {
  Text Log_name;
  Text Log_type;
  AnyObject Params;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(EventLogParams, Log_name, Log_type, Params, _extensionData)

// Event of QRV::WdxEventSubscribeNavigationAccessoryEvent; no catch-all, so other keys are dropped.
struct WdxNavigationAccessoryEventData {
  Text Id;
};
KEG_HOST_RECORD(WdxNavigationAccessoryEventData, Id)

}  // namespace keg::bridge
