// Host records of photos and the camera, sharing, contacts and partner buttons.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::FetchAlbumPhotos.
struct FetchAlbumPhotosOptions {
  // Unset and 0 are different requests: an unset count is written as null, while 0 is written as
  // the number.
  NullableNumber MaxCount;
  NullableNumber MaxWidth;
  // Three states: unset is written as null, which differs from an explicit false.
  NullableBool Base64;
  ExtensionData _extensionData;
};
// A member added to the struct must be added to this list too; one left out still compiles but is
// neither read from nor written to JSON.
KEG_HOST_RECORD(FetchAlbumPhotosOptions, MaxCount, MaxWidth, Base64, _extensionData)

// Argument of QRV::OpenCamera.
struct OpenCameraOptions {
  NullableBool Base64;
  NullableNumber MaxWidth;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(OpenCameraOptions, Base64, MaxWidth, _extensionData)

// Result of QRV::OpenCamera; each photo of QRV::FetchAlbumPhotos.
struct ImageResponse {
  Text Id;
  Text DataUri;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ImageResponse, Id, DataUri, _extensionData)

// Argument of QRV::SaveBase64Data.
struct SaveBase64DataParams {
  Text Data;
  Text FileName;
  Text MimeType;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SaveBase64DataParams, Data, FileName, MimeType, _extensionData)

// Argument of QRV::Share.
struct ShareMessage {
  Text Message;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ShareMessage, Message, _extensionData)

// Argument of QRV::ContactsViral.
struct ContactsViralParamsOptions {
  Text ModuleId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralParamsOptions, ModuleId, _extensionData)

struct ContactsViralEventData {
  // Starts at 0 while the unit starts absent, so an amount of 0 alone does not show that a reward
  // was given.
  Number RewardAmount = 0;
  Text RewardUnit;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralEventData, RewardAmount, RewardUnit, _extensionData)

// Event of QRV::ContactsViral.
struct ContactsViralEvent {
  // Kept as text rather than an enum, so a tag unknown to this code survives reading and can be
  // written back as it came.
  Text Type;
  // std::optional stores its value in place, so the data record must be fully defined above this
  // one; a forward declaration is not enough.
  Nested<bridge::ContactsViralEventData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralEvent, Type, Data, _extensionData)

// A parameter bundle; no call takes it.
struct ContactsViralParams {
  Nested<bridge::ContactsViralParamsOptions> Options;
  Handler<ContactsViralEvent> OnEvent;
  AnyHandler OnError;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralParams, Options, _extensionData)

struct RewardFromContactsViralEventData {
  // The members match ContactsViralEventData, but the types are unrelated: one does not convert to
  // the other, and a change here has to be repeated there if both are to stay alike.
  Number RewardAmount = 0;
  Text RewardUnit;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(RewardFromContactsViralEventData, RewardAmount, RewardUnit, _extensionData)

// No call takes or returns it.
struct RewardFromContactsViralEvent {
  Text Type;
  Nested<bridge::RewardFromContactsViralEventData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(RewardFromContactsViralEvent, Type, Data, _extensionData)

struct ContactsViralSuccessEventData {
  // Starts at the enum's value 0, so a reason nobody set looks the same as a real 0.
  bridge::ContactsViralSuccessEventDataCloseReason CloseReason = {};
  NullableNumber SentRewardAmount;
  NullableNumber SendableRewardsCount;
  // The only one of the three figures that cannot be absent: none sent and not reported both read
  // as 0 here, whereas the two above can tell these cases apart.
  Number SentRewardsCount = 0;
  Text RewardUnit;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralSuccessEventData, CloseReason, SentRewardAmount, SendableRewardsCount,
                SentRewardsCount, RewardUnit, _extensionData)

// No call takes or returns it.
struct ContactsViralSuccessEvent {
  Text Type;
  Nested<bridge::ContactsViralSuccessEventData> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactsViralSuccessEvent, Type, Data, _extensionData)

struct FetchContactsOptionsQuery {
  Text Contains;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(FetchContactsOptionsQuery, Contains, _extensionData)

// Argument of QRV::FetchContacts.
struct FetchContactsOptions {
  Number Size = 0;
  Number Offset = 0;
  // Two ways to give no filter: an absent query is written as null, a present one with no text as
  // an object whose "contains" is null.
  Nested<bridge::FetchContactsOptionsQuery> Query;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(FetchContactsOptions, Size, Offset, Query, _extensionData)

struct ContactEntity {
  Text Name;
  Text PhoneNumber;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactEntity, Name, PhoneNumber, _extensionData)

// Result of QRV::FetchContacts.
struct ContactResult {
  // An absent list and an empty one are different values; test the optional before looping over
  // it.
  List<ContactEntity> Result;
  // May be absent, while FetchContactsOptions::Offset is a plain number, so check it before
  // carrying it into a further request.
  NullableNumber NextOffset;
  // False until set, so a new result does not read as finished.
  bool Done = false;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(ContactResult, Result, NextOffset, Done, _extensionData)

struct AddAccessoryButtonOptionsIcon {
  Text Name;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AddAccessoryButtonOptionsIcon, Name, _extensionData)

// Argument of QRV::PartnerAddAccessoryButton.
struct AddAccessoryButtonOptions {
  Text Id;
  Text Title;
  // The icon's name sits one level down, as in {"icon": {"name": "heart"}}.
  Nested<bridge::AddAccessoryButtonOptionsIcon> Icon;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(AddAccessoryButtonOptions, Id, Title, Icon, _extensionData)

}  // namespace keg::bridge
