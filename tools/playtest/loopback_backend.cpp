#include "playtest/loopback_backend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace keg {
namespace {

using Json = nlohmann::json;

// Bounds how long the idle server thread goes without looking at _stop and at the behaviour again,
// whether it is polling for a connection or refusing them.
constexpr int kAcceptPollMs = 10;
// Applies to each recv, not to the request as a whole: a client that falls silent holds the only
// server thread for two seconds, then is hung up on.
constexpr int kReadTimeoutSeconds = 2;
// How long Behave waits for the server thread to start or stop listening.
constexpr int kSwitchSeconds = 2;

// A status not listed, such as the 404 that Reply gives outside /Client/, goes out with the word
// "Status"; HTTP clients go by the number.
std::string StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// `status` is also the HTTP status of the answer: the `fail` helper in Call reads it back from
// "code". Null details leave "errorDetails" out altogether.
Json ErrorBody(int status, const std::string& statusName, const std::string& name, int code,
               const std::string& message, Json details = nullptr) {
  Json body = {{"code", status},
               {"status", statusName},
               {"error", name},
               {"errorCode", code},
               {"errorMessage", message}};
  if (!details.is_null()) body["errorDetails"] = std::move(details);
  return body;
}

// The details map a field to a list of problems: ("TitleId", "is missing") becomes {"TitleId":
// ["is missing"]}.
Json InvalidParams(const std::string& field, const std::string& problem) {
  return ErrorBody(400, "BadRequest", "InvalidParams", 1000, "Invalid input parameters",
                   {{field, Json::array({problem})}});
}

// Counts UTF-8 code points by skipping continuation bytes, which have the form 10xxxxxx: a name of
// three Hangul syllables is nine bytes but three characters.
int Characters(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// send may take only part of the text, hence the loop. MSG_NOSIGNAL matters because a client that
// has already hung up would otherwise raise SIGPIPE and end the process. An error just ends the
// sending; the caller closes the connection.
void SendAll(int connection, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

// Listening starts on the caller's thread, so origin() has its port when the constructor returns;
// a connection made before the thread runs waits in the backlog.
LoopbackBackend::LoopbackBackend() {
  Listen();
  _thread = std::thread([this] { Serve(); });
}

// The thread is joined before anything is closed, because until then it may still use _listener
// and _stalled.
LoopbackBackend::~LoopbackBackend() {
  _stop = true;
  _thread.join();
  for (int connection : _stalled) close(connection);
  if (_listener >= 0) close(_listener);
}

// On the port first given, once more after a refusal, so that the client's origin stays good.
void LoopbackBackend::Listen() {
  _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Lets a later Listen bind the same port while old connections on it are still in TIME_WAIT.
  const int reuse = 1;
  setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The first time _port is 0, which asks the system for a free port; getsockname below reads back
  // the number, and later calls bind that one.
  address.sin_port = htons(static_cast<uint16_t>(_port));
  bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(_listener, 16);
  socklen_t length = sizeof address;
  getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
  _port = ntohs(address.sin_port);
  // Set last, since Behave takes it to mean that clients can connect.
  _listening = true;
}

void LoopbackBackend::Behave(Behaviour behaviour, std::string onlyCall) {
  {
    std::lock_guard lock(_mutex);
    _behaviour = behaviour;
    // Refuse closes the listening socket, so no path is ever read and there is nothing to choose a
    // call by.
    _onlyCall = behaviour == Behaviour::Refuse ? std::string() : std::move(onlyCall);
  }
  // The server thread does the switching, so this waits for it, without the lock, which that
  // thread needs to see the new behaviour. Going from one listening behaviour to another does not
  // wait. kSwitchSeconds bounds the wait.
  const bool listen = behaviour != Behaviour::Refuse;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kSwitchSeconds);
  while (_listening != listen && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackBackend::Behaviour LoopbackBackend::Current() const {
  std::lock_guard lock(_mutex);
  return _behaviour;
}

// With _onlyCall "GetUserData", "/Client/GetLeaderboard" gets Answer and "/Client/GetUserData"
// gets the behaviour that was set. An empty _onlyCall applies it to every path.
LoopbackBackend::Behaviour LoopbackBackend::BehaviourFor(const std::string& path) const {
  std::lock_guard lock(_mutex);
  if (!_onlyCall.empty() && path != "/Client/" + _onlyCall) return Behaviour::Answer;
  return _behaviour;
}

void LoopbackBackend::AddRival(const std::string& displayName, const std::string& statistic, int value) {
  std::lock_guard lock(_mutex);
  Player rival;
  // Players are only ever added, so their count gives each one a new id. Every call adds another
  // player, even under a name already used.
  rival.id = fmt::format("{:016X}", 0xB1A5E00ull + _players.size());
  rival.customId = "rival-" + rival.id;
  rival.displayName = displayName;
  // The second number is a running counter, not a time; it settles ties on the board.
  rival.statistics[statistic] = {value, ++_reached};
  _players.push_back(std::move(rival));
}

std::string LoopbackBackend::origin() const {
  return fmt::format("http://127.0.0.1:{}", _port);
}

// Players and their data stay, so logging in again with the same custom id finds the same player.
void LoopbackBackend::ExpireSessions() {
  std::lock_guard lock(_mutex);
  _tickets.clear();
}

std::vector<LoopbackBackend::Request> LoopbackBackend::requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

void LoopbackBackend::Serve() {
  while (!_stop) {
    const Behaviour now = Current();
    // Closing the socket is what makes the system refuse connections; the sleep stands in for the
    // poll, which has no socket to wait on.
    if (now == Behaviour::Refuse) {
      if (_listener >= 0) close(_listener);
      _listener = -1;
      _listening = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kAcceptPollMs));
      continue;
    }
    if (_listener < 0) Listen();
    // Clients left waiting by Stall see their connection close on the first round after another
    // listening behaviour is set.
    if (!_stalled.empty() && now != Behaviour::Stall) {
      for (int connection : _stalled) close(connection);
      _stalled.clear();
    }
    // Polling with a time limit, rather than blocking in accept, lets the loop notice _stop or a
    // new behaviour when no client comes.
    pollfd ready{_listener, POLLIN, 0};
    if (poll(&ready, 1, kAcceptPollMs) <= 0) continue;
    int connection = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) Handle(connection);
  }
}

void LoopbackBackend::Handle(int connection) {
  timeval timeout{kReadTimeoutSeconds, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string text;
  char chunk[4096];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  while (true) {
    // headerEnd is where the blank line begins, and 4 is the length of "\r\n\r\n": with headerEnd
    // 120 and a body of 30 bytes, the request is complete at 154.
    if (headerEnd != std::string::npos && text.size() >= headerEnd + 4 + contentLength) break;
    ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    // A client that closes, fails or times out midway is dropped, and its request is not listed.
    if (n <= 0) {
      close(connection);
      return;
    }
    text.append(chunk, static_cast<size_t>(n));
    // Searches all the text so far, as the blank line may be split between two reads.
    if (headerEnd == std::string::npos && (headerEnd = text.find("\r\n\r\n")) != std::string::npos) {
      std::string lower = text.substr(0, headerEnd);
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      // 15 is the length of "content-length:", and stoul skips the space after it. Without this
      // header the body counts as empty.
      size_t at = lower.find("content-length:");
      if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 15));
    }
  }

