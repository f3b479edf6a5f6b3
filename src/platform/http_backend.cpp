#include "platform/http_backend.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/backend_answers.h"

namespace keg {
namespace {

using Json = nlohmann::json;

// The title's own origin, which `url` replaces.
constexpr const char* kTitleOriginPattern = "https://{}.playfabapi.com";
constexpr std::string_view kPlayerIdField = "PlayFabId";
constexpr size_t kMaxTitleIdLength = 64;
// A save record is a few kilobytes; anything near this is not an answer of ours.
constexpr size_t kMaxAnswerBytes = size_t{8} << 20;
constexpr long kFlushPollMs = 50;
constexpr std::string_view kHidden = "[hidden]";

struct Reply {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string body;
  std::string curlError;
  bool tooLong = false;
};

BackendError BadAnswer(std::string_view call, long status, std::string message) {
  BackendError error = ClientError(call, backend_error::kBadAnswer, std::move(message));
  error.code = static_cast<int>(status);
  return error;
}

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
  if (!member || !member->is_number_integer()) return std::nullopt;
  auto value = member->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// The service's error body, when the answer is one.
std::optional<BackendError> ServiceError(std::string_view call, long status, const Json& body) {
  auto name = StringMember(body, "error");
  auto number = IntMember(body, "errorCode");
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
std::variant<Json, BackendError> ReadReply(std::string_view call, const Reply& reply) {
  if (reply.tooLong) return BadAnswer(call, reply.status, "the answer is too long");
  if (reply.result == CURLE_OPERATION_TIMEDOUT) {
    return ClientError(call, backend_error::kTimeout, "no answer in time");
  }
  if (reply.result != CURLE_OK) {
    std::string why = reply.curlError.empty() ? curl_easy_strerror(reply.result) : reply.curlError;
    return ClientError(call, backend_error::kConnectionFailed, why);
  }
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
  if (IntMember(body, "code") != 200 || !data || !data->is_object()) {
    return BadAnswer(call, reply.status, "the answer is not a success with data");
  }
  return *data;
}

// The hosted service turns a dead or unknown ticket down so.
bool EndsSession(const BackendError& error) {
  return error.code == 401 || error.error == "NotAuthenticated" ||
         error.error.find("SessionTicket") != std::string::npos;
}

void Redact(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kHidden.size())) {
    text.replace(at, secret.size(), kHidden);
  }
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
  std::string copy = text;
  curl_free(text);
  return copy;
}

std::string Dump(const Json& body) {
  // Text that is not UTF-8 goes out with replacement characters rather than throwing.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

BackendResult<Leaderboard> ReadLeaderboard(std::string_view call, const Json& data) {
  Leaderboard board;
  const Json* list = Member(data, "Leaderboard");
  // An empty board may come without its list; that loses nothing, unlike a missing record.
  if (!list) return board;
  if (!list->is_array()) return BadAnswer(call, 200, "Leaderboard is not a list");
  for (const auto& row : *list) {
    auto playerId = StringMember(row, kPlayerIdField);
    auto value = IntMember(row, "StatValue");
    auto position = IntMember(row, "Position");
    if (!playerId || !value || !position) return BadAnswer(call, 200, "a leaderboard entry lacks its fields");
    std::optional<std::string> name = StringMember(row, "DisplayName");
    board.push_back({*playerId, std::move(name), *value, *position});
  }
  return board;
}

}  // namespace

struct HttpBackend::Client {
  struct Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string answer;
    bool tooLong = false;
    char curlError[CURL_ERROR_SIZE] = {};
    int64_t frame = 0;
    std::function<void(const Reply&)> done;

    ~Request() {
      curl_easy_cleanup(easy);
      curl_slist_free_all(headers);
    }
  };

  Client(HttpBackendConfig config, std::string origin, const ServiceFaults& faults)
      : config(std::move(config)), origin(std::move(origin)), faults(faults), multi(curl_multi_init()) {
    protocol = this->origin.starts_with("https:") ? "https" : "http";
  }
  ~Client() {
    for (auto& [easy, request] : inFlight) curl_multi_remove_handle(multi, easy);
    inFlight.clear();
    curl_multi_cleanup(multi);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  static size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    size_t bytes = size * count;
    if (request->answer.size() + bytes > kMaxAnswerBytes) {
      request->tooLong = true;
      return 0;  // ends the transfer
    }
    request->answer.append(data, bytes);
    return bytes;
  }

