// GachaResultCardUI: a plain card for one drawn reward: an icon, a name, a "NEW" or "DUP" tag and
// the shard count ("+10"). Gold and gems show "Gold"/"GOLD" and "Gem"/"GEM" without an icon.
#pragma once

#include <memory>
#include <string>

#include "account/reward_result_data.h"
#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class Image;
class Label;

class GachaResultCardUI : public Component {
 public:
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<Image> icon;
  Ref<Label> nameText;
  Ref<Label> tagText;
  Ref<Label> shardsText;

  void BindReward(const RewardResultData& reward);
  void BindById(const std::string& unitId, int shards, bool isNew);

  static std::string GetRewardTitle(const RewardResultData& reward);
  static std::string GetRewardTag(const RewardResultData& reward);
};

}  // namespace keg
