/*
 * Turns raw HTTP replies of the hosted service into typed results or a BackendError. The public
 * readers pass through ReadSuccess, where ReadData sorts out transfer failures, error statuses and
 * malformed bodies; only the `data` object of a success reaches the reader's own lambda. The
 * lambdas then check the fields they need and report a bad answer instead of filling gaps with
 * guesses, except where a field is optional. EndsSession works on the resulting error and tells
 * whether the ticket is no longer usable.
 */
#include "platform/http_answers.h"

#include <cstdint>
#include <optional>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/backend_answers.h"

namespace keg {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kPlayerIdField = "PlayFabId";

// Keeps the HTTP status in `code`, so EndsSession still recognises a 401 that came without the
// service's own error body.
BackendError BadAnswer(std::string_view call, long status, std::string message) {
  BackendError error = ClientError(call, backend_error::kBadAnswer, std::move(message));
  error.code = static_cast<int>(status);
  return error;
}

// Gives null for anything but an object, including the discarded value of a failed parse, so
// callers need not check first. The pointer leads into `object` and lives no longer than it does.
const Json* Member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> StringMember(const Json& object, std::string_view name) {
  const Json* member = Member(object, name);
  if (!member || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::optional<int> IntMember(const Json& object, std::string_view name) {
  const Json* member = Member(object, name);
  // A number written as 3.0 is parsed as a float and refused.
  if (!member || !member->is_number_integer()) return std::nullopt;
  auto value = member->get<int64_t>();
  // Without the range check, 3000000000 would be cut down to a wrong int instead of being refused.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// The service's error body, when the answer is one.
std::optional<BackendError> ServiceError(std::string_view call, long status, const Json& body) {
  auto name = StringMember(body, "error");
  auto number = IntMember(body, "errorCode");
  // The name and the number together mark a body as the service's error. The other fields may be
  // missing and are then left empty.
  if (!name || !number) return std::nullopt;
  BackendError error;
  error.call = std::string(call);
  error.code = static_cast<int>(status);
  error.status = StringMember(body, "status").value_or("");
  error.error = *name;
  error.errorCode = *number;
  error.message = StringMember(body, "errorMessage").value_or("");
  if (const Json* details = Member(body, "errorDetails"); details && details->is_object()) {
    for (const auto& [field, problems] : details->items()) {
      // The field is entered before its problems are looked at, so it stays listed, with no texts,
      // even when they are not an array.
      auto& list = error.details[field];
      if (!problems.is_array()) continue;
      for (const auto& problem : problems) {
        if (problem.is_string()) list.push_back(problem.get<std::string>());
      }
    }
  }
  return error;
}

// The `data` object of a well-formed success, or why the reply is not one.
std::variant<Json, BackendError> ReadData(std::string_view call, const HttpReply& reply) {
  // Replies that were cut off or never completed are dealt with before the body is parsed, as it
  // may be partial or empty.
  if (reply.tooLong) return BadAnswer(call, reply.status, "the answer is too long");
  if (reply.transfer == HttpReply::Transfer::TimedOut) {
    return ClientError(call, backend_error::kTimeout, "no answer in time");
  }
  if (reply.transfer == HttpReply::Transfer::Failed) {
    return ClientError(call, backend_error::kConnectionFailed, reply.failure);
  }
  // With exceptions turned off, bad JSON gives a discarded value. It is not reported yet, because
  // an error status says more: a 502 with an HTML page becomes "HTTP 502 without the service's
  // error", not "not JSON".
  Json body = Json::parse(reply.body, nullptr, false);
  if (reply.status >= 400 && reply.status <= 599) {
    if (auto error = ServiceError(call, reply.status, body)) return *error;
    return BadAnswer(call, reply.status, fmt::format("HTTP {} without the service's error", reply.status));
  }
  if (reply.status >= 300 && reply.status <= 399) {
    return BadAnswer(call, reply.status, "a redirect, which is not followed");
  }
  if (reply.status != 200) return BadAnswer(call, reply.status, "an unexpected HTTP status");
  if (body.is_discarded()) return BadAnswer(call, reply.status, "the answer is not JSON");
  const Json* data = Member(body, "data");
  // The body repeats the status in its own `code`, and both must be 200. A missing `code` also
  // fails, since an empty optional is unequal to 200.
  if (IntMember(body, "code") != 200 || !data || !data->is_object()) {
    return BadAnswer(call, reply.status, "the answer is not a success with data");
  }
  // Returns a copy, because `data` points into the local `body`.
  return *data;
}

// `read` over the data of a success; the failure as it is otherwise.
template <class T, class Read>
BackendResult<T> ReadSuccess(std::string_view call, const HttpReply& reply, Read read) {
  std::variant<Json, BackendError> data = ReadData(call, reply);
  if (auto* error = std::get_if<BackendError>(&data)) return BackendResult<T>(std::move(*error));
  // The JSON lives only until this returns, so `read` has to copy out what it keeps.
  return read(std::get<Json>(data));
}

}  // namespace

BackendResult<LoginInfo> ReadLoginReply(std::string_view call, const HttpReply& reply) {
  return ReadSuccess<LoginInfo>(call, reply, [call](const Json& data) -> BackendResult<LoginInfo> {
    auto ticket = StringMember(data, "SessionTicket");
    auto playerId = StringMember(data, kPlayerIdField);
    // An empty ticket or id is refused like a missing one, so a successful login carries both.
    if (!ticket || ticket->empty() || !playerId || playerId->empty())
      return BadAnswer(call, 200, "the login answer lacks its ticket or player id");
    const Json* created = Member(data, "NewlyCreated");
    // NewlyCreated is optional: when it is missing or not a boolean, the account counts as an
    // existing one.
    return LoginInfo{*ticket, *playerId, created && created->is_boolean() && created->get<bool>()};
  });
}

BackendResult<UserData> ReadUserDataReply(std::string_view call, const HttpReply& reply) {
  return ReadSuccess<UserData>(call, reply, [call](const Json& data) -> BackendResult<UserData> {
    // A missing list must not pass for "no record": the save would be replaced by a new one.
    const Json* entries = Member(data, "Data");
    if (!entries || !entries->is_object()) return BadAnswer(call, 200, "the answer has no Data");
    UserData values;
    for (const auto& [key, entry] : entries->items()) {
      auto value = StringMember(entry, "Value");
      // One unreadable entry fails the whole answer, so the caller never takes a partial record
      // for the full one.
      if (!value) return BadAnswer(call, 200, fmt::format("the entry '{}' has no Value", key));
      values.emplace(key, std::move(*value));
    }
    return values;
  });
}

// Nothing is read from `data`, but it must still be there as an object: a 200 with an empty body
// is an error.
BackendResult<> ReadEmptyReply(std::string_view call, const HttpReply& reply) {
  return ReadSuccess<std::monostate>(call, reply,
                                     [](const Json&) -> BackendResult<> { return std::monostate{}; });
}

BackendResult<std::string> ReadDisplayNameReply(std::string_view call, const HttpReply& reply) {
  return ReadSuccess<std::string>(call, reply, [call](const Json& data) -> BackendResult<std::string> {
    auto held = StringMember(data, "DisplayName");
    if (!held) return BadAnswer(call, 200, "the answer has no DisplayName");
    // Returns the name the service reports, which need not be the one that was sent.
    return *held;
  });
}

BackendResult<Leaderboard> ReadLeaderboardReply(std::string_view call, const HttpReply& reply) {
  return ReadSuccess<Leaderboard>(call, reply, [call](const Json& data) -> BackendResult<Leaderboard> {
    Leaderboard board;
    const Json* list = Member(data, "Leaderboard");
    // An empty board may come without its list; that loses nothing, unlike a missing record.
    if (!list) return board;
    if (!list->is_array()) return BadAnswer(call, 200, "Leaderboard is not a list");
    for (const auto& row : *list) {
      auto playerId = StringMember(row, kPlayerIdField);
      auto value = IntMember(row, "StatValue");
      auto position = IntMember(row, "Position");
      // A row without its id, value or position fails the whole board. Only the display name may
      // be missing, and it then stays nullopt.
      if (!playerId || !value || !position)
        return BadAnswer(call, 200, "a leaderboard entry lacks its fields");
      std::optional<std::string> name = StringMember(row, "DisplayName");
      board.push_back({*playerId, std::move(name), *value, *position});
    }
    return board;
  });
}

// The hosted service turns a dead or unknown ticket down so.
bool EndsSession(const BackendError& error) {
  // The last test matches part of the error name, so any name containing "SessionTicket" counts.
  return error.code == 401 || error.error == "NotAuthenticated" ||
         error.error.find("SessionTicket") != std::string::npos;
}

}  // namespace keg
