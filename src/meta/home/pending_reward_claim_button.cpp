/*
 * Pays out wave milestones one per press, lowest threshold first, and records each claim as the
 * integer 1 under a tag in device storage. A reward can be claimed when its row is valid, the best
 * wave reaches its threshold and its tag is not marked; the badge and the pick apply the same
 * three conditions. RefreshUI works everything out again from the save and storage, so it has to
 * run after anything that changes them.
 */
#include "meta/home/pending_reward_claim_button.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr const char* kPopupTitle = "웨이브 보상";

using WaveReward = PendingRewardClaimButton::WaveReward;
using RewardType = WaveReward::RewardType;

// Sets every field whatever the type, and the ones the type does not use are ignored: the wave 30
// gold row pays 500 gold although it also names a unit and 5 shards.
WaveReward Milestone(int wave, RewardType type, std::string unitId, int shards, int amount) {
  WaveReward reward;
  reward.waveThreshold = wave;
  reward.type = type;
  reward.unitId = std::move(unitId);
  reward.shardsAmount = shards;
  reward.amount = amount;
  return reward;
}

void Tell(const std::string& message) {
  // With no popup in the scene the message is dropped.
  if (ConfirmPopup::I) ConfirmPopup::I->Open(kPopupTitle, message, {});
}

}  // namespace

std::vector<WaveReward> PendingRewardClaimButton::DefaultWaveRewards() {
  return {Milestone(20, RewardType::UnitShard, "Berserker", 5, 100),
          Milestone(30, RewardType::Gold, "Berserker", 5, 500),
          Milestone(35, RewardType::Gem, "Berserker", 5, 30),
          Milestone(40, RewardType::UnitShard, "DrunkenLord", 20, 100)};
}

// Checks only the fields the reward's type pays from, so a gold row may have an empty unitId.
// Thresholds of 0 or less are refused.
bool PendingRewardClaimButton::IsRewardValid(const WaveReward& reward) {
  if (reward.waveThreshold <= 0) return false;
  switch (reward.type) {
    case RewardType::UnitShard:
      return !reward.unitId.empty() && reward.shardsAmount > 0;
    case RewardType::Gold:
    case RewardType::Gem:
      return reward.amount > 0;
  }
  return false;
}

// The tag identifies the claim, so changing a threshold, type, unit or currency amount makes a new
// tag and the reward can be claimed again; 500 gold at wave 30 is wave_reward_30_gold_500. The
// shard count is not part of it, so changing that keeps an old claim. Rows that share a tag are
// claimed together. A tagOverride stays fixed through such edits.
std::string PendingRewardClaimButton::GetTag(const WaveReward& reward) {
  if (!reward.tagOverride.empty()) return reward.tagOverride;
  switch (reward.type) {
    case RewardType::UnitShard:
      return Format("wave_reward_{0}_unit_{1}", reward.waveThreshold, reward.unitId);
    case RewardType::Gold:
      return Format("wave_reward_{0}_gold_{1}", reward.waveThreshold, reward.amount);
    case RewardType::Gem:
      return Format("wave_reward_{0}_gem_{1}", reward.waveThreshold, reward.amount);
  }
  return Format("wave_reward_{0}_unknown", reward.waveThreshold);
}

bool PendingRewardClaimButton::IsClaimed(const std::string& tag) {
  const DeviceStorage* storage = Platform().storage;
  // An empty tag or absent storage reads as not claimed, and only the exact value 1 counts as
  // claimed.
  return !tag.empty() && storage && storage->GetInt(tag) == 1;
}

void PendingRewardClaimButton::MarkClaimed(const std::string& tag) {
  DeviceStorage* storage = Platform().storage;
  if (!storage || tag.empty()) return;
  storage->SetInt(tag, 1);
  storage->Save();
}

void PendingRewardClaimButton::Awake() {
  RefreshUI();
}

void PendingRewardClaimButton::OnEnable() {
  RefreshUI();
}

void PendingRewardClaimButton::Start() {
  // Awake and OnEnable may draw before the save is ready, so this adds one more refresh once it
  // has loaded.
  StartRoutine(CoRefreshWhenLoaded());
}

// Drawn before the save has loaded, the button read best wave 0 and hid an earned milestone.
Routine PendingRewardClaimButton::CoRefreshWhenLoaded() {
  co_await Until([] { return SaveManager::I && SaveManager::I->IsLoaded(); });
  RefreshUI();
}

bool PendingRewardClaimButton::HasAnyClaimableReward() const {
  const SaveManager* save = SaveManager::I.get();
  if (!save) return false;
  const int best = save->GetBestWave();
  // Valid thresholds are above 0, so with no wave reached nothing can qualify and the scan is
  // skipped.
  if (best <= 0) return false;
  for (const WaveReward& reward : waveRewards)
    if (IsRewardValid(reward) && best >= reward.waveThreshold && !IsClaimed(GetTag(reward))) return true;
  return false;
}

