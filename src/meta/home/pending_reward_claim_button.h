// PendingRewardClaimButton: the home page's best-wave milestones. Once the best wave reaches a
// milestone's threshold, a press pays it (one milestone a press, the lowest threshold first); the
// badge and the reward picture show while one is waiting, and the text names the next threshold
// still to pay. Claims are kept on the device, one flag a milestone.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Image;
class Label;
class SceneObject;

class PendingRewardClaimButton : public Component {
 public:
  struct WaveReward {
    enum class RewardType { UnitShard = 0, Gold = 1, Gem = 2 };
    int waveThreshold = 20;
    RewardType type = RewardType::UnitShard;
    std::string unitId = "Berserker";
    int shardsAmount = 5;  // UnitShard only
    int amount = 100;      // Gold and Gem only
    std::string tagOverride;
  };
  // One shard grant to show: unit id, shards, whether the unit is new.
  using ShardResult = std::tuple<std::string, int, bool>;

  std::vector<WaveReward> waveRewards = DefaultWaveRewards();
  Ref<SceneObject> badgeRoot;
  Ref<Image> rewardImage;
  Ref<Label> nextRewardWaveText;
  std::string nextRewardFormat = "NEXT: WAVE {0}";
  // The summon's result screen for shard milestones; without it the confirm popup tells.
  std::function<void(const std::vector<ShardResult>&)> showGachaResults;

  static std::vector<WaveReward> DefaultWaveRewards();
  static bool IsRewardValid(const WaveReward& reward);
  static std::string GetTag(const WaveReward& reward);

  void ClaimWaveRewardFromButton();
  void RefreshUI();
  bool HasAnyClaimableReward() const;
  bool TryGetNextUnclaimedRewardWave(int& wave) const;
  bool TryPickOneClaimableReward(int bestWave, WaveReward& reward, std::string& tag) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void RefreshNextRewardText();
  void GrantOneReward(const WaveReward& reward);
  static bool IsClaimed(const std::string& tag);
  static void MarkClaimed(const std::string& tag);
  void TryAddGold(int amount);
  void TryAddGem(int amount);
  Routine CoRefreshWhenLoaded();
};

}  // namespace keg
