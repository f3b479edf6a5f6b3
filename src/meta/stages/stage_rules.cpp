/*
 * Turns progress ids, list positions and cleared flags into chapters, numbers, labels, claim ids
 * and unlock answers. The functions hold no state, so equal input gives equal output. Ids are
 * trimmed on the way in, which gives " 4 " and "4" the same label and claim id.
 */
#include "meta/stages/stage_rules.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace keg {
namespace {

constexpr int kStagesPerChapter = 10;

}  // namespace

std::string GetNormalizedProgressId(std::string_view progressId, int sourceOrder) {
  if (!IsBlank(progressId)) return std::string(Trim(progressId));
  return std::to_string(sourceOrder + 1);
}

ChapterAndStage ParseProgressId(std::string_view progressId, int sourceOrder) {
  ChapterAndStage result{sourceOrder / kStagesPerChapter + 1, sourceOrder + 1};
  if (IsBlank(progressId)) return result;
  const std::string_view id = Trim(progressId);
  // Chapters end on a full ten, hence the minus one: 10 gives (10 - 1) / 10 + 1 = 1 and 11 gives
  // 2. Zero is turned down here and ends as the slot's position.
  if (std::optional<int> n = ParseInt(id); n && *n > 0) return {(*n - 1) / kStagesPerChapter + 1, *n};
  const std::vector<std::string> pieces = Split(id, "-");
  if (pieces.size() < 2) return result;
  // A piece that is no number keeps the value from the position: "2-x" at order 4 gives chapter 2,
  // stage 5.
  if (std::optional<int> chapter = ParseInt(pieces[0])) result.chapter = *chapter;
  if (std::optional<int> stage = ParseInt(pieces[1])) result.stage = *stage;
  return result;
}

std::vector<int> DisplayStageNumbers(const std::vector<int>& chapters) {
  std::map<int, int> counters;
  std::vector<int> numbers;
  numbers.reserve(chapters.size());
  // One counter per chapter, so a chapter's stages need not be adjacent: {1, 2, 1, 0} gives 1, 1,
  // 2, 3.
  for (int chapter : chapters) numbers.push_back(++counters[std::max(chapter, 1)]);
  return numbers;
}

bool SameStageId(std::string_view a, std::string_view b) {
  return EqualsIgnoreCase(Trim(a), Trim(b));
}

std::string StageNumberLabel(std::string_view progressId, int stageNumber) {
  if (!IsBlank(progressId)) return "스테이지 " + std::string(Trim(progressId));
  return Format("스테이지 {0}", std::max(1, stageNumber));
}

std::string LockHintAfter(std::string_view previousLabel) {
  if (IsBlank(previousLabel)) return std::string(kDefaultLockedStageFeedback);
  return std::string(previousLabel) + " 클리어 필요";
}

bool StageUnlocked(int index, int count, bool unlockAll, bool previousCleared) {
  if (count <= 0) return false;
  if (index <= 0 || unlockAll) return true;
  return index < count && previousCleared;
}

std::string StageRewardClaimId(std::string_view progressId, int rewardIndex) {
  const std::string id = IsBlank(progressId) ? "0" : std::string(Trim(progressId));
  return Format("stage_reward:{0}:{1}", id, rewardIndex);
}

std::string CurrentChallengeStageLabel(const std::vector<std::string>& clearedIds) {
  int best = 0;
  for (const std::string& id : clearedIds) {
    if (IsBlank(id)) continue;
    if (std::optional<int> n = ParseInt(Trim(id)); n && *n > 0) best = std::max(best, *n);
  }
  // Widened first, because adding one to the largest int would overflow. With no usable id best
  // stays 0 and the label is "1".
  return std::to_string(int64_t{best} + 1);
}

}  // namespace keg