  Request request;
  size_t lineEnd = text.find("\r\n");
  std::string line = text.substr(0, lineEnd);
  // The path lies between the first two spaces: "POST /Client/GetUserData HTTP/1.1" gives
  // "/Client/GetUserData".
  size_t space = line.find(' ');
  request.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
  // `at` stands at the start of a header line on each turn. The last header ends at headerEnd, so
  // stepping over its line break ends the loop. A repeated header keeps its last value.
  for (size_t at = lineEnd + 2; at < headerEnd;) {
    size_t end = text.find("\r\n", at);
    std::string header = text.substr(at, end - at);
    size_t colon = header.find(':');
    std::string name = header.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t value = header.find_first_not_of(' ', colon + 1);
    request.headers[name] = value == std::string::npos ? "" : header.substr(value);
    at = end + 2;
  }
  request.body = text.substr(headerEnd + 4, contentLength);
  // Decided before the request is listed: a test that sees the request knows how it was answered.
  const Behaviour behaviour = BehaviourFor(request.path);
  {
    std::lock_guard lock(_mutex);
    // Listed before any answer is sent, so a client that has its answer finds its request here.
    // Login also relies on this for its ticket numbers.
    _requests.push_back(request);
  }

  if (behaviour == Behaviour::HangUp) {
    close(connection);
    return;
  }
  if (behaviour == Behaviour::Stall) {
    // The connection stays open and unanswered; Serve or the destructor closes it later.
    _stalled.push_back(connection);
    return;
  }
  Answer answer = Reply(request, behaviour);
  // extraHeader is either empty or a whole header line with its own "\r\n", as it is pasted in
  // just before "Connection: close".
  SendAll(connection, fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
                                  "{}Connection: close\r\n\r\n{}",
                                  answer.status, StatusText(answer.status), answer.body.size(),
                                  answer.extraHeader, answer.body));
  close(connection);
}

