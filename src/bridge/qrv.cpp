/*
 * Answers the host's calls with a mock that logs the call's name and hands back an empty result.
 * One-shot members pass their name to Answer, which logs at once and returns a task that finishes
 * a frame later, or a failed task when there is no current World. Event-style members pass theirs
 * to Subscribe, which logs and returns the cancel action stored under that name.
 * GetDevicePixelRatio uses neither and returns directly. Arguments are left unnamed and unread, so
 * the stored cancel actions are the only state that lasts from one call to the next.
 */
#include "bridge/qrv.h"

#include <map>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace keg::bridge {
namespace {

using Kind = QRV::Method::Kind;

// Each name is spelled here and again in the member that passes it to Answer or Subscribe. Nothing
// ties the two together, so a rename must change both. The last column names the host's payload,
// not the C++ return type: AppLogin gives Task<std::optional<AppLoginResult>> but is listed as
// "AppLoginResult", while nullable scalars keep a mark, as in "bool?". The mock's answers do not
// consult this table.
constexpr QRV::Method kMethods[] = {
    {"GoogleAdMobLoadQuorvaneAdMob", {"Advertising"}, Kind::Event, "LoadAdMobEvent"},
    {"GoogleAdMobShowQuorvaneAdMob", {"Advertising"}, Kind::Event, "ShowAdMobEvent"},
    {"GoogleAdMobIsQuorvaneAdMobLoaded", {"Advertising"}, Kind::OneShot, "bool"},
    {"ZuvoAdsInitialize", {"Advertising"}, Kind::OneShot, "void"},
    {"ZuvoAdsAttach", {"Advertising"}, Kind::OneShot, "void"},
    {"ZuvoAdsAttachBanner", {"Advertising"}, Kind::OneShot, "AttachBannerResult"},
    {"ZuvoAdsDestroy", {"Advertising"}, Kind::OneShot, "void"},
    {"ZuvoAdsDestroyAll", {"Advertising"}, Kind::OneShot, "void"},
    {"LoadFullScreenAd", {"Advertising"}, Kind::Event, "LoadFullScreenAdEvent"},
    {"ShowFullScreenAd", {"Advertising"}, Kind::Event, "ShowFullScreenAdEvent"},
    {"AnalyticsScreen", {"Analytics"}, Kind::OneShot, "void"},
    {"AnalyticsImpression", {"Analytics"}, Kind::OneShot, "void"},
    {"AnalyticsClick", {"Analytics"}, Kind::OneShot, "void"},
    {"MorvaleEventSubscribeBackEvent", {"AppEvents"}, Kind::Event, "void"},
    {"MorvaleEventSubscribeHomeEvent", {"AppEvents"}, Kind::Event, "void"},
    {"WdxEventSubscribeNavigationAccessoryEvent",
     {"AppEvents"},
     Kind::Event,
     "WdxNavigationAccessoryEventData"},
    {"AppLogin", {"Authentication"}, Kind::OneShot, "AppLoginResult"},
    {"GetIsZuvoLoginIntegratedService", {"Authentication"}, Kind::OneShot, "bool?"},
    {"QuorvaneSignZuvoCert", {"Certificate"}, Kind::OneShot, "void"},
    {"GetClipboardText", {"Clipboard"}, Kind::OneShot, "string"},
    {"SetClipboardText", {"Clipboard"}, Kind::OneShot, "void"},
    {"GenerateHapticFeedback", {"Device"}, Kind::OneShot, "void"},
    {"SetDeviceOrientation", {"Device"}, Kind::OneShot, "void"},
    {"SetIosSwipeGestureEnabled", {"Device"}, Kind::OneShot, "void"},
    {"SetScreenAwakeMode", {"Device"}, Kind::OneShot, "SetScreenAwakeModeResult"},
    {"SetSecureScreen", {"Device"}, Kind::OneShot, "SetSecureScreenResult"},
    {"EnvGetDeploymentId", {"Environment"}, Kind::OneShot, "string"},
    {"GetQuorvaneGlobals", {"Environment"}, Kind::OneShot, "QuorvaneGlobals"},
    {"IsMinVersionSupported", {"Environment"}, Kind::OneShot, "bool"},
    {"EventLog", {"Events"}, Kind::OneShot, "void"},
    {"GetGameCenterGameProfile", {"GameCenter"}, Kind::OneShot, "GameCenterGameProfileResponse"},
    {"GetUserKeyForGame", {"GameCenter"}, Kind::OneShot, "GetUserKeyForGameResult"},
    {"GrantPromotionRewardForGame", {"GameCenter"}, Kind::OneShot, "GrantPromotionRewardForGameResult"},
    {"OpenGameCenterLeaderboard", {"GameCenter"}, Kind::OneShot, "void"},
    {"SubmitGameCenterLeaderBoardScore",
     {"GameCenter"},
     Kind::OneShot,
     "SubmitGameCenterLeaderBoardScoreResponse"},
    {"IAPCreateOneTimePurchaseOrder", {"IAP"}, Kind::Event, "SuccessEvent"},
    {"IAPCreateSubscriptionPurchaseOrder", {"IAP"}, Kind::Event, "SubscriptionSuccessEvent"},
    {"IAPGetProductItemList", {"IAP"}, Kind::OneShot, "IAPGetProductItemListResult"},
    {"IAPGetPendingOrders", {"IAP"}, Kind::OneShot, "IAPGetPendingOrdersResult"},
    {"IAPGetCompletedOrRefundedOrders", {"IAP"}, Kind::OneShot, "CompletedOrRefundedOrdersResult"},
    {"IAPCompleteProductGrant", {"IAP"}, Kind::OneShot, "bool"},
    {"GetCurrentLocation", {"Location"}, Kind::OneShot, "Location"},
    {"StartUpdateLocation", {"Location"}, Kind::Event, "Location"},
    {"FetchAlbumPhotos", {"Media"}, Kind::OneShot, "ImageResponse[]"},
    {"OpenCamera", {"Media"}, Kind::OneShot, "ImageResponse"},
    {"SaveBase64Data", {"Media"}, Kind::OneShot, "void"},
    {"CloseView", {"Navigation"}, Kind::OneShot, "void"},
    {"OpenURL", {"Navigation"}, Kind::OneShot, "void"},
    {"GetGroupId", {"Other"}, Kind::OneShot, "string"},
    {"PartnerAddAccessoryButton", {"Partner"}, Kind::OneShot, "void"},
    {"PartnerRemoveAccessoryButton", {"Partner"}, Kind::OneShot, "void"},
    {"CheckoutPayment", {"Payment"}, Kind::OneShot, "CheckoutPaymentResult"},
    {"GetPermission", {"Permission"}, Kind::OneShot, "PermissionStatus"},
    {"OpenPermissionDialog", {"Permission"}, Kind::OneShot, "string"},
    {"RequestPermission", {"Permission"}, Kind::OneShot, "string"},
    {"SafeAreaInsetsGet", {"SafeArea"}, Kind::OneShot, "SafeAreaInsets"},
    {"SafeAreaInsetsSubscribe", {"SafeArea"}, Kind::OneShot, "System.Action"},
    {"GetDevicePixelRatio", {"Screen"}, Kind::Immediate, ""},
    {"ContactsViral", {"Share"}, Kind::Event, "ContactsViralEvent"},
    {"FetchContacts", {"Share"}, Kind::OneShot, "ContactResult"},
    {"GetZuvoShareLink", {"Share"}, Kind::OneShot, "string"},
    {"Share", {"Share"}, Kind::OneShot, "void"},
    {"StorageGetItem", {"Storage"}, Kind::OneShot, "string"},
    {"StorageSetItem", {"Storage"}, Kind::OneShot, "void"},
    {"StorageRemoveItem", {"Storage"}, Kind::OneShot, "void"},
    {"StorageClearItems", {"Storage"}, Kind::OneShot, "void"},
    {"GetDeviceId", {"SystemInfo"}, Kind::OneShot, "string"},
    {"GetLocale", {"SystemInfo"}, Kind::OneShot, "string"},
    {"GetNetworkStatus", {"SystemInfo"}, Kind::OneShot, "NetworkStatus"},
    {"GetOperationalEnvironment", {"SystemInfo"}, Kind::OneShot, "string"},
    {"GetPlatformOS", {"SystemInfo"}, Kind::OneShot, "string"},
    {"GetSchemeUri", {"SystemInfo"}, Kind::OneShot, "string"},
    {"GetServerTime", {"SystemInfo"}, Kind::OneShot, "double?"},
    {"GetZuvoAppVersion", {"SystemInfo"}, Kind::OneShot, "string"},
    {"OnVisibilityChangedByTransparentServiceWeb", {"Visibility"}, Kind::Event, "bool"},
};

// The mock's empty answer of each result type.
template <class T>
T EmptyAnswer() {
  // Chosen by type at compile time, not by call: another call answering an optional list of
  // ImageResponse would get the empty list too, while an optional list of some other record would
  // fall through to none.
  if constexpr (std::is_same_v<T, std::optional<std::vector<ImageResponse>>>) {
    // Converts to an optional that holds a value: has_value() is true and size() is 0.
    return std::vector<ImageResponse>();  // the one list answer is an empty list, not none
  } else {
    // The braces value-initialise, which is what makes a bool false and an enum zero instead of
    // leaving them indeterminate.
    return T{};  // "", false, none, the enum member numbered 0, no cancel action
  }
}

// Takes no parameters on purpose of lifetime: the coroutine is suspended across a frame, and with
// nothing borrowed from the caller, no reference or string_view can dangle when it resumes.
template <class T>
Task<T> AnswerNextFrame() {
  co_await NextFrame();
  // Split at compile time because a coroutine's promise offers either a bare co_return or one with
  // a value, not both.
  if constexpr (std::is_void_v<T>) {
    co_return;
  } else {
    co_return EmptyAnswer<T>();
  }
}

// A one-shot call: its line now, its answer on the next frame.
template <class T>
Task<T> Answer(std::string_view method) {
  // Answer is a plain function, not a coroutine, so this line is written during the call itself,
  // before the World check and even when that check fails.
  LogInfo("[QRV Mock] " + std::string(method) + " called");
  if (!World::CurrentOrNull()) {
    // No frame will come: the wait itself fails, and the caller learns it from the task.
    TaskSource<T> failed;
    failed.SetException(std::make_exception_ptr(std::logic_error("no World to wait a frame in")));
    // The exception travels in the task instead of being thrown here, so callers meet this failure
    // where they await the result, not where they make the call.
    return failed.task();
  }
  // World is tested once, at the time of the call; the frame wait starts from here.
  return AnswerNextFrame<T>();
}

// An event-style call: its line, and its one cancel action, made on the first call.
CancelAction Subscribe(std::string_view method, bool appEvent) {
  // The flag only picks the wording. GoogleAdMobLoadQuorvaneAdMob logs "called" and later
  // "cancelled"; MorvaleEventSubscribeBackEvent logs "subscribed" and later "unsubscribed".
  LogInfo("[QRV Mock] " + std::string(method) + (appEvent ? " subscribed" : " called"));
  // Static, so an entry outlives the call that made it; entries are not erased, even after their
  // action is invoked. std::less<> lets find take the string_view without building a std::string
  // first.
  static std::map<std::string, CancelAction, std::less<>> actions;
  auto found = actions.find(method);
  // Handing back the stored action keeps repeated calls equal: CancelAction compares its shared
  // pointer, so a new action with the same text would compare unequal.
  if (found != actions.end()) return found->second;
  std::string line = "[QRV Mock] " + std::string(method) + (appEvent ? " unsubscribed" : " cancelled");
  // The lambda owns a copy of the line because the action can be invoked long after this call
  // returns. The lookup above missed, so emplace inserts and first->second is the new entry.
  // Invoking the action changes nothing in the map, so doing it twice logs the line twice.
  return actions.emplace(std::string(method), CancelAction([line] { LogInfo(line); })).first->second;
}

}  // namespace

