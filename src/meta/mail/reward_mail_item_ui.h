// RewardMailItemUI: one row of the mailbox: a title, the days-left text, a tint and a mark by
// claim state, a row of reward cells and a claim button, whose place the mark takes once the mail
// is claimed. Tapping a claimable reward cell claims the mail as the button does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/mail/reward_mail.h"
#include "meta/rewards/stage_select_reward_item_ui.h"

namespace keg {

class Button;
class Graphic;
class Label;
class RectTransform;
class SceneObject;
class Template;
struct Sprite;

class RewardMailItemUI : public Component {
 public:
  Ref<Label> titleText;
  Ref<Label> remainingTimeText;
  Ref<Button> claimButton;
  Ref<Graphic> stateColorTarget;
  Color claimableColor{1, 1, 1, 1};
  Color claimedColor{0.5f, 0.5f, 0.5f, 1};
  Ref<SceneObject> claimedStateObject;
  Ref<RectTransform> rewardItemRoot;  // the row itself when unset
  const Template* rewardItemPrefab = nullptr;
  // No other catalogue is looked for.
  std::shared_ptr<const UnitDatabase> unitDatabase;
  const Sprite* goldSprite = nullptr;
  const Sprite* gemSprite = nullptr;
  const Sprite* shardSprite = nullptr;
  const Sprite* normalShardSprite = nullptr;
  const Sprite* rareShardSprite = nullptr;
  const Sprite* heroShardSprite = nullptr;
  const Sprite* legendShardSprite = nullptr;
  std::string goldLabel = "Gold";
  std::string gemLabel = "Gem";
  std::string shardFallbackLabel = "Shard";

  void Bind(const RewardMailViewModel& vm, std::function<void()> onClickClaim);
  RewardView BuildRewardView(const QuestReward* reward) const;

  const std::vector<Ref<StageSelectRewardItemUI>>& rewardCells() const { return _rewardItems; }

 private:
  const Sprite* ShardSpriteOf(UnitRare rare) const;

  std::vector<Ref<StageSelectRewardItemUI>> _rewardItems;
};

}  // namespace keg
