// The host's enums. Each goes on the wire as the text beside its members and reads from that
// text, its member's name or its number; Accuracy has no texts and goes as its number.
#pragma once

#include <boost/describe.hpp>

#include "engine/core/records.h"

namespace keg::bridge {

enum class AppLoginResultReferrer { DEFAULT = 0, SANDBOX = 1 };
BOOST_DESCRIBE_ENUM(AppLoginResultReferrer, DEFAULT, SANDBOX)
KEG_JSON_ENUM_TEXTS(AppLoginResultReferrer, "DEFAULT", "SANDBOX")

enum class ContactsViralSuccessEventDataCloseReason { ClickBackButton = 0, NoReward = 1 };
BOOST_DESCRIBE_ENUM(ContactsViralSuccessEventDataCloseReason, ClickBackButton, NoReward)
KEG_JSON_ENUM_TEXTS(ContactsViralSuccessEventDataCloseReason, "clickBackButton", "noReward")

// Each permission record names its permission and access with an enum of its own; the members
// are the same.
#define KEG_HOST_PERMISSION_NAME(Enum)                                                      \
  enum class Enum { Clipboard = 0, Contacts = 1, Photos = 2, Geolocation = 3, Camera = 4 }; \
  BOOST_DESCRIBE_ENUM(Enum, Clipboard, Contacts, Photos, Geolocation, Camera)               \
  KEG_JSON_ENUM_TEXTS(Enum, "clipboard", "contacts", "photos", "geolocation", "camera")
#define KEG_HOST_PERMISSION_ACCESS(Enum)               \
  enum class Enum { Read = 0, Write = 1, Access = 2 }; \
  BOOST_DESCRIBE_ENUM(Enum, Read, Write, Access)       \
  KEG_JSON_ENUM_TEXTS(Enum, "read", "write", "access")

KEG_HOST_PERMISSION_NAME(GetPermissionPermissionName)
KEG_HOST_PERMISSION_NAME(OpenPermissionDialogPermissionName)
KEG_HOST_PERMISSION_NAME(RequestPermissionPermissionName)
KEG_HOST_PERMISSION_NAME(PermissionName)
KEG_HOST_PERMISSION_ACCESS(GetPermissionPermissionAccess)
KEG_HOST_PERMISSION_ACCESS(OpenPermissionDialogPermissionAccess)
KEG_HOST_PERMISSION_ACCESS(RequestPermissionPermissionAccess)
KEG_HOST_PERMISSION_ACCESS(PermissionAccess)
#undef KEG_HOST_PERMISSION_NAME
#undef KEG_HOST_PERMISSION_ACCESS

enum class PermissionStatus { NotDetermined = 0, Denied = 1, Allowed = 2 };
BOOST_DESCRIBE_ENUM(PermissionStatus, NotDetermined, Denied, Allowed)
KEG_JSON_ENUM_TEXTS(PermissionStatus, "notDetermined", "denied", "allowed")

enum class CompletedOrRefundedOrdersResultOrderStatus { COMPLETED = 0, REFUNDED = 1 };
BOOST_DESCRIBE_ENUM(CompletedOrRefundedOrdersResultOrderStatus, COMPLETED, REFUNDED)
KEG_JSON_ENUM_TEXTS(CompletedOrRefundedOrdersResultOrderStatus, "COMPLETED", "REFUNDED")

enum class SetDeviceOrientationOptionsType { Portrait = 0, Landscape = 1 };
BOOST_DESCRIBE_ENUM(SetDeviceOrientationOptionsType, Portrait, Landscape)
KEG_JSON_ENUM_TEXTS(SetDeviceOrientationOptionsType, "portrait", "landscape")

enum class HapticFeedbackType {
  TickWeak = 0,
  Tap = 1,
  TickMedium = 2,
  SoftMedium = 3,
  BasicWeak = 4,
  BasicMedium = 5,
  Success = 6,
  Error = 7,
  Wiggle = 8,
  Confetti = 9,
};
BOOST_DESCRIBE_ENUM(HapticFeedbackType, TickWeak, Tap, TickMedium, SoftMedium, BasicWeak, BasicMedium,
                    Success, Error, Wiggle, Confetti)
KEG_JSON_ENUM_TEXTS(HapticFeedbackType, "tickWeak", "tap", "tickMedium", "softMedium", "basicWeak",
                    "basicMedium", "success", "error", "wiggle", "confetti")

// Starts at 1, so a new options record holds 0, which names no member and is written as 0.
enum class Accuracy { Lowest = 1, Low = 2, Balanced = 3, High = 4, Highest = 5, BestForNavigation = 6 };
BOOST_DESCRIBE_ENUM(Accuracy, Lowest, Low, Balanced, High, Highest, BestForNavigation)

// Member names cannot start with a digit; the texts can.
enum class NetworkStatus { OFFLINE = 0, WIFI = 1, _2G = 2, _3G = 3, _4G = 4, _5G = 5, WWAN = 6, UNKNOWN = 7 };
BOOST_DESCRIBE_ENUM(NetworkStatus, OFFLINE, WIFI, _2G, _3G, _4G, _5G, WWAN, UNKNOWN)
KEG_JSON_ENUM_TEXTS(NetworkStatus, "OFFLINE", "WIFI", "2G", "3G", "4G", "5G", "WWAN", "UNKNOWN")

}  // namespace keg::bridge
