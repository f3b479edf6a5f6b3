// Backend: the game's account service. A device signs in with its custom id (an account is made
// on first use); the signed-in player then has user data (key to text: the save record lives
// here), statistics, leaderboards over a statistic, and a display name.
//
// Two implementations answer alike: EmbeddedBackend (embedded_backend.h), a file in the data
// folder and the default, and HttpBackend (http_backend.h), the hosted backend, used when a title
// id is set.
//
// Every call answers on a later frame, from the World's frame loop, once the backend is attached
// to that World. The answer is a value or a BackendError, never an empty success in place of a
// failure: a record that could not be read is an error, not an absent key.
//
//   backend.AttachTo(world);
//   BackendResult<LoginInfo> login = co_await backend.LoginWithCustomId(customId, true);
//   if (!login) LogError("[Login] " + login.error().GenerateErrorReport());
//   BackendResult<UserData> data = co_await backend.GetUserData({"save_v1"});
//   if (data && data.value().contains("save_v1")) ...
//
// The "backend" ServiceFault switch is read at every call: Error fails the call on a later frame,
// Silent never answers it, Off refuses it at once. Calls other than the login made while no player
// is signed in are refused at once too (NotLoggedIn): nothing is sent.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/task.h"

namespace keg {

class World;

// Names of failures that the client itself finds, besides the names the service answers with.
namespace backend_error {
inline constexpr std::string_view kNotLoggedIn = "NotLoggedIn";                // nothing was sent
inline constexpr std::string_view kServiceOff = "ServiceOff";                  // the fault switch says off
inline constexpr std::string_view kServiceUnavailable = "ServiceUnavailable";  // answered with a failure
inline constexpr std::string_view kConnectionFailed = "ConnectionFailed";      // no answer came
inline constexpr std::string_view kTimeout = "Timeout";                        // no answer in time
inline constexpr std::string_view kBadAnswer = "BadAnswer";  // an answer that is neither success nor error
// Answered by the embedded backend, as the hosted one would.
inline constexpr std::string_view kInvalidParams = "InvalidParams";
inline constexpr std::string_view kAccountNotFound = "AccountNotFound";
}  // namespace backend_error

struct BackendError {
  std::string call;    // "GetUserData"
  int code = 0;        // HTTP-like status: 400, 401, 503...; 0 when no answer came at all
  std::string status;  // "BadRequest"
  std::string error;   // "NameNotAvailable", or one of backend_error
  int errorCode = 0;   // the service's number for `error`; 0 for failures the client found
  std::string message;
  std::map<std::string, std::vector<std::string>> details;  // field to what is wrong with it

  // One text for the log: the call, the error, its codes, the message and the details. It never
  // holds the session ticket or the custom id.
  std::string GenerateErrorReport() const;
};

// A value or the error that came in its place.
template <class T = std::monostate>
class BackendResult {
 public:
  // Implicit, so that an answer reads `return entries;` or `return error;`.
  BackendResult(T value) : _answer(std::move(value)) {}
  BackendResult(BackendError error) : _answer(std::move(error)) {}

  bool ok() const { return _answer.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Reading the value of a failure is a mistake of the caller, and throws.
  const T& value() const {
    if (!ok()) throw std::logic_error("backend answer read as a success: " + error().GenerateErrorReport());
    return std::get<0>(_answer);
  }
  const BackendError& error() const {
    if (ok()) throw std::logic_error("backend answer read as a failure, but it succeeded");
    return std::get<1>(_answer);
  }

 private:
  std::variant<T, BackendError> _answer;
};

struct LoginInfo {
  std::string sessionTicket;  // a secret: never log it
  std::string playerId;
  bool newlyCreated = false;
};

using UserData = std::map<std::string, std::string, std::less<>>;

// Who may read user data besides its player. Default leaves it to the service.
enum class UserDataPermission { Default, Private, Public };

struct StatisticUpdate {
  std::string name;
  int value = 0;
};

struct LeaderboardEntry {
  std::string playerId;
  std::optional<std::string> displayName;  // absent when not asked for, or never set
  int statValue = 0;
  int position = 0;  // from 0 at the top
};
using Leaderboard = std::vector<LeaderboardEntry>;

inline constexpr int kMaxLeaderboardResults = 100;
inline constexpr int kMinDisplayNameLength = 3;  // characters, not bytes
inline constexpr int kMaxDisplayNameLength = 25;

class Backend {
 public:
  Backend();
  virtual ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Signs in with the device's custom id, creating the account when `createAccount` and it is
  // new. A later login replaces the signed-in player.
  virtual Task<BackendResult<LoginInfo>> LoginWithCustomId(std::string customId, bool createAccount) = 0;
  // False before a login succeeds, and again once the service has turned the session down.
  virtual bool IsLoggedIn() const = 0;

  // The signed-in player's entries under `keys` (every entry when empty); absent keys are absent.
  virtual Task<BackendResult<UserData>> GetUserData(std::vector<std::string> keys) = 0;
  // Writes every entry given; the others stay.
  virtual Task<BackendResult<>> UpdateUserData(UserData data, UserDataPermission permission) = 0;

  virtual Task<BackendResult<>> UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics) = 0;
  // 3 to 25 characters. Another player may have the same name. Answers with the name now held.
  virtual Task<BackendResult<std::string>> UpdateUserTitleDisplayName(std::string name) = 0;

  // `maxResults` entries at most, 1 to 100, from place `start` (0 is the top) of the board ordered
  // by value, highest first.
  virtual Task<BackendResult<Leaderboard>> GetLeaderboard(std::string statistic, int start, int maxResults,
                                                          bool showDisplayName) = 0;
  // The entries around the signed-in player, who is among them.
  virtual Task<BackendResult<Leaderboard>> GetLeaderboardAroundPlayer(std::string statistic, int maxResults,
                                                                      bool showDisplayName) = 0;

  // Adds the system that brings the answers in each frame. It outlives neither this backend nor
  // the world: once the backend is gone, the system does nothing.
  void AttachTo(World& world);
  // Brings in what has arrived; called by that system once a frame, never blocking it.
  virtual void Poll() = 0;
  // For the quit: waits up to `limit` for the calls still on their way, and delivers their answers.
  // True when none is left.
  virtual bool Flush(std::chrono::milliseconds limit) = 0;
  // For tools that run frames faster than real time: while a call is on its way, waits up to
  // `limit` of real time for something of it to arrive, without delivering it, so that the game's
  // waits, counted in frames, cannot run out before the network could answer. The game never calls
  // it: its frames never wait.
  virtual void AwaitNetwork(std::chrono::milliseconds /*limit*/) {}

 private:
  std::shared_ptr<Backend*> _self;
};

}  // namespace keg