// Ignores the best wave, so it may name a milestone already reached but not yet claimed. With wave
// 20 claimed, the default list gives 30.
bool PendingRewardClaimButton::TryGetNextUnclaimedRewardWave(int& wave) const {
  bool found = false;
  for (const WaveReward& reward : waveRewards) {
    if (!IsRewardValid(reward) || IsClaimed(GetTag(reward))) continue;
    // The old value of wave is read only after a first match, so the caller's starting value does
    // not matter. It stays untouched when nothing is found.
    if (!found || reward.waveThreshold < wave) wave = reward.waveThreshold;
    found = true;
  }
  return found;
}

// At best wave 36 with nothing claimed, the default list gives 20 first, then 30 and 35 on later
// presses. On equal thresholds the earlier row wins. The outputs are to be used only when it
// returns true.
bool PendingRewardClaimButton::TryPickOneClaimableReward(int bestWave, WaveReward& picked,
                                                         std::string& tag) const {
  const WaveReward* best = nullptr;
  for (const WaveReward& reward : waveRewards) {
    if (!IsRewardValid(reward) || bestWave < reward.waveThreshold || IsClaimed(GetTag(reward))) continue;
    if (!best || reward.waveThreshold < best->waveThreshold) best = &reward;
  }
  if (!best) return false;
  tag = GetTag(*best);
  if (tag.empty()) return false;
  // Copies the row, so the caller does not hold a pointer into waveRewards.
  picked = *best;
  return true;
}

void PendingRewardClaimButton::RefreshUI() {
  const bool claimable = HasAnyClaimableReward();
  if (badgeRoot) badgeRoot->SetActive(claimable);
  if (rewardImage) rewardImage->object().SetActive(claimable);
  RefreshNextRewardText();
}

void PendingRewardClaimButton::RefreshNextRewardText() {
  Label* text = nextRewardWaveText.get();
  if (!text) return;
  const SaveManager* save = SaveManager::I.get();
  // Without a save there is no best wave to show, so the text is blanked.
  if (!save) {
    text->SetText("");
    return;
  }
  int wave = 0;
  if (!TryGetNextUnclaimedRewardWave(wave)) {
    text->SetText("보상 완료!");
    return;
  }
  // In nextRewardFormat, {0} is the next milestone and {1} the best wave so far.
  text->SetText(Format(nextRewardFormat, wave, save->GetBestWave()));
}

void PendingRewardClaimButton::ClaimWaveRewardFromButton() {
  const SaveManager* save = SaveManager::I.get();
  if (!save) return;
  WaveReward reward;
  std::string tag;
  if (!TryPickOneClaimableReward(save->GetBestWave(), reward, tag)) {
    // Redraws here too, so a badge that is out of date goes away along with the message.
    RefreshUI();
    Tell("수령 가능한 보상이 없습니다.");
    return;
  }
  GrantOneReward(reward);
  // The mark must come before the refresh, which reads the tags; otherwise the reward just paid
  // would still light the badge. Another reward left to claim keeps it lit.
  MarkClaimed(tag);
  RefreshUI();
}

void PendingRewardClaimButton::TryAddGold(int amount) {
  if (SaveManager* save = SaveManager::I.get(); save && amount > 0) save->AddGoldInstant(amount);
}

void PendingRewardClaimButton::TryAddGem(int amount) {
  if (SaveManager* save = SaveManager::I.get(); save && amount > 0) save->AddGemInstant(amount);
}

void PendingRewardClaimButton::GrantOneReward(const WaveReward& reward) {
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  switch (reward.type) {
    case RewardType::Gold:
      TryAddGold(reward.amount);
      Tell(Format("Gold +{0} 수령!", reward.amount));
      return;
    case RewardType::Gem:
      TryAddGem(reward.amount);
      Tell(Format("Gem +{0} 수령!", reward.amount));
      return;
    case RewardType::UnitShard: {
      // Ownership is read before the shards are added, so the flag handed to the result view
      // describes the state before this reward.
      const bool owned = save->HasUnit(reward.unitId);
      save->AddShards(reward.unitId, reward.shardsAmount);
      // When a result view is connected it replaces the text popup for shards; gold and gems are
      // announced by popup.
      if (showGachaResults) {
        showGachaResults({{reward.unitId, reward.shardsAmount, !owned}});
        return;
      }
      Tell(Format("{0} 샤드 x{1} 수령!", reward.unitId, reward.shardsAmount));
      return;
    }
  }
}

}  // namespace keg
