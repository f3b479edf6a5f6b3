// How the hosted backend's replies are read, apart from the transfer that brought them, so that
// any text a server could send can be tried against them.
//
// Only a well-formed success is a success. No answer, a time-out, text that is not JSON, JSON of
// the wrong shape, an HTTP failure with or without the service's error body: each is a
// BackendError, named after the call.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace keg {

struct HttpReply {
  enum class Transfer { Done, TimedOut, Failed };
  Transfer transfer = Transfer::Done;
  std::string failure;  // why a transfer failed
  long status = 0;      // the HTTP status of a transfer that was done
  std::string body;
  bool tooLong = false;  // the body was cut off at the client's limit
};

BackendResult<LoginInfo> ReadLoginReply(std::string_view call, const HttpReply& reply);
BackendResult<UserData> ReadUserDataReply(std::string_view call, const HttpReply& reply);
// A call whose success carries nothing the game reads.
BackendResult<> ReadEmptyReply(std::string_view call, const HttpReply& reply);
BackendResult<std::string> ReadDisplayNameReply(std::string_view call, const HttpReply& reply);
BackendResult<Leaderboard> ReadLeaderboardReply(std::string_view call, const HttpReply& reply);

// Whether the service turned the session's ticket down, so that the player is signed out.
bool EndsSession(const BackendError& error);

}  // namespace keg
