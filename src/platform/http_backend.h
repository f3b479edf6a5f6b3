// HttpBackend: the hosted backend, spoken to over HTTPS. Each call is one POST of a JSON body to
// <origin>/Client/<Call>; after the login every call carries the session ticket in the
// X-Authorization header.
//
// Requests run on libcurl's multi interface, which Poll drives once a frame without waiting: no
// thread of ours, and a frame never blocks on the network. Certificates are verified, redirects
// are not followed, every call has a time-out, and plain http is taken only for this machine.
//
// Only a well-formed success is a success. No answer, a time-out, text that is not JSON, JSON of
// the wrong shape, an HTTP failure with or without the service's error body: each is a
// BackendError. A 401, or an error about the ticket, also ends the session: IsLoggedIn turns false.
// Neither the session ticket nor the custom id is ever logged, nor left in an error report.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/service_fault.h"

namespace keg {

struct HttpBackendConfig {
  std::string titleId;  // letters and digits; names the title's own origin
  std::string url;      // replaces that origin ("https://host:port"); empty: the title's own
  std::chrono::milliseconds timeout{10000};        // a whole call
  std::chrono::milliseconds connectTimeout{5000};  // its connection
};

// Where the calls of `config` go: "https://<titleId>.<the service's domain>" or the `url` given.
// Empty, with one sentence in `error`, for a title id or url that cannot be used.
std::string HttpBackendOrigin(const HttpBackendConfig& config, std::string& error);

class HttpBackend final : public Backend {
 public:
  // Null, with the reason in `error`, when the configuration cannot be used.
  static std::unique_ptr<HttpBackend> Open(const HttpBackendConfig& config, const ServiceFaults& faults,
                                           std::string& error);
  ~HttpBackend() override;

  Task<BackendResult<LoginInfo>> LoginWithCustomId(std::string customId, bool createAccount) override;
  bool IsLoggedIn() const override;
  Task<BackendResult<UserData>> GetUserData(std::vector<std::string> keys) override;
  Task<BackendResult<>> UpdateUserData(UserData data, UserDataPermission permission) override;
  Task<BackendResult<>> UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics) override;
  Task<BackendResult<std::string>> UpdateUserTitleDisplayName(std::string name) override;
  Task<BackendResult<Leaderboard>> GetLeaderboard(std::string statistic, int start, int maxResults,
                                                  bool showDisplayName) override;
  Task<BackendResult<Leaderboard>> GetLeaderboardAroundPlayer(std::string statistic, int maxResults,
                                                              bool showDisplayName) override;
  void Poll() override;
  bool Flush(std::chrono::milliseconds limit) override;
  void AwaitNetwork(std::chrono::milliseconds limit) override;

  // The origin the calls go to.
  const std::string& origin() const;

 private:
  struct Client;
  explicit HttpBackend(std::unique_ptr<Client> client);
  std::unique_ptr<Client> _client;
};

}  // namespace keg