  // Starts one POST; `done` runs with its reply, delivered on a later frame.
  void Send(std::string_view call, const Json& body, bool authorized,
            std::function<void(const Reply&)> done) {
    auto request = std::make_unique<Request>();
    request->easy = curl_easy_init();
    request->body = Dump(body);
    request->frame = BackendFrame();
    request->done = std::move(done);
    // No "Expect: 100-continue": it would hold a larger body back for a second.
    for (const char* header : {"Content-Type: application/json", "Accept: application/json", "Expect:"}) {
      request->headers = curl_slist_append(request->headers, header);
    }
    if (authorized) {
      request->headers = curl_slist_append(request->headers, ("X-Authorization: " + ticket).c_str());
    }
    CURL* easy = request->easy;
    std::string url = fmt::format("{}/Client/{}", origin, call);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connectTimeout.count()));
    // Signals would reach the game's own handlers; curl resolves names without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment is for the network, never for this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kegkeeper");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Client::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      Reply refused;
      refused.result = CURLE_FAILED_INIT;
      refused.curlError = "the request could not be started";
      answers.Add([done = std::move(request->done), refused] { done(refused); });
      return;
    }
    inFlight.emplace(easy, std::move(request));
  }

  // Moves the transfers on and queues the replies of those that ended.
  void Collect() {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto found = inFlight.find(easy);
      if (found == inFlight.end()) continue;
      std::unique_ptr<Request> request = std::move(found->second);
      inFlight.erase(found);
      curl_multi_remove_handle(multi, easy);
      Reply reply;
      reply.result = message->data.result;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
      reply.body = std::move(request->answer);
      reply.curlError = request->curlError;
      reply.tooLong = request->tooLong;
      answers.Add([done = std::move(request->done), reply = std::move(reply)] { done(reply); },
                  request->frame);
    }
  }

  void Hide(BackendError& error) const {
    for (const auto& secret : secrets) {
      Redact(error.message, secret);
      for (auto& [field, problems] : error.details) {
        for (auto& problem : problems) Redact(problem, secret);
      }
    }
  }

  void RememberSecret(const std::string& secret) {
    if (!secret.empty() && std::find(secrets.begin(), secrets.end(), secret) == secrets.end())
      secrets.push_back(secret);
  }

  // One call: the fault switch, the login check, the request, and `read` over the answer's data.
  template <class T>
  Task<BackendResult<T>> Call(std::string_view call, const Json& body, bool needsLogin,
                              std::function<BackendResult<T>(const Json& data)> read) {
    if (auto faulted = FaultAnswer<T>(faults.backend, call, answers)) return std::move(*faulted);
    if (needsLogin && ticket.empty())
      return RefuseNow<T>(ClientError(call, backend_error::kNotLoggedIn, "no player is signed in"));
    TaskSource<BackendResult<T>> source;
    Send(call, body, needsLogin,
         [this, source, call = std::string(call), usedTicket = ticket,
          read = std::move(read)](const Reply& reply) mutable {
           std::variant<Json, BackendError> answer = ReadReply(call, reply);
           BackendResult<T> result = std::holds_alternative<BackendError>(answer)
                                         ? BackendResult<T>(std::get<BackendError>(std::move(answer)))
                                         : read(std::get<Json>(answer));
           if (result) {
             source.SetResult(std::move(result));
             return;
           }
           BackendError error = result.error();
           // Only the ticket that was turned down ends; a login since then stands.
           if (!usedTicket.empty() && usedTicket == ticket && EndsSession(error)) ticket.clear();
           Hide(error);
           source.SetResult(BackendResult<T>(std::move(error)));
         });
    return source.task();
  }

  HttpBackendConfig config;
  std::string origin;
  std::string protocol;
  const ServiceFaults& faults;
  CURLM* multi;
  AnswerQueue answers;
  std::string ticket;                // empty while signed out
  std::vector<std::string> secrets;  // custom ids and tickets: kept out of every error
  std::map<CURL*, std::unique_ptr<Request>> inFlight;
};

