// QRV: the host platform's calls, by category. In this build a mock host inside the app answers
// every one; nothing leaves the app, and no handler passed in is ever called.
//
// One-shot calls write "[QRV Mock] <name> called" during the call and complete on the next frame
// with the empty answer of their type: "" for texts, false, none (std::nullopt) for records and
// nullable values, the member numbered 0 for enums, an empty list of photos.
//   Task<std::string> locale = QRV::GetLocale();
//
// Event-style calls write "called" (or "subscribed" for the three app-event subscriptions) and
// answer the call's one cancel action, the same on every call; invoking it writes "cancelled"
// (or "unsubscribed") and nothing more.
//
// A real host answers each call under the type name that Methods() gives for it; QRVCore routes
// those replies and events.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/host_records.h"
#include "bridge/host_shared.h"
#include "bridge/qrv_core.h"
#include "engine/scene/task.h"

namespace keg::bridge {

template <class T>
using HostResult = Task<std::optional<T>>;  // none: no answer from the host
using EventHandler = std::function<void()>;

class QRV {
 public:
  // Advertising.
  static CancelAction GoogleAdMobLoadQuorvaneAdMob(Handler<LoadAdMobEvent> onEvent,
                                                   const LoadAdMobOptions& options, ErrorHandler onError);
  static CancelAction GoogleAdMobShowQuorvaneAdMob(Handler<ShowAdMobEvent> onEvent,
                                                   const ShowAdMobOptions& options, ErrorHandler onError);
  static Task<bool> GoogleAdMobIsQuorvaneAdMobLoaded(const IsAdMobLoadedOptions& args_0);
  static Task<void> ZuvoAdsInitialize(const InitializeOptions& options);
  static Task<void> ZuvoAdsAttach(const std::string& adGroupId, const std::string& target,
                                  const ZuvoAdsAttachOptions& options);
  static HostResult<AttachBannerResult> ZuvoAdsAttachBanner(const std::string& adGroupId,
                                                            const std::string& target,
                                                            const ZuvoAdsAttachBannerOptions& options);
  static Task<void> ZuvoAdsDestroy(const std::string& slotId);
  static Task<void> ZuvoAdsDestroyAll();
  static CancelAction LoadFullScreenAd(const std::string& adGroupId, Handler<LoadFullScreenAdEvent> onEvent,
                                       ErrorHandler onError);
  static CancelAction ShowFullScreenAd(const std::string& adGroupId, Handler<ShowFullScreenAdEvent> onEvent,
                                       ErrorHandler onError);

  // Analytics and app events.
  static Task<void> AnalyticsScreen(const JsonValue& paramsParam);
  static Task<void> AnalyticsImpression(const JsonValue& paramsParam);
  static Task<void> AnalyticsClick(const JsonValue& paramsParam);
  static CancelAction MorvaleEventSubscribeBackEvent(EventHandler onEvent, ErrorHandler onError);
  static CancelAction MorvaleEventSubscribeHomeEvent(EventHandler onEvent, ErrorHandler onError);
  static CancelAction WdxEventSubscribeNavigationAccessoryEvent(
      Handler<WdxNavigationAccessoryEventData> onEvent, ErrorHandler onError);

  // Authentication, certificate and clipboard.
  static HostResult<AppLoginResult> AppLogin();
  static Task<std::optional<bool>> GetIsZuvoLoginIntegratedService();
  static Task<void> QuorvaneSignZuvoCert(const QuorvaneSignZuvoCertParams& paramsParam);
  static Task<std::string> GetClipboardText();
  static Task<void> SetClipboardText(const std::string& text);

  // Device.
  static Task<void> GenerateHapticFeedback(const HapticFeedbackOptions& options);
  static Task<void> SetDeviceOrientation(const SetDeviceOrientationOptions& options);
  static Task<void> SetIosSwipeGestureEnabled(const SetIosSwipeGestureEnabledOptions& options);
  static HostResult<SetScreenAwakeModeResult> SetScreenAwakeMode(const SetScreenAwakeModeOptions& options);
  static HostResult<SetSecureScreenResult> SetSecureScreen(const SetSecureScreenOptions& options);

  // Environment and the event log.
  static Task<std::string> EnvGetDeploymentId();
  static HostResult<QuorvaneGlobals> GetQuorvaneGlobals();
  static Task<bool> IsMinVersionSupported(const IsMinVersionSupportedMinVersions& minVersions);
  static Task<void> EventLog(const EventLogParams& paramsParam);