// The span views a constexpr array with static storage, so it stays valid while the program runs
// and callers need not copy the entries.
std::span<const QRV::Method> QRV::Methods() {
  return kMethods;
}

// The handlers are taken by value and dropped on return, so they keep nothing they captured alive.
// A flow that moves on only when a load event arrives will wait for good here.
CancelAction QRV::GoogleAdMobLoadQuorvaneAdMob(Handler<LoadAdMobEvent>, const LoadAdMobOptions&,
                                               ErrorHandler) {
  return Subscribe("GoogleAdMobLoadQuorvaneAdMob", false);
}

CancelAction QRV::GoogleAdMobShowQuorvaneAdMob(Handler<ShowAdMobEvent>, const ShowAdMobOptions&,
                                               ErrorHandler) {
  return Subscribe("GoogleAdMobShowQuorvaneAdMob", false);
}

// Answers false even after a load call, so a loop that polls until the ad is loaded does not end
// in this build.
Task<bool> QRV::GoogleAdMobIsQuorvaneAdMobLoaded(const IsAdMobLoadedOptions&) {
  return Answer<bool>("GoogleAdMobIsQuorvaneAdMobLoaded");
}

Task<void> QRV::ZuvoAdsInitialize(const InitializeOptions&) {
  return Answer<void>("ZuvoAdsInitialize");
}