std::string HttpBackendOrigin(const HttpBackendConfig& config, std::string& error) {
  error.clear();
  const std::string& title = config.titleId;
  bool plain = std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  if (title.empty() || title.size() > kMaxTitleIdLength || !plain) {
    error =
        fmt::format("backend.titleId must be 1 to {} letters and digits, not '{}'", kMaxTitleIdLength, title);
    return {};
  }
  if (config.url.empty()) {
    std::string lower = title;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return fmt::format(fmt::runtime(kTitleOriginPattern), lower);
  }

  std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
  if (curl_url_set(url.get(), CURLUPART_URL, config.url.c_str(), 0) != CURLUE_OK) {
    error = fmt::format("backend.url is not an address: '{}'", config.url);
    return {};
  }
  std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  std::string host = UrlPart(url.get(), CURLUPART_HOST);
  std::string port = UrlPart(url.get(), CURLUPART_PORT);
  std::string path = UrlPart(url.get(), CURLUPART_PATH);
  bool extra = !UrlPart(url.get(), CURLUPART_USER).empty() || !UrlPart(url.get(), CURLUPART_QUERY).empty() ||
               !UrlPart(url.get(), CURLUPART_FRAGMENT).empty() || (!path.empty() && path != "/");
  if (scheme != "https" && !(scheme == "http" && IsLoopbackHost(host))) {
    error = fmt::format("backend.url must use https unless it is on this machine, not '{}'", config.url);
    return {};
  }
  if (extra) {
    error = fmt::format("backend.url takes only scheme, host and port, not '{}'", config.url);
    return {};
  }
  return port.empty() ? fmt::format("{}://{}", scheme, host) : fmt::format("{}://{}:{}", scheme, host, port);
}

std::unique_ptr<HttpBackend> HttpBackend::Open(const HttpBackendConfig& config, const ServiceFaults& faults,
                                               std::string& error) {
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!curlReady) {
    error = "the network library could not start";
    return nullptr;
  }
  std::string origin = HttpBackendOrigin(config, error);
  if (origin.empty()) return nullptr;
  auto client = std::make_unique<Client>(config, origin, faults);
  if (!client->multi) {
    error = "the network library could not start";
    return nullptr;
  }
  LogInfo(fmt::format("Backend: the hosted backend at {}", origin));
  return std::unique_ptr<HttpBackend>(new HttpBackend(std::move(client)));
}

HttpBackend::HttpBackend(std::unique_ptr<Client> client) : _client(std::move(client)) {}
HttpBackend::~HttpBackend() = default;

const std::string& HttpBackend::origin() const {
  return _client->origin;
}

bool HttpBackend::IsLoggedIn() const {
  return !_client->ticket.empty();
}

Task<BackendResult<LoginInfo>> HttpBackend::LoginWithCustomId(std::string customId, bool createAccount) {
  constexpr std::string_view kCall = "LoginWithCustomID";
  Client& client = *_client;
  client.RememberSecret(customId);
  Json body = {{"TitleId", client.config.titleId}, {"CustomId", customId}, {"CreateAccount", createAccount}};
  return client.Call<LoginInfo>(
      kCall, body, false, [&client, kCall](const Json& data) -> BackendResult<LoginInfo> {
        auto ticket = StringMember(data, "SessionTicket");
        auto playerId = StringMember(data, kPlayerIdField);
        if (!ticket || ticket->empty() || !playerId || playerId->empty())
          return BadAnswer(kCall, 200, "the login answer lacks its ticket or player id");
        const Json* created = Member(data, "NewlyCreated");
        client.ticket = *ticket;
        client.RememberSecret(*ticket);
        return LoginInfo{*ticket, *playerId, created && created->is_boolean() && created->get<bool>()};
      });
}

