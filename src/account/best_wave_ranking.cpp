/*
 * Sends the best wave and the display name to the backend and loads leaderboard rows, using free
 * coroutines that the service starts and does not wait for. The service methods check the sign-in,
 * settle the arguments and hand over copies, so a coroutine never reaches back into the service
 * object. Only the best-wave upload is limited to one at a time, through a flag shared with its
 * coroutine. The functions at the end order and number rows without the backend.
 */
#include "account/best_wave_ranking.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/backend.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

constexpr std::string_view kFallbackName = "Player";

// Null stands for both no backend and no signed-in player. The coroutines below use the backend
// pointer without testing it, so whoever starts one must have passed this check first.
Backend* SignedInBackend() {
  Backend* backend = Platform().backend;
  return backend && backend->IsLoggedIn() ? backend : nullptr;
}

std::vector<RankingEntryData> ToEntries(const Leaderboard& board) {
  std::vector<RankingEntryData> entries;
  entries.reserve(board.size());
  for (const LeaderboardEntry& row : board) {
    RankingEntryData entry;
    // The backend counts positions from 0, the rows from 1: position 0 becomes rank 1.
    entry.rank = row.position + 1;
    entry.playFabId = row.playerId;
    // A missing or blank name gets the fallback; any other name is kept as received, blanks around
    // it included.
    entry.playerName = row.displayName && !Trim(*row.displayName).empty() ? *row.displayName : kFallbackName;
    entry.bestWave = row.statValue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
// The shared pointer keeps the flag alive even when the service is destroyed before the answer
// comes.
Task<> SendBestWave(std::shared_ptr<bool> uploading, std::string statistic, int value) {
  Backend* backend = Platform().backend;
  Task<BackendResult<>> call = backend->UpdatePlayerStatistics({{std::move(statistic), value}});
  // The limit runs on unscaled time, so slowing or pausing game time does not stretch it: an
  // upload sent at 100 seconds is given up at 115.
  const double deadline =
      World::Current().clock().unscaledTime + PlayFabBestWaveRankingService::kUploadAnswerLimitSeconds;
  // Waiting on a condition, not on the call itself, is what lets the deadline end the wait.
  co_await Until(
      [call, deadline] { return call.done() || World::Current().clock().unscaledTime >= deadline; });
  *uploading = false;
  // The flag is already cleared here, so a timeout, an error and a success all let the next upload
  // start. Giving up ends only the wait; nothing here cancels the request. result() is read only
  // once the call is done.
  if (!call.done()) {
    LogWarning("[Ranking] UploadBestWave failed: no answer in time");
    co_return;
  }
  BackendResult<> answer = call.result();
  if (answer)
    LogInfo("[Ranking] BestWave uploaded: " + std::to_string(value));
  else
    LogWarning("[Ranking] UploadBestWave failed: " + answer.error().GenerateErrorReport());
}

Task<> SendDisplayName(std::string name) {
  BackendResult<std::string> answer =
      co_await Platform().backend->UpdateUserTitleDisplayName(std::move(name));
  if (answer)
    LogInfo("[Ranking] DisplayName updated: " + answer.value());
  else
    LogWarning("[Ranking] Update DisplayName failed: " + answer.error().GenerateErrorReport());
}

Task<> FetchBoard(bool aroundMe, std::string statistic, int count,
                  PlayFabBestWaveRankingService::OnLoaded onSuccess,
                  PlayFabBestWaveRankingService::OnFailed onFailed) {
  Backend* backend = Platform().backend;
  // The top of the board starts at position 0; the board around the player needs no start
  // position.
  BackendResult<Leaderboard> answer =
      aroundMe ? co_await backend->GetLeaderboardAroundPlayer(statistic, count, true)
               : co_await backend->GetLeaderboard(statistic, 0, count, true);
  if (!answer) {
    std::string report = answer.error().GenerateErrorReport();
    LogWarning((aroundMe ? "[Ranking] LoadAroundMe failed: " : "[Ranking] LoadLeaderboard failed: ") +
               report);
    if (onFailed) onFailed(report);
    co_return;
  }
  std::vector<RankingEntryData> entries = ToEntries(answer.value());
  LogInfo((aroundMe ? "[Ranking] Around me loaded. count=" : "[Ranking] Leaderboard loaded. count=") +
          std::to_string(entries.size()));
  if (onSuccess) onSuccess(std::move(entries));
}

}  // namespace

void PlayFabBestWaveRankingService::Awake() {
  KeepFirstInstance(I, *this);
}

void PlayFabBestWaveRankingService::OnDestroy() {
  // Only the registered instance clears the shared reference, so destroying a duplicate leaves the
  // real service reachable.
  if (I.get() == this) I.Reset();
}

void PlayFabBestWaveRankingService::UploadBestWave(int bestWave) {
  const int value = std::max(bestWave, 0);
  // This test comes first, so a value dropped during a running upload is dropped without a log
  // line, signed in or not.
  if (*_isUploading) return;
  if (!SignedInBackend()) {
    LogWarning("[Ranking] PlayFab is not logged in. Cannot upload BestWave.");
    return;
  }
  *_isUploading = true;
  (void)SendBestWave(_isUploading, bestWaveStatisticName, value);
}

void PlayFabBestWaveRankingService::UploadDisplayName(std::string_view playerName) {
  std::string_view trimmed = Trim(playerName);
  if (trimmed.empty()) return;
  // Trimming comes before cutting, so leading blanks do not use up the 25 units. The string is a
  // copy because the view belongs to the caller and the upload outlives this call.
  std::string name(TruncateUtf16(trimmed, kMaxDisplayNameUnits));
  if (!SignedInBackend()) {
    LogWarning("[Ranking] PlayFab is not logged in. Cannot update DisplayName.");
    return;
  }
  (void)SendDisplayName(std::move(name));
}

void PlayFabBestWaveRankingService::LoadLeaderboard(int maxResults, OnLoaded onSuccess, OnFailed onFailed) {
  Load(false, maxResults, std::move(onSuccess), std::move(onFailed));
}

void PlayFabBestWaveRankingService::LoadAroundMe(int maxResults, OnLoaded onSuccess, OnFailed onFailed) {
  Load(true, maxResults, std::move(onSuccess), std::move(onFailed));
}

void PlayFabBestWaveRankingService::Load(bool aroundMe, int maxResults, OnLoaded onSuccess,
                                         OnFailed onFailed) {
  // The default is put in before the limits apply, so it is limited too: a request for 0 gives 50,
  // one for 500 gives 100, and a default set to 0 ends as 1.
  if (maxResults <= 0) maxResults = defaultMaxResults;
  if (!SignedInBackend()) {
    LogWarning("[Ranking] " + std::string(kNotLoggedInReport));
    if (onFailed) onFailed(std::string(kNotLoggedInReport));
    return;
  }
  const int count = std::max(std::min(maxResults, kMaxResults), 1);
  (void)FetchBoard(aroundMe, bestWaveStatisticName, count, std::move(onSuccess), std::move(onFailed));
}

// Equal waves still get different ranks. With firstRank 5, bob at 10, amy at 30 and Al at 30
// become Al 5, amy 6 and bob 7. Rows equal in both wave and name keep their incoming order, as the
// sort is stable.
void SortByBestWaveAndRebuildRank(std::vector<RankingEntryData>& entries, int firstRank) {
  std::stable_sort(entries.begin(), entries.end(), [](const RankingEntryData& a, const RankingEntryData& b) {
    if (a.bestWave != b.bestWave) return a.bestWave > b.bestWave;
    return ToUpper(a.playerName) < ToUpper(b.playerName);
  });
  for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = firstRank + static_cast<int>(i);
}

int SmallestRank(const std::vector<RankingEntryData>& entries) {
  if (entries.empty()) return 1;
  int smallest = entries.front().rank;
  for (const RankingEntryData& entry : entries) smallest = std::min(smallest, entry.rank);
  // Rows not yet numbered carry rank 0; the floor makes numbering start at 1 for them.
  return std::max(smallest, 1);
}

std::vector<RankingEntryData> LocalTestRankingRows(int bestWave, std::string_view playerName) {
  std::string me = Trim(playerName).empty() ? std::string("Me") : std::string(playerName);
  // A best wave of 5 gives waves 30, 5 and 2, with the player second; 40 gives 50, 40 and 37.
  std::vector<RankingEntryData> rows{{1, "", "TestPlayerA", std::max(bestWave + 10, 30)},
                                     {2, "", std::move(me), bestWave},
                                     {3, "", "TestPlayerB", std::max(bestWave - 3, 1)}};
  // The ranks written above are provisional. With a best wave of 0 the third row has wave 1 and
  // moves ahead of the player, who then gets rank 3.
  SortByBestWaveAndRebuildRank(rows);
  return rows;
}

}  // namespace keg