Task<void> QRV::ZuvoAdsAttach(const std::string&, const std::string&, const ZuvoAdsAttachOptions&) {
  return Answer<void>("ZuvoAdsAttach");
}

// The type argument spells out the optional because HostResult<T> is Task<std::optional<T>>; the
// banner result is none, and callers must test it before reading fields.
HostResult<AttachBannerResult> QRV::ZuvoAdsAttachBanner(const std::string&, const std::string&,
                                                        const ZuvoAdsAttachBannerOptions&) {
  return Answer<std::optional<AttachBannerResult>>("ZuvoAdsAttachBanner");
}

Task<void> QRV::ZuvoAdsDestroy(const std::string&) {
  return Answer<void>("ZuvoAdsDestroy");
}

Task<void> QRV::ZuvoAdsDestroyAll() {
  return Answer<void>("ZuvoAdsDestroyAll");
}

// The ad group id is not part of the stored key: loading group "a" and then group "b" returns
// equal cancel actions.
CancelAction QRV::LoadFullScreenAd(const std::string&, Handler<LoadFullScreenAdEvent>, ErrorHandler) {
  return Subscribe("LoadFullScreenAd", false);
}

CancelAction QRV::ShowFullScreenAd(const std::string&, Handler<ShowFullScreenAdEvent>, ErrorHandler) {
  return Subscribe("ShowFullScreenAd", false);
}

