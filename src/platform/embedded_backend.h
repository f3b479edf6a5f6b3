// EmbeddedBackend: the backend kept on this device, needing no set-up and no network. Players (by
// custom id), their user data, statistics and display names live in a SQLite file of the data
// folder (mode 0600), each write one transaction, so a crash loses no answered write.
//
// It behaves as the hosted backend does, answers included: on a later frame, with the same
// errors for bad arguments. Its own choices:
// - a statistic keeps the highest value sent, and the time that value was first reached breaks
//   ties on the board: who got there first ranks higher;
// - around a player with no value yet, the player is listed last with 0;
// - display names need not be unique;
// - the board holds only players of this device: no invented rivals.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/backend_answers.h"
#include "platform/service_fault.h"

namespace keg {

class EmbeddedBackend final : public Backend {
 public:
  // Opens the backend kept in `file`, creating it when missing. A damaged file is moved aside and
  // the backend starts empty; the log says so. Null, with the reason in `error`, only when no file
  // can be used there at all.
  static std::unique_ptr<EmbeddedBackend> Open(const std::filesystem::path& file, const ServiceFaults& faults,
                                               std::string& error);
  ~EmbeddedBackend() override;

  Task<BackendResult<LoginInfo>> LoginWithCustomId(std::string customId, bool createAccount) override;
  bool IsLoggedIn() const override { return _player != 0; }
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

 private:
  struct Store;
  EmbeddedBackend(std::unique_ptr<Store> store, const ServiceFaults& faults);

  // The fault's answer, or a refusal when nobody is signed in; nothing when the call goes ahead.
  template <class T>
  std::optional<Task<BackendResult<T>>> Refusal(std::string_view call, bool needsLogin);

  std::unique_ptr<Store> _store;
  const ServiceFaults& _faults;
  AnswerQueue _answers;
  int64_t _player = 0;  // the signed-in player's row; 0 before a login
};

// The embedded backend's file inside a data folder.
std::filesystem::path EmbeddedBackendFile(const std::filesystem::path& dataFolder);

}  // namespace keg
