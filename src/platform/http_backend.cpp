/*
 * Sends each backend call as a POST through one curl multi handle and turns the reply into the
 * result of the caller's task. Call settles a faulted call or a missing login without a request;
 * otherwise Send starts the transfer and keeps its Request in inFlight. Collect moves ended
 * transfers from there into the answer queue, and Poll and Flush then deliver from that queue,
 * which is when replies are read. The ticket is shared by the calls: a login's reply sets it, and
 * a reply that ends the session clears it. Transfers advance only while the owner keeps calling
 * Poll, AwaitNetwork or Flush.
 */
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
#include "platform/http_answers.h"

namespace keg {
namespace {

using Json = nlohmann::json;

// The title's own origin, which `url` replaces.
constexpr const char* kTitleOriginPattern = "https://{}.playfabapi.com";
constexpr size_t kMaxTitleIdLength = 64;
// A save record is a few kilobytes; anything near this is not an answer of ours.
constexpr size_t kMaxAnswerBytes = size_t{8} << 20;
// Longest single wait inside Flush, so that its loop looks at the deadline and the transfers again
// at least this often.
constexpr long kFlushPollMs = 50;
constexpr std::string_view kHidden = "[hidden]";

// The search resumes behind the inserted marker: a secret such as "hid" occurs inside "[hidden]"
// and would otherwise be found again without end. An empty secret is turned away first, since find
// matches it at every position.
void Redact(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kHidden.size())) {
    text.replace(at, secret.size(), kHidden);
  }
}

// Takes the host as curl reports it, with an IPv6 address still in its brackets. For IPv4 the
// whole 127 block counts: 0x7F000001 shifted right by 24 leaves 0x7F, which is 127. A name other
// than localhost is not resolved, so it does not count.
bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// Empty both for a part the URL does not have and for one curl cannot give. With flags of 0 a port
// is reported only if the URL spells it out. The text belongs to curl, so it is copied and then
// released with curl_free.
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

}  // namespace

// Holds all that the calls share. Callbacks waiting in `answers` and `inFlight` keep a pointer to
// this object, so it must stay at one address for as long as they exist.
struct HttpBackend::Client {
  // One transfer and the memory curl uses for it. curl holds raw pointers to the body, the error
  // buffer and the Request itself, so it lives on the heap and is not moved while the handle is in
  // use.
  struct Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string answer;
    bool tooLong = false;
    char curlError[CURL_ERROR_SIZE] = {};
    // The backend frame in which the call was sent; Collect passes it to the queue along with the
    // reply.
    int64_t frame = 0;
    std::function<void(const HttpReply&)> done;