// The parameters are not logged either, so the log shows that a screen was reported but not which
// one.
Task<void> QRV::AnalyticsScreen(const JsonValue&) {
  return Answer<void>("AnalyticsScreen");
}

Task<void> QRV::AnalyticsImpression(const JsonValue&) {
  return Answer<void>("AnalyticsImpression");
}

Task<void> QRV::AnalyticsClick(const JsonValue&) {
  return Answer<void>("AnalyticsClick");
}

// Passing true selects the "subscribed" and "unsubscribed" wording shared by the three app-event
// subscriptions.
CancelAction QRV::MorvaleEventSubscribeBackEvent(EventHandler, ErrorHandler) {
  return Subscribe("MorvaleEventSubscribeBackEvent", true);
}

CancelAction QRV::MorvaleEventSubscribeHomeEvent(EventHandler, ErrorHandler) {
  return Subscribe("MorvaleEventSubscribeHomeEvent", true);
}

CancelAction QRV::WdxEventSubscribeNavigationAccessoryEvent(Handler<WdxNavigationAccessoryEventData>,
                                                            ErrorHandler) {
  return Subscribe("WdxEventSubscribeNavigationAccessoryEvent", true);
}

HostResult<AppLoginResult> QRV::AppLogin() {
  return Answer<std::optional<AppLoginResult>>("AppLogin");
}

