// Host records of advertising: the ad-network bridge's load and show events, the host's own ad
// slots and banners, and full-screen ads.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::GoogleAdMobIsQuorvaneAdMobLoaded.
struct IsAdMobLoadedOptions {
  Text AdGroupId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IsAdMobLoadedOptions, AdGroupId, _extensionData)

// Argument of QRV::GoogleAdMobLoadQuorvaneAdMob.
struct LoadAdMobOptions {
  Text AdGroupId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(LoadAdMobOptions, AdGroupId, _extensionData)

// Argument of QRV::GoogleAdMobShowQuorvaneAdMob.
struct ShowAdMobOptions {
  Text AdGroupId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowAdMobOptions, AdGroupId, _extensionData)

struct AdNetworkResponseInfo {
  Text AdSourceId;
  Text AdSourceName;
  Text AdSourceInstanceId;
  Text AdSourceInstanceName;
  Text AdNetworkClassName;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AdNetworkResponseInfo, AdSourceId, AdSourceName, AdSourceInstanceId, AdSourceInstanceName,
                AdNetworkClassName, _extensionData)

struct ResponseInfo {
  List<AdNetworkResponseInfo> AdNetworkInfoArray;
  Nested<bridge::AdNetworkResponseInfo> LoadedAdNetworkInfo;
  Text ResponseId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ResponseInfo, AdNetworkInfoArray, LoadedAdNetworkInfo, ResponseId, _extensionData)

struct AdMobLoadResult {
  Text AdGroupId;
  Text AdUnitId;
  Nested<bridge::ResponseInfo> ResponseInfo;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AdMobLoadResult, AdGroupId, AdUnitId, ResponseInfo, _extensionData)

// Event of QRV::GoogleAdMobLoadQuorvaneAdMob.
struct LoadAdMobEvent {
  Text Type;
  Nested<bridge::AdMobLoadResult> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(LoadAdMobEvent, Type, Data, _extensionData)

struct ShowAdMobEventData {
  Text UnitType;
  Number UnitAmount = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowAdMobEventData, UnitType, UnitAmount, _extensionData)

// Event of QRV::GoogleAdMobShowQuorvaneAdMob.
struct ShowAdMobEvent {
  Text Type;
  Nested<bridge::ShowAdMobEventData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowAdMobEvent, Type, Data, _extensionData)

struct AdUserEarnedRewardData {
  Text UnitType;
  Number UnitAmount = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AdUserEarnedRewardData, UnitType, UnitAmount, _extensionData)

// No call takes or returns it.
struct AdUserEarnedReward {
  Text Type;
  Nested<bridge::AdUserEarnedRewardData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AdUserEarnedReward, Type, Data, _extensionData)

// The error payload of the two parameter bundles below.
struct Error {
  Text Name;
  Text Message;
  Text Stack;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(Error, Name, Message, Stack, _extensionData)

// A parameter bundle; no call takes it.
struct GoogleAdMobLoadQuorvaneAdMobArgs {
  Handler<LoadAdMobEvent> OnEvent;
  Handler<Error> OnError;
  Nested<bridge::LoadAdMobOptions> Options;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GoogleAdMobLoadQuorvaneAdMobArgs, Options, _extensionData)

// A parameter bundle; no call takes it.
struct GoogleAdMobShowQuorvaneAdMobArgs {
  Handler<ShowAdMobEvent> OnEvent;
  Handler<Error> OnError;
  Nested<bridge::ShowAdMobOptions> Options;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GoogleAdMobShowQuorvaneAdMobArgs, Options, _extensionData)

// Both are values that are written, not handlers.
struct InitializeOptionsCallbacks {
  AnyValue OnInitialized;
  AnyValue OnInitializationFailed;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(InitializeOptionsCallbacks, OnInitialized, OnInitializationFailed, _extensionData)

// Argument of QRV::ZuvoAdsInitialize.
struct InitializeOptions {
  Nested<bridge::InitializeOptionsCallbacks> Callbacks;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(InitializeOptions, Callbacks, _extensionData)

struct BannerSlotEventPayload {
  Text SlotId;
  Text AdGroupId;
  AnyValue AdMetadata;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(BannerSlotEventPayload, SlotId, AdGroupId, AdMetadata, _extensionData)

struct BannerSlotErrorPayload {
  Text SlotId;
  Text AdGroupId;
  AnyObject AdMetadata;
  AnyValue Error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(BannerSlotErrorPayload, SlotId, AdGroupId, AdMetadata, Error, _extensionData)

// Only handlers: on the wire it holds its catch-all entries alone.
struct BannerSlotCallbacks {
  Handler<BannerSlotEventPayload> OnAdRendered;
  Handler<BannerSlotEventPayload> OnAdViewable;
  Handler<BannerSlotEventPayload> OnAdClicked;
  Handler<BannerSlotEventPayload> OnAdImpression;
  Handler<BannerSlotErrorPayload> OnAdFailedToRender;
  AnyHandler OnNoFill;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(BannerSlotCallbacks, _extensionData)

// Argument of QRV::ZuvoAdsAttach.
struct ZuvoAdsAttachOptions {
  Text Theme;
  Text Padding;
  Nested<bridge::BannerSlotCallbacks> Callbacks;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ZuvoAdsAttachOptions, Theme, Padding, Callbacks, _extensionData)

// Argument of QRV::ZuvoAdsAttachBanner: no members and no catch-all, so always {}.
struct ZuvoAdsAttachBannerOptions {};
KEG_HOST_RECORD(ZuvoAdsAttachBannerOptions)

// Result of QRV::ZuvoAdsAttachBanner.
struct AttachBannerResult {
  std::function<void()> Destroy;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AttachBannerResult, error, _extensionData)

// No call takes it: QRV::LoadFullScreenAd takes the ad group id itself.
struct LoadFullScreenAdOptions {
  Text AdGroupId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(LoadFullScreenAdOptions, AdGroupId, _extensionData)

// Event of QRV::LoadFullScreenAd.
struct LoadFullScreenAdEvent {
  Text Type;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(LoadFullScreenAdEvent, Type, _extensionData)

// No call takes it: QRV::ShowFullScreenAd takes the ad group id itself.
struct ShowFullScreenAdOptions {
  Text AdGroupId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowFullScreenAdOptions, AdGroupId, _extensionData)

struct ShowFullScreenAdEventData {
  Text UnitType;
  Number UnitAmount = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowFullScreenAdEventData, UnitType, UnitAmount, _extensionData)

// Event of QRV::ShowFullScreenAd.
struct ShowFullScreenAdEvent {
  Text Type;
  Nested<bridge::ShowFullScreenAdEventData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShowFullScreenAdEvent, Type, Data, _extensionData)

}  // namespace keg::bridge
