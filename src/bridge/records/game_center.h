// Host records of the game center: profile, user key, promotion rewards and the leaderboard.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Result of QRV::GetGameCenterGameProfile.
struct GameCenterGameProfileResponse {
  Text StatusCode;
  Text Nickname;
  Text ProfileImageUri;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GameCenterGameProfileResponse, StatusCode, Nickname, ProfileImageUri, _extensionData)

// The success side of GetUserKeyForGameResult.
struct GetUserKeyForGameSuccessResponse {
  Text Hash;
  Text Type;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GetUserKeyForGameSuccessResponse, Hash, Type, _extensionData)

// No call takes or returns it.
struct GetUserKeyForGameResponse {
  Text Hash;
  Text Type;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GetUserKeyForGameResponse, Hash, Type, _extensionData)

// No call takes or returns it.
struct GetUserKeyForGameErrorResponse {
  Text Type;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GetUserKeyForGameErrorResponse, Type, _extensionData)

struct GrantPromotionRewardForGameParamsParams {
  Text PromotionCode;
  Number Amount = 0;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameParamsParams, PromotionCode, Amount, _extensionData)

// Argument of QRV::GrantPromotionRewardForGame.
struct GrantPromotionRewardForGameParams {
  Nested<bridge::GrantPromotionRewardForGameParamsParams> Params;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameParams, Params, _extensionData)

// Result of QRV::GrantPromotionRewardForGame.
struct GrantPromotionRewardForGameResult {
  Text Key;
  Text Code;
  Text ErrorCode;
  Text Message;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameResult, Key, Code, ErrorCode, Message, _extensionData)

// No call takes or returns it.
struct GrantPromotionRewardForGameResponse {
  Text Key;
  Text Code;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameResponse, Key, Code, _extensionData)

// No call takes or returns it.
struct GrantPromotionRewardForGameSuccessResponse {
  Text Key;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameSuccessResponse, Key, _extensionData)

// No call takes or returns it.
struct GrantPromotionRewardForGameErrorResponse {
  Text Code;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameErrorResponse, Code, _extensionData)

// No call takes or returns it.
struct GrantPromotionRewardForGameErrorResult {
  Text ErrorCode;
  Text Message;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(GrantPromotionRewardForGameErrorResult, ErrorCode, Message, _extensionData)

// Argument of QRV::SubmitGameCenterLeaderBoardScore; the score travels as text.
struct SubmitGameCenterLeaderBoardScoreParams {
  Text Score;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SubmitGameCenterLeaderBoardScoreParams, Score, _extensionData)

// Result of QRV::SubmitGameCenterLeaderBoardScore.
struct SubmitGameCenterLeaderBoardScoreResponse {
  Text StatusCode;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SubmitGameCenterLeaderBoardScoreResponse, StatusCode, _extensionData)

// The result of QRV::GetUserKeyForGame: a tagged union. "_type" says which side holds, exactly and
// case-sensitively "success" or "error"; any other tag, or none, is neither.
struct GetUserKeyForGameResult {
  Text _type;
  Nested<GetUserKeyForGameSuccessResponse> _successData;  // under the key "_successJson"
  Text _errorCode;
  ExtensionData _extensionData;

  bool IsSuccess() const { return _type == "success"; }
  bool IsError() const { return _type == "error"; }
  Nested<GetUserKeyForGameSuccessResponse> GetSuccess() const {
    return IsSuccess() ? _successData : std::nullopt;
  }
  Text GetErrorCode() const { return IsError() ? _errorCode : std::nullopt; }

  // Exactly one handler runs, once: onSuccess with the payload when IsSuccess, otherwise onError
  // with GetErrorCode(), which is none for a tag that is neither. Answers what the handler answers.
  template <class OnSuccessFn, class OnErrorFn>
  decltype(auto) Match(OnSuccessFn&& onSuccess, OnErrorFn&& onError) const {
    if (IsSuccess()) return onSuccess(_successData);
    return onError(GetErrorCode());
  }
  // Each runs its action only on its own side, and answers the union itself for chaining.
  template <class Fn>
  GetUserKeyForGameResult& OnSuccess(Fn&& action) {
    if (IsSuccess()) action(_successData);
    return *this;
  }
  template <class Fn>
  GetUserKeyForGameResult& OnError(Fn&& action) {
    if (IsError()) action(_errorCode);
    return *this;
  }
};
KEG_HOST_RECORD(GetUserKeyForGameResult, _type, _successData, _errorCode, _extensionData)
KEG_JSON_KEY(GetUserKeyForGameResult, _successData, "_successJson")

}  // namespace keg::bridge