// Three outcomes are possible by type: true, false and none. The mock gives none, which a caller
// should not read as false.
Task<std::optional<bool>> QRV::GetIsZuvoLoginIntegratedService() {
  return Answer<std::optional<bool>>("GetIsZuvoLoginIntegratedService");
}

Task<void> QRV::QuorvaneSignZuvoCert(const QuorvaneSignZuvoCertParams&) {
  return Answer<void>("QuorvaneSignZuvoCert");
}

// Does not reflect SetClipboardText: text set just before still reads back as "".
Task<std::string> QRV::GetClipboardText() {
  return Answer<std::string>("GetClipboardText");
}

Task<void> QRV::SetClipboardText(const std::string&) {
  return Answer<void>("SetClipboardText");
}

Task<void> QRV::GenerateHapticFeedback(const HapticFeedbackOptions&) {
  return Answer<void>("GenerateHapticFeedback");
}

Task<void> QRV::SetDeviceOrientation(const SetDeviceOrientationOptions&) {
  return Answer<void>("SetDeviceOrientation");
}

Task<void> QRV::SetIosSwipeGestureEnabled(const SetIosSwipeGestureEnabledOptions&) {
  return Answer<void>("SetIosSwipeGestureEnabled");
}

// None comes back whatever mode was asked for, so the result cannot confirm that the setting took
// effect.
HostResult<SetScreenAwakeModeResult> QRV::SetScreenAwakeMode(const SetScreenAwakeModeOptions&) {
  return Answer<std::optional<SetScreenAwakeModeResult>>("SetScreenAwakeMode");
}

HostResult<SetSecureScreenResult> QRV::SetSecureScreen(const SetSecureScreenOptions&) {
  return Answer<std::optional<SetSecureScreenResult>>("SetSecureScreen");
}

Task<std::string> QRV::EnvGetDeploymentId() {
  return Answer<std::string>("EnvGetDeploymentId");
}

HostResult<QuorvaneGlobals> QRV::GetQuorvaneGlobals() {
  return Answer<std::optional<QuorvaneGlobals>>("GetQuorvaneGlobals");
}

// False whatever versions are passed, so code gated on a minimum version takes its unsupported
// branch.
Task<bool> QRV::IsMinVersionSupported(const IsMinVersionSupportedMinVersions&) {
  return Answer<bool>("IsMinVersionSupported");
}

Task<void> QRV::EventLog(const EventLogParams&) {
  return Answer<void>("EventLog");
}

HostResult<GameCenterGameProfileResponse> QRV::GetGameCenterGameProfile() {
  return Answer<std::optional<GameCenterGameProfileResponse>>("GetGameCenterGameProfile");
}

HostResult<GetUserKeyForGameResult> QRV::GetUserKeyForGame() {
  return Answer<std::optional<GetUserKeyForGameResult>>("GetUserKeyForGame");
}

// None means no answer came, which differs from a result record that reports a refusal.
HostResult<GrantPromotionRewardForGameResult> QRV::GrantPromotionRewardForGame(
    const GrantPromotionRewardForGameParams&) {
  return Answer<std::optional<GrantPromotionRewardForGameResult>>("GrantPromotionRewardForGame");
}

Task<void> QRV::OpenGameCenterLeaderboard() {
  return Answer<void>("OpenGameCenterLeaderboard");
}

HostResult<SubmitGameCenterLeaderBoardScoreResponse> QRV::SubmitGameCenterLeaderBoardScore(
    const SubmitGameCenterLeaderBoardScoreParams&) {
  return Answer<std::optional<SubmitGameCenterLeaderBoardScoreResponse>>("SubmitGameCenterLeaderBoardScore");
}

