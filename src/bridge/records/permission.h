// Host records of permissions: each asks for one permission and its kind of access.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::GetPermission.
struct GetPermissionPermission {
  bridge::GetPermissionPermissionName Name = {};
  bridge::GetPermissionPermissionAccess Access = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GetPermissionPermission, Name, Access, _extensionData)

// Argument of QRV::OpenPermissionDialog.
struct OpenPermissionDialogPermission {
  bridge::OpenPermissionDialogPermissionName Name = {};
  bridge::OpenPermissionDialogPermissionAccess Access = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(OpenPermissionDialogPermission, Name, Access, _extensionData)

// Argument of QRV::RequestPermission.
struct RequestPermissionPermission {
  bridge::RequestPermissionPermissionName Name = {};
  bridge::RequestPermissionPermissionAccess Access = {};
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(RequestPermissionPermission, Name, Access, _extensionData)

}  // namespace keg::bridge