// The canned answers return before Call, so they change no player, ticket or statistic.
LoopbackBackend::Answer LoopbackBackend::Reply(const Request& request, Behaviour behaviour) {
  switch (behaviour) {
    case Behaviour::Fail500:
      return {500, "<html>Internal error</html>", ""};
    case Behaviour::FailWithError:
      return {503, ErrorBody(503, "ServiceUnavailable", "ServiceUnavailable", 1123, "Try again later").dump(),
              ""};
    case Behaviour::NotJson:
      return {200, "<html>Welcome</html>", ""};
    case Behaviour::EmptySuccess:
      return {200, R"({"code":200,"status":"OK","data":{}})", ""};
    case Behaviour::Redirect:
      return {302, "", fmt::format("Location: {}/elsewhere\r\n", origin())};
    default:
      break;
  }
  const std::string prefix = "/Client/";
  // Handle stores header names in lower case, so the lookup must use lower case too.
  auto ticket = request.headers.find("x-authorization");
  if (!request.path.starts_with(prefix)) return {404, "", ""};
  return Call(request.path.substr(prefix.size()), request.body,
              ticket == request.headers.end() ? std::string() : ticket->second);
}

LoopbackBackend::Answer LoopbackBackend::Call(const std::string& call, const std::string& text,
                                              const std::string& ticket) {
  auto fail = [](const Json& error) { return Answer{error["code"].get<int>(), error.dump(), ""}; };
  auto succeed = [](Json data) {
    return Answer{200, Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}.dump(), ""};
  };
  // With exceptions off, text that does not parse yields a discarded value, which is no object, so
  // it gets the same 400 as a JSON list.
  Json body = Json::parse(text, nullptr, false);
  if (!body.is_object()) return fail(InvalidParams("body", "is not a JSON object"));
  // Held to the end, since AddRival and ExpireSessions change the same players and tickets from
  // another thread.
  std::lock_guard lock(_mutex);

  if (call == "LoginWithCustomID") {
    std::string customId = body.value("CustomId", "");
    if (body.value("TitleId", "").empty()) return fail(InvalidParams("TitleId", "is missing"));
    if (customId.empty() || customId.size() > 100)
      return fail(InvalidParams("CustomId", "must be 1 to 100 characters"));
    auto found = std::find_if(_players.begin(), _players.end(),
                              [&](const Player& p) { return p.customId == customId; });
    // A known custom id logs in to its player whether or not CreateAccount is set; an unknown one
    // needs it.
    bool created = found == _players.end();
    if (created && !body.value("CreateAccount", false)) {
      // Echoes the id back, as a careless service might: the client must keep it out of its reports.
      return fail(
          ErrorBody(400, "BadRequest", "AccountNotFound", 1001, "No account for custom id " + customId));
    }
    if (created) {
      _players.push_back({fmt::format("{:016X}", 0xC0FFEE00ull + _players.size()), customId, "", {}, {}});
      found = _players.end() - 1;
    }
    // This request is already in _requests, so the count differs at each login and no ticket
    // repeats. Earlier tickets stay valid. With two players held, a new one gets a ticket such as
    // "00000000C0FFEE02-ticket-7".
    std::string newTicket = fmt::format("{}-ticket-{}", found->id, _requests.size());
    // An index, not a pointer, because adding a player may move the whole vector.
    _tickets[newTicket] = static_cast<size_t>(found - _players.begin());
    return succeed({{"SessionTicket", newTicket}, {"PlayFabId", found->id}, {"NewlyCreated", created}});
  }

  auto session = _tickets.find(ticket);
  // A request without the header arrives with an empty ticket, which is never handed out, so it
  // ends here as well.
  if (session == _tickets.end()) {
    return fail(ErrorBody(401, "Unauthorized", "NotAuthenticated", 1074,
                          "Session ticket " + ticket + " is not valid"));
  }
  // The reference holds because the lock is kept and no call below adds a player.
  Player& me = _players[session->second];

  if (call == "GetUserData") {
    Json data = Json::object();
    const Json keys = body.value("Keys", Json::array());
    for (const auto& [key, value] : me.data) {
      // No keys asked for means all of them; a key the player lacks is simply left out of the
      // answer.
      if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
        data[key] = {{"Value", value}, {"Permission", "Private"}, {"LastUpdated", "2027-03-01T09:00:00Z"}};
    }
    return succeed({{"Data", data}, {"DataVersion", me.data.size()}});
  }
  if (call == "UpdateUserData") {
    const Json data = body.value("Data", Json::object());
    for (const auto& [key, value] : data.items()) {
      if (key.empty() || !value.is_string()) return fail(InvalidParams("Data", "takes text under keys"));
      me.data[key] = value.get<std::string>();
    }
    return succeed({{"DataVersion", me.data.size()}});
  }
  if (call == "UpdatePlayerStatistics") {
    const Json list = body.value("Statistics", Json::array());
    if (list.empty()) return fail(InvalidParams("Statistics", "no statistic given"));
    for (const auto& statistic : list) {
      std::string name = statistic.value("StatisticName", "");
      if (name.empty()) return fail(InvalidParams("StatisticName", "is empty"));
      int value = statistic.value("Value", 0);
      auto held = me.statistics.find(name);
      // Only a better value replaces the held one: with 12 held, 9 or another 12 changes nothing,
      // while 15 is stored with a new place in the order. A repeated score thus keeps its rank
      // among equals.
      if (held == me.statistics.end() || value > held->second.first)
        me.statistics[name] = {value, ++_reached};
    }
    return succeed(Json::object());
  }
  if (call == "UpdateUserTitleDisplayName") {
    std::string name = body.value("DisplayName", "");
    int length = Characters(name);
    if (length < 3 || length > 25) return fail(InvalidParams("DisplayName", "must be 3 to 25 characters"));
    me.displayName = name;
    return succeed({{"DisplayName", name}});
  }
  if (call == "GetLeaderboard" || call == "GetLeaderboardAroundPlayer") {
    std::string statistic = body.value("StatisticName", "");
    int max = body.value("MaxResultsCount", 0);
    bool names = body.value("ProfileConstraints", Json::object()).value("ShowDisplayName", false);
    if (statistic.empty()) return fail(InvalidParams("StatisticName", "is empty"));
    if (max < 1 || max > 100) return fail(InvalidParams("MaxResultsCount", "must be 1 to 100"));
    struct Row {
      const Player* player;
      int value;
      long long reached;
    };
    std::vector<Row> board;
    for (const auto& player : _players) {
      auto held = player.statistics.find(statistic);
      if (held != player.statistics.end())
        board.push_back({&player, held->second.first, held->second.second});
    }
    // Higher values come first, and among equals the one reached earlier: 12 (fourth), 15 (fifth)
    // and 12 (second) rank as 15, 12 (second), 12 (fourth).
    std::sort(board.begin(), board.end(), [](const Row& a, const Row& b) {
      return a.value != b.value ? a.value > b.value : a.reached < b.reached;
    });
    long long first = 0;
    if (call == "GetLeaderboard") {
      first = body.value("StartPosition", 0);
      if (first < 0) return fail(InvalidParams("StartPosition", "must be 0 or more"));
    } else {
      auto mine = std::find_if(board.begin(), board.end(), [&](const Row& r) { return r.player == &me; });
      // A player with no value yet is added after the sort, so they stand last with 0, and only in
      // this answer.
      if (mine == board.end()) board.push_back({&me, 0, 0});
      long long at = std::find_if(board.begin(), board.end(), [&](const Row& r) { return r.player == &me; }) -
                     board.begin();
      // Centres the window on the player, then keeps it on the board. With 10 rows, max 5 and the
      // player at 8, min(6, 5) starts it at 5, showing 5 to 9. The max with 0 must come last: a
      // board of 3 would otherwise start at -2.
      first = std::max(0ll, std::min(at - max / 2, static_cast<long long>(board.size()) - max));
    }
    Json list = Json::array();
    // Position is the zero-based rank on the whole board, not within the window. A start past the
    // end gives an empty list, not an error.
    for (long long at = first; at < static_cast<long long>(board.size()) && at < first + max; ++at) {
      Json row = {{"PlayFabId", board[at].player->id}, {"StatValue", board[at].value}, {"Position", at}};
      if (names && !board[at].player->displayName.empty()) row["DisplayName"] = board[at].player->displayName;
      list.push_back(row);
    }
    return succeed({{"Leaderboard", list}, {"Version", 0}});
  }
  // The ticket is checked first, so an unknown call without a valid one gets 401 instead.
  return fail(ErrorBody(400, "BadRequest", "UnknownCall", 1999, "unknown call " + call));
}

}  // namespace keg