    // The handle goes first, because it refers to the header list until it is cleaned up.
    ~Request() {
      curl_easy_cleanup(easy);
      curl_slist_free_all(headers);
    }
  };

  // `faults` is kept as a reference, so the caller's object must outlive this one.
  Client(HttpBackendConfig config, std::string origin, const ServiceFaults& faults)
      : config(std::move(config)), origin(std::move(origin)), faults(faults), multi(curl_multi_init()) {
    // `this->` is needed: the parameter of the same name has already been moved from.
    protocol = this->origin.starts_with("https:") ? "https" : "http";
  }
  // Each handle leaves the multi handle before its Request cleans it up, and the multi handle goes
  // last. Calls still in flight are dropped here without their `done` being run.
  ~Client() {
    for (auto& [easy, request] : inFlight) curl_multi_remove_handle(multi, easy);
    inFlight.clear();
    curl_multi_cleanup(multi);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // curl's write callback, which may run many times for one answer. Returning fewer bytes than
  // were offered makes curl fail the transfer. An answer of exactly 8388608 bytes still fits; the
  // piece that would pass that limit is not stored, and `tooLong` records why the transfer ended.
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
            std::function<void(const HttpReply&)> done) {
    auto request = std::make_unique<Request>();
    request->easy = curl_easy_init();
    // Stored in the Request before curl is given its address, since CURLOPT_POSTFIELDS does not
    // copy the body.
    request->body = Dump(body);
    request->frame = BackendFrame();
    request->done = std::move(done);
    // No "Expect: 100-continue": it would hold a larger body back for a second.
    for (const char* header : {"Content-Type: application/json", "Accept: application/json", "Expect:"}) {
      request->headers = curl_slist_append(request->headers, header);
    }
    if (authorized) {
      // curl copies the header line, so the temporary string may go. The ticket is the one held at
      // this moment; a later login does not change a request already sent.
      request->headers = curl_slist_append(request->headers, ("X-Authorization: " + ticket).c_str());
    }
    // A copy of the handle, still needed as the map key when `request` is moved into the map.
    CURL* easy = request->easy;
    std::string url = fmt::format("{}/Client/{}", origin, call);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Pins the transfer to the scheme of the origin, "https" or "http", and to no other protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl reads a total timeout of 0 as no limit at all, so the configured value must be above
    // zero for a call to be sure to end.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connectTimeout.count()));
    // Signals would reach the game's own handlers; curl resolves names without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment is for the network, never for this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kegkeeper");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Client::Receive);
    // Stays valid when the unique_ptr moves into `inFlight`: only the owner changes, not the
    // address of the Request.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError);
    // A null handle from curl_easy_init ends up here too, since curl refuses to add it. The
    // failure takes the same way through the queue as a real reply, so `done` does not run inside
    // Send. The Request is freed on return.
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      HttpReply refused;
      refused.transfer = HttpReply::Transfer::Failed;
      refused.failure = "the request could not be started";
      answers.Add([done = std::move(request->done), refused] { done(refused); });
      return;
    }
    inFlight.emplace(easy, std::move(request));
  }

  // Moves the transfers on and queues the replies of those that ended.
  void Collect() {
    // Does whatever the sockets allow right now and returns without waiting, which lets Poll call
    // it every frame.
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto found = inFlight.find(easy);
      if (found == inFlight.end()) continue;
      // Takes the Request out of the map but keeps it alive to the end of this round, because the
      // status, the error text and the answer are still read from it below. Its destructor then
      // cleans up the handle.
      std::unique_ptr<Request> request = std::move(found->second);
      inFlight.erase(found);
      curl_multi_remove_handle(multi, easy);
      HttpReply reply;
      CURLcode result = message->data.result;
      if (result == CURLE_OPERATION_TIMEDOUT) {
        reply.transfer = HttpReply::Transfer::TimedOut;
      } else if (result != CURLE_OK) {
        // An answer cut off by Receive arrives here as well, as a write error; `tooLong` tells it
        // apart from a network failure.
        reply.transfer = HttpReply::Transfer::Failed;
        // curl does not fill the buffer for every error, so an empty one falls back to the general
        // text for the code.
        reply.failure = request->curlError[0] ? request->curlError : curl_easy_strerror(result);
      }
      // Stays 0 when the transfer ended before any HTTP response came.
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
      reply.body = std::move(request->answer);
      reply.tooLong = request->tooLong;
      answers.Add([done = std::move(request->done), reply = std::move(reply)] { done(reply); },
                  request->frame);
    }
  }

  // Covers the message and every problem listed under a field, since a server may echo what it was
  // sent in either.
  void Hide(BackendError& error) const {
    for (const auto& secret : secrets) {
      Redact(error.message, secret);
      for (auto& [field, problems] : error.details) {
        for (auto& problem : problems) Redact(problem, secret);
      }
    }
  }

  // Entries are never removed, so a ticket replaced by a later login is still hidden if an old
  // reply repeats it.
  void RememberSecret(const std::string& secret) {
    if (!secret.empty() && std::find(secrets.begin(), secrets.end(), secret) == secrets.end())
      secrets.push_back(secret);
  }

  // One call: the fault switch, the login check, the request, and `read` over the reply.
  template <class T>
  Task<BackendResult<T>> Call(
      std::string_view call, const Json& body, bool needsLogin,
      std::function<BackendResult<T>(std::string_view call, const HttpReply& reply)> read) {
    // Comes before the login check, so a switched fault shows up even while signed out, and no
    // request is sent for it.
    if (auto faulted = FaultAnswer<T>(faults.backend, call, answers)) return std::move(*faulted);
    if (needsLogin && ticket.empty())
      return RefuseNow<T>(ClientError(call, backend_error::kNotLoggedIn, "no player is signed in"));
    TaskSource<BackendResult<T>> source;
    // The callback runs after this function has returned, so it owns a copy of the call's name.
    // `usedTicket` is the ticket at sending: if a call went out with A and a login has since
    // brought B, a late refusal of A finds the two unequal.
    Send(call, body, needsLogin,
         [this, source, call = std::string(call), usedTicket = ticket,
          read = std::move(read)](const HttpReply& reply) mutable {
           // For a login, `read` also stores the new ticket, so IsLoggedIn is already true when
           // the task gets its result.
           BackendResult<T> result = read(call, reply);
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
  // Owns the running requests, keyed by the handle curl names when a transfer ends. Collect erases
  // an entry as it ends; the destructor drops the rest.
  std::map<CURL*, std::unique_ptr<Request>> inFlight;
};

// The title id is checked even when `url` replaces the title's origin, because the login body
// sends it. On success `error` is left empty.
std::string HttpBackendOrigin(const HttpBackendConfig& config, std::string& error) {
  error.clear();
  const std::string& title = config.titleId;
  bool plain = std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  // The empty check is needed on its own, because all_of is true for an empty title.
  if (title.empty() || title.size() > kMaxTitleIdLength || !plain) {
    error =
        fmt::format("backend.titleId must be 1 to {} letters and digits, not '{}'", kMaxTitleIdLength, title);
    return {};
  }
  if (config.url.empty()) {
    // Only the host name gets the lower-case form, "AB12" becoming "ab12"; the login sends the id
    // as configured.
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
  // curl reports "/" as the path of a URL that has none, so "/" counts as no path. Only scheme,
  // host and port go into the origin, to which Send adds its own path, so a URL with more is
  // refused rather than silently shortened.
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

// Each failure returns null with a reason in `error`. `faults` is held by reference and must
// outlive the backend.
std::unique_ptr<HttpBackend> HttpBackend::Open(const HttpBackendConfig& config, const ServiceFaults& faults,
                                               std::string& error) {
  // Runs once per process, on the first Open. The outcome is remembered, so after a failure each
  // later Open fails too.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!curlReady) {
    error = "the network library could not start";
    return nullptr;
  }
  std::string origin = HttpBackendOrigin(config, error);
  if (origin.empty()) return nullptr;
  auto client = std::make_unique<Client>(config, origin, faults);
  // The constructor cannot report that curl gave no multi handle, so it is checked here before the
  // client is used.
  if (!client->multi) {
    error = "the network library could not start";
    return nullptr;
  }
  LogInfo(fmt::format("Backend: the hosted backend at {}", origin));
  // The constructor is private, out of reach of make_unique, hence the plain `new`.
  return std::unique_ptr<HttpBackend>(new HttpBackend(std::move(client)));
}

HttpBackend::HttpBackend(std::unique_ptr<Client> client) : _client(std::move(client)) {}
// Defined here because unique_ptr needs the full Client type to destroy it, and the header only
// declares it.
HttpBackend::~HttpBackend() = default;

const std::string& HttpBackend::origin() const {
  return _client->origin;
}

bool HttpBackend::IsLoggedIn() const {
  return !_client->ticket.empty();
}

Task<BackendResult<LoginInfo>> HttpBackend::LoginWithCustomId(std::string customId, bool createAccount) {
  Client& client = *_client;
  // Remembered before the request goes out, so that even an error for this very login has the id
  // hidden.
  client.RememberSecret(customId);
  Json body = {{"TitleId", client.config.titleId}, {"CustomId", customId}, {"CreateAccount", createAccount}};
  return client.Call<LoginInfo>("LoginWithCustomID", body, false,
                                [&client](std::string_view call, const HttpReply& reply) {
                                  BackendResult<LoginInfo> login = ReadLoginReply(call, reply);
                                  if (login) {
                                    // Replaces the ticket of an earlier login. A failed login does
                                    // not reach this line.
                                    client.ticket = login.value().sessionTicket;
                                    client.RememberSecret(client.ticket);
                                  }
                                  return login;
                                });
}

Task<BackendResult<UserData>> HttpBackend::GetUserData(std::vector<std::string> keys) {
  Json body = Json::object();
  // With no keys the field is left out rather than sent as an empty list.
  if (!keys.empty()) body["Keys"] = keys;
  return _client->Call<UserData>("GetUserData", body, true, &ReadUserDataReply);
}

Task<BackendResult<>> HttpBackend::UpdateUserData(UserData data, UserDataPermission permission) {
  Json body = {{"Data", data}};
  // Any other permission value matches neither line and sends no "Permission" field.
  if (permission == UserDataPermission::Private) body["Permission"] = "Private";
  if (permission == UserDataPermission::Public) body["Permission"] = "Public";
  return _client->Call<std::monostate>("UpdateUserData", body, true, &ReadEmptyReply);
}

Task<BackendResult<>> HttpBackend::UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics) {
  // Starts as an array, so that an empty update is sent as [] and not as null.
  Json list = Json::array();
  for (const auto& statistic : statistics)
    list.push_back({{"StatisticName", statistic.name}, {"Value", statistic.value}});
  return _client->Call<std::monostate>("UpdatePlayerStatistics", {{"Statistics", list}}, true,
                                       &ReadEmptyReply);
}

Task<BackendResult<std::string>> HttpBackend::UpdateUserTitleDisplayName(std::string name) {
  // The doubled braces make an object with one pair; single braces would make an array of two
  // strings.
  return _client->Call<std::string>("UpdateUserTitleDisplayName", {{"DisplayName", name}}, true,
                                    &ReadDisplayNameReply);
}

Task<BackendResult<Leaderboard>> HttpBackend::GetLeaderboard(std::string statistic, int start, int maxResults,
                                                             bool showDisplayName) {
  Json body = {{"StatisticName", statistic},
               {"StartPosition", start},
               {"MaxResultsCount", maxResults},
               {"ProfileConstraints", {{"ShowDisplayName", showDisplayName}}}};
  return _client->Call<Leaderboard>("GetLeaderboard", body, true, &ReadLeaderboardReply);
}

Task<BackendResult<Leaderboard>> HttpBackend::GetLeaderboardAroundPlayer(std::string statistic,
                                                                         int maxResults,
                                                                         bool showDisplayName) {
  // Sends no start position; the answer has the same shape as GetLeaderboard's and goes through
  // the same reader.
  Json body = {{"StatisticName", statistic},
               {"MaxResultsCount", maxResults},
               {"ProfileConstraints", {{"ShowDisplayName", showDisplayName}}}};
  return _client->Call<Leaderboard>("GetLeaderboardAroundPlayer", body, true, &ReadLeaderboardReply);
}

// Collecting first puts the transfers that ended since the last frame into the queue before it is
// asked what is due.
void HttpBackend::Poll() {
  _client->Collect();
  _client->answers.DeliverDue();
}

// Waits once, at most `limit`, and may return sooner with a call still running, because any socket
// activity ends the wait. Replies are only queued here; Poll or Flush delivers them.
void HttpBackend::AwaitNetwork(std::chrono::milliseconds limit) {
  Client& client = *_client;
  client.Collect();
  if (client.inFlight.empty() || limit.count() <= 0) return;
  curl_multi_poll(client.multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
  client.Collect();
}

// Waits in slices: with 120 ms left and a silent network the waits are 50, 50 and 20 ms. Less than
// a whole millisecond left counts as none.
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
  // Hands out what has arrived even when time ran out. `inFlight` is looked at afterwards, so a
  // request started by one of these replies also makes the result false.
  client.answers.DeliverAll();
  return client.inFlight.empty();
}

}  // namespace keg