// No SuccessEvent follows, so a purchase started here neither succeeds nor fails. The cancel
// action only logs.
CancelAction QRV::IAPCreateOneTimePurchaseOrder(Handler<SuccessEvent>,
                                                const IapCreateOneTimePurchaseOrderOptionsOptions&,
                                                ErrorHandler) {
  return Subscribe("IAPCreateOneTimePurchaseOrder", false);
}

// Stored under its own name, so its cancel action compares unequal to the one for one-time
// purchases.
CancelAction QRV::IAPCreateSubscriptionPurchaseOrder(Handler<SubscriptionSuccessEvent>,
                                                     const CreateSubscriptionPurchaseOrderOptionsOptions&,
                                                     ErrorHandler) {
  return Subscribe("IAPCreateSubscriptionPurchaseOrder", false);
}

HostResult<IAPGetProductItemListResult> QRV::IAPGetProductItemList() {
  return Answer<std::optional<IAPGetProductItemListResult>>("IAPGetProductItemList");
}

// The whole result is none, not a record holding an empty list of orders, so test the optional
// before looking for orders.
HostResult<IAPGetPendingOrdersResult> QRV::IAPGetPendingOrders() {
  return Answer<std::optional<IAPGetPendingOrdersResult>>("IAPGetPendingOrders");
}

HostResult<CompletedOrRefundedOrdersResult> QRV::IAPGetCompletedOrRefundedOrders() {
  return Answer<std::optional<CompletedOrRefundedOrdersResult>>("IAPGetCompletedOrRefundedOrders");
}

// A completed task does not mean a completed grant: the value is false, and the caller has to
// check it.
Task<bool> QRV::IAPCompleteProductGrant(const IAPCompleteProductGrantArgs_0&) {
  return Answer<bool>("IAPCompleteProductGrant");
}

HostResult<Location> QRV::GetCurrentLocation(const GetCurrentLocationOptions&) {
  return Answer<std::optional<Location>>("GetCurrentLocation");
}

// Unlike GetCurrentLocation, which completes once with none, this delivers no location at all.
CancelAction QRV::StartUpdateLocation(Handler<Location>, const StartUpdateLocationOptions&, ErrorHandler) {
  return Subscribe("StartUpdateLocation", false);
}

// The optional holds a list here, so testing it alone does not prove there is a photo; check the
// size before taking the first element.
HostResult<std::vector<ImageResponse>> QRV::FetchAlbumPhotos(const FetchAlbumPhotosOptions&) {
  return Answer<std::optional<std::vector<ImageResponse>>>("FetchAlbumPhotos");
}

HostResult<ImageResponse> QRV::OpenCamera(const OpenCameraOptions&) {
  return Answer<std::optional<ImageResponse>>("OpenCamera");
}

Task<void> QRV::SaveBase64Data(const SaveBase64DataParams&) {
  return Answer<void>("SaveBase64Data");
}

Task<void> QRV::CloseView() {
  return Answer<void>("CloseView");
}

Task<void> QRV::OpenURL(const std::string&) {
  return Answer<void>("OpenURL");
}

Task<std::string> QRV::GetGroupId() {
  return Answer<std::string>("GetGroupId");
}

Task<void> QRV::PartnerAddAccessoryButton(const AddAccessoryButtonOptions&) {
  return Answer<void>("PartnerAddAccessoryButton");
}

Task<void> QRV::PartnerRemoveAccessoryButton() {
  return Answer<void>("PartnerRemoveAccessoryButton");
}

HostResult<CheckoutPaymentResult> QRV::CheckoutPayment(const CheckoutPaymentOptions&) {
  return Answer<std::optional<CheckoutPaymentResult>>("CheckoutPayment");
}

