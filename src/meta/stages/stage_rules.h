// The stage picker's rules on plain values: progress ids and their chapter numbers, the labels a
// stage shows, the unlock rule and the claim ids of stage rewards. Progress ids and keys are
// trimmed and compare ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keg {

struct ChapterAndStage {
  int chapter = 1;
  int stage = 1;
  bool operator==(const ChapterAndStage&) const = default;
};

// The slot's trimmed id, or its 1-based position when the id is blank.
std::string GetNormalizedProgressId(std::string_view progressId, int sourceOrder);
// "12" is chapter 2 (ten stages a chapter), "2-3" chapter 2 stage 3; else the slot's position.
ChapterAndStage ParseProgressId(std::string_view progressId, int sourceOrder);
// Numbers the stages of each chapter 1, 2, 3 in list order; chapters below 1 count as 1.
std::vector<int> DisplayStageNumbers(const std::vector<int>& chapters);

bool SameStageId(std::string_view a, std::string_view b);

// "스테이지 4"; "스테이지 {n}" for a blank id.
std::string StageNumberLabel(std::string_view progressId, int stageNumber);
// "스테이지 1 클리어 필요", from the previous stage's label; the general hint when it is blank.
std::string LockHintAfter(std::string_view previousLabel);
inline constexpr std::string_view kDefaultLockedStageFeedback = "이전 스테이지를 클리어해야 합니다.";

// The stage at `index` may start: the first always, a later one once the one before it (by its
// progress id) is cleared.
bool StageUnlocked(int index, int count, bool unlockAll, bool previousCleared);

// "stage_reward:4:1": the claim of a stage's reward by its index; "0" stands in for a blank id.
std::string StageRewardClaimId(std::string_view progressId, int rewardIndex);

// The next stage to challenge: one past the largest cleared id that is a plain positive number.
std::string CurrentChallengeStageLabel(const std::vector<std::string>& clearedIds);

}  // namespace keg
