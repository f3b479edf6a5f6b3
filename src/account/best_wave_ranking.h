// The best-wave leaderboard: the player statistic "BestWave" on the game backend, shown with the
// players' display names. PlayFabBestWaveRankingService uploads the player's best wave and name
// and loads the top of the board or the players around this one; the save store uploads on its
// own at every new best wave and name change.
//
// Every call asks the backend whether a player is signed in before it sends anything. Answers
// come on later frames and may outlive whoever asked: a caller's callbacks must not capture an
// object that can go in the meantime without checking it (use a Ref).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

struct RankingEntryData {
  int rank = 0;  // 1-based place shown in the row
  std::string playFabId;
  std::string playerName;
  int bestWave = 0;
  bool operator==(const RankingEntryData&) const = default;
};

inline constexpr std::string_view kNotLoggedInReport = "PlayFab is not logged in.";

class PlayFabBestWaveRankingService : public Component {
 public:
  using OnLoaded = std::function<void(std::vector<RankingEntryData>)>;
  using OnFailed = std::function<void(const std::string& error)>;

  static inline Ref<PlayFabBestWaveRankingService> I;

  std::string bestWaveStatisticName = "BestWave";
  int defaultMaxResults = 50;  // when a caller asks for 0 or fewer
  // A best-wave upload without an answer this long (real time) stops holding back later ones.
  static constexpr float kUploadAnswerLimitSeconds = 15;
  static constexpr int kMaxResults = 100;
  static constexpr int kMaxDisplayNameUnits = 25;

  const std::string& BestWaveStatisticName() const { return bestWaveStatisticName; }
  bool isUploading() const { return *_isUploading; }

  // Sends max(bestWave, 0). While an earlier upload waits for its answer the value is dropped:
  // the next upload sends the then-current best.
  void UploadBestWave(int bestWave);
  // The name trimmed and cut to 25 UTF-16 units; a blank name sends nothing.
  void UploadDisplayName(std::string_view playerName);
  // Exactly one of the two runs: at once when no player is signed in, else with the answer.
  void LoadLeaderboard(int maxResults, OnLoaded onSuccess, OnFailed onFailed);
  void LoadAroundMe(int maxResults, OnLoaded onSuccess, OnFailed onFailed);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Load(bool aroundMe, int maxResults, OnLoaded onSuccess, OnFailed onFailed);

  std::shared_ptr<bool> _isUploading = std::make_shared<bool>(false);
};

// Orders by best wave, highest first, then by name ignoring case, and numbers the rows from
// `firstRank` upward.
void SortByBestWaveAndRebuildRank(std::vector<RankingEntryData>& entries, int firstRank = 1);
// The smallest rank among the entries, 1 for none: where the rows around a player begin.
int SmallestRank(const std::vector<RankingEntryData>& entries);
// The three sample rows shown when there is nothing real, sorted and numbered.
std::vector<RankingEntryData> LocalTestRankingRows(int bestWave, std::string_view playerName);

}  // namespace keg