// Answers an enum, while the two permission calls below answer text, so their "" needs handling of
// its own.
Task<PermissionStatus> QRV::GetPermission(const GetPermissionPermission&) {
  return Answer<PermissionStatus>("GetPermission");
}

Task<std::string> QRV::OpenPermissionDialog(const OpenPermissionDialogPermission&) {
  return Answer<std::string>("OpenPermissionDialog");
}

Task<std::string> QRV::RequestPermission(const RequestPermissionPermission&) {
  return Answer<std::string>("RequestPermission");
}

HostResult<SafeAreaInsets> QRV::SafeAreaInsetsGet() {
  return Answer<std::optional<SafeAreaInsets>>("SafeAreaInsetsGet");
}

// Answered through Answer, not Subscribe, so no action is stored and no cancel line is ever
// logged. The CancelAction is false when tested, and invoking it does nothing.
Task<CancelAction> QRV::SafeAreaInsetsSubscribe(const SafeAreaInsetsSubscribe_0&) {
  return Answer<CancelAction>("SafeAreaInsetsSubscribe");
}

// Returns without a task or a frame wait, so it works with no World. The value also stands in the
// log text, and the two must change together.
double QRV::GetDevicePixelRatio() {
  LogInfo("[QRV Mock] GetDevicePixelRatio called, returning 1.0");
  return 1.0;
}

CancelAction QRV::ContactsViral(Handler<ContactsViralEvent>, const ContactsViralParamsOptions&,
                                ErrorHandler) {
  return Subscribe("ContactsViral", false);
}

HostResult<ContactResult> QRV::FetchContacts(const FetchContactsOptions&) {
  return Answer<std::optional<ContactResult>>("FetchContacts");
}

Task<std::string> QRV::GetZuvoShareLink(const std::string&, const std::string&) {
  return Answer<std::string>("GetZuvoShareLink");
}

Task<void> QRV::Share(const ShareMessage&) {
  return Answer<void>("Share");
}

// Every key reads as "", even one just written, so callers cannot tell a missing item from an
// empty one.
Task<std::string> QRV::StorageGetItem(const std::string&) {
  return Answer<std::string>("StorageGetItem");
}

// Completes without an error although nothing is kept; success here does not mean the item can be
// read back.
Task<void> QRV::StorageSetItem(const std::string&, const std::string&) {
  return Answer<void>("StorageSetItem");
}

Task<void> QRV::StorageRemoveItem(const std::string&) {
  return Answer<void>("StorageRemoveItem");
}

Task<void> QRV::StorageClearItems() {
  return Answer<void>("StorageClearItems");
}

// The same "" on every run and device, so it cannot tell players apart when used as a key.
Task<std::string> QRV::GetDeviceId() {
  return Answer<std::string>("GetDeviceId");
}

Task<std::string> QRV::GetLocale() {
  return Answer<std::string>("GetLocale");
}

Task<NetworkStatus> QRV::GetNetworkStatus() {
  return Answer<NetworkStatus>("GetNetworkStatus");
}

Task<std::string> QRV::GetOperationalEnvironment() {
  return Answer<std::string>("GetOperationalEnvironment");
}

Task<std::string> QRV::GetPlatformOS() {
  return Answer<std::string>("GetPlatformOS");
}

Task<std::string> QRV::GetSchemeUri() {
  return Answer<std::string>("GetSchemeUri");
}

// None, not 0.0, so the lack of a server time stays distinct from a time of zero.
Task<std::optional<double>> QRV::GetServerTime() {
  return Answer<std::optional<double>>("GetServerTime");
}

Task<std::string> QRV::GetZuvoAppVersion() {
  return Answer<std::string>("GetZuvoAppVersion");
}

// Passes false although it reports a change, so its log lines say "called" and "cancelled"; the
// options are not read.
CancelAction QRV::OnVisibilityChangedByTransparentServiceWeb(Handler<bool>, const JsonValue&, ErrorHandler) {
  return Subscribe("OnVisibilityChangedByTransparentServiceWeb", false);
}

}  // namespace keg::bridge