Task<BackendResult<UserData>> HttpBackend::GetUserData(std::vector<std::string> keys) {
  constexpr std::string_view kCall = "GetUserData";
  Json body = Json::object();
  if (!keys.empty()) body["Keys"] = keys;
  return _client->Call<UserData>(kCall, body, true, [kCall](const Json& data) -> BackendResult<UserData> {
    // A missing list must not pass for "no record": the save would be replaced by a new one.
    const Json* entries = Member(data, "Data");
    if (!entries || !entries->is_object()) return BadAnswer(kCall, 200, "the answer has no Data");
    UserData values;
    for (const auto& [key, entry] : entries->items()) {
      auto value = StringMember(entry, "Value");
      if (!value) return BadAnswer(kCall, 200, fmt::format("the entry '{}' has no Value", key));
      values.emplace(key, std::move(*value));
    }
    return values;
  });
}

Task<BackendResult<>> HttpBackend::UpdateUserData(UserData data, UserDataPermission permission) {
  Json body = {{"Data", data}};
  if (permission == UserDataPermission::Private) body["Permission"] = "Private";
  if (permission == UserDataPermission::Public) body["Permission"] = "Public";
  return _client->Call<std::monostate>("UpdateUserData", body, true,
                                       [](const Json&) -> BackendResult<> { return std::monostate{}; });
}

Task<BackendResult<>> HttpBackend::UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics) {
  Json list = Json::array();
  for (const auto& statistic : statistics)
    list.push_back({{"StatisticName", statistic.name}, {"Value", statistic.value}});
  return _client->Call<std::monostate>("UpdatePlayerStatistics", {{"Statistics", list}}, true,
                                       [](const Json&) -> BackendResult<> { return std::monostate{}; });
}

Task<BackendResult<std::string>> HttpBackend::UpdateUserTitleDisplayName(std::string name) {
  constexpr std::string_view kCall = "UpdateUserTitleDisplayName";
  return _client->Call<std::string>(kCall, {{"DisplayName", name}}, true,
                                    [kCall](const Json& data) -> BackendResult<std::string> {
                                      auto held = StringMember(data, "DisplayName");
                                      if (!held)
                                        return BadAnswer(kCall, 200, "the answer has no DisplayName");
                                      return *held;
                                    });
}

Task<BackendResult<Leaderboard>> HttpBackend::GetLeaderboard(std::string statistic, int start, int maxResults,
                                                             bool showDisplayName) {
  constexpr std::string_view kCall = "GetLeaderboard";
  Json body = {{"StatisticName", statistic},
               {"StartPosition", start},
               {"MaxResultsCount", maxResults},
               {"ProfileConstraints", {{"ShowDisplayName", showDisplayName}}}};
  return _client->Call<Leaderboard>(kCall, body, true,
                                    [kCall](const Json& data) { return ReadLeaderboard(kCall, data); });
}

Task<BackendResult<Leaderboard>> HttpBackend::GetLeaderboardAroundPlayer(std::string statistic,
                                                                         int maxResults,
                                                                         bool showDisplayName) {
  constexpr std::string_view kCall = "GetLeaderboardAroundPlayer";
  Json body = {{"StatisticName", statistic},
               {"MaxResultsCount", maxResults},
               {"ProfileConstraints", {{"ShowDisplayName", showDisplayName}}}};
  return _client->Call<Leaderboard>(kCall, body, true,
                                    [kCall](const Json& data) { return ReadLeaderboard(kCall, data); });
}

void HttpBackend::Poll() {
  _client->Collect();
  _client->answers.DeliverDue();
}

void HttpBackend::AwaitNetwork(std::chrono::milliseconds limit) {
  Client& client = *_client;
  client.Collect();
  if (client.inFlight.empty() || limit.count() <= 0) return;
  curl_multi_poll(client.multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
  client.Collect();
}

bool HttpBackend::Flush(std::chrono::milliseconds limit) {
  Client& client = *_client;
  auto deadline = std::chrono::steady_clock::now() + limit;
  client.Collect();
  while (!client.inFlight.empty()) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    curl_multi_poll(client.multi, nullptr, 0, static_cast<int>(std::min<long>(left.count(), kFlushPollMs)),
                    nullptr);
    client.Collect();
  }
  client.answers.DeliverAll();
  return client.inFlight.empty();
}

}  // namespace keg