  // Game center.
  static HostResult<GameCenterGameProfileResponse> GetGameCenterGameProfile();
  static HostResult<GetUserKeyForGameResult> GetUserKeyForGame();
  static HostResult<GrantPromotionRewardForGameResult> GrantPromotionRewardForGame(
      const GrantPromotionRewardForGameParams& paramsParam);
  static Task<void> OpenGameCenterLeaderboard();
  static HostResult<SubmitGameCenterLeaderBoardScoreResponse> SubmitGameCenterLeaderBoardScore(
      const SubmitGameCenterLeaderBoardScoreParams& paramsParam);

  // Purchases.
  static CancelAction IAPCreateOneTimePurchaseOrder(
      Handler<SuccessEvent> onEvent, const IapCreateOneTimePurchaseOrderOptionsOptions& options,
      ErrorHandler onError);
  static CancelAction IAPCreateSubscriptionPurchaseOrder(
      Handler<SubscriptionSuccessEvent> onEvent, const CreateSubscriptionPurchaseOrderOptionsOptions& options,
      ErrorHandler onError);
  static HostResult<IAPGetProductItemListResult> IAPGetProductItemList();
  static HostResult<IAPGetPendingOrdersResult> IAPGetPendingOrders();
  static HostResult<CompletedOrRefundedOrdersResult> IAPGetCompletedOrRefundedOrders();
  static Task<bool> IAPCompleteProductGrant(const IAPCompleteProductGrantArgs_0& args_0);

  // Location and media.
  static HostResult<Location> GetCurrentLocation(const GetCurrentLocationOptions& options);
  static CancelAction StartUpdateLocation(Handler<Location> onEvent,
                                          const StartUpdateLocationOptions& options, ErrorHandler onError);
  static HostResult<std::vector<ImageResponse>> FetchAlbumPhotos(const FetchAlbumPhotosOptions& options);
  static HostResult<ImageResponse> OpenCamera(const OpenCameraOptions& options);
  static Task<void> SaveBase64Data(const SaveBase64DataParams& paramsParam);

  // Navigation, other, partner and payment.
  static Task<void> CloseView();
  static Task<void> OpenURL(const std::string& url);
  static Task<std::string> GetGroupId();
  static Task<void> PartnerAddAccessoryButton(const AddAccessoryButtonOptions& args_0);
  static Task<void> PartnerRemoveAccessoryButton();
  static HostResult<CheckoutPaymentResult> CheckoutPayment(const CheckoutPaymentOptions& options);

  // Permission, safe area and screen.
  static Task<PermissionStatus> GetPermission(const GetPermissionPermission& permission);
  static Task<std::string> OpenPermissionDialog(const OpenPermissionDialogPermission& permission);
  static Task<std::string> RequestPermission(const RequestPermissionPermission& permission);
  static HostResult<SafeAreaInsets> SafeAreaInsetsGet();
  // Completes with no action at all in this build: a caller must cope with an empty one.
  static Task<CancelAction> SafeAreaInsetsSubscribe(const SafeAreaInsetsSubscribe_0& options);
  static double GetDevicePixelRatio();

  // Share.
  static CancelAction ContactsViral(Handler<ContactsViralEvent> onEvent,
                                    const ContactsViralParamsOptions& options, ErrorHandler onError);
  static HostResult<ContactResult> FetchContacts(const FetchContactsOptions& options);
  static Task<std::string> GetZuvoShareLink(const std::string& path, const std::string& ogImageUrl);
  static Task<void> Share(const ShareMessage& message);

  // Storage.
  static Task<std::string> StorageGetItem(const std::string& args_0);
  static Task<void> StorageSetItem(const std::string& args_0, const std::string& args_1);
  static Task<void> StorageRemoveItem(const std::string& args_0);
  static Task<void> StorageClearItems();

  // System information.
  static Task<std::string> GetDeviceId();
  static Task<std::string> GetLocale();
  static Task<NetworkStatus> GetNetworkStatus();
  static Task<std::string> GetOperationalEnvironment();
  static Task<std::string> GetPlatformOS();
  static Task<std::string> GetSchemeUri();
  static Task<std::optional<double>> GetServerTime();
  static Task<std::string> GetZuvoAppVersion();

  // Visibility.
  static CancelAction OnVisibilityChangedByTransparentServiceWeb(Handler<bool> onEvent,
                                                                 const JsonValue& options,
                                                                 ErrorHandler onError);

  // Each call's name, category and the type name of its host reply or event, in declaration order.
  struct Method {
    enum class Kind { OneShot, Event, Immediate };
    std::string_view name;
    APICategoryAttribute category;
    Kind kind;
    std::string_view hostType;  // empty for the one call answered at once
  };
  static std::span<const Method> Methods();
};

}  // namespace keg::bridge
